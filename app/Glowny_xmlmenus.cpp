// The menu entries, buttons and toolbars of the definition files (the shipped menu files
// and the plug-ins), the toolbars of the top area in their bands, the toolbars menu and
// the refresh of the definitions' conditions.

#include "app/Glowny.h"
#include "app/MenuImages.h"
#include "app/OwnerMenuStatus.h"
#include "app/menus/PluginDefinition.h"
#include "app/menus/PluginFolders.h"

#include "document/Okno.h"
#include "document/run/PathMacros.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/Action.h"
#include "platform/ExceptionReport.h"
#include "storage/LumFMXMLReader.h"

#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <unistd.h>

namespace {

const char* const kTeXImages = "TeXImages";
// Set on a toolbar the user hid through "Paski narzędzi": no condition shows it again.
const char* const kUserHidden = "UserHidden";

QString plainCaption(const QAction* action) { return QString(action->text()).remove(u'&'); }

QAction* findItem(const QWidget* container, const QString& caption)
{
    for (QAction* action : container->actions())
        if (!action->isSeparator() && plainCaption(action) == caption)
            return action;
    return nullptr;
}

// At Position among the container's items; appended when there is no item there.
void insertAt(QWidget* container, QAction* action, int position)
{
    const QList<QAction*> items = container->actions();
    if (position >= 0 && position < items.size())
        container->insertAction(items.at(position), action);
    else
        container->addAction(action);
}

QIcon picture(int index, bool tex) { return DefinitionImage(index, tex); }

}  // namespace

TOwnerMenuStatus& TfGlowny::OwnerMenuStatus() { return *FOwnerMenuStatus; }

void TfGlowny::CreateToolbarBands()
{
    FOwnerMenuStatus = std::make_unique<TOwnerMenuStatus>();
    FOwnerMenuStatus->AfterRun = [this] { correctToolbars(); };
    // The form's four bands: the main toolbar, the compiler, the clipboard slots, and on a
    // row of its own the HTML toolbar, which the appended toolbars join.
    insertToolBar(toolBarSchowki, toolBarKompilator);
    toolBarHTML = new QToolBar(QStringLiteral("Pasek narzędzi: HTML"), this);
    toolBarHTML->setObjectName(QStringLiteral("toolBarHTML"));
    toolBarHTML->setIconSize(QSize(16, 16));
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, toolBarHTML);
    coolBarTop = {toolBarHome, toolBarKompilator, toolBarSchowki, toolBarHTML};

    mnPaskiNarzedzi = new QMenu(QStringLiteral("Paski narzędzi"), mnWidok);
    mnPaskiNarzedzi->setObjectName(QStringLiteral("mnPaskiNarzedzi"));
    // After the panel items and "Panel narzędzi", before the editor's view switches.
    const QList<QAction*> view = mnWidok->actions();
    mnWidok->insertMenu(view.value(view.indexOf(mnPanelNarzedzi->menuAction()) + 1), mnPaskiNarzedzi);
    // The marks follow what the user sees: the conditions may have hidden a toolbar since.
    connect(mnPaskiNarzedzi, &QMenu::aboutToShow, this, [this] {
        for (QAction* item : mnPaskiNarzedzi->actions())
            if (auto* bar = findChild<QWidget*>(item->toolTip()))
                item->setChecked(!bar->isHidden());
    });
}

