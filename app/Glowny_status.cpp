// The status bar, the coding menus' check marks and the states of the window's commands.

#include "app/ActionStates.h"
#include "app/Glowny.h"
#include "document/run/WariantyConfigFile.h"
#include "app/StatusPanel.h"
#include "app/StatusTexts.h"
#include "app/TabImages.h"
#include "document/DocumentView.h"
#include "document/encoding/CodePageList.h"
#include "engine/ecMemoStrings.h"
#include "platform/Action.h"
#include "platform/MessageForms.h"
#include "storage/LumInlineUtils.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>

namespace {

const QString kNoDocument = QStringLiteral("---");
constexpr int kMessageWidth = 200;

QAction* Item(QMenu* menu, const QString& caption, int tag)
{
    QAction* item = menu->addAction(caption);
    item->setData(tag);
    item->setCheckable(true);
    return item;
}

void Separator(QMenu* menu) { menu->addSeparator()->setData(-1); }

// Checks the items whose value is `value`; the captions of the checked items.
QStringList CheckItems(QMenu* menu, int value)
{
    QStringList checked;
    for (QAction* item : menu->actions()) {
        if (item->isSeparator())
            continue;
        const bool on = item->data().toInt() == value;
        item->setChecked(on);
        if (on)
            checked << item->text();
    }
    return checked;
}

}  // namespace

