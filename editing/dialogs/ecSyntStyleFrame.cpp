/*
 * Edits one style through a set of controls, with data running both ways. SetStyle and ShowStyle
 * copy the style into the controls, and the handlers connected in the constructor write a
 * control's new value back through Edit. FSelfChange separates the two directions, because filling
 * a control emits the same signals as a user's change. UpdateEnabled follows the style's type and
 * must run after that type or the style itself changes. A three-state box holds both a format flag
 * and the attribute's value, so StateOf and RecalcFlags must stay opposites of each other.
 */
#include "editing/dialogs/ecSyntStyleFrame.h"

#include "editing/dialogs/FieldColors.h"
#include "editing/dialogs/ecColorBox.h"
#include "engine/ecSyntAnal_styles.h"

#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaEnum>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <QVBoxLayout>

namespace {

// The font attributes a box stands for, with its flag.
struct TAttributeBox {
    // A pointer to member lets one constant table serve every frame; RecalcFlags applies it to its
    // own instance.
    TTriStateBox* TSyntStyleFrame::*Box;
    TFormatFlag Flag;
};
// RecalcFlags collects flags from these rows only, so a new attribute box without a row here would
// lose its flag at the next click on any attribute box.
constexpr TAttributeBox kAttributeBoxes[] = {
    {&TSyntStyleFrame::chBold, ffBold},         {&TSyntStyleFrame::chItalic, ffItalic},
    {&TSyntStyleFrame::chUnderline, ffUnderline}, {&TSyntStyleFrame::chStrikeOut, ffStrikeOut},
    {&TSyntStyleFrame::chHidden, ffHidden},     {&TSyntStyleFrame::chReadOnly, ffReadOnly},
};

// The flags only the type list and the font dialog decide.
constexpr TFormatFlags kFontFlags = TFormatFlags(ffFontName) | ffFontSize | ffFontCharset | ffVertAlign;

// The value counts only when the flag is set: a bold font with ffBold off gives (false, true) and
// shows as grayed, not as checked.
Qt::CheckState StateOf(bool FlagSet, bool Value)
{
    return !FlagSet ? Qt::PartiallyChecked : Value ? Qt::Checked : Qt::Unchecked;
}

// Paints the rows of the open list. The closed field is painted by TBorderLineBox::paintEvent, and
// both go through DrawEntry so that the samples look alike.
class TBorderLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        const bool selected = Option.state.testFlag(QStyle::State_Selected);
        // The view uses the same painter for the other rows, so the pen set here must not stay
        // behind.
        Painter->save();
        Painter->fillRect(Option.rect, selected ? Option.palette.highlight() : Option.palette.base());
        Painter->setPen(Option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // The row number is used as the line type, which holds while the enum's values run from 0
        // without gaps.
        TBorderLineBox::DrawEntry(*Painter, Option.rect, Index.row());
        Painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // Raises each dimension separately: a default hint of 40 by 20 becomes 60 by 20, so a
        // short name still leaves room for a visible line.
        return QStyledItemDelegate::sizeHint(Option, Index).expandedTo(QSize(60, 16));
    }
};

// With a buddy set, the letter after & in the caption becomes a shortcut that moves the focus to
// the field.
QLabel* AddLabel(QWidget* Parent, const QString& Caption, QWidget* Buddy)
{
    auto* label = new QLabel(Caption, Parent);
    label->setBuddy(Buddy);
    return label;
}

// The handlers cast the chosen index straight to an enum and ShowStyle casts back, so Entries must
// stand in the order of the enum's values.
QComboBox* AddList(QWidget* Parent, const char* Name, const QStringList& Entries, const QString& Hint)
{
    auto* list = new QComboBox(Parent);
    list->setObjectName(QString::fromLatin1(Name));
    list->addItems(Entries);
    list->setToolTip(Hint);
    return list;
}

}  // namespace

// ---- three-state box ----

