#pragma once
// What must hold for any text parsed as one list item: it parses, measures and draws; its
// width is the sum of its elements; its height holds its text; and the texts it
// shows, in order, begin its mark-up-free text. The fuzzer stops on the first fault; the
// corpus replay test reports it.

#include "editing/popups/ecComplexRender.h"
#include "platform/testing/FixedCellCanvas.h"

#include <QImage>

namespace ItemMarkupCheck {

// Empty when every rule holds, else what broke.
inline QString Check(const QByteArray& input)
{
    const QString item = QString::fromUtf8(input);
    FixedCellCanvas canvas(8, 16);
    TStylesCollection styles;
    for (int i = 0; i < 3; ++i)
        styles.Add();
    styles.Items(0)->SetBgColor(clYellow);
    TImageList images;
    images.SetWidth(4);
    images.SetHeight(4);
    QImage strip(8, 4, QImage::Format_ARGB32);
    strip.fill(Qt::red);
    images.Add(strip);

    TComplexRender render;
    render.SetCanvas(&canvas);
    render.SetStyles(&styles);
    render.SetImages(&images);
    // Owner elements take an image and style from their position and show no text, so the
    // shown texts stay comparable with the item's own.
    render.OnGetCustomElem = [](int, int tag, int& image, int& style, QString&) {
        image = tag % 3 - 1;
        style = tag % 5 - 1;
    };
    render.SetItems({item, item});

    const TLineRec* line = render.ParsedLine(0);
    if (!line)
        return QStringLiteral("no parsed line");
    int width = 0;
    QString shown;
    for (const TElemRec& e : line->FElems) {
        if (e.FWidth < 0)
            return QStringLiteral("negative element width");
        width += e.FColumn != TColumnStart::scNone ? render.ColumnSpace() : e.FWidth;
        shown += e.FText;
    }
    // An item of images alone is as tall as they are; one with text at least a text line.
    if (render.ItemHeight(0) < (shown.isEmpty() ? 1 : 16))
        return QStringLiteral("item lower than its content: %1").arg(render.ItemHeight(0));
    if (width != render.ItemWidth(0))
        return QStringLiteral("item width %1, elements %2").arg(render.ItemWidth(0)).arg(width);
    if (!ItemMarkupPlainText(item).startsWith(shown))
        return QStringLiteral("shown text is not the item's own");
    if (render.Width() < 0 || render.Height() != 2 * render.ItemHeight(0))
        return QStringLiteral("sizes of two equal items disagree");

    render.DrawItem(0, QRect(0, 0, 100, 20), false);
    render.DrawItem(1, QRect(0, 20, 100, 20), true);
    QString drawn;
    for (const FixedCellCanvas::Call& c : canvas.Calls(FixedCellCanvas::Call::Text))
        drawn += c.text;
    if (drawn != shown + shown)
        return QStringLiteral("drawn text differs from the parsed one");
    return QString();
}

}  // namespace ItemMarkupCheck
