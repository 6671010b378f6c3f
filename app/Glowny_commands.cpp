// The main window's shared command handler: the actions, menu items and tool buttons that
// carry a command number as their tag. The document commands act on the current document
// (GetActiveEditor), then the program's own commands run, with or without a document. Also
// the commands' places: the menus, the main tool bar and the pop-up menu of the tabs.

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

qint64 TagOf(QObject* Sender)
{
    if (auto* action = qobject_cast<TAction*>(Sender))
        return action->Tag();
    // Menu items and tool buttons keep their number as the item's data.
    if (auto* item = qobject_cast<QAction*>(Sender))
        return item->data().toLongLong();
    return 0;
}

void SetClipboardText(const QString& Text) { QGuiApplication::clipboard()->setText(Text); }

// The document's folder as the clipboard gets it: with its closing separator, empty for a
// name without one.
QString FolderOf(const QString& FileName) { return FileName.left(FileName.lastIndexOf(u'/') + 1); }

}  // namespace

QString TfGlowny::WindowOfTag(int Tag)
{
    switch (Tag) {
    case 136:
        return QStringLiteral("TfWlasciwosci");
    case 602:
        return QStringLiteral("TfAbout");
    case 603:
        return QStringLiteral("TfUstawienia");
    case 605:
        return QStringLiteral("TfUstawieniaWarianty");
    case 606:
        return QStringLiteral("TfCzyWieszZe");
    case 607:
        return QStringLiteral("TfStartForum");
    case 608:
        return QStringLiteral("TfPaletaKolorow");
    default:
        return {};
    }
}

void TfGlowny::SystemRun(QObject* Sender)
{
    const int tag = int(TagOf(Sender));
    const QPointer<TfOkno> okno = GetActiveEditor();
    if (okno) {
        // The slot buttons are the document's own commands; it keeps its status bar.
        if (tag >= 1070 && tag <= 1079) {
            okno->OknoRun(Sender);
            return;
        }
        TSyntMemoCore* core = okno->Edytor->Core();
        QPointer<QObject> refreshFor = okno.data();
        switch (tag) {
        case 113:
            core->FullCollapse(0, -1);
            break;
        case 114:
            core->FullExpand(0, -1);
            break;
        case 115:
        case 116:
            if (core->SelLength() >= 1 && (tag == 116 || core->CanClearSelection())) {
                SetClipboardText(QGuiApplication::clipboard()->text() + core->SelText());
                if (tag == 115)
                    core->ClearSelection();
            }
            break;
        case 117:
            okno->DuplicateLine(core->CaretPos().Y);
            break;
        case 118: {
            const int line = core->CaretPos().Y;
            if (line < core->LineCount() - 1) {
                const TSyntMemoStrings& lines = okno->Lines();
                const int first = core->CaretPosToStrPos(TCaretPos{0, line}).Value();
                const int second = core->CaretPosToStrPos(TCaretPos{0, line + 1}).Value();
                const QString upper = lines.Strings(line);
                const QString lower = lines.Strings(line + 1);
                const QString lineBreak = lines.GetTextStr().mid(first + upper.size(), second - first - upper.size());
                core->BeginUpdate();
                core->ReplaceText(first, second + int(lower.size()) - first, lower + lineBreak + upper);
                core->EndUpdate(true);
            }
            break;
        }
        case 119:
        case 120:
            JoinOrSplitLines(okno, tag == 119);
            break;
        case 121:
        case 122:
            core->MoveSelLines(tag == 121);
            break;
        case 123:
        case 124:
            if (core->SelLength() >= 1) {
                core->SortSelection(tag == 123, false);
            } else {
                // The empty line after a text's last break is no line of the text: sorted
                // with the others it would come first.
                int last = core->LineCount() - 1;
                if (last > 0 && okno->Lines().Strings(last).isEmpty())
                    --last;
                core->SortLines(tag == 123, false, 0, last, 0);
            }
            break;
        case 126:
        case 127:
        case 128:
        case 129:
        case 130:
        case 131:
            okno->Select(tag - 126);
            break;
        case 132:
            okno->SaveAsFile(true);
            break;
        case 133:
            SetClipboardText(okno->FileName());
            break;
        case 134:
        case 135: {
            TecTextAttributes* attributes = core->SelAttributes();
            const TColor current = tag == 134 ? attributes->Color() : attributes->BgColor();
            QColorDialog dialog(ColorToQColor(current), this);
            if (ExecDialog(dialog) == QDialog::Accepted && okno) {
                const TColor chosen = QColorToColor(dialog.selectedColor());
                if (tag == 134)
                    okno->Edytor->Core()->SelAttributes()->SetColor(chosen);
                else
                    okno->Edytor->Core()->SelAttributes()->SetBgColor(chosen);
            }
            break;
        }
        case 136:
            WorkspaceServices().OpenWindow(WindowOfTag(tag));
            break;
        case 137:
            SetClipboardText(QFileInfo(okno->FileName()).fileName());
            break;
        case 138:
            SetClipboardText(FolderOf(okno->FileName()));
            break;
        case 139:
            if (okno->AutoCompletePopup)
                okno->AutoCompletePopup->Execute();
            break;
        case 140:
            core->ExecCommand(701);
            break;
        case 141:
            core->ExecCommand(308);
            break;
        case 142:
            // The multi-replace set's own window, for a document to use it on.
            if (FMultiReplace->Set()->Customize())
                UpdateToolsMenu();
            break;
        case 143:
            okno->FormatowanieKodu();
            break;
        case 144:
            refreshFor = DuplicateDocument(okno);
            if (!refreshFor)
                return;
            break;
        case 145:
            if (!CloseAndDelete(okno))
                return;
            refreshFor = GetActiveEditor();
            break;
        case 146:
            if (okno->ParamCompletion)
                okno->ParamCompletion->Execute();
            break;
        case 147:
            MoveToOtherTabSet(okno);
            break;
        case 148:
            if (TClientSyntAnalyzer* analysis = core->SyntObj())
                analysis->Clear();
            okno->TimerAutoAnalizeTimer(nullptr);
            break;
        case 150:
            if (okno->Edytor->Font()->Size() < 30)
                okno->ChangeFontSize(okno->Edytor->Font()->Size() + 1);
            break;
        case 151:
            if (okno->Edytor->Font()->Size() > 5)
                okno->ChangeFontSize(okno->Edytor->Font()->Size() - 1);
            break;
        default:
            break;
        }
        if (refreshFor)
            AktualizujPasekStatusu(refreshFor, true);
    }

    switch (tag) {
    case 504:
    case 505:
        NextWindow(tag == 504);
        break;
    case 600:
        if (FHelpByKey)
            ContextHelp();
        else
            ShowProgramHelp();
        break;
    case 604:
        if (TfOkno* created = OtworzDokument(QString(), false, QString(), false, 0))
            created->FormActivate(nullptr);
        break;
    case 606:
        if (!QFileInfo::exists(Folders().languageFolder + QStringLiteral("tipsy.txt")))
            break;
        [[fallthrough]];
    case 602:
    case 603:
    case 605:
    case 607:
    case 608:
        WorkspaceServices().OpenWindow(WindowOfTag(tag));
        break;
    default:
        break;
    }
}

