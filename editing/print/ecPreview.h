#pragma once
// The print preview control: shows the pages of a printer on screen exactly as they will
// be printed, by letting the printer paint each page into a scaled picture of its sheet.
// One, two or four pages at a time; the zoom is fixed or follows the window (whole page,
// page width). Scrolling past the bottom or top edge of the pages turns to the next or the
// previous page.

#include "editing/print/ecPreviewGeometry.h"
#include "platform/ControlTypes.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPointer>

#include <functional>

class TecCustomPrinter;
class QPainter;

class TecCustomPreview : public QAbstractScrollArea {
    Q_OBJECT

public:
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit TecCustomPreview(QWidget* Parent = nullptr);
    ~TecCustomPreview() override;

    // Paginates the printer (when its pages are out of date) and fits the zoom again.
    void UpdatePreview();

    TecCustomPrinter* SyntPrinter() const { return FPrinter; }
    // A new printer is paginated afresh and shown from its first page.
    void SetSyntPrinter(TecCustomPrinter* Value);
    // The first page shown: 0 without a printer, else 1..PageCount.
    int Page() const { return FPage; }
    void SetPage(int Value);
    int PageCount() const;
    int Zoom() const { return FZoom; }
    // Setting a zoom fixes it: the mode becomes zmCustom.
    void SetZoom(int Value);
    TPreviewZoomMode ZoomMode() const { return FZoomMode; }
    void SetZoomMode(TPreviewZoomMode Value);
    TPreviewMode PreviewMode() const { return FPreviewMode; }
    void SetPreviewMode(TPreviewMode Value);
    QPoint ScrollOffset() const { return FScrollOffset; }
    // Moves the view; a move the edges stop turns the page instead (see the class note).
    void SetScrollOffset(QPoint Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& Value);

    TNotifyEvent OnZoomChanged;
    TNotifyEvent OnPageChanged;

protected:
    // Paints an empty sheet with its shadow.
    virtual void DrawPageFrame(QPainter& Painter, const QRect& R);

    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    // The view keeps its own offset; the bars only report what the user asks of them.
    void scrollContentsBy(int, int) override {}

private:
    QSize PageAt100() const;
    QSize ScaledPage() const;
    QSize ScaledView() const;
    QSize Client() const;
    void UpdateZoom();
    void UpdateScrollBars();
    void PaintPage(QPainter& Painter, const QRect& R, int PageNo);
    void HorzAction(int Action);
    void VertAction(int Action);

    QPointer<TecCustomPrinter> FPrinter;
    int FPage = 0;
    int FZoom = 100;
    TPreviewZoomMode FZoomMode = zmCustom;
    TPreviewMode FPreviewMode = pm1Page;
    QPoint FScrollOffset;
    TBorderStyle FBorderStyle = bsSingle;
    QColor FColor;
    bool FSettingBars = false;
};

// The control as windows place it.
class TecSyntPreview : public TecCustomPreview {
    Q_OBJECT
    Q_PROPERTY(int Zoom READ Zoom WRITE SetZoom)
    Q_PROPERTY(int Page READ Page WRITE SetPage)
    Q_PROPERTY(QColor Color READ Color WRITE SetColor)

public:
    explicit TecSyntPreview(QWidget* Parent = nullptr) : TecCustomPreview(Parent) {}
};