void TfGlowny::CreateStatusBar()
{
    static const struct {
        int width;
        const char* text;
    } panels[StatusPanelCount] = {
        {150, "---"}, {100, "---"}, {120, "---"}, {200, "---"}, {100, "---"},
        {90, "---"},  {55, "SCROLL"}, {50, "NUM"}, {50, "CAPS"}, {20, ""},
    };
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    for (int i = 0; i < StatusPanelCount; ++i) {
        // Each panel asks for its width and, on a narrower window, shrinks with the others
        // and cuts its own text rather than running over a neighbour; it keeps room for an
        // ellipsis and a letter or two, and the lock keys, whose short words say nothing
        // once cut, keep their width. The message takes what the rest leave and keeps room
        // to be read: a long one (a document's name, a server's answer) is cut and never
        // widens the window.
        const bool message = i == PanelMessage;
        const bool lockKey = i >= 6 && i <= 8;
        auto* panel = new StatusPanel(QString::fromLatin1(panels[i].text), message ? kMessageWidth : panels[i].width,
                                      bar, message ? kMessageWidth / 2 : lockKey ? panels[i].width : 24);
        panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        panel->setAlignment(i == PanelMessage ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
        // Permanent, so that the tool tips of menu items, which the bar shows in its own
        // temporary area, never hide the panels.
        bar->addPermanentWidget(panel, i == PanelMessage ? 1 : 0);
        StatusPanels[i] = panel;
    }
}

void TfGlowny::CreateCodingMenus()
{
    auto menu = [this](const char* name, const QString& caption) {
        QMenu* m = mnDokument->addMenu(caption);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    mnKodowaniePliku = menu("mnKodowaniePliku", QStringLiteral("Kodowanie pliku"));
    const std::pair<const char*, int> codings[] = {
        {"ANSI", 0}, {"Unicode", 1}, {"Unicode Big Endian", 2}, {"UTF-8", 3}, {"UTF-8 (BOM)", 4}};
    for (const auto& [caption, tag] : codings)
        Item(mnKodowaniePliku, QString::fromLatin1(caption), tag);

    mnFormatPliku = menu("mnFormatPliku", QStringLiteral("Format pliku"));
    const std::pair<const char*, int> formats[] = {
        {"Domyślny", 0}, {"Windows (CR/NL)", 1}, {"Macintosh (CR)", 2}, {"Unix (NL)", 3}};
    for (const auto& [caption, tag] : formats)
        Item(mnFormatPliku, QString::fromUtf8(caption), tag);

    mnZbiorZnakow = menu("mnZbiorZnakow", QStringLiteral("Zbiór znaków"));
    const std::pair<const char*, int> charsets[] = {
        {"Default", 1},       {nullptr, -1},      {"Western", 0},       {"Cirillic", 204},   {"Hebrew", 177},
        {"Arabic", 178},      {"Greek", 161},     {"Turkish", 162},     {"Baltic", 186},     {"Central Europe", 238},
        {"Vietnamese", 163},  {nullptr, -1},      {"JOHAB", 130},       {"THAI", 222},       {"GB2312", 134},
        {"CHINESEBIG5", 136}, {"SHIFTJI", 128},   {"HANGEUL", 129},     {"MAC", 77},         {"OEM", 255},
        {nullptr, -1},        {"Symbol", 2},
    };
    for (const auto& [caption, tag] : charsets) {
        if (caption)
            Item(mnZbiorZnakow, QString::fromLatin1(caption), tag);
        else
            Separator(mnZbiorZnakow);
    }

    // The code pages follow "Domyślnie" once the settings are read (WczytajMenuCodePages).
    mnStronaKodowa = menu("mnStronaKodowa", QStringLiteral("Strona kodowa"));
    Item(mnStronaKodowa, DefaultCodePageCaption(), 0);
}

void TfGlowny::AktualizujPasekStatusu(QObject* Sender, bool All)
{
    if (LockAll)
        return;
    if (!Sender)
        Sender = ActiveOkno();
    const IDocumentView* document = dynamic_cast<const IDocumentView*>(Sender);
    if (!document) {
        for (int i = 0; i <= 5; ++i)
            StatusPanels[i]->setText(kNoDocument);
        ShowStatusMessage(kNoDocument);
        return;
    }

    int offset = 0;
    try {
        offset = document->CaretStrPos();
    } catch (...) {
        // The editor cannot place its caret just now: what the bar shows stays until the
        // next refresh finds it again.
        return;
    }
    const TSyntMemoStrings& lines = document->Lines();
    StatusPanels[0]->setText(CaretPanelText(document->CaretPos(), offset));
    StatusPanels[1]->setText(document->OverwriteMode() ? QStringLiteral("Overwrite") : QStringLiteral("Insert"));
    SetTabImage(document->TabSheet(), document->Modified() ? TabImageModified : TabImageSaved);
    StatusPanels[4]->setText(CharBeforeCaretText(lines, offset));

    if (All) {
        const int coding = lines.TextCoding == tcUTF8 && !lines.SkipSignature ? 4 : int(lines.TextCoding);
        QString codingText = CheckItems(mnKodowaniePliku, coding).value(0, kNoDocument);
        CheckItems(mnFormatPliku, int(lines.TextFormat));
        CheckItems(mnZbiorZnakow, lines.CharSet);
        const QStringList codePages = CheckItems(mnStronaKodowa, lines.CodePage);
        if (lines.CodePage > 0)
            for (const QString& caption : codePages)
                codingText += QStringLiteral(" (") + caption + u')';
        StatusPanels[3]->setText(StripAmpersands(codingText));
        StatusPanels[2]->setText(LexerPanelText(document->LexerName()));
        StatusPanels[5]->setText(StripAmpersands(LineBreakText(lines.TextFormat)));
    }

    ShowStatusMessage(DocumentMessage(*document));
}

void TfGlowny::ShowStatusMessage(const QString& Msg, int Cnt)
{
    Q_UNUSED(Cnt);
    if (Msg.isEmpty()) {
        AktualizujPasekStatusu(nullptr, false);
        return;
    }
    StatusPanels[PanelMessage]->setText(Msg);
    // The panel cuts a long message (a notice about the file, a server's answer) at the
    // window's edge: all of it shows over the panel.
    StatusPanels[PanelMessage]->setToolTip(PlainToolTip(Msg));
    // Painted now: the caller may go on to a long operation that keeps the event loop
    // from painting until it ends.
    statusBar()->repaint();
}

void TfGlowny::ShowLockKeys()
{
    const std::optional<LockKeyStates> states = FLockKeyReader ? FLockKeyReader() : std::nullopt;
    const std::pair<int, bool> keys[] = {
        {6, states && states->scroll}, {7, states && states->num}, {8, states && states->caps}};
    static const QString words[] = {QStringLiteral("SCROLL"), QStringLiteral("NUM"), QStringLiteral("CAPS")};
    for (const auto& [panel, on] : keys) {
        const QString& word = words[panel - 6];
        QLabel* label = StatusPanels[panel];
        const QString text = on ? word : word.toLower();
        if (label->text() != text)
            label->setText(text);
        label->setFrameShadow(on ? QFrame::Sunken : QFrame::Raised);
    }
}

void TfGlowny::OdswiezStatusy(TAction* Action, bool& Handled)
{
    Q_UNUSED(Handled);
    // The list asks once per action; one refresh per pass over it is enough, and reading
    // the lock keys costs a round trip to the display server.
    if (Action && ActionList->ActionCount() > 0 && Action != ActionList->Actions(0))
        return;
    UpdateTabSetsVisibility();
    if (LockAll)
        return;
    ShowLockKeys();

    if (!lastOkno)
        lastOkno = ActiveOkno();
    const IDocumentView* document = dynamic_cast<const IDocumentView*>(lastOkno.data());
    ActionStateInputs inputs;
    inputs.document = lastOkno != nullptr;
    if (document) {
        inputs.selection = document->SelLength() > 0;
        inputs.modified = document->Modified();
        inputs.sidePanel = document->SidePanelVisible();
    }
    inputs.projectOpen = ProjectOpen();
    if (auto* variants = qobject_cast<QComboBox*>(FindNamed(this, QStringLiteral("Warianty"))))
        inputs.variantSelected = variants->currentIndex() >= 0;
    // The box follows the document in front; a project's home file has its own variant.
    if (ProjectCompilesHome() && ProjektWariant()->Wariant() >= 0)
        inputs.variantSelected = true;
    inputs.pages = DocumentPageCount();
    ApplyActionStates(this, inputs);
    NarrowProjectActions();
}

void TfGlowny::OdswiezStatusyGlowne()
{
    // Inside a bulk operation's lock this one must not end the outer lock.
    MLockWindowUpdate(true);
    try {
        // Without documents no variant applies; the box is offered only with variants in it.
        if (auto* variants = qobject_cast<QComboBox*>(FindNamed(this, QStringLiteral("Warianty")))) {
            if (DocumentPageCount() == 0)
                variants->clear();
            variants->setEnabled(variants->count() > 0);
        }
        RunOwnerMenuStatus();
    } catch (...) {
        MLockWindowUpdate(false);
        throw;
    }
    MLockWindowUpdate(false);
}
