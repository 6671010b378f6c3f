// The document's context menu: its command items and their keys, the refresh before each
// opening (the element at the caret, dates, check marks, multi-replace groups) and the
// element commands.

#include "document/DocumentElement.h"
#include "document/DocumentHost.h"
#include "document/MenuDraft.h"
#include "document/Okno.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumPHPParser.h"
#include "document/run/WariantyConfigFile.h"
#include "editing/search/ecMultiReplace.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "platform/AppServices.h"
#include "platform/SettingKeys.h"
#include "platform/SettingsStore.h"
#include "platform/ShortCut.h"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>

namespace {

// Builds the editor's context menu once, then lets the mouse and the keyboard share it. Keys that
// the items carry are caught by an event filter on the editor, looked up in the menu and run
// through the same actions a click would trigger. Both ways depend on one refresh, which finds the
// element under the caret and stores it with captions and hints in the items. The element commands
// then read that stored state, so the refresh has to come before them. From there a command opens
// or creates a file, searches, or jumps to a declaration.
constexpr char kShortCut[] = "ShortCut";
// Menu captions longer than this are cut for the eye; the commands read the whole text from
// the items' hints.
constexpr int kCaptionWidth = 80;

QString Caption(const QString& Text)
{
    // Cut first, doubled after: a text of 100 characters becomes 79 plus the ellipsis, 80 in all,
    // and only then grows by one for each "&". The other order could cut a "&&" pair in half and
    // leave a lone accelerator mark.
    QString shown = Text.size() > kCaptionWidth ? Text.left(kCaptionWidth - 1) + u'…' : Text;
    // "&" in an element is text, not an accelerator mark.
    return shown.replace(u'&', QLatin1String("&&"));
}

void SetShortCut(QAction* Item, const char* Text)
{
    const TShortCut sc = TextToShortCut(QString::fromLatin1(Text));
    // The key is kept twice: the number in the property is what ItemWithShortCut compares, the key
    // sequence is what the menu draws. Setting only one of them gives a key that is shown but not
    // found, or the reverse.
    Item->setProperty(kShortCut, int(sc));
    Item->setShortcut(ToKeySequence(sc));
    // The window's key filter runs these; the menu only shows the key.
    Item->setShortcutContext(Qt::WidgetShortcut);
}

// The first item of the context menu, depth first in item order, that bears ShortCut.
QAction* ItemWithShortCut(const MenuDraft& Menu, int ShortCut)
{
    // An item without the property reads as 0, so a search for 0 would match the first such item.
    // Callers must ask with a real key; the event filter drops 0 before it gets here.
    return Menu.FindItem([ShortCut](QAction* a) { return a->property(kShortCut).toInt() == ShortCut; });
}

// The context menu's keys come before everything else the editor's keys would do.
class ContextMenuKeys : public QObject {
public:
    // The document is also the QObject parent, so the filter is deleted with it and the plain
    // pointer does not outlive its target.
    ContextMenuKeys(TfOkno* Okno) : QObject(Okno), FOkno(Okno) {}

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        // Qt sends ShortcutOverride before it tries the window's shortcuts. Accepting it claims
        // the key for the editor, and the key then comes back as an ordinary KeyPress. Both kinds
        // must be handled, or a window shortcut on the same key could win.
        if (Event->type() != QEvent::ShortcutOverride && Event->type() != QEvent::KeyPress)
            return false;
        const TShortCut sc = ShortCutFromKeyEvent(*static_cast<QKeyEvent*>(Event));
        if (sc == 0 || !FOkno->ContextMenuItem(sc))
            return false;
        Event->accept();
        // The command runs on the second event only; running it on ShortcutOverride as well would
        // do it twice for one key stroke.
        if (Event->type() == QEvent::KeyPress)
            FOkno->ContextMenuShortcut(sc);
        return true;
    }

private:
    TfOkno* FOkno;
};

}  // namespace

