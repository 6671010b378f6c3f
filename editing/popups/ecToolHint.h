#pragma once
// The small hint window a popup shows beside its own window while it is open: the code of
// the selected template, the code of the selected character, a text a drop-down sets. It
// never takes the focus and draws its text itself, plain or with the inline mark-up of
// TComplexRender.

#include "editing/popups/ecPopupBounds.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/ImageList.h"

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class TCanvas;
class TComplexRender;
class TPopupControl;

class TecToolHint : public QWidget {
    Q_OBJECT

public:
    // Owner must be the popup the hint belongs to; any other owner raises EInvalidOperation.
    // The popup deletes its hint.
    explicit TecToolHint(QObject* Owner);
    ~TecToolHint() override;

    TPopupControl* OwnerPopup() const { return FOwner; }

    // Shown only while active; switching it off hides the hint.
    bool Active() const { return FActive; }
    void SetActive(bool Value);
    QString Text() const { return FText; }
    void SetText(const QString& Value);
    bool Formatted() const { return FFormatted; }
    void SetFormatted(bool Value);
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value);
    TSyntStyles* Styles() const { return FStyles; }
    void SetStyles(TSyntStyles* Value);
    TLayoutSide LayoutSide() const { return FLayoutSide; }
    void SetLayoutSide(TLayoutSide Value);
    int MinMaxWidth() const { return FMinMaxWidth; }
    void SetMinMaxWidth(int Value) { FMinMaxWidth = Value; }
    TPopupConstraints Constraints() const { return FConstraints; }
    void SetConstraints(const TPopupConstraints& Value) { FConstraints = Value; }
    QColor Color() const;
    void SetColor(const QColor& Value);
    QFont Font() const { return font(); }
    void SetFont(const QFont& Value);

    // Shows the hint beside the owner's open window, moves it there, or hides it when the
    // owner is closed, the text is empty, the hint is off or there is no room.
    void UpdateHint();
    // The size the text wants within a width limit.
    QSize CalcHintSize(int WidthLimit);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    void LoadRender(TCanvas& Canvas);

    TPopupControl* FOwner;
    std::unique_ptr<TComplexRender> FComplRender;
    bool FFormatted = false;
    bool FActive = false;
    QPointer<TImageList> FImages;
    QPointer<TSyntStyles> FStyles;
    int FMinMaxWidth = 150;
    TLayoutSide FLayoutSide = lsRight;
    TPopupConstraints FConstraints;
    QString FText;
};
