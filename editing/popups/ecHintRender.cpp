/*
 * Adapts TComplexRender to the interface the editor's formatted hints are drawn through, and
 * registers a factory that makes a new render on each call. Hint text is split at line feeds, one
 * render item per line.
 */
#include "editing/popups/ecHintRender.h"

#include "editing/popups/ecComplexRender.h"
#include "editor/ecFormattedHint.h"

#include <algorithm>

namespace {

class ComplexHintRender : public IFormattedHintRender {
public:
    ComplexHintRender() { FRender.SetWithColumns(false); }

    void SetText(const QString& Text) override { FRender.SetItems(Text.split(u'\n')); }
    void SetFont(const QFont& Font) override { FRender.SetFont(Font); }
    void SetStyles(TStylesCollection* Styles) override { FRender.SetStyles(Styles); }
    void SetImages(TImageList* Images) override { FRender.SetImages(Images); }
    QSize Measure(TCanvas& Canvas) override
    {
        // The canvas is borrowed from the caller, so the render is detached from it again before
        // returning.
        FRender.SetCanvas(&Canvas);
        const QSize size(FRender.Width(), FRender.Height());
        FRender.SetCanvas(nullptr);
        return size;
    }
    void Draw(TCanvas& Canvas, const QRect& Rect) override
    {
        FRender.SetCanvas(&Canvas);
        int top = Rect.top();
        // Items are stacked from the top of Rect, each starting where the heights before it end.
        for (int i = 0; i < FRender.VisibleCount(); ++i) {
            FRender.DrawItem(i, QRect(Rect.left(), top, Rect.width(), FRender.ItemHeight(i)), false);
            top += FRender.ItemHeight(i);
        }
        FRender.SetCanvas(nullptr);
    }

private:
    TComplexRender FRender;
};

}  // namespace

void RegisterComplexHintRender()
{
    RegisterFormattedHintRender([]() { return std::make_unique<ComplexHintRender>(); });
}