void TfGlowny::WczytajPlugins()
{
    const AppFolders& folders = Folders();
    const DefinitionFileList list = ListDefinitionFiles(folders.programFolder, folders.dataFolder, geteuid());
    for (const QString& why : list.skipped)
        qWarning("%s", qUtf8Printable(why));
    PathMacroValues macros;
    macros.programFolder = folders.programFolder;
    macros.dataFolder = folders.dataFolder;
    DefinitionEnvironment environment;
    environment.expandOpen = [macros](const QString& open) { return ExpandMacrosOnce(open, macros); };
    environment.exists = [](const QString& path) { return QFileInfo::exists(path); };
    for (const QString& file : list.files) {
        // One broken file costs only its own entries: the files after it are still read.
        Step([&] {
            const std::shared_ptr<TXMLDocument> document = XMLBuffers()->ParseXMLFile(file);
            if (!document)
                return;
            const PluginDefinition definition = ReadPluginDefinition(document->DocumentElement(), file, environment);
            for (const QString& problem : definition.problems)
                qWarning("%s: %s", qUtf8Printable(file), qUtf8Printable(problem));
            BuildMenuEntries(definition.menus, nullptr, nullptr, false);
            BuildToolbars(definition.toolbars);
        });
    }
    // The colour palette closes the HTML toolbar, after the snippets.
    if (TAction* palette = acPaletaKolorow) {
        const int picture = DefinitionImageIndex(QStringLiteral("palette"), false);
        palette->SetImageIndex(picture);
        palette->Action()->setIcon(DefinitionImage(picture, false));
        if (!toolBarHTML->actions().isEmpty())
            toolBarHTML->addSeparator();
        toolBarHTML->addAction(palette->Action());
    }
    // Shown once a document offers its snippets: until the first refresh the palette alone
    // would make a row, and the window taller than its stored size.
    toolBarHTML->hide();
    UpdatePaskiNarzedzi();
}

void TfGlowny::BuildMenuEntries(const QList<MenuEntryDefinition>& Entries, QMenu* Parent, QMenu* Popup, bool TeX)
{
    for (const MenuEntryDefinition& entry : Entries) {
        const bool separator = entry.caption == QLatin1String("-");
        QWidget* container = Parent;
        QAction* existing = nullptr;
        bool append = false;
        if (Parent) {
            if (!separator)
                existing = findItem(Parent, entry.caption);
        } else if (Popup) {
            container = Popup;
            append = true;
        } else {
            QObject* owner = entry.owner.isEmpty() ? nullptr : findChild<QObject*>(entry.owner);
            if (auto* popup = qobject_cast<QMenu*>(owner)) {
                container = popup;
                append = entry.position < 0;
                existing = separator ? nullptr : findItem(popup, entry.caption);
            } else {
                container = menuBar();
                // A named component that is no menu gets a new item of the main menu.
                if (!owner && !separator)
                    existing = findItem(menuBar(), entry.caption);
            }
        }

        if (existing) {
            // An entry of an existing menu's caption adds its children to that menu.
            if (!entry.hasChildren)
                continue;
            QMenu* menu = existing->menu();
            if (!menu) {
                menu = new QMenu(existing->text(), this);
                existing->setMenu(menu);
            }
            BuildMenuEntries(entry.children, menu, nullptr, TeX);
            continue;
        }

        QAction* item = nullptr;
        QMenu* submenu = nullptr;
        if (separator) {
            item = new QAction(this);
            item->setSeparator(true);
        } else if (entry.hasChildren) {
            submenu = new QMenu(entry.caption, this);
            item = submenu->menuAction();
        } else {
            item = new QAction(entry.caption, this);
            if (!entry.command.isEmpty()) {
                item->setToolTip(entry.command);
                connect(item, &QAction::triggered, this, [this, item] { DynamicMenuClick(item); });
            }
            item->setShortcut(ToKeySequence(entry.shortCut));
        }
        item->setIcon(picture(entry.icon, TeX));
        item->setProperty("HelpContext", entry.position);
        if (!entry.visibled.isEmpty())
            item->setVisible(false);
        if (append)
            container->addAction(item);
        else
            insertAt(container, item, entry.position);
        if (submenu)
            BuildMenuEntries(entry.children, submenu, nullptr, TeX);
        if (!entry.visibled.isEmpty() || !entry.enabled.isEmpty())
            FOwnerMenuStatus->Add(item, entry.visibled, entry.enabled);
    }
}

void TfGlowny::BuildToolbars(const QList<ToolbarDefinition>& Toolbars)
{
    for (const ToolbarDefinition& definition : Toolbars) {
        auto* bar = definition.owner.isEmpty() ? nullptr : findChild<QToolBar*>(definition.owner);
        if (bar) {
            BuildToolbarItems(definition.items, bar);
            continue;
        }
        bar = new QToolBar(definition.caption, this);
        // A name of its own, so that the toolbars menu finds it as it finds the window's own.
        bar->setObjectName(QStringLiteral("toolBarPlugin%1").arg(++FPluginToolbars));
        bar->setIconSize(QSize(16, 16));
        bar->setProperty(kTeXImages, definition.texImages);
        addToolBar(Qt::TopToolBarArea, bar);
        coolBarTop << bar;
        if (!definition.visibled.isEmpty())
            bar->setVisible(false);
        BuildToolbarItems(definition.items, bar);
        if (!definition.visibled.isEmpty() || !definition.enabled.isEmpty())
            FOwnerMenuStatus->Add(bar, definition.visibled, definition.enabled);
    }
}