// Takes over the three submenus made by the caller and moves them into the popup, so the caller's
// pointers are empty afterwards. The editor and mnAutoSelect are used here without being made, so
// they must exist before the call. The order of the calls is the order of the items on screen.
void TfOkno::CreateCommandItems(std::unique_ptr<MenuDraft> Ustawienia, std::unique_ptr<MenuDraft> Panel,
                                std::unique_ptr<MenuDraft> Narzedzia)
{
    FContextMenu = std::make_unique<MenuDraft>(QString(), QStringLiteral("popupMenu"));
    MenuDraft& popup = *FContextMenu;
    // Each action is a child of the document, which deletes it. The tag travels in the action's
    // data, where a command handler can read it back.
    auto item = [this](MenuDraft& Menu, const char* Name, const QString& Text, int Tag = 0) {
        auto* a = new QAction(Text, this);
        a->setObjectName(QString::fromLatin1(Name));
        a->setData(Tag);
        Menu.Add(a);
        return a;
    };
    auto run = [this](QAction* a) { connect(a, &QAction::triggered, this, [this, a] { OknoRun(a); }); };
    // An item of the main window's action; left out while the program has no such action.
    auto shared = [this](MenuDraft& Menu, const char* Name) {
        QAction* a = FHost.EditorAction(QString::fromLatin1(Name));
        if (a)
            Menu.Add(a);
        return a;
    };

    mnMultiReplace = item(popup, "mnMultiReplace", QStringLiteral("Włącz MultiReplace"));
    SetShortCut(mnMultiReplace, "Ctrl+M");
    connect(mnMultiReplace, &QAction::triggered, this, [this] { FMultiSelection->mnMultiReplaceClick(); });

    MenuDraft& elementMenu = popup.AddMenu(QString(), QStringLiteral("mnElement"), &mnElement);
    elementMenu.SetVisible(false);
    // The element items start hidden and without a caption; popupEdytorPopup writes the captions
    // and shows the items that got one. The tags 0 to 4 are the case labels in mnElementClick, so
    // the two must change together.
    auto element = [&](const char* Name, int Tag, const char* Key) {
        QAction* a = item(elementMenu, Name, QString(), Tag);
        a->setVisible(false);
        SetShortCut(a, Key);
        connect(a, &QAction::triggered, this, [this, a] { mnElementClick(a); });
        return a;
    };
    mnElementOtworz = element("mnElementOtworz", 0, "Ctrl+Alt+O");
    mnElementUtworz = element("mnElementUtworz", 1, "Ctrl+Alt+N");
    mnElementSzukajTekstu = element("mnElementSzukajTekstu", 2, "Ctrl+Alt+F");
    mnElementSzukajDeklaracji = element("mnElementSzukajDeklaracji", 3, "Ctrl+Alt+D");
    mnElementSzukajGoogle = element("mnElementSzukajGoogle", 4, "Ctrl+Alt+G");
    shared(popup, "acDokumentacja");
    popup.AddSeparator();

    MenuDraft& wstaw = popup.AddMenu(QStringLiteral("Wstaw"), QStringLiteral("Wstaw1"), &Wstaw1);
    run(item(wstaw, "mnWstawSymbol", QStringLiteral("Symbol"), 2000));
    run(item(wstaw, "mnWstawZnak", QStringLiteral("Znak"), 2010));
    MenuDraft& dates =
        wstaw.AddMenu(QStringLiteral("Data i godzina"), QStringLiteral("mnWstawDataGodzina"), &mnWstawDataGodzina);
    // The index gives both name and tag: i = 0 is mData1 with 2001, i = 4 is mData5 with 2005. The
    // next item below already uses 2006, so a sixth date would need another tag.
    for (int i = 0; i < 5; ++i) {
        mData[i] = item(dates, "", QString(), 2001 + i);
        mData[i]->setObjectName(QStringLiteral("mData%1").arg(i + 1));
        run(mData[i]);
    }
    run(item(wstaw, "mnWstawZawartoscPliku", QStringLiteral("Zawartość pliku"), 2006));
    run(item(wstaw, "mnWstawAdresPliku", QStringLiteral("Adres do pliku"), 2007));
    run(item(wstaw, "mnWstawGUID", QStringLiteral("Wygeneruj GUID"), 2008));
    run(item(wstaw, "mnWstawLorem", QStringLiteral("Lorem ipsum..."), 2009));
    popup.AddSeparator();

    MenuDraft& zaznacz = popup.AddMenu(QStringLiteral("Zaznacz"), QStringLiteral("Zaznacz1"));
    for (const char* name : {"acZaznaczLinie", "acZaznaczWyraz", "acZaznaczZdanie", "acZaznaczZnacznik",
                             "acZaznaczBlokZnacznika", "acZaznaczPomiedzyNawiasami"})
        shared(zaznacz, name);
    // The host may offer none of these actions; the submenu is then hidden instead of opening
    // empty.
    zaznacz.SetVisible(!zaznacz.IsEmpty());
    shared(popup, "ecCopy");
    shared(popup, "ecCut");
    shared(popup, "ecPaste");
    item(popup, "Usu1", QStringLiteral("Usuń"));
    shared(popup, "acWytnijIDopisz");
    shared(popup, "acKopiujIDopisz");

    MenuDraft& schowki = popup.AddMenu(QStringLiteral("Schowki"), QStringLiteral("Schowki1"), &Schowki1);
    MenuDraft& zakladki = popup.AddMenu(QStringLiteral("Zakładki"), QStringLiteral("Zakadki1"), &Zakadki1);
    struct Digits {
        MenuDraft* parent;
        const char* caption;
        int tag;
        const char* modifiers;
    };
    const Digits digits[] = {
        {&schowki, "Kopiuj do...", 1050, "Shift+Ctrl+Alt+"}, {&schowki, "Wytnij do...", 1060, "Shift+Alt+"},
        {&schowki, "Wklej z...", 1070, "Alt+"},              {&zakladki, "Ustaw zakładkę", 1000, "Shift+Ctrl+"},
        {&zakladki, "Skocz do zakładki", 1010, "Ctrl+"},
    };
    // Fifty items of every window show these ten captions: texts of the program's own data,
    // not a copy made for each item.
    static const QString kDigit[] = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                     QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"),
                                     QStringLiteral("8"), QStringLiteral("9")};
    // Tag and key both come from the row plus the digit: "Wklej z..." with n = 3 gets tag 1073 and
    // the key Alt+3. The base tags lie at least ten apart, so the ten digits of one row never run
    // into the next.
    for (const Digits& d : digits) {
        MenuDraft& sub = d.parent->AddMenu(QString::fromUtf8(d.caption));
        for (int n = 0; n <= 9; ++n) {
            QAction* a = item(sub, "", kDigit[n], d.tag + n);
            // The joined QByteArray is a temporary that lives until the end of this statement,
            // long enough for SetShortCut, which keeps no pointer to the text.
            SetShortCut(a, (QByteArray(d.modifiers) + QByteArray::number(n)).constData());
            run(a);
        }
    }
    popup.AddSeparator();

    MenuDraft& formatowanie =
        popup.AddMenu(QStringLiteral("Oznaczanie kodu"), QStringLiteral("Formatowanie1"), &Formatowanie1);
    for (const char* name :
         {"ecFormattingBold", "ecFormattingItalic", "ecFormattingUnderline", "ecFormattingStrikeout",
          "ecFormattingFontColor", "ecFormattingBgColor", "ecFormattingReadOnly", "ecFormattingHidden",
          "ecFormattingClearSel", "ecFormattingClearAll"})
        shared(formatowanie, name);
    formatowanie.SetVisible(!formatowanie.IsEmpty());
    popup.AddSeparator();

    popup.AddMenu(std::move(Narzedzia));
    // Filled from the host's groups once made (UpdateToolsMenu); shown when it has some.
    popup.AddMenu(QStringLiteral("Multi-Replace"), QStringLiteral("ToolsMenu"), &ToolsMenu).SetVisible(false);
    popup.AddMenu(std::move(Panel));
    popup.AddMenu(std::move(Ustawienia));
    popup.AddSeparator();
    shared(popup, "acZamknij");

    mnAutoSelect->setText(QStringLiteral("Automatycznie podświetlaj zaznaczony tekst"));
    connect(mnAutoSelect, &QAction::triggered, this, [this] { mnAutoSelectClick(mnAutoSelect); });

    // A filter sees only the events of the object it is installed on, and the viewport is a widget
    // of its own, so the one filter is installed on both.
    auto* keys = new ContextMenuKeys(this);
    Edytor->installEventFilter(keys);
    Edytor->viewport()->installEventFilter(keys);
    Edytor->Core()->OnExecuteCommand = [this](QObject* s, int command, void* data, bool& handled) {
        EdytorExecuteCommand(s, command, data, handled);
    };
}

