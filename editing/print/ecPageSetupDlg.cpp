/*
 * Edits a printer's page settings in a modal dialog: a base dialog for what every printer has, and
 * a derived one that adds the syntax printer's options, line numbers and their font. SetParams
 * copies the printer's settings into the controls and into fonts the dialog holds itself, and
 * GetParams writes them back, so the printer stays untouched until then. FUnits is the unit the
 * four margin texts are written in; it has to change together with those texts. Combo box
 * positions are cast straight to enum values, which ties the order of their items to the enums.
 * Closing with OK passes through the margin check in done, and one completion popup follows the
 * focus between the two band editors.
 */
#include "editing/print/ecPageSetupDlg.h"
#include "editing/actions/DialogParts.h"

#include "editing/popups/ecAutoCompletePopup.h"
#include "editing/print/ecSyntPrinter.h"
#include "editor/ecGutter.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTabList.h"
#include "engine/ecSyntAnal.h"
#include "platform/AppServices.h"
#include "platform/ButtonRow.h"
#include "platform/FixedFormats.h"
#include "platform/Font.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <cmath>

namespace {

// How many of each unit make an inch, in the order of TPrintUnits.
double PerInch(TPrintUnits Units)
{
    // Inches are the common base for conversions: dividing by this factor gives inches,
    // multiplying by it gives the unit. puInch leaves the switch for the factor 1.
    switch (Units) {
    case puMM:
        return 25.4;
    case puCM:
        return 2.54;
    case puThousandthsOfInches:
        return 1000;
    case puInch:
        break;
    }
    return 1;
}

// Three decimals at most, no trailing zeros, "." as the separator.
QString FormatMargin(double Value)
{
    QString text = QString::number(Value, 'f', 3);
    // The decimal point stops the trimming, so whole numbers keep their own zeros: 100 goes
    // "100.000", "100.", "100", while 25.4 goes "25.400", "25.4".
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    // A tiny negative value such as -0.0001 is printed as "-0.000" and trimmed to "-0"; the sign
    // is dropped here.
    if (text == u"-0")
        text = QStringLiteral("0");
    return text;
}

// Field names between two "#" stand out in the header and footer texts.
TSyntAnalyzer* MakeFieldLexer(QObject* Owner)
{
    auto* lexer = new TSyntAnalyzer(Owner);
    lexer->SetName(QStringLiteral("FieldLexer"));
    TSyntaxFormat* field = lexer->Formats()->Add();
    field->SetDisplayName(QStringLiteral("Field"));
    field->SetFormatType(ftColor);
    field->Font()->SetColor(clBlue);
    for (int side = 0; side < 4; ++side) {
        field->SetBorderType(side, blSolid);
        field->SetBorderColor(side, clSilver);
    }
    TSyntaxFormat* marked = lexer->Formats()->Add();
    marked->SetDisplayName(QStringLiteral("Marked block"));
    marked->SetFormatType(ftColor);
    marked->Font()->SetColor(clHighlightText);
    marked->SetBgColor(clHighlight);
    // Styles are referred to by display name, here and in SetStyleName below, so these strings
    // must stay equal to the names given to the formats.
    lexer->SetMarkedBlockStyle(QStringLiteral("Marked block"));

    TTokenRule* fieldRule = lexer->TokenRules()->Add();
    fieldRule->SetDisplayName(QStringLiteral("Field"));
    fieldRule->SetStyleName(QStringLiteral("Field"));
    // Takes an opening "#", anything but "#", and the closing one as a single token: "#Page#" is
    // coloured whole, and so is the escape "##". Here pairs are formed from the left, while
    // printing pairs them from the right.
    fieldRule->SetExpression(QStringLiteral("\\#[^\\#]*\\#"));
    TTokenRule* anyText = lexer->TokenRules()->Add();
    anyText->SetDisplayName(QStringLiteral("Any text"));
    // Covers the runs between fields; it has no style name, so such text gets no field colouring.
    anyText->SetExpression(QStringLiteral("[^\\#]*"));
    return lexer;
}

// Both band editors are given the same lexer, so a change to its formats or rules shows in the
// header and the footer alike.
TSyntaxMemo* MakeBandEditor(QWidget* Parent, const QString& Name, TSyntAnalyzer* Lexer)
{
    auto* memo = new TSyntaxMemo(Parent);
    memo->setObjectName(Name);
    memo->Core()->Gutter()->SetVisible(false);
    memo->Core()->TabList()->SetAsString(QStringLiteral("10"));
    memo->SetSyntaxAnalyzer(Lexer);
    // Three lines of a band and the horizontal bar.
    memo->setMinimumSize(420, 84);
    // Equal to the minimum height above, which fixes the height while the width may still grow
    // with the dialog.
    memo->setMaximumHeight(84);
    return memo;
}

QGroupBox* WrapInGroup(QWidget* Parent, const QString& Title, QWidget* Content)
{
    auto* group = new QGroupBox(Title, Parent);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 4, 6, 6);
    // Adding Content to the group's layout also makes the group its parent, whatever parent it was
    // created with.
    layout->addWidget(Content);
    return group;
}

