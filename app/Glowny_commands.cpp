// The main window's shared command handler: the actions, menu items and tool buttons that
// carry a command number as their tag. The document commands act on the current document
// (GetActiveEditor), then the program's own commands run, with or without a document. Also
// the commands' places: the menus, the main tool bar and the pop-up menu of the tabs.

#include "app/CommandTags.h"
#include "app/Glowny.h"
#include "app/GlownyWorkspaceHost.h"
#include "app/JoinSplitLines.h"
#include "app/MenuCaptions.h"
#include "app/ToolIcons.h"

#include "document/Okno.h"
#include "editing/popups/ecAutoCompletePopup.h"
#include "editing/popups/ecParamCompletion.h"
#include "editing/search/ecMultiReplace.h"
#include "app/MultiReplaceData.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTextAttributes.h"
#include "engine/ecSyntAnal_analysis.h"
#include "platform/Action.h"
#include "platform/AppFolders.h"
#include "platform/Color.h"
#include "platform/ShortCut.h"
#include "workspace/WorkspaceHost.h"

#include <QClipboard>
#include <QColorDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QUrl>

namespace {

// Turns the number carried by an action, menu item or button into one command. SystemRun reads the
// number, runs the document's switch if GetActiveEditor returns a document, refreshes the status
// bar and goes on to a second switch for the commands that need no document. CreateCommandActions
// builds the actions and items that lead back to SystemRun and places them; the menus it fills,
// and actions such as acZamknij, must exist before it runs. WindowOfTag gives the opening of a
// window and the enabling of its action the same name.
qint64 TagOf(QObject* Sender)
{
    if (auto* action = qobject_cast<TAction*>(Sender))
        return action->Tag();
    // Menu items and tool buttons keep their number as the item's data.
    if (auto* item = qobject_cast<QAction*>(Sender))
        return item->data().toLongLong();
    // A null sender ends here too, since qobject_cast gives null for it. An item whose data is no
    // number also yields 0, through toLongLong.
    return 0;
}

void SetClipboardText(const QString& Text) { QGuiApplication::clipboard()->setText(Text); }

// The document's folder as the clipboard gets it: with its closing separator, empty for a
// name without one.
QString FolderOf(const QString& FileName) { return FileName.left(FileName.lastIndexOf(u'/') + 1); }

}  // namespace

// The name returned is the one the workspace host knows the window by; other tags give an empty
// string. SystemRun and the OnUpdate of the window actions both ask here, so a new window command
// needs a case here, one in SystemRun and a row in the windows table of CreateCommandActions.
QString TfGlowny::WindowOfTag(int Tag)
{
    switch (Tag) {
    case CommandTag::FileProperties:
        return QStringLiteral("TfWlasciwosci");
    case CommandTag::About:
        return QStringLiteral("TfAbout");
    case CommandTag::Settings:
        return QStringLiteral("TfUstawienia");
    case CommandTag::FileSettings:
        return QStringLiteral("TfUstawieniaWarianty");
    case CommandTag::Tips:
        return QStringLiteral("TfCzyWieszZe");
    case CommandTag::StartWindow:
        return QStringLiteral("TfStartForum");
    case CommandTag::ColorPalette:
        return QStringLiteral("TfPaletaKolorow");
    default:
        return {};
    }
}