QAction* TfOkno::ContextMenuItem(quint16 ShortCut) const { return ItemWithShortCut(*FContextMenu, ShortCut); }

// Returns true whenever an item bears the key, even if that item turns out to be disabled and
// nothing runs; false means that no item has the key. The refresh comes before the isEnabled test
// because it also sets the enabled state of the multi-replace groups.
bool TfOkno::ContextMenuShortcut(quint16 ShortCut)
{
    QAction* a = ContextMenuItem(ShortCut);
    if (!a)
        return false;
    // A key acts on the text as it is now, not on the element of the menu's last opening.
    popupEdytorPopup(nullptr);
    // A hidden item still runs its key (Ctrl+M while linked editing is on); only the menu
    // does not offer it.
    const bool visible = a->isVisible();
    // Qt may treat a hidden action as disabled, so it is made visible before isEnabled is asked,
    // and its former state is put back after the command.
    a->setVisible(true);
    if (a->isEnabled())
        a->trigger();
    a->setVisible(visible);
    return true;
}

// Runs before the menu opens and also before a key's command, so whatever a command relies on has
// to be set here and not in code that only a mouse click reaches. Sender is not used, and
// ContextMenuShortcut passes null.
void TfOkno::popupEdytorPopup(QObject*)
{
    TSyntMemoCore* core = Edytor->Core();
    mnMultiReplace->setVisible(!SystemAutoReplace());
    SettingsStore* config = App().Config();
    mnAutoSelect->setChecked(ReadSetting(config, ProgramSettings::AutoSelect));

    // Only a selection of 1 to 49 characters is offered as the element. With 50 or more an empty
    // string is passed, and ElementAtCaret has just the text and the caret position to go by.
    const int selLength = core->SelLength();
    const QString element =
        ElementAtCaret(core->Text(), core->CaretStrPos(), selLength > 0 && selLength < 50 ? core->SelText() : QString());
    QAction* items[] = {mnElementOtworz, mnElementUtworz, mnElementSzukajTekstu, mnElementSzukajDeklaracji,
                        mnElementSzukajGoogle};
    if (!element.isEmpty()) {
        FElement = element;
        // An empty caption is the mark for "this command does not apply", so all five are cleared
        // before the ones that fit the new element are written. Without this a path found for the
        // previous element could stay on offer.
        for (QAction* a : items) {
            a->setText(QString());
            a->setStatusTip(QString());
        }
        const ElementPaths paths = ElementFilePaths(element, fFileName, fShowName,
                                                    [](const QString& p) { return QFileInfo(p).isFile(); });
        if (!paths.Create.isEmpty()) {
            mnElementUtworz->setStatusTip(paths.Create);
            mnElementUtworz->setText(Caption(QStringLiteral("Utwórz plik: ") + paths.Create));
        }
        if (!paths.Open.isEmpty()) {
            mnElementOtworz->setStatusTip(paths.Open);
            mnElementOtworz->setText(Caption(QStringLiteral("Otwórz plik: ") + paths.Open));
        }
        mnElementSzukajTekstu->setText(Caption(QStringLiteral("Szukaj tekstu: ") + element));
        mnElementSzukajGoogle->setText(Caption(QStringLiteral("Szukaj w Google: ") + element));
        if (fSyntaxLocal == u"php")
            mnElementSzukajDeklaracji->setText(Caption(QStringLiteral("Szukaj deklaracji: ") + element));
    }
    bool any = false;
    for (QAction* a : items) {
        a->setVisible(!a->text().isEmpty());
        any = any || a->isVisible();
    }
    // A caption alone is not enough: when no element is found the captions are not rewritten, so
    // the test for an element keeps the submenu hidden.
    FElementShown = !element.isEmpty() && any;
    ShowElementInMenu();

    if (TecMultiReplace* set = FHost.MultiReplace(); set && ToolsMenu)
        for (QAction* category : ToolsMenu->actions())
            if (category->menu())
                for (QAction* group : category->menu()->actions()) {
                    // The groups sit one level down, in the category submenus, and carry their
                    // index in the host's list. The range is tested before the list is read: with
                    // 5 groups, index 5 disables the item and Items is not called.
                    const int index = group->data().toInt();
                    group->setEnabled(index >= 0 && index < set->Items()->Count() &&
                                      set->Items()->Items(index)->IsEnabled(core));
                }

    mnZawijanieLinii->setChecked(Edytor->WordWrap());
    mnMechanizmFoldow->setChecked(!Edytor->DisableFolding());
    mnWyswietlanieZnakowSpecjalnych->setChecked(Edytor->NonPrinted()->Visible());
    mnNumerowanieLinii->setChecked(core->LineNumbers()->Visible());
    mnPodswietlanieLinii->setChecked(core->DefaultStyles()->CurrentLine()->Enabled());
    // The option says that the caret is kept inside the text, the item says that it may leave it,
    // hence the negation. Folding above is turned round in the same way.
    mnLuznyKursor->setChecked(!Edytor->Options().testFlag(ecSyntMemoTypes::soKeepCaretInText));
    // isHidden tells whether the panel itself was hidden. isVisible would also be false while the
    // window around it is not shown, and the check mark would be lost.
    mnPanelBoczny->setChecked(!panelPC->isHidden());

    // Dates are written the program's one way ("yyyy-MM-dd", "-" between the parts); the long
    // forms are Polish, as the rest of the program speaks.
    const QDateTime now = Clock ? Clock() : QDateTime::currentDateTime();
    const QLocale polish(QLocale::Polish);
    // Date and time are taken from the one reading in now, so the five captions agree even if a
    // second or midnight passes meanwhile. At 14:07:09 the fifth item shows that time and the
    // fourth shows the day in front of it.
    const QString shortDate = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString longTime = now.time().toString(QStringLiteral("HH:mm:ss"));
    mData[0]->setText(shortDate);
    mData[1]->setText(now.date().toString(QStringLiteral("dd-MM-yyyy")));
    mData[2]->setText(polish.toString(now.date(), QLocale::LongFormat));
    mData[3]->setText(shortDate + u' ' + longTime);
    mData[4]->setText(longTime);

    // This action belongs to the main window, so the visibility set here applies wherever else the
    // action is shown.
    if (QAction* documentation = FHost.EditorAction(QStringLiteral("acDokumentacja")))
        documentation->setVisible(fWarianty && fWarianty->isDocumentation() && !element.isEmpty());
}

