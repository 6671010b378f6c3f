#pragma once
// The editor's hint window, without the window: what it shows (a plain text, formatted
// lines, or a preview of some of the editor's own lines laid out as the editor lays them
// out), its size for a text and how it paints on a canvas. The on-screen window is a
// surface the widget layer registers (a tool-tip window); a core without one keeps the
// state alone, which is what its tests read.

#include "editor/ecFormattedHint.h"
#include "platform/Color.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class MetricsCanvas;
class TCanvas;
class TFont;
class TLineInfo;
class TSyntMemoCore;

// The window that shows the hint on screen.
class IHintWindowSurface {
public:
    virtual ~IHintWindowSurface() = default;
    // Shows the window at a screen rectangle (or moves it there) and paints it anew.
    virtual void ShowAt(const QRect& ScreenRect) = 0;
    virtual void HideWindow() = 0;
    // A canvas measuring with the window's device (its font is set before measuring).
    virtual TCanvas& MeasureCanvas() = 0;
    // The part of the screen under a screen point that windows may use.
    virtual QRect ScreenArea(QPoint ScreenPoint) const = 0;
    // Where the mouse is, in screen coordinates.
    virtual QPoint CursorPos() const = 0;
};

class TSyntHintWindow : public QObject {
    Q_OBJECT
public:
    explicit TSyntHintWindow(TSyntMemoCore* AOwner);
    ~TSyntHintWindow() override;

    // The window on screen (not owned); none keeps the hint off screen.
    IHintWindowSurface* Surface() const { return FSurface; }
    void SetSurface(IHintWindowSurface* Value);
    // The canvas sizes are measured on: the given one, else the surface's, else one of
    // the screen's metrics.
    void SetMeasureCanvas(TCanvas* Value) { FMeasureCanvas = Value; }
    TCanvas& MeasureCanvas();

    // Pale yellow when the editor makes the window.
    TColor Color() const { return FColor; }
    void SetColor(TColor Value) { FColor = Value; }
    TFont* Font() const { return FFont.get(); }

    // ---- line preview
    // Lines First..Last (inclusive) are previewed from now on; the layouts are made by
    // the next CalcHintRect.
    void SetLines(int First, int Last);
    // Back to plain or formatted text.
    void ResetLines();
    bool LinePreview() const { return FLineInfos.has_value(); }
    int FirstLine() const { return FFirstLine; }
    int LastLine() const { return FLastLine; }
    int LayoutCount() const { return FLineInfos ? int(FLineInfos->size()) : 0; }
    // The formatted-item renderer of the hint shown now; none in the other modes and
    // while no renderer maker is registered.
    IFormattedHintRender* ComplexRender() const { return FComplRender.get(); }

    // The window size needed for AHint (ignored by the line preview): MaxWidth 0 or less
    // takes the editor's text-area width.
    QRect CalcHintRect(int MaxWidth, const QString& AHint);
    // Draws the contents into ClientRect (the window inside its frame).
    void Paint(TCanvas& Canvas, const QRect& ClientRect);

    // Shows the hint at a screen rectangle; hiding takes it off the screen.
    void ActivateHint(const QRect& ScreenRect, const QString& AHint);
    void Hide();
    bool Visible() const { return FVisible; }
    QRect BoundsRect() const { return FBoundsRect; }
    QString Caption() const { return FCaption; }

    // A plain hint's lines as they are drawn in MaxWidth pixels: tabs expanded,
    // words wrapped.
    static QStringList WrapText(TCanvas& Canvas, const QString& Text, int MaxWidth);

private:
    // The editor's print options for the preview's layout walk; the editor keeps its own.
    QPoint PreviewLine(TCanvas& Canvas, TLineInfo& Info, int Line, bool Drawing, const QRect& R);

    TSyntMemoCore* FOwner;
    int FFirstLine = 0;
    int FLastLine = -1;
    std::optional<std::vector<std::unique_ptr<TLineInfo>>> FLineInfos;
    std::unique_ptr<IFormattedHintRender> FComplRender;

    IHintWindowSurface* FSurface = nullptr;
    TCanvas* FMeasureCanvas = nullptr;
    std::unique_ptr<MetricsCanvas> FScreenCanvas;
    TColor FColor = RGBColor(255, 255, 198);
    std::unique_ptr<TFont> FFont;
    bool FVisible = false;
    QRect FBoundsRect;
    QString FCaption;
    // The width the last plain text was measured in, so it paints wrapped the same way.
    int FWrapWidth = 0;
};
