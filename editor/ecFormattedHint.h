#pragma once
// Hints whose lines carry the list-item mark-up (styles, images, column stops) are drawn by
// a renderer the editing layer provides; the editor's hint window asks for one here. Until
// one is registered (and in tests that register none) no renderer is made and such hints
// show as plain text.

#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class TCanvas;
class TImageList;
class TStylesCollection;

class IFormattedHintRender {
public:
    virtual ~IFormattedHintRender() = default;

    // One item per line of Text.
    virtual void SetText(const QString& Text) = 0;
    virtual void SetFont(const QFont& Font) = 0;
    virtual void SetStyles(TStylesCollection* Styles) = 0;
    virtual void SetImages(TImageList* Images) = 0;
    // Width and height of all lines on Canvas.
    virtual QSize Measure(TCanvas& Canvas) = 0;
    // Draws the lines one below the other from Rect's top-left corner.
    virtual void Draw(TCanvas& Canvas, const QRect& Rect) = 0;
};

using TFormattedHintRenderFactory = std::function<std::unique_ptr<IFormattedHintRender>()>;

inline TFormattedHintRenderFactory& FormattedHintRenderFactory()
{
    static TFormattedHintRenderFactory factory;
    return factory;
}

// Registers the maker of renderers (empty: none) and returns the one registered before.
inline TFormattedHintRenderFactory RegisterFormattedHintRender(TFormattedHintRenderFactory Factory)
{
    TFormattedHintRenderFactory before = std::move(FormattedHintRenderFactory());
    FormattedHintRenderFactory() = std::move(Factory);
    return before;
}

// A new renderer, or none while nothing is registered.
inline std::unique_ptr<IFormattedHintRender> CreateFormattedHintRender()
{
    const TFormattedHintRenderFactory& factory = FormattedHintRenderFactory();
    return factory ? factory() : nullptr;
}