// Does nothing until the submenu has been made. A submenu's entry is shown or hidden through its
// menuAction, not through the menu widget; the full element goes to the status tip, as the title
// may be cut.
void TfOkno::ShowElementInMenu()
{
    if (!mnElement)
        return;
    if (!FElement.isEmpty()) {
        mnElement->setTitle(Caption(FElement));
        mnElement->menuAction()->setStatusTip(FElement);
    }
    mnElement->menuAction()->setVisible(FElementShown);
}

void TfOkno::mnElementClick(QObject* Sender)
{
    auto* item = qobject_cast<QAction*>(Sender);
    const QString element = FElement;
    if (!item || element.isEmpty())
        return;
    switch (item->data().toInt()) {
    case 0:
        // ContextMenuShortcut runs hidden items too, so hiding is no guard. The caption is tested
        // again in each case, and the path comes from the status tip because the caption has a
        // prefix and may be shortened.
        if (!mnElementOtworz->text().isEmpty())
            OpenElement(mnElementOtworz->statusTip(), false);
        break;
    case 1:
        if (!mnElementUtworz->text().isEmpty())
            OpenElement(mnElementUtworz->statusTip(), true);
        break;
    case 2:
        if (!mnElementSzukajTekstu->text().isEmpty())
            FHost.SearchText(element);
        break;
    case 3:
        if (!mnElementSzukajDeklaracji->text().isEmpty() && fSyntaxLocal == u"php")
            SearchDeclaration(element);
        break;
    case 4:
        if (!mnElementSzukajGoogle->text().isEmpty()) {
            SettingsStore* config = App().Config();
            // Without a settings store the built-in address is used, the same one that serves as
            // the default when the setting is absent.
            const QString base = config ? config->GetValue(QStringLiteral("Program"), QStringLiteral("WebSearchUrl"),
                                                           QString::fromUtf16(kDefaultWebSearchUrl))
                                        : QString::fromUtf16(kDefaultWebSearchUrl);
            const QUrl url = WebSearchUrl(base, element);
            if (url.isValid())
                FHost.OpenUrl(url);
            else
                App().ShowMessageError(
                    QStringLiteral("Adres wyszukiwarki \"%1\" nie jest adresem https. Popraw ustawienie "
                                   "Program/WebSearchUrl.")
                        .arg(base));
        }
        break;
    default:
        break;
    }
}

