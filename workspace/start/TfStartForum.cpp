/*
 * Builds the start window once in the constructor: three scrollable columns and a strip of web
 * links, each link carrying a tag and a hint. The host supplies the recent files, menu entries and
 * action states, read at that moment. Clicks on the links arrive in LinkClick, which hides the
 * window, dispatches on the tag and finally calls done if the window still exists. The check box
 * is loaded from the settings on showing and written back by done.
 */
#include "workspace/start/TfStartForum.h"

#include "platform/Action.h"
#include "platform/AppServices.h"
#include "platform/Exception.h"
#include "platform/SettingKeys.h"
#include "platform/SettingsStore.h"
#include "workspace/WorkspaceHost.h"
#include "workspace/start/StartLink.h"
#include "workspace/start/StartPictures.h"
#include "workspace/start/StartWebLinks.h"
#include "workspace/start/TfAbout.h"

#include <QCheckBox>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <algorithm>

namespace {

constexpr int kFirstLink = 30;
constexpr int kLinkStep = 20;
constexpr int kLinkLeft = 10;
constexpr int kColumnTop = 64;
constexpr int kColumnHeight = 190;
constexpr int kColumnWidth = 200;

QString actionOf(int Tag)
{
    switch (Tag) {
    case TfStartForum::OpenFile:
        return QStringLiteral("acOtworzPlik");
    case TfStartForum::NewProject:
        return QStringLiteral("acNowyProjekt");
    case TfStartForum::NewFromTemplate:
        return QStringLiteral("acNowyZSzablonu");
    default:
        return {};
    }
}

// The main window's action behind Tag, when it exists and may run now.
TAction* usableAction(WorkspaceHost& Host, int Tag)
{
    TAction* action = Host.MainAction(actionOf(Tag));
    if (!action)
        return nullptr;
    // Called before the flags are read, so that they are judged after the action has updated
    // itself.
    action->Update();
    return action->Enabled() && action->Visible() ? action : nullptr;
}

QIcon actionIcon(WorkspaceHost& Host, const QString& Name)
{
    const TAction* action = Host.MainAction(Name);
    return action && action->Action() ? action->Action()->icon() : QIcon();
}

}  // namespace

// Host is kept by reference and used again on a click, so it must outlive the window. The columns
// are filled here and not refreshed later.
TfStartForum::TfStartForum(WorkspaceHost& Host, const QString& Version, QWidget* owner)
    : QDialog(owner, Qt::Tool), FHost(Host)
{
    setObjectName(QStringLiteral("fStartForum"));
    setWindowTitle(QStringLiteral("Rozpocznij pracę..."));
    setFixedSize(622, 341);

    Naglowek = new QLabel(this);
    Naglowek->setObjectName(QStringLiteral("Naglowek"));
    Naglowek->setPixmap(StartHeader(width(), Version));
    Naglowek->setGeometry(0, 0, width(), 60);

    // Three 200-pixel columns at 4, 211 and 418 leave gaps of 7 and end at 618, inside the fixed
    // width of 622.
    ps1 = column(QStringLiteral("ps1"), QStringLiteral("Ostatnio otwarte:"), 4, kColumnWidth);
    ps2 = column(QStringLiteral("ps2"), QStringLiteral("Utwórz nowy:"), 211, kColumnWidth);
    ps3 = column(QStringLiteral("ps3"), QStringLiteral("Inne:"), 418, kColumnWidth);
    buildRecent(ps1->widget());
    buildNew(ps2->widget());
    buildOther(ps3->widget());

    WebStrip = new QWidget(this);
    WebStrip->setObjectName(QStringLiteral("WebStrip"));
    WebStrip->setGeometry(4, kColumnTop + kColumnHeight + 8, width() - 8, 24);
    int left = kLinkLeft;
    for (const StartWebLink& web : StartWebLinks()) {
        StartLink* l = link(WebStrip, 2, web.caption, QIcon(), WebLink, web.address);
        l->move(left, 2);
        l->setToolTip(web.address);
        left += 152;
    }

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setGeometry(4, 296, width() - 8, 2);
    cbNiePokazuj = new QCheckBox(QStringLiteral("&Pokaż to okno przy następnym uruchomieniu"), this);
    cbNiePokazuj->setObjectName(QStringLiteral("cbNiePokazuj"));
    cbNiePokazuj->setGeometry(10, 306, width() - 20, 26);
    cbNiePokazuj->setChecked(true);

    App().RegisterCreateWindow(this);
}

