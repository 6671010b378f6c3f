#pragma once
// The editor of one style: its type, colours, font, font attributes, hidden and read-only
// flags, borders and letter case. Every change goes to the style at once. The attribute
// boxes have three states: grayed means the style leaves the attribute to the styles below
// it (its format flag is off), checked and unchecked set it on or off.

#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
class TColorBox;
class TSyntaxFormat;

// A check box that cycles unchecked, checked, grayed.
class TTriStateBox : public QCheckBox {
    Q_OBJECT

public:
    explicit TTriStateBox(const QString& Caption, QWidget* Parent = nullptr);

protected:
    void nextCheckState() override;
};

// A list of border line types, each entry drawn as a sample of its line.
class TBorderLineBox : public QComboBox {
    Q_OBJECT

public:
    explicit TBorderLineBox(QWidget* Parent = nullptr);

    // Draws a sample of the line type of an entry across Rect, in the painter's pen colour.
    static void DrawEntry(QPainter& Painter, const QRect& Rect, int LineType);

protected:
    void paintEvent(QPaintEvent* Event) override;
};

class TSyntStyleFrame : public QWidget {
    Q_OBJECT

public:
    explicit TSyntStyleFrame(QWidget* Parent = nullptr);
    ~TSyntStyleFrame() override;

    TSyntaxFormat* Style() const { return FStyle; }
    // Shows the style (none shows nothing and disables the fields).
    void SetStyle(TSyntaxFormat* Value);
    // Keeps the type list disabled (where a style's type must not change).
    bool DisableStyle() const { return FDisableStyle; }
    void SetDisableStyle(bool Value);

    // Fills the controls from the style, then enables them by its type.
    void ShowStyle();

    QLabel* lbFormatType = nullptr;
    QComboBox* cbFormatType = nullptr;
    QLabel* lbBgColor = nullptr;
    TColorBox* cbBgColor = nullptr;
    QLabel* lbFontColor = nullptr;
    TColorBox* cbFontColor = nullptr;
    QLabel* lbVertAlign = nullptr;
    QComboBox* cbVertAlign = nullptr;
    QPushButton* btnFont = nullptr;
    QGroupBox* gbFontStyle = nullptr;
    TTriStateBox* chBold = nullptr;
    TTriStateBox* chItalic = nullptr;
    TTriStateBox* chUnderline = nullptr;
    TTriStateBox* chStrikeOut = nullptr;
    TTriStateBox* chHidden = nullptr;
    TTriStateBox* chReadOnly = nullptr;
    QCheckBox* chMultiLineBorder = nullptr;
    QGroupBox* gbBorder = nullptr;
    // Per side: 0 left, 1 top, 2 right, 3 bottom (also the controls' "Tag").
    TBorderLineBox* cbBorderType[4] = {};
    TColorBox* cbBorderColor[4] = {};
    QLabel* lbChangeCase = nullptr;
    QComboBox* cbChangeCase = nullptr;

private:
    void UpdateEnabled();
    // The flags of the attribute boxes follow the boxes: set for a box that is not grayed.
    void RecalcFlags();
    void FontStyleChanged();
    void ChooseFont();
    // Runs a handler only for a change the user made to a shown style.
    template <typename F>
    void Edit(F&& Handler);

    QPointer<TSyntaxFormat> FStyle;
    bool FDisableStyle = false;
    bool FSelfChange = false;
};