// The two switches run one after the other on the same tag, so a tag given a case in both would
// run twice. An early return in the first one skips the status bar and the second switch as well.
void TfGlowny::SystemRun(QObject* Sender)
{
    const int tag = int(TagOf(Sender));
    // Guarded because some commands show a dialog or close the document, after which a plain
    // pointer could dangle.
    const QPointer<TfOkno> okno = GetActiveEditor();
    if (okno) {
        // The slot buttons are the document's own commands; it keeps its status bar.
        if (tag >= CommandTag::FirstClipboardSlot && tag <= CommandTag::LastClipboardSlot) {
            okno->OknoRun(Sender);
            return;
        }
        TSyntMemoCore* core = okno->Edytor->Core();
        // What the status bar is to show after the command: the current document, unless
        // duplicating or deleting puts another one here. It becomes null by itself if that object
        // is destroyed meanwhile, and the refresh is then left out.
        QPointer<QObject> refreshFor = okno.data();
        switch (tag) {
        case CommandTag::CollapseAll:
            core->FullCollapse(0, -1);
            break;
        case CommandTag::ExpandAll:
            core->FullExpand(0, -1);
            break;
        case CommandTag::CutAndAppend:
        case CommandTag::CopyAndAppend:
            // Whether a cut is allowed is asked before the clipboard is touched, so a refused cut
            // changes neither the text nor the clipboard. Copying needs no more than a selection.
            if (core->SelLength() >= 1 && (tag == CommandTag::CopyAndAppend || core->CanClearSelection())) {
                // The old text goes in front with nothing between: "ab" in the clipboard and "cd"
                // selected give "abcd". Only text is carried over, so other formats held by the
                // clipboard are replaced.
                SetClipboardText(QGuiApplication::clipboard()->text() + core->SelText());
                if (tag == CommandTag::CutAndAppend)
                    core->ClearSelection();
            }
            break;
        case CommandTag::DuplicateLine:
            okno->DuplicateLine(core->CaretPos().Y);
            break;
        case CommandTag::SwapLines: {
            const int line = core->CaretPos().Y;
            if (line < core->LineCount() - 1) {
                const TSyntMemoStrings& lines = okno->Lines();
                const int first = core->CaretPosToStrPos(TCaretPos{0, line}).Value();
                const int second = core->CaretPosToStrPos(TCaretPos{0, line + 1}).Value();
                const QString upper = lines.Strings(line);
                const QString lower = lines.Strings(line + 1);
                // The break is cut out of the text itself, between the end of the upper line and
                // the start of the lower one, so the swap keeps whatever break stands there. With
                // "ab" at offset 10 and the lower line at 14, it is the 2 characters from offset
                // 12.
                const QString lineBreak = lines.GetTextStr().mid(first + upper.size(), second - first - upper.size());
                core->BeginUpdate();
                // One replacement covers both lines and the break between them. With "ab" at 10
                // and "cde" at 14 the length is 14 + 3 - 10 = 7, and "cde", the break and "ab"
                // take that place. The break after the lower line lies outside the range, so a
                // last line without one stays without one.
                core->ReplaceText(first, second + int(lower.size()) - first, lower + lineBreak + upper);
                core->EndUpdate(true);
            }
            break;
        }
        case CommandTag::JoinLines:
        case CommandTag::SplitLines:
            JoinOrSplitLines(okno, tag == CommandTag::JoinLines);
            break;
        case CommandTag::MoveLinesUp:
        case CommandTag::MoveLinesDown:
            core->MoveSelLines(tag == CommandTag::MoveLinesUp);
            break;
        case CommandTag::SortAscending:
        case CommandTag::SortDescending:
            // A selection limits the sorting to itself; without one the lines from 0 to last are
            // sorted.
            if (core->SelLength() >= 1) {
                core->SortSelection(tag == CommandTag::SortAscending, false);
            } else {
                // The empty line after a text's last break is no line of the text: sorted
                // with the others it would come first.
                int last = core->LineCount() - 1;
                if (last > 0 && okno->Lines().Strings(last).isEmpty())
                    --last;
                core->SortLines(tag == CommandTag::SortAscending, false, 0, last, 0);
            }
            break;
        case CommandTag::SelectLine:
        case CommandTag::SelectWord:
        case CommandTag::SelectSentence:
        case CommandTag::SelectTag:
        case CommandTag::SelectTagBlock:
        case CommandTag::SelectBetweenBrackets:
            // The distance from SelectLine is the kind of selection, with SelectLine itself as 0.
            // The tags of this group therefore have to keep their order and spacing, in step with
            // the kinds Select expects.
            okno->Select(tag - CommandTag::SelectLine);
            break;
        case CommandTag::RenameFile:
            // The argument true sets renaming apart from the plain save under another name, which
            // passes false.
            okno->SaveAsFile(true);
            break;
        case CommandTag::CopyPath:
            SetClipboardText(okno->FileName());
            break;
        case CommandTag::TextColor:
        case CommandTag::BackgroundColor: {
            TecTextAttributes* attributes = core->SelAttributes();
            const TColor current = tag == CommandTag::TextColor ? attributes->Color() : attributes->BgColor();
            QColorDialog dialog(ColorToQColor(current), this);
            // The dialog runs the event loop, so the document may be gone when it returns. It is
            // tested again, and the core and its attributes are fetched afresh below instead of
            // using the pointers taken before.
            if (ExecDialog(dialog) == QDialog::Accepted && okno) {
                const TColor chosen = QColorToColor(dialog.selectedColor());
                if (tag == CommandTag::TextColor)
                    okno->Edytor->Core()->SelAttributes()->SetColor(chosen);
                else
                    okno->Edytor->Core()->SelAttributes()->SetBgColor(chosen);
            }
            break;
        }
        case CommandTag::FileProperties:
            WorkspaceServices().OpenWindow(WindowOfTag(tag));
            break;
        case CommandTag::CopyName:
            SetClipboardText(QFileInfo(okno->FileName()).fileName());
            break;
        case CommandTag::CopyFolder:
            // For "/a/b.txt" the last separator is at 2, so the first 3 characters, "/a/", are
            // copied. A name without a separator gives -1 + 1 = 0 characters, and the clipboard
            // gets an empty text.
            SetClipboardText(FolderOf(okno->FileName()));
            break;
        case CommandTag::CodeCompletion:
            if (okno->AutoCompletePopup())
                okno->AutoCompletePopup()->Execute();
            break;
        case CommandTag::CodeTemplates:
            core->ExecCommand(701);
            break;
        case CommandTag::CopyAsRtf:
            core->ExecCommand(308);
            break;
        case CommandTag::MultiReplace:
            // The multi-replace set's own window, for a document to use it on.
            if (FMultiReplace->Set()->Customize())
                UpdateToolsMenu();
            break;
        case CommandTag::FormatCode:
            okno->FormatowanieKodu();
            break;
        case CommandTag::DuplicateDocument:
            // The status bar moves on to the document returned here. A null result ends the
            // command at once, with the bar left as it was.
            refreshFor = DuplicateDocument(okno);
            if (!refreshFor)
                return;
            break;
        case CommandTag::DeleteFromDisk:
            // A false result ends the command without a refresh, so the bar goes on showing what
            // it showed before.
            if (!CloseAndDelete(okno))
                return;
            // The document just deleted can no longer be shown, so the bar takes the one now
            // active. If none is left this is null and the refresh is skipped.
            refreshFor = GetActiveEditor();
            break;
        case CommandTag::ParameterHints:
            if (okno->ParamCompletion())
                okno->ParamCompletion()->Execute();
            break;
        case CommandTag::MoveToOtherTabSet:
            MoveToOtherTabSet(okno);
            break;
        case CommandTag::CheckSyntax:
            // The analyser is cleared before the timer's handler is called directly, so the check
            // does not wait for the timer. Without an analyser the handler runs alone.
            if (TClientSyntAnalyzer* analysis = core->SyntObj())
                analysis->Clear();
            okno->TimerAutoAnalizeTimer(nullptr);
            break;
        case CommandTag::LargerFont:
            // These two commands step the size by one towards the limits 30 and 5: 29 becomes 30,
            // and at 30 nothing happens. A size that already lies above 30 can still be made
            // smaller.
            if (okno->Edytor->Font()->Size() < 30)
                okno->ChangeFontSize(okno->Edytor->Font()->Size() + 1);
            break;
        case CommandTag::SmallerFont:
            if (okno->Edytor->Font()->Size() > 5)
                okno->ChangeFontSize(okno->Edytor->Font()->Size() - 1);
            break;
        default:
            break;
        }
        // Reached for tags without a case above too, so a program command given while a document
        // is open refreshes the bar before it runs.
        if (refreshFor)
            AktualizujPasekStatusu(refreshFor, true);
    }

    // From here on okno is not used: the first switch may have closed the document.
    switch (tag) {
    case CommandTag::NextWindow:
    case CommandTag::PreviousWindow:
        NextWindow(tag == CommandTag::NextWindow);
        break;
    case CommandTag::Help:
        if (FHelpByKey)
            ContextHelp();
        else
            ShowProgramHelp();
        break;
    case CommandTag::NewDocument:
        // OtworzDokument may come back with nothing, and then there is no document to activate.
        if (TfOkno* created = OtworzDokument(QString(), false, QString(), false, 0))
            created->FormActivate(nullptr);
        break;
    case CommandTag::Tips:
        // The tips share the opening step of the windows below but need their file first. Their
        // case has to stay directly above that group, because it falls through into it.
        if (!QFileInfo::exists(Folders().languageFolder + QStringLiteral("tipsy.txt")))
            break;
        [[fallthrough]];
    case CommandTag::About:
    case CommandTag::Settings:
    case CommandTag::FileSettings:
    case CommandTag::StartWindow:
    case CommandTag::ColorPalette:
        // The file properties are not in this group: the document's switch opens them, so without
        // a document the command does nothing.
        WorkspaceServices().OpenWindow(WindowOfTag(tag));
        break;
    default:
        break;
    }
}