QScrollArea* TfStartForum::column(const QString& Name, const QString& Caption, int Left, int Width)
{
    auto* area = new QScrollArea(this);
    area->setObjectName(Name);
    area->setGeometry(Left, kColumnTop, Width, kColumnHeight);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setObjectName(Name + QStringLiteral("Content"));
    auto* title = new QLabel(Caption, content);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->move(6, 6);
    title->adjustSize();
    // The scroll area takes ownership of content. Having no layout, content gets its size from
    // finish once the links are placed.
    area->setWidget(content);
    return area;
}

StartLink* TfStartForum::link(QWidget* Column, int Top, const QString& Caption, const QIcon& Icon, int Tag,
                              const QString& Hint)
{
    // The column owns the link. Its width is capped at 200 - 10 - 18 = 172, and StartLink cuts a
    // longer caption with an ellipsis.
    auto* l = new StartLink(Caption, Icon, Tag, Hint, Column);
    // Leaves room for the column's scroll bar.
    l->setGeometry(kLinkLeft, Top, qMin(l->sizeHint().width(), kColumnWidth - kLinkLeft - 18), l->sizeHint().height());
    connect(l, &StartLink::Clicked, this, &TfStartForum::LinkClick);
    return l;
}

void TfStartForum::buildRecent(QWidget* Column)
{
    QFileIconProvider icons;
    int top = kFirstLink;
    for (const QString& name : FHost.RecentFileNames()) {
        // A file deleted since, or a folder in its place, is offered no more.
        const QFileInfo info(name);
        // Skipped before top advances, so no gap appears. With two files left, their links sit at
        // 30 and 50 and the open link at 80.
        if (!info.isFile())
            continue;
        StartLink* l = link(Column, top, QStringLiteral("...") + info.fileName(), icons.icon(info), RecentFile, name);
        // Set as mark-up of its own so that a name holding tags or line breaks shows as it is.
        l->setToolTip(QStringLiteral("<p style=\"white-space:pre\">") + name.toHtmlEscaped() + QStringLiteral("</p>"));
        top += kLinkStep;
    }
    top += 10;
    StartLink* open = link(Column, top, QStringLiteral("Otwórz plik"), actionIcon(FHost, QStringLiteral("acOtworzPlik")),
                           OpenFile, QString());
    open->setEnabled(usableAction(FHost, OpenFile) != nullptr);
    finish(Column, top + kLinkStep);
}

void TfStartForum::buildNew(QWidget* Column)
{
    const QIcon icon = actionIcon(FHost, QStringLiteral("acNowyDokument"));
    int top = kFirstLink;
    // True while links have been added since the last line, so leading and repeated separators
    // draw nothing. For A, B, -, -, C the links go to 30 and 50, the line to 74, and C to 80.
    bool groupOpen = false;
    auto bevel = [&](int Width) {
        auto* b = new QFrame(Column);
        b->setFrameShape(QFrame::HLine);
        b->setFrameShadow(QFrame::Sunken);
        b->setGeometry(kLinkLeft, top + 4, Width, 2);
        // Appended as top grows, which gives Bevels its top-to-bottom order.
        FBevels << b;
    };
    for (const WorkspaceHost::NewMenuEntry& entry : FHost.NewMenuEntries()) {
        if (entry.caption != QLatin1String("-")) {
            link(Column, top, entry.caption, icon, NewFromMenu, entry.hint);
            top += kLinkStep;
            groupOpen = true;
        } else if (groupOpen) {
            bevel(120);
            top += 10;
            groupOpen = false;
        }
    }
    // A last group without a separator after it is closed by a line one pixel wide, which Bevels
    // reports too.
    if (groupOpen)
        bevel(1);
    finish(Column, top);
}