// The label is created in Buddy's parent, so Buddy must already sit in its group. The "&" letter
// of the text then moves the focus to Buddy.
QLabel* Label(const QString& Text, QWidget* Buddy)
{
    auto* label = new QLabel(Text, Buddy->parentWidget());
    label->setBuddy(Buddy);
    return label;
}

QPushButton* FontButton(QWidget* Parent, const QString& Name, const QString& Text)
{
    auto* button = new QPushButton(Text, Parent);
    button->setObjectName(Name);
    // Push buttons in a QDialog are auto-default, and one with the focus would take Enter over
    // from the dialog's default button.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// Returns a reference to one shared function, so assigning to it replaces the font dialog for
// every page-setup dialog. A replacement has to follow the same contract: change the font and
// return true, or return false when the choice was cancelled.
std::function<bool(QFont&, QWidget*)>& TPageSetupBaseDlg::FontPicker()
{
    static std::function<bool(QFont&, QWidget*)> picker = [](QFont& font, QWidget* parent) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, parent);
        if (ok)
            font = chosen;
        return ok;
    };
    return picker;
}

TPageSetupBaseDlg::TPageSetupBaseDlg(QWidget* Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("PageSetupDlg"));
    setWindowTitle(QStringLiteral("Ustawienia strony"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Made before the band editors, which receive the pointer when they are created.
    FFieldLexer = MakeFieldLexer(this);

    Naglowek = MakeDialogHeader(this, QStringLiteral("Ustawienia strony"),
                          QStringLiteral("Konfiguruj ustawienia strony wydruku."));

    // ---- margins, orientation, colours
    auto* margins = new QGroupBox(this);
    margins->setObjectName(QStringLiteral("GroupMargins"));
    CBUnits = new QComboBox(margins);
    CBUnits->setObjectName(QStringLiteral("CBUnits"));
    // The item order is that of TPrintUnits, because UnitsChanged casts the index to the enum. A
    // new unit needs its item at the matching place and a factor in PerInch.
    CBUnits->addItems({QStringLiteral("mm"), QStringLiteral("cm"), QStringLiteral("Inch"),
                       QStringLiteral("0.001 Inch")});
    auto makeEdit = [margins](const char* name) {
        auto* edit = new QLineEdit(margins);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMaximumWidth(90);
        return edit;
    };
    EditLeft = makeEdit("EditLeft");
    EditRight = makeEdit("EditRight");
    EditTop = makeEdit("EditTop");
    EditBottom = makeEdit("EditBottom");
    ComboBox1 = new QComboBox(margins);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    ComboBox2 = new QComboBox(margins);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Same order as TPrintColorMode: index 1 is read back as cmGrayScale.
    ComboBox2->addItems({QStringLiteral("RGB"), QStringLiteral("Gray Scale"), QStringLiteral("Black-and-white")});
    FMarginsGrid = new QGridLayout(margins);
    FMarginsGrid->setContentsMargins(8, 8, 8, 8);
    FMarginsGrid->setHorizontalSpacing(8);
    FMarginsGrid->addWidget(Label(QStringLiteral("&Jednostka:"), CBUnits), 0, 0);
    FMarginsGrid->addWidget(CBUnits, 0, 1);
    FMarginsGrid->addWidget(Label(QStringLiteral("&Lewy:"), EditLeft), 1, 0);
    FMarginsGrid->addWidget(EditLeft, 1, 1);
    FMarginsGrid->addWidget(Label(QStringLiteral("&Prawy:"), EditRight), 1, 2);
    FMarginsGrid->addWidget(EditRight, 1, 3);
    FMarginsGrid->addWidget(Label(QStringLiteral("&Góra:"), EditTop), 2, 0);
    FMarginsGrid->addWidget(EditTop, 2, 1);
    FMarginsGrid->addWidget(Label(QStringLiteral("&Dół:"), EditBottom), 2, 2);
    FMarginsGrid->addWidget(EditBottom, 2, 3);
    FMarginsGrid->addWidget(Label(QStringLiteral("Or&ientacja:"), ComboBox1), 3, 0);
    FMarginsGrid->addWidget(ComboBox1, 3, 1);
    FMarginsGrid->addWidget(Label(QStringLiteral("K&olory:"), ComboBox2), 4, 0);
    FMarginsGrid->addWidget(ComboBox2, 4, 1);
    // The empty row below the controls takes up spare height, so the rows above stay together when
    // the options group beside them is taller.
    FMarginsGrid->setRowStretch(5, 1);
    // Selected before the signal is connected, since UnitsChanged would otherwise run on margin
    // edits that hold no text yet.
    CBUnits->setCurrentIndex(int(FUnits));
    connect(CBUnits, &QComboBox::currentIndexChanged, this, &TPageSetupBaseDlg::UnitsChanged);

    // ---- options (the editor dialog's check boxes)
    GroupOptions = new QGroupBox(QStringLiteral(" Opcje "), this);
    GroupOptions->setObjectName(QStringLiteral("GroupOptions"));
    // Left empty here; the derived dialog fills this grid with its check boxes, and also appends
    // to the row of font buttons below.
    FOptionsGrid = new QGridLayout(GroupOptions);
    FOptionsGrid->setContentsMargins(8, 4, 8, 8);

    // ---- fonts
    GroupFonts = new QGroupBox(QStringLiteral(" Czcionki "), this);
    GroupFonts->setObjectName(QStringLiteral("GroupFonts"));
    Button4 = FontButton(GroupFonts, QStringLiteral("Button4"), QStringLiteral("&Nagłówek"));
    Button5 = FontButton(GroupFonts, QStringLiteral("Button5"), QStringLiteral("&Stopka"));
    FFontsRow = new QHBoxLayout(GroupFonts);
    FFontsRow->setContentsMargins(8, 4, 8, 8);
    FFontsRow->addWidget(Button4);
    FFontsRow->addWidget(Button5);

    // ---- header and footer texts
    SyntaxMemo1 = MakeBandEditor(this, QStringLiteral("SyntaxMemo1"), FFieldLexer);
    SyntaxMemo2 = MakeBandEditor(this, QStringLiteral("SyntaxMemo2"), FFieldLexer);
    QGroupBox* headerGroup = WrapInGroup(this, QStringLiteral(" Nagłówek "), SyntaxMemo1);
    QGroupBox* footerGroup = WrapInGroup(this, QStringLiteral(" Stopka "), SyntaxMemo2);

    // Completion of field names serves whichever band editor has the focus; "#" belongs to
    // the word, so the list starts at it.
    AutoComplete = new TAutoCompletePopup(this);
    AutoComplete->setObjectName(QStringLiteral("AutoComplete"));
    AutoComplete->OnCheckChar = [](QObject*, char16_t C, bool& IsWord) {
        if (C == u'#')
            IsWord = true;
    };
    // Upper case is only how the names are offered: ReplaceFields compares without regard to case,
    // so "#PAGE#" finds the built-in Page.
    for (const char* name : {"PAGE", "TITLE", "DATE", "TIME", "DATETIME"})
        AddField(QString::fromLatin1(name));
    // A starting target only; eventFilter moves the popup to the other editor when that one gets
    // the focus.
    AutoComplete->SetSyntMemo(SyntaxMemo1);
    // Needed for the FocusIn events that move the popup. WatchKeys may install the same filter
    // again further down; Qt keeps a filter object once per watched object, so no event is handled
    // twice.
    SyntaxMemo1->installEventFilter(this);
    SyntaxMemo2->installEventFilter(this);

    connect(Button4, &QPushButton::clicked, this, [this] { PickFont(Button4, FHeaderFont, SyntaxMemo1); });
    connect(Button5, &QPushButton::clicked, this, [this] { PickFont(Button5, FFooterFont, SyntaxMemo2); });

    // ---- buttons
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("PanelButtons"));
    // Fills ButtonOK and ButtonCancel through the pointers passed in, so the two connections below
    // must come after it.
    MakeButtonRow(panel, TRowEnter::First,
                  {{&ButtonOK, QStringLiteral("&OK"), QStringLiteral("ButtonOK")},
                   {&ButtonCancel, QStringLiteral("&Anuluj"), QStringLiteral("ButtonCancel")}},
                  panel);
    connect(ButtonOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addWidget(margins, 1);
    top->addWidget(GroupOptions, 1);
    auto* middle = new QVBoxLayout;
    middle->setContentsMargins(8, 0, 8, 0);
    middle->setSpacing(6);
    middle->addLayout(top);
    middle->addWidget(GroupFonts);
    middle->addWidget(headerGroup);
    middle->addWidget(footerGroup);
    middle->addWidget(panel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);
    layout->addWidget(Naglowek);
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    layout->addWidget(rule);
    layout->addLayout(middle);
    // A fixed dialog: its size is what its contents ask for.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Runs once the controls above exist, as it reaches only the children present now. A derived
    // dialog must call WatchKeys itself for controls it adds later.
    for (QWidget* w : findChildren<QWidget*>())
        WatchKeys(w);
    App().RegisterCreateWindow(this);
}

TPageSetupBaseDlg::~TPageSetupBaseDlg()
{
    // The popup hooks the editors: let it go before they do.
    AutoComplete->SetSyntMemo(nullptr);
}

void TPageSetupBaseDlg::WatchKeys(QWidget* Control)
{
    // Keys reach the controls that take the focus; watching only those sees each key once.
    if (Control->focusPolicy() != Qt::NoFocus && !Control->focusProxy())
        Control->installEventFilter(this);
}

// Items and display texts are parallel lists, so both must grow together: "PAGE" is shown as PAGE
// and inserted as "#PAGE#". The name is appended without a look at the present entries, so a
// second call with the same name lists it again.
void TPageSetupBaseDlg::AddField(const QString& Name)
{
    QStringList items = AutoComplete->Items();
    QStringList display = AutoComplete->DisplayItems();
    items << u'#' + Name + u'#';
    display << Name;
    AutoComplete->SetItems(items);
    AutoComplete->SetDisplayItems(display);
}

void TPageSetupBaseDlg::showEvent(QShowEvent* Event)
{
    CenterOnScreen(this);
    QDialog::showEvent(Event);
}

bool TPageSetupBaseDlg::eventFilter(QObject* Watched, QEvent* Event)
{
    // Comparing Watched with the two editors first is what makes the static_cast valid.
    if (Event->type() == QEvent::FocusIn && (Watched == SyntaxMemo1 || Watched == SyntaxMemo2))
        AutoComplete->SetSyntMemo(static_cast<TSyntaxMemo*>(Watched));
    if (Event->type() == QEvent::KeyPress) {
        // Whether the key closed the dialog is read from its visibility before and after the call.
        // In that case the event is swallowed, so that the control of a dialog already gone does
        // not act on it as well; other keys go on to their control.
        const bool wasVisible = isVisible();
        App().DefaultFormKeyDown(this, static_cast<QKeyEvent*>(Event));
        if (wasVisible && !isVisible())
            return true;  // the key closed the dialog
    }
    return QDialog::eventFilter(Watched, Event);
}

// ---- settings -------------------------------------------------------------------------------

void TPageSetupBaseDlg::SetParams(TecCustomPrinter* Printer)
{
    FUnits = Printer->Units();
    {
        // Without the blocker a changed index would run UnitsChanged, which would check and
        // convert the texts left from before, although FUnits already holds the new unit.
        const QSignalBlocker block(CBUnits);
        CBUnits->setCurrentIndex(int(FUnits));
    }
    // The printer gives its margins in its own unit, the one just taken into FUnits, so the texts
    // need no conversion.
    EditLeft->setText(FormatMargin(Printer->MarginLeft()));
    EditRight->setText(FormatMargin(Printer->MarginRight()));
    EditTop->setText(FormatMargin(Printer->MarginTop()));
    EditBottom->setText(FormatMargin(Printer->MarginBottom()));
    ComboBox1->setCurrentIndex(int(Printer->Orientation()));
    ComboBox2->setCurrentIndex(int(Printer->ColorMode()));
    // Copies, not the printer's own fonts: PickFont changes these, and a cancelled dialog leaves
    // the printer's fonts as they were.
    FHeaderFont.Assign(Printer->FontHeader());
    FFooterFont.Assign(Printer->FontFooter());
    Button4->setFont(FHeaderFont.ToQFont());
    Button5->setFont(FFooterFont.ToQFont());
    // Each editor shows its text in the font chosen for that band, and PickFont keeps the two in
    // step later.
    SyntaxMemo1->Core()->Font()->Assign(&FHeaderFont);
    SyntaxMemo2->Core()->Font()->Assign(&FFooterFont);
    SyntaxMemo1->SetText(Printer->Header());
    SyntaxMemo2->SetText(Printer->Footer());
    // A field line is "name=value"; the completion offers the name, the only part a
    // field in a band can name.
    for (const QString& line : Printer->Fields())
        AddField(line.section(u'=', 0, 0));
}

void TPageSetupBaseDlg::GetParams(TecCustomPrinter* Printer)
{
    // The unit goes first, because the margin setters read their value in the printer's current
    // unit. With the printer still on inches, a text "10" meant as millimetres would be taken as
    // ten inches.
    Printer->SetUnits(FUnits);
    double value = 0;
    // A text that is not a number leaves the printer's margin as it is. After OK this does not
    // arise, since done has already checked the four texts.
    if (TryStrToFloat(EditLeft->text(), value))
        Printer->SetMarginLeft(value);
    if (TryStrToFloat(EditRight->text(), value))
        Printer->SetMarginRight(value);
    if (TryStrToFloat(EditTop->text(), value))
        Printer->SetMarginTop(value);
    if (TryStrToFloat(EditBottom->text(), value))
        Printer->SetMarginBottom(value);
    Printer->SetOrientation(TPrinterOrientation(ComboBox1->currentIndex()));
    Printer->SetColorMode(TPrintColorMode(ComboBox2->currentIndex()));
    Printer->SetFontHeader(&FHeaderFont);
    Printer->SetFontFooter(&FFooterFont);
    Printer->SetHeader(SyntaxMemo1->Text());
    Printer->SetFooter(SyntaxMemo2->Text());
}

// Stops at the first text that is not a number, reports it and puts the focus there. Only the
// number format is tested; a margin below the printer's minimum passes here and is dropped later
// by the printer's setter.
bool TPageSetupBaseDlg::CheckMargins()
{
    for (QLineEdit* edit : {EditLeft, EditRight, EditTop, EditBottom}) {
        double value = 0;
        if (!TryStrToFloat(edit->text(), value)) {
            App().MyShowMessage(QStringLiteral("Niewłaściwa wartość"), QStringLiteral("Error"), MB_ICONERROR);
            edit->setFocus();
            return false;
        }
    }
    return true;
}

void TPageSetupBaseDlg::done(int Result)
{
    // In QDialog both accept and reject end up in done, so this one test covers each way of
    // accepting. Returning without the base call keeps the dialog open; cancelling skips the
    // check, so a bad margin cannot trap the user.
    if (Result == QDialog::Accepted && !CheckMargins())
        return;
    QDialog::done(Result);
}

void TPageSetupBaseDlg::UnitsChanged(int Index)
{
    // The combo box already shows the new unit at this point while FUnits still holds the old one.
    // If a margin cannot be converted, the old index is put back, with signals blocked so that
    // this does not call the method again.
    if (!CheckMargins()) {
        const QSignalBlocker block(CBUnits);
        CBUnits->setCurrentIndex(int(FUnits));
        return;
    }
    const auto units = TPrintUnits(Index);
    for (QLineEdit* edit : {EditLeft, EditRight, EditTop, EditBottom}) {
        // Goes through inches: 12.7 mm / 25.4 = 0.5 inch, and 0.5 * 2.54 gives 1.27 cm.
        // CheckMargins has just parsed the same texts, so StrToFloat meets only valid numbers.
        const double inches = StrToFloat(edit->text()) / PerInch(FUnits);
        edit->setText(FormatMargin(inches * PerInch(units)));
    }
    // Set last, because each pass of the loop still divides by the old unit's factor.
    FUnits = units;
}

// Updates the dialog's own font, then the button that previews it and the band editor. Cancelling
// the picker leaves the three unchanged. Memo is null for a font that has no editor to show it.
void TPageSetupBaseDlg::PickFont(QPushButton* Button, TFont& Font, TSyntaxMemo* Memo)
{
    QFont chosen = Font.ToQFont();
    if (!FontPicker()(chosen, this))
        return;
    Font.AssignQFont(chosen);
    Button->setFont(Font.ToQFont());
    if (Memo)
        Memo->Core()->Font()->Assign(&Font);
}

// ---- the editor printer's dialog ------------------------------------------------------------

TPageSetupEditorDlg::TPageSetupEditorDlg(QWidget* Parent) : TPageSetupBaseDlg(Parent)
{
    // Replaces the name the base constructor has already set.
    setObjectName(QStringLiteral("PageSetupEditorDlg"));
    auto check = [this](const char* name, const QString& text) {
        auto* box = new QCheckBox(text, GroupOptions);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    CheckWordWrap = check("CheckWordWrap", QStringLiteral("&Zawijanie linii"));
    CheckHideCollapsed = check("CheckHideCollapsed", QStringLiteral("Ukryj linie zwijania"));
    CheckTransparent = check("CheckTransparent", QStringLiteral("Przezroczysty"));
    CheckLineHL = check("CheckLineHL", QStringLiteral("Kolorowanie linii"));
    CheckRangeHL = check("CheckRangeHL", QStringLiteral("Kolorowanie obszaru"));
    CheckBox1 = check("CheckBox1", QStringLiteral("Drukuj zaznaczone"));
    CheckPrintStaples = check("CheckPrintStaples", QStringLiteral("Print staples"));
    int row = 0;
    // The order of this list is the order of the rows in the options group; a new check box needs
    // an entry here to be laid out.
    for (QCheckBox* box : {CheckWordWrap, CheckHideCollapsed, CheckTransparent, CheckLineHL, CheckRangeHL, CheckBox1,
                           CheckPrintStaples})
        FOptionsGrid->addWidget(box, row++, 0);

    Button3 = FontButton(GroupFonts, QStringLiteral("Button3"), QStringLiteral("N&umerowanie linii"));
    FFontsRow->addWidget(Button3);
    // Line numbers have no band editor, hence the null Memo; the button alone shows the chosen
    // font.
    connect(Button3, &QPushButton::clicked, this, [this] { PickFont(Button3, FNumbersFont, nullptr); });

    // The base class keeps no member for the margins group, so it is reached as the parent of
    // ComboBox2. The label below is created in the same group through its buddy.
    ComboBox3 = new QComboBox(ComboBox2->parentWidget());
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    // The index is cast to TLineNumbersPos in GetParams, so these items have to stay in the order
    // of that enum.
    ComboBox3->addItems({QStringLiteral("None"), QStringLiteral("Left "), QStringLiteral("Right"),
                         QStringLiteral("Left on odd pages"), QStringLiteral("Right on odd pages")});
    // Columns 2 and 3 of row 4 are free in the base layout, which puts only the colour mode there,
    // in columns 0 and 1.
    FMarginsGrid->addWidget(Label(QStringLiteral("Numerow.:"), ComboBox3), 4, 2);
    FMarginsGrid->addWidget(ComboBox3, 4, 3);

    AddField(QStringLiteral("PAGECOUNT"));
    // The base constructor had finished its own pass over the children before these controls were
    // created, so they are hooked up here.
    for (QWidget* w : {static_cast<QWidget*>(Button3), static_cast<QWidget*>(ComboBox3)})
        WatchKeys(w);
    for (QCheckBox* box : GroupOptions->findChildren<QCheckBox*>())
        WatchKeys(box);
}

void TPageSetupEditorDlg::SetParams(TecCustomPrinter* Printer)
{
    TPageSetupBaseDlg::SetParams(Printer);
    auto* printer = qobject_cast<TecSyntPrinter*>(Printer);
    // Any other kind of printer gets the base settings only; the controls of this class then keep
    // the state they had.
    if (!printer)
        return;
    const TSyntMemoPrintOptions options = printer->Options();
    CheckWordWrap->setChecked(options.testFlag(mpWordWrap));
    CheckLineHL->setChecked(options.testFlag(mpLineHighlight));
    CheckRangeHL->setChecked(options.testFlag(mpBlockHighlight));
    // Inverted: a transparent print is one without mpBackColor. GetParams turns it round again, so
    // the two lines must change together.
    CheckTransparent->setChecked(!options.testFlag(mpBackColor));
    CheckHideCollapsed->setChecked(options.testFlag(mpHideCollapsed));
    CheckPrintStaples->setChecked(options.testFlag(mpBlockStaples));
    ComboBox3->setCurrentIndex(int(printer->LineNumbersPos()));
    FNumbersFont.Assign(printer->FontLineNumders());
    Button3->setFont(FNumbersFont.ToQFont());
    CheckBox1->setChecked(printer->PrintSelection());
}

void TPageSetupEditorDlg::GetParams(TecCustomPrinter* Printer)
{
    TPageSetupBaseDlg::GetParams(Printer);
    auto* printer = qobject_cast<TecSyntPrinter*>(Printer);
    if (!printer)
        return;
    // Built from an empty set rather than from the printer's present options, so only flags with a
    // line below can end up set. A new option needs its check box, a line in SetParams and one
    // here.
    TSyntMemoPrintOptions options;
    options.setFlag(mpWordWrap, CheckWordWrap->isChecked());
    options.setFlag(mpLineHighlight, CheckLineHL->isChecked());
    options.setFlag(mpBlockHighlight, CheckRangeHL->isChecked());
    options.setFlag(mpBackColor, !CheckTransparent->isChecked());
    options.setFlag(mpHideCollapsed, CheckHideCollapsed->isChecked());
    options.setFlag(mpBlockStaples, CheckPrintStaples->isChecked());
    printer->SetOptions(options);
    printer->SetLineNumbersPos(TLineNumbersPos(ComboBox3->currentIndex()));
    printer->SetFontLineNumders(&FNumbersFont);
    printer->SetPrintSelection(CheckBox1->isChecked());
}

// Hands the syntax printer a factory instead of a dialog. Each call of the factory makes a new
// dialog without a parent widget, and the returned unique_ptr owns it. This has to run before the
// first page setup that is meant to use this dialog.
void RegisterPageSetupDialog()
{
    TecSyntPrinter::RegisterSetupDialogClass(
        [] { return std::unique_ptr<IecPageSetupDialog>(std::make_unique<TPageSetupEditorDlg>()); });
}