TTriStateBox::TTriStateBox(const QString& Caption, QWidget* Parent) : QCheckBox(Caption, Parent)
{
    setTristate(true);
}

// Qt calls this for a user's click but not for setCheckState, so ShowStyle can set any state
// directly. The default order of a tristate box would go from unchecked to grayed first.
void TTriStateBox::nextCheckState()
{
    switch (checkState()) {
    case Qt::Unchecked:
        setCheckState(Qt::Checked);
        break;
    case Qt::Checked:
        setCheckState(Qt::PartiallyChecked);
        break;
    case Qt::PartiallyChecked:
        setCheckState(Qt::Unchecked);
        break;
    }
}

// ---- border line list ----

TBorderLineBox::TBorderLineBox(QWidget* Parent) : QComboBox(Parent)
{
    // The names stay as the entries' texts for screen readers; only the lines are drawn.
    const QMetaEnum types = QMetaEnum::fromType<TBorderLineType>();
    // Entry i gets the name of key i. The frame later casts the index to TBorderLineType, so index
    // and enum value have to agree.
    for (int i = 0; i < types.keyCount(); ++i)
        addItem(QString::fromLatin1(types.key(i)));
    // setItemDelegate does not take ownership; the delegate is freed because this box is its
    // parent.
    setItemDelegate(new TBorderLineDelegate(this));
    setMinimumWidth(80);
}

void TBorderLineBox::DrawEntry(QPainter& Painter, const QRect& Rect, int LineType)
{
    // A combo box without a current entry passes -1 here, which must draw nothing rather than be
    // cast to a line type.
    if (LineType < blNone || LineType > blDouble)
        return;
    // The line runs through the middle of the rectangle: top 10 and height 16 give y = 18. It
    // stops 2 pixels short of either side.
    const int y = Rect.top() + Rect.height() / 2;
    DrawBorderLine(Painter, TBorderLineType(LineType), QPoint(Rect.left() + 2, y), QPoint(Rect.right() - 2, y));
}

// Draws the frame and arrow through the widget style, then the sample in place of the usual label.
void TBorderLineBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // Text and icon are emptied so that the style has no entry name to draw behind the line.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The edit field's rectangle leaves out the arrow, so the sample does not run under it.
    const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    DrawEntry(painter, field, currentIndex());
}

// ---- the frame ----