void TfGlowny::JoinOrSplitLines(TfOkno* Okno, bool Join)
{
    TSyntMemoCore* core = Okno->Edytor->Core();
    // Nothing to ask about without a selection.
    if (core->SelLength() < 1)
        return;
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
    const std::optional<QString> replacement =
        Join ? JoinLines(selected, Okno->NewLine(), separator) : SplitLines(selected, separator, Okno->NewLine());
    if (!replacement)
        return;
    core->ReplaceText(core->SelStart(), core->SelLength(), *replacement);
}

void TfGlowny::CreateCommandActions()
{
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
        QAction* a = menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setData(tag);
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, a] { SystemRun(a); });
        return a;
    };
    auto submenu = [](QMenu* parent, const char* name, const QString& caption) {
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
    QAction* mnZmienNazwe2 = new QAction(QStringLiteral("Zmień nazwę"), mnPlik);
    mnZmienNazwe2->setObjectName(QStringLiteral("mnZmienNazwe2"));
    mnZmienNazwe2->setData(132);
    QAction* mnUsunZDysku2 = new QAction(QStringLiteral("Usuń z dysku"), mnPlik);
    mnUsunZDysku2->setObjectName(QStringLiteral("mnUsunZDysku2"));
    mnUsunZDysku2->setData(145);
    TAction* wlasciwosci = command("acWlasciwosciPliku", QStringLiteral("Właściwości pliku"), 136);
    for (QAction* a : {mnZmienNazwe2, mnUsunZDysku2}) {
        a->setEnabled(false);
        connect(a, &QAction::triggered, this, [this, a] { SystemRun(a); });
    }
    mnPlik->insertAction(close, mnZmienNazwe2);
    mnPlik->insertAction(close, mnUsunZDysku2);
    mnPlik->insertAction(close, wlasciwosci->Action());
    mnPlik->insertSeparator(close);

    // Edycja: the clipboard's additions, the line commands, selecting and sorting, then the
    // completion helpers.
    mnEdycja->addSeparator();
    add(mnEdycja, {command("acWytnijIDopisz", QStringLiteral("Wytnij i dopisz do schowka"), 115),
                   command("acKopiujIDopisz", QStringLiteral("Kopiuj i dopisz do schowka"), 116),
                   command("acKopiujJakoRTF", QStringLiteral("Kopiuj jako RTF"), 141)});
    QMenu* mnZaznacz = submenu(mnEdycja, "mnZaznacz", QStringLiteral("Zaznacz"));
    add(mnZaznacz, {command("acZaznaczLinie", QStringLiteral("Linie"), 126),
                    command("acZaznaczWyraz", QStringLiteral("Wyraz"), 127),
                    command("acZaznaczZdanie", QStringLiteral("Zdanie"), 128),
                    command("acZaznaczZnacznik", QStringLiteral("Znacznik"), 129, "Alt+Q"),
                    command("acZaznaczBlokZnacznika", QStringLiteral("Blok znacznika"), 130, "Ctrl+Q"),
                    command("acZaznaczPomiedzyNawiasami", QStringLiteral("Pomiędzy nawiasami"), 131, "Ctrl+M")});
    QMenu* mnPrzetworz = submenu(mnEdycja, "mnPrzetworz", QStringLiteral("Linie"));
    add(mnPrzetworz, {command("acPowielLinie", QStringLiteral("Powiel linie"), 117, "Ctrl+D"),
                      // No key: Ctrl+T is the document's "Pokaż panel", which its
                      // context menu takes first, so the key would never swap lines.
                      command("acZamienLinieMiejscami", QStringLiteral("Zamień linie miejscami"), 118),
                      command("acPolaczLinie", QStringLiteral("Połącz linie"), 119, "Ctrl+I"),
                      command("acRozdzielLinie", QStringLiteral("Rozdziel linie"), 120, "Ctrl+L"),
                      command("acPrzesunDoGory", QStringLiteral("Przesuń linie do góry"), 121, "Ctrl+Alt+Space"),
                      command("acPrzesunLinieDoDolu", QStringLiteral("Przesuń linie w dół"), 122, "Ctrl+Alt+BkSp")});
    QMenu* mnSortuj = submenu(mnEdycja, "mnSortuj", QStringLiteral("Sortuj"));
    add(mnSortuj, {command("acSortujRosnaco", QStringLiteral("Sortuj rosnąco"), 123),
                   command("acSortujMalejaco", QStringLiteral("Sortuj malejąco"), 124)});
    mnEdycja->addSeparator();
    add(mnEdycja, {command("acUzupelnianieKodu", QStringLiteral("Uzupełnianie kodu"), 139, "Shift+Enter"),
                   command("acSzablonyKodu", QStringLiteral("Szablony kodu"), 140, "Ctrl+J"),
                   command("acPodpowiedziDoFunkcji", QStringLiteral("Podpowiedzi do funkcji"), 146, "Ctrl+Shift+Space")});
    if (QMenu* formatting = mnEdycja->findChild<QMenu*>(QStringLiteral("mnOznaczanieKodu"))) {
        formatting->addSeparator();
        add(formatting, {command("acFormatowanieKolorLiter", QStringLiteral("Kolor liter"), 134),
                         command("acFormatowanieKolorTla", QStringLiteral("Kolor tła"), 135)});
    }

    // Widok: folding and the font size.
    TAction* zwin = command("acZwinWszystkie", QStringLiteral("Zwiń wszystkie"), 113);
    TAction* rozwin = command("acRozwinWszystkie", QStringLiteral("Rozwiń wszystkie"), 114);
    if (QMenu* folding = mnWidok->findChild<QMenu*>(QStringLiteral("mnZwijanie"))) {
        folding->addSeparator();
        add(folding, {zwin, rozwin});
    }
    mnWidok->addSeparator();
    add(mnWidok, {command("acPowiekszCzcionke", QStringLiteral("Powiększ czcionkę"), 150, "Ctrl+Shift+="),
                  command("acPomniejszCzcionke", QStringLiteral("Pomniejsz czcionkę"), 151, "Ctrl+Shift+-")});

    // Dokument: the names of the file and the check.
    mnDokument->addSeparator();
    item(mnDokument, "mnKopiujSciezke", QStringLiteral("Kopiuj ścieżkę do dokumentu"), 133);
    item(mnDokument, "mnKopiujNazwe", QStringLiteral("Kopiuj nazwę dokumentu"), 137);
    item(mnDokument, "mnKopiujKatalog", QStringLiteral("Kopiuj katalog dokumentu"), 138);
    mnDokument->addSeparator();
    add(mnDokument, {command("acAnalizaSkladni", QStringLiteral("Analiza składni dokumentu"), 148, "Alt+Enter")});
    // The spelling key runs the same check; it is on no menu.
    command("acPisownia", QStringLiteral("Sprawdź pisownię"), 148, "F7");

    // Narzędzia.
    mnNarzedziaGlowne->addSeparator();
    add(mnNarzedziaGlowne, {command("acFormatowanieKodu", QStringLiteral("Formatowanie kodu"), 143, "Alt+F"),
                            command("acPaletaKolorow", QStringLiteral("Paleta kolorów"), 608)});

    // Opcje.
    add(mnOpcje, {command("acUstawieniaPlikow", QStringLiteral("Ustawienia plików"), 605)});

    // Okno: the next and previous document, in place of the items the menu was made with.
    for (const auto& [name, tag] : {std::pair{"acNastepneOkno", 504}, std::pair{"acPoprzednieOkno", 505}}) {
        auto* a = ActionList->findChild<TAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (!a)
            continue;
        a->SetTag(tag);
        a->OnUpdate = nullptr;
        a->OnExecute = [this](TAction* self) { SystemRun(self); };
        FCommandActions.insert(a->objectName(), a);
    }

    // Pomoc: help first, the tips, the start window and About after it.
    TAction* pomoc = command("acPomoc", QStringLiteral("Pomoc"), 600, "F1");
    WatchHelpKey(pomoc->Action());
    TAction* startForum = command("acStartForum", QStringLiteral("Pokaż okno powitalne"), 607);
    const QList<QAction*> help = mnPomoc->actions();
    mnPomoc->insertAction(help.isEmpty() ? nullptr : help.first(), pomoc->Action());
    mnPomoc->insertSeparator(help.isEmpty() ? nullptr : help.first());
    mnPomoc->insertAction(help.size() > 1 ? help.last() : nullptr, startForum->Action());

    // The windows of the program: each is offered once its opener is registered; the
    // statistics need a document, the tips their file.
    const std::pair<const char*, int> windows[] = {{"acWlasciwosciPliku", 136}, {"acOprogramie", 602},
                                                   {"acUstawienia", 603},       {"acUstawieniaPlikow", 605},
                                                   {"acCzyWieszZe", 606},       {"acStartForum", 607},
                                                   {"acPaletaKolorow", 608}};
    for (const auto& [name, tag] : windows) {
        auto* a = ActionList->findChild<TAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (!a)
            continue;
        a->SetTag(tag);
        a->OnExecute = [this](TAction* self) { SystemRun(self); };
        a->OnUpdate = [this, document = tag == 136](TAction* self) {
            // The idle update still runs while the window is torn down, its host gone.
            self->SetEnabled(FWorkspaceHost && FWorkspaceHost->CanOpenWindow(WindowOfTag(int(self->Tag()))) &&
                             (!document || GetActiveEditor() != nullptr));
        };
        FCommandActions.insert(a->objectName(), a);
    }

    // The tab menu: the commands on the document whose tab was clicked.
    item(popupZakladkaLeft, "mnZmienNazwePliku", QStringLiteral("Zmień nazwę pliku"), 132);
    item(popupZakladkaLeft, "mnDuplikujPlik", QStringLiteral("Utwórz nowy plik o tej zawartości"), 144);
    item(popupZakladkaLeft, "mnUsunZDysku", QStringLiteral("Usuń z dysku"), 145);
    popupZakladkaLeft->addSeparator();
    item(popupZakladkaLeft, "mnKopiujSciezkeDoPliku", QStringLiteral("Kopiuj ścieżkę do pliku"), 133);
    item(popupZakladkaLeft, "mnKopiujNazwePliku", QStringLiteral("Kopiuj nazwę pliku"), 137);
    item(popupZakladkaLeft, "mnKopiujKatalogDoPliku", QStringLiteral("Kopiuj katalog do pliku"), 138);
    popupZakladkaLeft->addSeparator();
    item(popupZakladkaLeft, "mnPrzeniesNaDrugiPanel", QStringLiteral("Przenieś na drugi panel zakładek"), 147);

    // The main tool bar: folding after the search.
    toolBarHome->addSeparator();
    zwin->Action()->setIcon(ToolIcon(QStringLiteral("collapse")));
    rozwin->Action()->setIcon(ToolIcon(QStringLiteral("expand")));
    toolBarHome->addAction(zwin->Action());
    toolBarHome->addAction(rozwin->Action());
}