// Window updates are locked while the document is opened, and each lock needs its unlock: the
// handler releases it and passes the exception on. The new window is activated only after the
// unlock. A null result means that nothing was opened, and the active window stays as it is.
void TfOkno::OpenElement(const QString& Path, bool Create)
{
    FHost.MLockWindowUpdate(true);
    TfOkno* opened = nullptr;
    try {
        opened = Create ? FHost.UtworzDokument(Path) : FHost.OtworzPlik(Path);
    } catch (...) {
        FHost.MLockWindowUpdate(false);
        throw;
    }
    if (opened)
        FHost.SetLastOkno(opened);
    FHost.MLockWindowUpdate(false);
    if (opened)
        FHost.ActivateLastWindow();
}

// Splits the element at the first "->": "$cart->total" gives the object "$cart" and the name
// "total", while "total" alone leaves the object empty. A variable is then replaced by its
// recorded type, so that the member is looked up in the class; if the variable is unknown, its own
// name stays as the object.
void TfOkno::SearchDeclaration(const QString& Element)
{
    TLumPHPParser* php = Providers() ? Providers()->PHPParser() : nullptr;
    if (!php)
        return;
    // Parsed anew on each call, before any lookup, so that the positions found belong to the text
    // as it now stands.
    php->Parse(*this);
    const qsizetype arrow = Element.indexOf(QLatin1String("->"));
    QString obj = arrow >= 0 ? Element.left(arrow) : QString();
    const QString name = arrow >= 0 ? Element.mid(arrow + 2) : Element;

    QString file;
    SourcePoint at;
    bool klasaFound = false;
    if (obj.startsWith(u'$')) {
        if (const TLumPHPZmienna* variable = php->FindZmienna(obj, QString(), false))
            obj = variable->fType;
    } else if (const TLumPHPKlasa* klasa = php->FindKlasa(name)) {
        klasaFound = true;
        file = klasa->fFileName;
        at = klasa->fTPos;
    }
    bool variableFound = false;
    if (!klasaFound)
        if (const TLumPHPZmienna* member = php->FindZmienna(name, obj, true)) {
            variableFound = true;
            file = member->fFileName;
            at = member->fTPos;
        }
    if (!variableFound)
        if (const TLumPHPFunkcja* function = php->FindFunkcja(name, obj, true)) {
            file = function->fFileName;
            at = function->fTPos;
        }
    // An empty file name means that no lookup gave a place to go to, and the caret stays where it
    // is.
    if (file.isEmpty())
        return;

    TfOkno* target = this;
    // A name beginning with "@" is not opened as a file; the jump then stays in this document.
    if (!file.startsWith(u'@'))
        target = FHost.OtworzPlik(file);
    if (!target)
        return;
    TSyntMemoCore* core = target->Edytor->Core();
    core->SetTopLine(std::max(at.Y - 3, 0));
    // The scanner counts columns from 1: the caret goes before the declared name.
    core->SetCaretPos(TCaretPos{std::max(at.X - 1, 0), at.Y - 1});
}
