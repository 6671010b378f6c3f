#pragma once
// A saved place to jump back to: the text offset, the caret and the scroll position, kept
// in the editor's state file as "Position;CaretX;CaretY;ScrollX;ScrollY".

#include "editor/EditorUnits.h"
#include "editor/ecLifeToken.h"
#include "engine/CaretPos.h"
#include "platform/Exception.h"

#include <QPoint>
#include <QString>

class TMarker {
public:
    TMarker() = default;
    TMarker(TextPos APos, TCaretPos ACaretPos, QPoint AScrollPos) : FScrollPos(AScrollPos), FCaretPos(ACaretPos), FPos(APos) {}

    // X the horizontal, Y the vertical scroll position.
    QPoint ScrollPos() const { return FScrollPos; }
    TCaretPos CaretPos() const { return FCaretPos; }
    TextPos Position() const { return FPos; }

    void CopyFrom(const TMarker& Other) { *this = Other; }

    QString AsString() const;
    // Reads the five numbers split as a user range's text is (";" between them, quotes
    // allowed). Fewer than five raise EListError, one that is no 32-bit integer
    // EConvertError; the numbers read before keep their new values.
    void SetAsString(const QString& Value);
    // Expires when the marker is freed (collected, dropped, the editor gone).
    const TLifeToken& Life() const { return FLife; }

private:
    TLifeToken FLife;
    QPoint FScrollPos;
    TCaretPos FCaretPos;
    TextPos FPos;
};
