/*
 * Gathers what painting needs from an editor into one plain value, read through the editor's
 * accessors in a single call. Sizes, colours and flags are a snapshot, while the pointers still
 * lead to the editor's own objects, so the result must not outlive the editor.
 */
#include "editor/ecViewStyle.h"

#include "editor/EditorHost.h"
#include "editor/ecBackGround.h"
#include "editor/ecSyntMemoCore.h"

TViewStyle TViewStyle::Of(const TSyntMemoCore& Editor)
{
    TViewStyle style;
    style.OwnCanvas = Editor.Canvas();
    IEditorHost* host = Editor.Host();
    // Without a host the size is the invalid QSize() of -1 by -1, not 0 by 0.
    style.ClientSize = host ? host->ClientSize() : QSize();
    style.CurrentLineFrame = Editor.Options().testFlag(soDrawCurLineFocus);
    style.Margin = Editor.Margin();
    style.Color = Editor.Color();
    style.Transparent = Editor.Transparent();
    style.TextMargin = Editor.TextMargin();
    style.SingleLine = !Editor.MultiLine();
    // A double-buffered editor counts as having a picture even when its background is the default
    // one.
    style.PictureBackground = !Editor.BackGround()->IsDefault() || Editor.DoubleBuffered();
    style.CollapseBreakColor = Editor.CollapseBreakColor();
    style.Zoom = Editor.Zoom();
    style.StaplePen = Editor.StaplePen();
    style.StapleOffset = Editor.StapleOffset();
    style.Gutter = Editor.Gutter();
    style.LineNumbers = Editor.LineNumbers();
    style.TextMargins = Editor.TextMargins();
    style.BackGround = Editor.BackGround();
    style.HorzRuler = Editor.HorzRuler();
    style.Animation = Editor.Animation();
    return style;
}