void TfGlowny::BuildToolbarItems(const QList<ToolbarItemDefinition>& Items, QToolBar* Bar)
{
    const bool tex = Bar->property(kTeXImages).toBool();
    for (const ToolbarItemDefinition& definition : Items) {
        QAction* item = nullptr;
        if (definition.caption == QLatin1String("-")) {
            item = Bar->addSeparator();
        } else {
            item = new QAction(definition.caption, this);
            // The hint always holds "^^" and the caption, so every button runs its command,
            // an empty one too; the tool tip shows the caption.
            item->setToolTip(definition.command);
            item->setIcon(picture(definition.icon, tex));
            item->setShortcut(ToKeySequence(definition.shortCut));
            connect(item, &QAction::triggered, this, [this, item] { DynamicMenuClick(item); });
            Bar->addAction(item);
        }
        item->setProperty("HelpContext", definition.position);
        if (!definition.visibled.isEmpty())
            item->setVisible(false);
        if (definition.hasMenu && !item->isSeparator()) {
            auto* popup = new QMenu(this);
            BuildMenuEntries(definition.menu, nullptr, popup, tex);
            if (auto* button = qobject_cast<QToolButton*>(Bar->widgetForAction(item))) {
                button->setMenu(popup);
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
        if (!definition.visibled.isEmpty() || !definition.enabled.isEmpty())
            FOwnerMenuStatus->Add(item, definition.visibled, definition.enabled);
    }
}

void TfGlowny::DynamicMenuClick(QObject* Sender)
{
    auto* action = qobject_cast<QAction*>(Sender);
    if (!action)
        return;
    QString command = action->toolTip().trimmed();
    if (const qsizetype cut = command.indexOf(QStringLiteral("^^")); cut >= 0)
        command.truncate(cut);
    App().RunCommand(command);
}

void TfGlowny::UpdatePaskiNarzedzi()
{
    mnPaskiNarzedzi->clear();
    for (QToolBar* bar : std::as_const(coolBarTop)) {
        if (!bar)
            continue;
        QAction* item = mnPaskiNarzedzi->addAction(bar->windowTitle());
        item->setCheckable(true);
        item->setChecked(!bar->isHidden());
        item->setToolTip(bar->objectName());
        connect(item, &QAction::triggered, this, [this, item] { PaskiNarzedziVisibleClick(item); });
    }
}

void TfGlowny::PaskiNarzedziVisibleClick(QAction* Sender)
{
    auto* bar = Sender->toolTip().isEmpty() ? nullptr : findChild<QWidget*>(Sender->toolTip());
    if (!bar)
        return;
    bar->setVisible(bar->isHidden());
    bar->setProperty(kUserHidden, bar->isHidden());
    Sender->setChecked(!bar->isHidden());
}



void TfGlowny::correctToolbars()
{
    // The toolbars of the definition files line up in the row the HTML toolbar starts.
    for (qsizetype i = 4; i < coolBarTop.size(); ++i)
        if (QToolBar* bar = coolBarTop.at(i); bar && toolBarBreak(bar))
            removeToolBarBreak(bar);
    // Without a snippet for the current document the HTML toolbar would be an empty row (its
    // palette button alone is no reason for a row: the Tools menu has it too).
    if (toolBarHTML) {
        const QList<QAction*> items = toolBarHTML->actions();
        const bool offers = std::any_of(items.begin(), items.end(), [](const QAction* a) {
            return !a->isSeparator() && a->isVisible() && a->property("HelpContext").isValid();
        });
        const bool shown = offers && !toolBarHTML->property(kUserHidden).toBool();
        if (toolBarHTML->isHidden() == shown)
            toolBarHTML->setVisible(shown);
    }
}

void TfGlowny::RunOwnerMenuStatus()
{
    auto* okno = qobject_cast<TfOkno*>(ActiveOkno());
    FOwnerMenuStatus->Run(okno != nullptr, okno ? okno->fSyntax : QString());
}
