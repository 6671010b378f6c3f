/*
 * Holds the caption table and looks it up in two ways: by object name through a hash, and by
 * editor command through a scan of the rows. Both return the text with its "&" mark still in it,
 * and an empty string when nothing matches. The numbered bookmark captions differ between the two:
 * the name lookup returns them with "%d" in place, while the command lookup fills in the digit.
 */
#include "app/MenuCaptions.h"

#include <QHash>

namespace {

// Accelerator letters are unique within the menu an item stands in.
const QList<MenuCaption> kCaptions = {
    // The menu bar.
    {"mnPlik", "&Plik", 0},
    {"mnEdycja", "&Edycja", 0},
    {"mnSzukaj", "&Szukaj", 0},
    {"mnWidok", "&Widok", 0},
    {"mnDokument", "&Dokument", 0},
    {"mnNarzedziaGlowne", "&Narzędzia", 0},
    {"mnOpcje", "&Opcje", 0},
    {"mnOkno", "O&kno", 0},
    {"mnPomoc", "Pomo&c", 0},

    // Plik: export and printing.
    {"ecExportHTML", "Eksportuj do &HTML...", 0},
    {"ecExportRTF", "Eksportuj do &RTF...", 0},
    {"ecPrint", "&Drukuj...", 630},
    {"ecPrintPreview", "Podgląd &wydruku", 632},
    {"ecPageSetup", "Ustawienia &strony...", 633},

    // Edycja.
    {"ecUndo", "&Cofnij", 304},
    {"ecRedo", "&Ponów", 305},
    {"ecCut", "Wy&tnij", 302},
    {"ecCopy", "&Kopiuj", 301},
    {"ecPaste", "&Wklej", 303},
    {"ecClear", "&Usuń", 307},
    {"ecSelectAll", "&Zaznacz wszystko", 306},
    {"mnZakladki", "Z&akładki", 0},
    {"mnUstawZakladke", "&Ustaw zakładkę", 0},
    {"mnSkoczDoZakladki", "&Skocz do zakładki", 0},
    {"ecBookmarkToggle", "Zakładka &%d", 411},
    {"ecBookmarkGoto", "Zakładka &%d", 401},
    // Where a set bookmark is, after its caption.
    {"ecBookmarkLine", "(linia %d)", 0},
    {"mnOznaczanieKodu", "&Oznaczanie kodu", 0},
    {"ecFormattingBold", "&Pogrubienie", 0},
    {"ecFormattingItalic", "&Kursywa", 0},
    {"ecFormattingUnderline", "Po&dkreślenie", 0},
    {"ecFormattingStrikeout", "P&rzekreślenie", 0},
    {"ecFormattingReadOnly", "&Tylko do odczytu", 0},
    {"ecFormattingHidden", "&Ukryty tekst", 0},
    {"ecFormattingClearSel", "&Wyczyść oznaczenie zaznaczenia", 0},
    {"ecFormattingClearAll", "Wyczyść &całe oznaczenie", 0},

    // Szukaj.
    {"ecSearch", "&Znajdź...", 600},
    {"ecReplace", "Za&mień...", 610},
    {"ecSearchNext", "Znajdź &następny", 601},
    {"ecSearchPrior", "Znajdź &poprzedni", 602},
    {"ecSearchAgain", "Szukaj p&onownie", 606},
    {"ecIncrementalSearch", "Szukanie p&rzyrostowe", 550},
    {"ecFindCurrentWordNext", "Następne wystąpienie &słowa", 607},
    {"ecFindCurrentWordPrior", "Poprzednie &wystąpienie słowa", 608},
    {"ecGotoLine", "Przejdź do &linii...", 564},

    // Widok.
    {"ecToggleWordWrap", "&Zawijanie linii", 531},
    {"ecToggleLineNumbersVisible", "&Numery linii", 533},
    {"ecToggleNonPrinted", "Znaki &specjalne", 530},
    {"ecToggleCurrentLine", "Podświetlanie &aktywnej linii", 0},
    {"mnZwijanie", "Zwi&janie", 0},
    {"ecToggleCollapse", "Zwiń lub rozwiń &blok", 520},
    {"ecFullCollapse", "&Zwiń wszystkie bloki", 523},
    {"ecFullExpand", "&Rozwiń wszystkie bloki", 524},

    // Narzędzia.
    {"ecMultiReplaceSelectExecute", "&Multi-Replace...", 0},
    {"acUstawieniaMultiReplace", "&Ustawienia Multi-Replace", 0},
    {"mnPorownywaniePlikow", "&Porównywanie plików", 0},

    // Opcje.
    {"ecCustomizeSyntaxHighlighting", "&Kolorowanie składni...", 0},
    {"ecCustomizeLexerProperties", "&Właściwości Lexer...", 0},
    {"ecCustomizeLexerLib", "&Biblioteka Lexer...", 0},
    {"ecCustomizeUserStyles", "&Style użytkownika...", 0},
    {"ecCustomizeKeyMapping", "Skróty k&lawiszowe...", 0},
    {"ecCustomizeEditorOptions", "&Opcje edytora...", 0},
    {"ecCustomizeAutoReplace", "Ustawienia &Auto-Replace...", 0},
    {"acUstawienia", "&Ustawienia programu...", 0},

    // The main tool bar and the document area's pop-up menu.
    {"toolBarHome", "Pasek narzędzi: Główny", 0},
    {"toolZapisz", "Zapisz", 0},
    {"mnNowyGlobal", "Nowy", 0},
};

}  // namespace

// The reference is to the table itself, in the order written above, and stays valid until the
// program ends.
const QList<MenuCaption>& MenuCaptions() { return kCaptions; }

QString MenuCaptionOf(QStringView Name)
{
    // Built on the first call and reused after that. If a name stood in two rows the later one
    // would win here, while CommandCaption stops at the first row with its command, so names and
    // non-zero commands should stay unique.
    static const QHash<QString, QString> byName = [] {
        QHash<QString, QString> captions;
        // Captions hold Polish letters and need UTF-8 decoding; the names are plain ASCII, for
        // which Latin-1 is enough.
        for (const MenuCaption& c : kCaptions)
            captions.insert(QString::fromLatin1(c.name), QString::fromUtf8(c.caption));
        return captions;
    }();
    return byName.value(Name.toString());
}

QString CommandCaption(int Command)
{
    // Rows without a command store 0, so a search for 0 would stop at the first of them and return
    // "&Plik".
    if (Command == 0)
        return {};
    // The bookmark commands come ten in a row; the table names the first of each row.
    int number = -1;
    // For commands outside the bookmark ranges row stays the command itself and number stays -1,
    // which later means that there is nothing to fill in.
    int row = Command;
    // Command 413 gives row 411 and number 2, so "Zakładka &%d" becomes "Zakładka &2". The first
    // of each ten, 401 or 411, is bookmark 0.
    if ((Command >= 401 && Command <= 410) || (Command >= 411 && Command <= 420)) {
        row = Command <= 410 ? 401 : 411;
        number = Command - row;
    }
    for (const MenuCaption& c : kCaptions)
        if (c.command == row) {
            const QString caption = QString::fromUtf8(c.caption);
            return number < 0 ? caption : QString(caption).replace(QLatin1String("%d"), QString::number(number));
        }
    return {};
}