void TfStartForum::buildOther(QWidget* Column)
{
    StartLink* project = link(Column, kFirstLink, QStringLiteral("Utwórz nowy projekt"),
                              actionIcon(FHost, QStringLiteral("acNowyProjekt")), NewProject, QString());
    project->setEnabled(usableAction(FHost, NewProject) != nullptr);
    StartLink* fromTemplate = link(Column, kFirstLink + kLinkStep, QStringLiteral("Utwórz plik z szablonu"),
                                   actionIcon(FHost, QStringLiteral("acNowyZSzablonu")), NewFromTemplate, QString());
    fromTemplate->setEnabled(usableAction(FHost, NewFromTemplate) != nullptr);
    finish(Column, kFirstLink + 2 * kLinkStep);
}

void TfStartForum::finish(QWidget* Column, int Bottom)
{
    // The content is at least 188 high and grows with its links: a Bottom of 100 still gives 188,
    // while 230 gives 240 and makes the column scroll.
    Column->resize(kColumnWidth - 2, qMax(Bottom + 10, kColumnHeight - 2));
}

QList<StartLink*> TfStartForum::Links(QWidget* Column) const
{
    QWidget* inside = Column;
    // A column's links live in the scroll area's content widget, those of the web strip directly
    // in the strip. A null Column gives an empty list.
    if (auto* area = qobject_cast<QScrollArea*>(Column))
        inside = area->widget();
    QList<StartLink*> links = inside ? inside->findChildren<StartLink*>(Qt::FindDirectChildrenOnly) : QList<StartLink*>();
    // Links on the web strip share one y, so x decides their order.
    std::stable_sort(links.begin(), links.end(), [](const StartLink* a, const StartLink* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    return links;
}

QList<QFrame*> TfStartForum::Bevels() const { return FBevels; }

void TfStartForum::LinkClick(StartLink* Link)
{
    // The window is hidden before the work starts, so a second click arriving while the first is
    // still being handled is dropped here.
    if (!Link || !isVisible())
        return;
    // Copied before anything runs: opening a document or executing an action may destroy this
    // window, and Link with it. self tells afterwards whether it still exists.
    const int tag = Link->Tag();
    const QString hint = Link->Hint();
    const QPointer<TfStartForum> self(this);
    hide();
    switch (tag) {
    case RecentFile:
        FHost.OtworzDokument(hint, false, QString(), false, 0);
        break;
    case OpenFile:
    case NewProject:
    case NewFromTemplate:
        // Checked again, because the action's state may have changed since the link was built.
        if (TAction* action = usableAction(FHost, tag))
            action->Execute();
        break;
    case NewFromMenu:
        // The plain document has no template to fill it: it is an empty untitled one.
        if (hint.isEmpty())
            FHost.OtworzDokument(QString(), false, QString(), false, 0);
        else
            FHost.OtworzDokumentZSzablonu(hint);
        break;
    case WebLink:
        OpenStartAddress(hint);
        break;
    default:
        break;
    }
    if (self)
        done(QDialog::Accepted);
}

void TfStartForum::showEvent(QShowEvent* event)
{
    // Replaces the constructor's default; without a settings store the box keeps its current
    // state.
    if (SettingsStore* config = App().Config())
        cbNiePokazuj->setChecked(ReadSetting(config, ProgramSettings::StartForm));
    QDialog::showEvent(event);
}

void TfStartForum::done(int r)
{
    // The setting is written on the first call only; later calls just finish the dialog. A failed
    // write is reported, and the window still closes.
    if (!FStored) {
        FStored = true;
        if (SettingsStore* config = App().Config()) {
            try {
                WriteSetting(*config, ProgramSettings::StartForm, cbNiePokazuj->isChecked());
            } catch (const Exception& e) {
                App().ShowMessageError(e.Message());
            }
        }
    }
    QDialog::done(r);
}