// Asks for the separator and then works on a copy of the selected text. The document is changed by
// the last statement alone, so each early return leaves it untouched.
void TfGlowny::JoinOrSplitLines(TfOkno* Okno, bool Join)
{
    TSyntMemoCore* core = Okno->Edytor->Core();
    // Nothing to ask about without a selection.
    if (core->SelLength() < 1)
        return;
    // The box runs the event loop, in which the document can go away. This pointer notices one
    // that is destroyed, and fClosing one that still exists but is already closing.
    const QPointer<TfOkno> alive(Okno);
    QInputDialog box(this);
    box.setWindowTitle(QStringLiteral("Separator"));
    box.setLabelText(QStringLiteral("Podaj separator tekstu:"));
    box.setTextValue(QStringLiteral(";"));
    box.setOkButtonText(QStringLiteral("OK"));
    box.setCancelButtonText(QStringLiteral("Anuluj"));
    // A cancelled box leaves the text as it was.
    if (ExecDialog(box) != QDialog::Accepted || !alive || Okno->fClosing)
        return;
    const QString separator = box.textValue();
    const QString selected = core->SelText();
    // The separator and the document's line break change places between the two calls, since
    // joining turns breaks into separators and splitting does the reverse.
    const std::optional<QString> replacement =
        Join ? JoinLines(selected, Okno->NewLine(), separator) : SplitLines(selected, separator, Okno->NewLine());
    // No value means there is nothing to replace. That differs from an empty string, which would
    // go on and delete the selection.
    if (!replacement)
        return;
    // Start and length are read after the box, like the selected text, so all three describe the
    // same selection even if it changed while the box was open.
    core->ReplaceText(core->SelStart(), core->SelLength(), *replacement);
}

