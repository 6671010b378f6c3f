#pragma once
// What the editor's companion containers (tab list, non-printed marks, user ranges,
// bookmarks, folds) ask of the editor that owns them: turning offsets into lines and back,
// the styles that range names refer to, and telling it to repaint or lay itself out again.
// The editor core implements it; tests use a recording fake (editor/testing/FakeEditorOwner.h).
//
// A container may have no owner at all: it then keeps its data and does nothing else.

#include "editor/EditorUnits.h"
#include "engine/CaretPos.h"

class QObject;
class TStylesCollection;
class TSyntaxFormat;
struct TTextStyle;

class IEditorOwner {
public:
    virtual ~IEditorOwner() = default;

    // The editor as an object, for collections that name their owner; may be none.
    virtual QObject* OwnerObject() const = 0;

    // --- lines and positions
    // The (column, line) of an offset, and the offset of a (column, line); both clamp to
    // the text as the editor's own conversions do.
    virtual TCaretPos StrPosToCaretPos(TextPos Pos) const = 0;
    virtual TextPos CaretPosToStrPos(TCaretPos Pos) const = 0;
    virtual int LineCount() const = 0;

    // --- styles
    // The editor's user styles, and the formats of the lexer of its analysis; either may
    // be none.
    virtual TStylesCollection* UserStyles() const = 0;
    virtual TStylesCollection* LexerFormats() const = 0;
    // The editor's own way of laying a style over a run: besides the style value it
    // notes the style's hidden flag and vertical alignment for the run.
    virtual void ApplyStyle(TTextStyle& Style, const TSyntaxFormat* Format) = 0;

    // --- repaint and layout
    virtual void Invalidate() = 0;
    // Drops the layout of lines From..To (To < 0: to the last line); with Clear the
    // layouts are freed rather than marked stale.
    virtual void ResetLineHeights(bool Clear, TextLine From, TextLine To) = 0;
    // Recomputes what depends on tab stops, marks and metrics, then repaints.
    virtual void UpdateEditor() = 0;
    // Every style may have changed: all layouts go, the editor repaints and tells its
    // clients.
    virtual void FormatChanged() = 0;
    // True while the editor is being destroyed: containers then skip work meant for a
    // living editor.
    virtual bool IsDestroying() const = 0;
};