TSyntStyleFrame::TSyntStyleFrame(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("SyntStyleFrame"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    // Left: type, colours, alignment, font, letter case and the attribute boxes.
    auto* left = new QVBoxLayout;
    auto* fields = new QGridLayout;
    cbFormatType = AddList(this, "cbFormatType",
                           {QStringLiteral("Custom font"), QStringLiteral("Font style & colors"),
                            QStringLiteral("Back- and Fore-ground"), QStringLiteral("Only Background")},
                           QStringLiteral("Specifies style properties that can be applied to the Canvas."));
    lbFormatType = AddLabel(this, QStringLiteral("&Typ stylu:"), cbFormatType);
    cbBgColor = new TColorBox(true, this);
    cbBgColor->setObjectName(QStringLiteral("cbBgColor"));
    cbBgColor->setToolTip(QStringLiteral("Specifies background color."));
    lbBgColor = AddLabel(this, QStringLiteral("&Kolor tła:"), cbBgColor);
    cbFontColor = new TColorBox(true, this);
    cbFontColor->setObjectName(QStringLiteral("cbFontColor"));
    cbFontColor->setToolTip(QStringLiteral("Specifies font color."));
    lbFontColor = AddLabel(this, QStringLiteral("&Kolor liter"), cbFontColor);
    cbVertAlign = AddList(this, "cbVertAlign", {QStringLiteral("Top"), QStringLiteral("Center"), QStringLiteral("Bottom")},
                          QStringLiteral("Specifies vertical alignment of the text."));
    lbVertAlign = AddLabel(this, QStringLiteral("Wyrównanie &pionowe:"), cbVertAlign);
    cbChangeCase = AddList(this, "cbChangeCase",
                           {QStringLiteral("Unchanged"), QStringLiteral("Upper case"), QStringLiteral("Lower case"),
                            QStringLiteral("Toggle case"), QStringLiteral("Initial caps")},
                           QStringLiteral("Specifies how register of text should be changed before rendering."));
    lbChangeCase = AddLabel(this, QStringLiteral("Efekty kapitalizacji:"), cbChangeCase);
    int row = 0;
    for (auto [label, field] : {std::pair<QLabel*, QWidget*>{lbFormatType, cbFormatType}, {lbBgColor, cbBgColor},
                                {lbFontColor, cbFontColor}, {lbVertAlign, cbVertAlign}, {lbChangeCase, cbChangeCase}}) {
        fields->addWidget(label, row, 0);
        // Only the field's call advances the row, so a label and its field share one.
        fields->addWidget(field, row++, 1);
    }
    fields->setColumnStretch(1, 1);
    left->addLayout(fields);

    btnFont = new QPushButton(QStringLiteral("Ustawienia czcionki"), this);
    btnFont->setObjectName(QStringLiteral("btnFont"));
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(btnFont);
    fontRow->addStretch(1);
    left->addLayout(fontRow);

    gbFontStyle = new QGroupBox(QStringLiteral("Styl czcionki"), this);
    gbFontStyle->setObjectName(QStringLiteral("gbFontStyle"));
    gbFontStyle->setToolTip(QStringLiteral("Specifies which properties of the style should be used."));
    auto* styles = new QGridLayout(gbFontStyle);
    chBold = new TTriStateBox(QStringLiteral("Pogrubienie"), gbFontStyle);
    chItalic = new TTriStateBox(QStringLiteral("Pochylenie"), gbFontStyle);
    chUnderline = new TTriStateBox(QStringLiteral("Podkreślenie"), gbFontStyle);
    chStrikeOut = new TTriStateBox(QStringLiteral("Przekreślenie"), gbFontStyle);
    const std::pair<TTriStateBox*, const char*> fontBoxes[] = {
        {chBold, "Bold"}, {chItalic, "Italic"}, {chUnderline, "Underline"}, {chStrikeOut, "StrikeOut"}};
    for (int i = 0; i < 4; ++i) {
        auto [box, name] = fontBoxes[i];
        box->setObjectName(QStringLiteral("ch") + QLatin1String(name));
        box->setToolTip(QStringLiteral("Specifies whether %1 font style is used. ").arg(QLatin1String(name)));
        // Fills a grid of two columns: box 2, chUnderline, goes to row 1, column 0.
        styles->addWidget(box, i / 2, i % 2);
    }
    left->addWidget(gbFontStyle);

    chHidden = new TTriStateBox(QStringLiteral("Ukryty"), this);
    chHidden->setObjectName(QStringLiteral("chHidden"));
    chHidden->setToolTip(QStringLiteral("Specifies whether hidden attribute is used. "));
    chReadOnly = new TTriStateBox(QStringLiteral("Tylko do odczytu"), this);
    chReadOnly->setObjectName(QStringLiteral("chReadOnly"));
    chReadOnly->setToolTip(QStringLiteral("Specifies whether read-only attribute is used. "));
    auto* flagsRow = new QHBoxLayout;
    flagsRow->addWidget(chHidden);
    flagsRow->addWidget(chReadOnly);
    flagsRow->addStretch(1);
    left->addLayout(flagsRow);
    left->addStretch(1);
    layout->addLayout(left, 1);

    // Right: the borders.
    auto* right = new QVBoxLayout;
    chMultiLineBorder = new QCheckBox(QStringLiteral("Obramowanie multiline"), this);
    chMultiLineBorder->setObjectName(QStringLiteral("chMultiLineBorder"));
    chMultiLineBorder->setToolTip(
        QStringLiteral("Specifies whether solid border must be drawn around multiline text region."));
    right->addWidget(chMultiLineBorder);
    gbBorder = new QGroupBox(QStringLiteral("Obramowanie..."), this);
    gbBorder->setObjectName(QStringLiteral("gbBorder"));
    auto* borders = new QGridLayout(gbBorder);
    const char* sides[] = {"left", "top", "right", "bottom"};
    const char* captions[] = {"Lewe:", "Górne:", "Prawe:", "Dolne:"};
    // The loop index is also the side number passed to the style's border getters and setters, so
    // sides, captions and controls must keep the same order.
    for (int side = 0; side < 4; ++side) {
        cbBorderType[side] = new TBorderLineBox(gbBorder);
        cbBorderType[side]->setObjectName(QStringLiteral("cbBorderType%1").arg(side));
        cbBorderType[side]->setProperty("Tag", side);
        cbBorderType[side]->setToolTip(
            QStringLiteral("Specifies border line style of the %1 border.").arg(QLatin1String(sides[side])));
        cbBorderColor[side] = new TColorBox(false, gbBorder);
        cbBorderColor[side]->setObjectName(QStringLiteral("cbBorderColor%1").arg(side));
        cbBorderColor[side]->setProperty("Tag", side);
        cbBorderColor[side]->setToolTip(
            QStringLiteral("Specifies border line color of the %1 border.").arg(QLatin1String(sides[side])));
        // The captions hold letters outside ASCII, so they are read as UTF-8; the object names and
        // tooltip words get by with Latin-1.
        borders->addWidget(AddLabel(gbBorder, QString::fromUtf8(captions[side]), cbBorderType[side]), side, 0);
        borders->addWidget(cbBorderType[side], side, 1);
        borders->addWidget(cbBorderColor[side], side, 2);
    }
    borders->setColumnStretch(1, 1);
    borders->setColumnStretch(2, 1);
    right->addWidget(gbBorder);
    right->addStretch(1);
    layout->addLayout(right, 1);

    // ---- handlers
    connect(cbFormatType, &QComboBox::currentIndexChanged, this, [this](int index) {
        Edit([&] {
            // The type has to be stored before UpdateEnabled runs, since that reads it back from
            // the style and not from the list.
            FStyle->SetFormatType(TFormatType(index));
            // A custom font brings its own name, size, character set and vertical alignment, so
            // their flags are switched on. The attribute flags already set are kept, and choosing
            // another type later does not clear the font flags here.
            if (index == ftCustomFont)
                FStyle->SetFormatFlags(FStyle->FormatFlags() | kFontFlags);
            UpdateEnabled();
        });
    });
    connect(cbVertAlign, &QComboBox::currentIndexChanged, this,
            [this](int index) { Edit([&] { FStyle->SetVertAlignment(TVertAlignment(index)); }); });
    connect(cbChangeCase, &QComboBox::currentIndexChanged, this,
            [this](int index) { Edit([&] { FStyle->SetChangeCase(TChangeCase(index)); }); });
    connect(cbBgColor, &TColorBox::ColorChosen, this, [this](TColor c) { Edit([&] { FStyle->SetBgColor(c); }); });
    connect(cbFontColor, &TColorBox::ColorChosen, this,
            [this](TColor c) { Edit([&] { FStyle->Font()->SetColor(c); }); });
    connect(chMultiLineBorder, &QCheckBox::toggled, this,
            [this](bool on) { Edit([&] { FStyle->SetMultiLineBorder(on); }); });
    // One handler serves all four boxes because FontStyleChanged rebuilds the whole set of font
    // styles from them.
    for (TTriStateBox* box : {chBold, chItalic, chUnderline, chStrikeOut})
        connect(box, &QCheckBox::stateChanged, this, [this] { Edit([&] { FontStyleChanged(); }); });
    connect(chHidden, &QCheckBox::stateChanged, this, [this] {
        Edit([&] {
            // Grayed and unchecked both store false; the flag that RecalcFlags then clears or sets
            // is what tells them apart.
            FStyle->SetHidden(chHidden->checkState() == Qt::Checked);
            RecalcFlags();
        });
    });
    connect(chReadOnly, &QCheckBox::stateChanged, this, [this] {
        Edit([&] {
            FStyle->SetReadOnly(chReadOnly->checkState() == Qt::Checked);
            RecalcFlags();
        });
    });
    for (int side = 0; side < 4; ++side) {
        // The side is captured by value, as the loop variable is gone by the time a signal
        // arrives.
        connect(cbBorderType[side], &QComboBox::currentIndexChanged, this, [this, side](int index) {
            Edit([&] { FStyle->SetBorderType(side, TBorderLineType(index)); });
        });
        connect(cbBorderColor[side], &TColorBox::ColorChosen, this,
                [this, side](TColor c) { Edit([&] { FStyle->SetBorderColor(side, c); }); });
    }
    connect(btnFont, &QPushButton::clicked, this, [this] { Edit([&] { ChooseFont(); }); });

    // There is no style yet, so this fills nothing and only sets the enabled states.
    ShowStyle();
}

TSyntStyleFrame::~TSyntStyleFrame() = default;

// The handlers use FStyle without testing it, so they must be run through here.
template <typename F>
void TSyntStyleFrame::Edit(F&& Handler)
{
    // Without the FSelfChange test, ShowStyle would damage the style it shows: setting chBold
    // would run FontStyleChanged while chItalic still holds the previous style's state, and that
    // state would be written to the new style.
    if (FSelfChange || !FStyle)
        return;
    Handler();
}

// The frame does not own the style. FStyle is a QPointer and turns null when the style is deleted,
// after which Edit ignores the controls.
void TSyntStyleFrame::SetStyle(TSyntaxFormat* Value)
{
    FStyle = Value;
    ShowStyle();
}

void TSyntStyleFrame::SetDisableStyle(bool Value)
{
    FDisableStyle = Value;
    UpdateEnabled();
}

void TSyntStyleFrame::ShowStyle()
{
    if (FStyle) {
        // This is a plain flag, not a counter, so nothing between here and its reset may return
        // early, or later changes by the user would be ignored.
        FSelfChange = true;
        cbBgColor->SetSelected(FStyle->BgColor());
        cbFontColor->SetSelected(FStyle->Font()->Color());
        for (int side = 0; side < 4; ++side) {
            cbBorderColor[side]->SetSelected(FStyle->GetBorderColor(side));
            cbBorderType[side]->setCurrentIndex(int(FStyle->GetBorderType(side)));
        }
        // An attribute box needs two sources, the format flag and the value. With ffItalic set and
        // fsItalic absent chItalic is unchecked; with ffItalic off it is grayed, whatever the font
        // says.
        const TFormatFlags flags = FStyle->FormatFlags();
        const TFontStyles font = FStyle->Font()->Style();
        chBold->setCheckState(StateOf(flags.testFlag(ffBold), font.testFlag(fsBold)));
        chItalic->setCheckState(StateOf(flags.testFlag(ffItalic), font.testFlag(fsItalic)));
        chUnderline->setCheckState(StateOf(flags.testFlag(ffUnderline), font.testFlag(fsUnderline)));
        chStrikeOut->setCheckState(StateOf(flags.testFlag(ffStrikeOut), font.testFlag(fsStrikeOut)));
        chHidden->setCheckState(StateOf(flags.testFlag(ffHidden), FStyle->Hidden()));
        chReadOnly->setCheckState(StateOf(flags.testFlag(ffReadOnly), FStyle->ReadOnly()));
        chMultiLineBorder->setChecked(FStyle->MultiLineBorder());
        cbFormatType->setCurrentIndex(int(FStyle->FormatType()));
        cbVertAlign->setCurrentIndex(int(FStyle->VertAlignment()));
        cbChangeCase->setCurrentIndex(int(FStyle->ChangeCase()));
        FSelfChange = false;
    }
    // Stands outside the test so that the controls are also disabled when there is no style.
    UpdateEnabled();
}

void TSyntStyleFrame::UpdateEnabled()
{
    const bool shown = FStyle;
    // The type used without a style is only a filler: each condition built on it is also tied to
    // shown.
    const TFormatType type = shown ? FStyle->FormatType() : ftFontAttr;
    // The conditions narrow step by step. ftCustomFont enables everything handled here, ftFontAttr
    // all but the font button, and ftBackGround leaves the type and background fields; a type
    // outside these three keeps the font colour but not the alignment and style boxes.
    const bool fontColor = shown && type != ftBackGround;
    const bool fontAttr = shown && (type == ftCustomFont || type == ftFontAttr);
    lbFormatType->setEnabled(shown);
    // Only the list is locked by FDisableStyle; its label stays enabled.
    cbFormatType->setEnabled(shown && !FDisableStyle);
    lbBgColor->setEnabled(shown);
    cbBgColor->setEnabled(shown);
    lbFontColor->setEnabled(fontColor);
    cbFontColor->setEnabled(fontColor);
    lbVertAlign->setEnabled(fontAttr);
    cbVertAlign->setEnabled(fontAttr);
    for (TTriStateBox* box : {chBold, chItalic, chUnderline, chStrikeOut})
        box->setEnabled(fontAttr);
    btnFont->setEnabled(shown && type == ftCustomFont);
    const TColor frame = QColorToColor(palette().color(QPalette::Window));
    // The type list passes shown alone, whether or not FDisableStyle locks it.
    SetFieldColor(cbFormatType, shown, frame);
    SetFieldColor(cbBgColor, shown, frame);
    SetFieldColor(cbFontColor, fontColor, frame);
    SetFieldColor(cbVertAlign, fontAttr, frame);
}

// Rebuilds the font's styles from all four boxes. With chBold checked, chItalic grayed and the
// other two unchecked, the font gets fsBold alone, and RecalcFlags sets ffBold, ffUnderline and
// ffStrikeOut but not ffItalic.
void TSyntStyleFrame::FontStyleChanged()
{
    TFontStyles styles;
    const std::pair<TTriStateBox*, TFontStyle> boxes[] = {
        {chBold, fsBold}, {chItalic, fsItalic}, {chUnderline, fsUnderline}, {chStrikeOut, fsStrikeOut}};
    for (auto [box, style] : boxes)
        if (box->checkState() == Qt::Checked)
            styles |= style;
    FStyle->Font()->SetStyle(styles);
    RecalcFlags();
}

void TSyntStyleFrame::RecalcFlags()
{
    // Only the font flags survive from the old value, as no box shows them. The attribute flags
    // start cleared, so a box that has just turned grayed loses its flag.
    TFormatFlags flags = FStyle->FormatFlags() & kFontFlags;
    for (const TAttributeBox& a : kAttributeBoxes)
        if ((this->*a.Box)->checkState() != Qt::PartiallyChecked)
            flags |= a.Flag;
    FStyle->SetFormatFlags(flags);
}

void TSyntStyleFrame::ChooseFont()
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, FStyle->Font()->ToQFont(), this);
    // The dialog runs its own event loop, in which the style may be deleted, so the test made by
    // Edit before the call no longer holds.
    if (!ok || !FStyle)
        return;
    // Colour and character set are the style's own; the dialog decides family, size and
    // the styles.
    TFont font;
    // The order matters: the full copy comes first and the dialog's choice goes over it, since the
    // other way round the copy would undo the choice.
    font.Assign(FStyle->Font());
    font.AssignQFont(chosen);
    FStyle->SetFont(&font);
    // The dialog can change the font styles too, so the boxes are filled again; the guard in
    // ShowStyle keeps that from running FontStyleChanged.
    ShowStyle();
}