// Items appear in the order of the calls, so moving a block changes the menus. mnOznaczanieKodu
// and mnZwijanie may be missing; the other menus used here and toolBarHome have to exist.
void TfGlowny::CreateCommandActions()
{
    // Makes a new action each time without looking for one of the same name, so a name should be
    // passed once. The loops further down find actions again by that name. The action hands itself
    // to SystemRun, which is how one handler can serve all the tags.
    auto command = [this](const char* name, const QString& caption, int tag, const char* key = nullptr) {
        auto* a = new TAction(ActionList);
        a->setObjectName(QString::fromLatin1(name));
        a->SetCaption(caption);
        a->SetTag(tag);
        if (key)
            a->SetShortCut(TextToShortCut(QString::fromLatin1(key)));
        a->OnExecute = [this](TAction* self) { SystemRun(self); };
        FCommandActions.insert(a->objectName(), a);
        return a;
    };
    // A menu item of its own for a command the File menu and the tab menu both offer.
    auto item = [this](QMenu* menu, const char* name, const QString& caption, int tag) {
        // A plain QAction has no tag of its own, so the number goes into its data, where TagOf
        // looks for it. Unlike the actions above, such an item starts disabled and gets no entry
        // in FCommandActions, so adding one also means seeing to its state.
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setData(tag);
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, a] { SystemRun(a); });
        return a;
    };
    auto submenu = [](QMenu* parent, const char* name, const QString& caption) {
        // The parent given here is what frees the submenu, as addMenu does not take ownership.
        auto* menu = new QMenu(caption, parent);
        menu->setObjectName(QString::fromLatin1(name));
        parent->addMenu(menu);
        return menu;
    };
    auto add = [](QMenu* menu, std::initializer_list<TAction*> actions) {
        for (TAction* a : actions)
            menu->addAction(a->Action());
    };

    // Plik.
    QAction* close = acZamknij->Action();
    // This item and the next are built by hand because the item helper appends to the end of a
    // menu, while these belong in front of the close command.
    QAction* mnZmienNazwe2 = new QAction(QStringLiteral("Zmień nazwę"), mnPlik);
    mnZmienNazwe2->setObjectName(QStringLiteral("mnZmienNazwe2"));
    mnZmienNazwe2->setData(CommandTag::RenameFile);
    QAction* mnUsunZDysku2 = new QAction(QStringLiteral("Usuń z dysku"), mnPlik);
    mnUsunZDysku2->setObjectName(QStringLiteral("mnUsunZDysku2"));
    mnUsunZDysku2->setData(CommandTag::DeleteFromDisk);
    // It is not disabled here like the two items before it: the loop over the windows below gives
    // it an OnUpdate that decides its state.
    TAction* wlasciwosci =
        command("acWlasciwosciPliku", QStringLiteral("Właściwości pliku"), CommandTag::FileProperties);
    for (QAction* a : {mnZmienNazwe2, mnUsunZDysku2}) {
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, a] { SystemRun(a); });
    }
    // Each insertion lands directly before the close command, so the order of the calls is the
    // order on screen: rename, delete, properties, separator, close.
    mnPlik->insertAction(close, mnZmienNazwe2);
    mnPlik->insertAction(close, mnUsunZDysku2);
    mnPlik->insertAction(close, wlasciwosci->Action());
    mnPlik->insertSeparator(close);

    // Edycja: the clipboard's additions, the line commands, selecting and sorting, then the
    // completion helpers.
    mnEdycja->addSeparator();
    add(mnEdycja, {command("acWytnijIDopisz", QStringLiteral("Wytnij i dopisz do schowka"), CommandTag::CutAndAppend),
                   command("acKopiujIDopisz", QStringLiteral("Kopiuj i dopisz do schowka"), CommandTag::CopyAndAppend),
                   command("acKopiujJakoRTF", QStringLiteral("Kopiuj jako RTF"), CommandTag::CopyAsRtf)});
    QMenu* mnZaznacz = submenu(mnEdycja, "mnZaznacz", QStringLiteral("Zaznacz"));
    add(mnZaznacz,
        {command("acZaznaczLinie", QStringLiteral("Linie"), CommandTag::SelectLine),
         command("acZaznaczWyraz", QStringLiteral("Wyraz"), CommandTag::SelectWord),
         command("acZaznaczZdanie", QStringLiteral("Zdanie"), CommandTag::SelectSentence),
         command("acZaznaczZnacznik", QStringLiteral("Znacznik"), CommandTag::SelectTag, "Alt+Q"),
         command("acZaznaczBlokZnacznika", QStringLiteral("Blok znacznika"), CommandTag::SelectTagBlock, "Ctrl+Q"),
         command("acZaznaczPomiedzyNawiasami", QStringLiteral("Pomiędzy nawiasami"), CommandTag::SelectBetweenBrackets,
                 "Ctrl+M")});
    QMenu* mnPrzetworz = submenu(mnEdycja, "mnPrzetworz", QStringLiteral("Linie"));
    add(mnPrzetworz,
        {command("acPowielLinie", QStringLiteral("Powiel linie"), CommandTag::DuplicateLine, "Ctrl+D"),
         // No key: Ctrl+T is the document's "Pokaż panel", which its
         // context menu takes first, so the key would never swap lines.
         command("acZamienLinieMiejscami", QStringLiteral("Zamień linie miejscami"), CommandTag::SwapLines),
         command("acPolaczLinie", QStringLiteral("Połącz linie"), CommandTag::JoinLines, "Ctrl+I"),
         command("acRozdzielLinie", QStringLiteral("Rozdziel linie"), CommandTag::SplitLines, "Ctrl+L"),
         command("acPrzesunDoGory", QStringLiteral("Przesuń linie do góry"), CommandTag::MoveLinesUp, "Ctrl+Alt+Space"),
         command("acPrzesunLinieDoDolu", QStringLiteral("Przesuń linie w dół"), CommandTag::MoveLinesDown,
                 "Ctrl+Alt+BkSp")});
    QMenu* mnSortuj = submenu(mnEdycja, "mnSortuj", QStringLiteral("Sortuj"));
    add(mnSortuj, {command("acSortujRosnaco", QStringLiteral("Sortuj rosnąco"), CommandTag::SortAscending),
                   command("acSortujMalejaco", QStringLiteral("Sortuj malejąco"), CommandTag::SortDescending)});
    mnEdycja->addSeparator();
    add(mnEdycja,
        {command("acUzupelnianieKodu", QStringLiteral("Uzupełnianie kodu"), CommandTag::CodeCompletion, "Shift+Enter"),
         command("acSzablonyKodu", QStringLiteral("Szablony kodu"), CommandTag::CodeTemplates, "Ctrl+J"),
         command("acPodpowiedziDoFunkcji", QStringLiteral("Podpowiedzi do funkcji"), CommandTag::ParameterHints,
                 "Ctrl+Shift+Space")});
    // The two colour actions are made inside this test, so without the menu they do not exist at
    // all.
    if (mnOznaczanieKodu) {
        mnOznaczanieKodu->addSeparator();
        add(mnOznaczanieKodu,
            {command("acFormatowanieKolorLiter", QStringLiteral("Kolor liter"), CommandTag::TextColor),
             command("acFormatowanieKolorTla", QStringLiteral("Kolor tła"), CommandTag::BackgroundColor)});
    }

    // Widok: folding and the font size.
    TAction* zwin = command("acZwinWszystkie", QStringLiteral("Zwiń wszystkie"), CommandTag::CollapseAll);
    // Both folding actions are made before the menu is tested, because the tool bar at the end
    // needs them even when there is no folding menu.
    TAction* rozwin = command("acRozwinWszystkie", QStringLiteral("Rozwiń wszystkie"), CommandTag::ExpandAll);
    if (mnZwijanie) {
        mnZwijanie->addSeparator();
        add(mnZwijanie, {zwin, rozwin});
    }
    mnWidok->addSeparator();
    add(mnWidok,
        {command("acPowiekszCzcionke", QStringLiteral("Powiększ czcionkę"), CommandTag::LargerFont, "Ctrl+Shift+="),
         command("acPomniejszCzcionke", QStringLiteral("Pomniejsz czcionkę"), CommandTag::SmallerFont,
                 "Ctrl+Shift+-")});

    // Dokument: the names of the file and the check.
    mnDokument->addSeparator();
    item(mnDokument, "mnKopiujSciezke", QStringLiteral("Kopiuj ścieżkę do dokumentu"), CommandTag::CopyPath);
    item(mnDokument, "mnKopiujNazwe", QStringLiteral("Kopiuj nazwę dokumentu"), CommandTag::CopyName);
    item(mnDokument, "mnKopiujKatalog", QStringLiteral("Kopiuj katalog dokumentu"), CommandTag::CopyFolder);
    mnDokument->addSeparator();
    add(mnDokument, {command("acAnalizaSkladni", QStringLiteral("Analiza składni dokumentu"), CommandTag::CheckSyntax,
                             "Alt+Enter")});
    // The spelling key runs the same check; it is on no menu.
    command("acPisownia", QStringLiteral("Sprawdź pisownię"), CommandTag::CheckSyntax, "F7");

    // Narzędzia.
    mnNarzedziaGlowne->addSeparator();
    // The palette's action is also kept in a member on its way into the list. The loop over the
    // windows finds it again by name and gives it its OnUpdate.
    add(mnNarzedziaGlowne,
        {command("acFormatowanieKodu", QStringLiteral("Formatowanie kodu"), CommandTag::FormatCode, "Alt+F"),
         acPaletaKolorow = command("acPaletaKolorow", QStringLiteral("Paleta kolorów"), CommandTag::ColorPalette)});

    // Opcje.
    add(mnOpcje, {command("acUstawieniaPlikow", QStringLiteral("Ustawienia plików"), CommandTag::FileSettings)});

    // Okno: the next and previous document, in place of the items the menu was made with.
    for (const auto& [name, tag] : {std::pair{"acNastepneOkno", CommandTag::NextWindow},
                                    std::pair{"acPoprzednieOkno", CommandTag::PreviousWindow}}) {
        // These two actions are not made here but looked up among the direct children of
        // ActionList, and one that is missing is passed over.
        auto* a = ActionList->findChild<TAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (!a)
            continue;
        a->SetTag(tag);
        // Without this the rule the action came with would go on setting its enabled state beside
        // its new command.
        a->OnUpdate = nullptr;
        a->OnExecute = [this](TAction* self) { SystemRun(self); };
        FCommandActions.insert(a->objectName(), a);
    }

    // Pomoc: help first, the tips, the start window and About after it.
    TAction* pomoc = command("acPomoc", QStringLiteral("Pomoc"), CommandTag::Help, "F1");
    WatchHelpKey(pomoc->Action());
    TAction* startForum = command("acStartForum", QStringLiteral("Pokaż okno powitalne"), CommandTag::StartWindow);
    // Read before anything is inserted, so first and last mean the items the menu already had.
    // With X and Y there, the result is help, separator, X, start window, Y.
    const QList<QAction*> help = mnPomoc->actions();
    mnPomoc->insertAction(help.isEmpty() ? nullptr : help.first(), pomoc->Action());
    mnPomoc->insertSeparator(help.isEmpty() ? nullptr : help.first());
    // With a single item, first and last are the same, and the start window would land between the
    // separator and that item. The null position appends it instead, as it does in an empty menu.
    mnPomoc->insertAction(help.size() > 1 ? help.last() : nullptr, startForum->Action());

    // The windows of the program: each is offered once its opener is registered; the
    // statistics need a document, the tips their file.
    const std::pair<const char*, int> windows[] = {{"acWlasciwosciPliku", CommandTag::FileProperties},
                                                   {"acOprogramie", CommandTag::About},
                                                   {"acUstawienia", CommandTag::Settings},
                                                   {"acUstawieniaPlikow", CommandTag::FileSettings},
                                                   {"acCzyWieszZe", CommandTag::Tips},
                                                   {"acStartForum", CommandTag::StartWindow},
                                                   {"acPaletaKolorow", CommandTag::ColorPalette}};
    // Some of these actions were made above; others, such as acOprogramie, must already be in
    // ActionList. The loop has to stay below the command calls for its names: an action made later
    // would not be found and would get no OnUpdate.
    for (const auto& [name, tag] : windows) {
        auto* a = ActionList->findChild<TAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (!a)
            continue;
        a->SetTag(tag);
        a->OnExecute = [this](TAction* self) { SystemRun(self); };
        // The need for a document is worked out once per action and captured, true for the file
        // properties alone. The window's name is looked up from the action's tag at each update,
        // so the state follows the same tag that SystemRun opens the window by.
        a->OnUpdate = [this, document = tag == CommandTag::FileProperties](TAction* self) {
            // The idle update still runs while the window is torn down, its host gone.
            self->SetEnabled(FWorkspaceHost && FWorkspaceHost->CanOpenWindow(WindowOfTag(int(self->Tag()))) &&
                             (!document || GetActiveEditor() != nullptr));
        };
        FCommandActions.insert(a->objectName(), a);
    }

    // The tab menu: the commands on the document whose tab was clicked.
    item(popupZakladkaLeft, "mnZmienNazwePliku", QStringLiteral("Zmień nazwę pliku"), CommandTag::RenameFile);
    // SystemRun takes its document from GetActiveEditor and is not told which tab was clicked, so
    // the clicked tab must be in front by the time one of these items fires. Duplicating and
    // moving to the other tab set have no other item in this function.
    item(popupZakladkaLeft, "mnDuplikujPlik", QStringLiteral("Utwórz nowy plik o tej zawartości"),
         CommandTag::DuplicateDocument);
    item(popupZakladkaLeft, "mnUsunZDysku", QStringLiteral("Usuń z dysku"), CommandTag::DeleteFromDisk);
    popupZakladkaLeft->addSeparator();
    item(popupZakladkaLeft, "mnKopiujSciezkeDoPliku", QStringLiteral("Kopiuj ścieżkę do pliku"), CommandTag::CopyPath);
    item(popupZakladkaLeft, "mnKopiujNazwePliku", QStringLiteral("Kopiuj nazwę pliku"), CommandTag::CopyName);
    item(popupZakladkaLeft, "mnKopiujKatalogDoPliku", QStringLiteral("Kopiuj katalog do pliku"),
         CommandTag::CopyFolder);
    popupZakladkaLeft->addSeparator();
    item(popupZakladkaLeft, "mnPrzeniesNaDrugiPanel", QStringLiteral("Przenieś na drugi panel zakładek"),
         CommandTag::MoveToOtherTabSet);

    // The main tool bar: folding after the search.
    toolBarHome->addSeparator();
    // The icon is set on the one QAction that the tool bar shares with the folding menu, so a
    // change of its icon, caption or enabled state reaches both places.
    zwin->Action()->setIcon(ToolIcon(QStringLiteral("collapse")));
    rozwin->Action()->setIcon(ToolIcon(QStringLiteral("expand")));
    toolBarHome->addAction(zwin->Action());
    toolBarHome->addAction(rozwin->Action());
}
