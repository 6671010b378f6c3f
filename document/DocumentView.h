#pragma once
// What the main window reads of a document window to keep its status bar, its menus' check
// marks, its actions' states and the document's tab in step with the document. The document
// window implements it; the main window keeps no pointer to the window's editor and so runs
// and tests with a stand-in document.

#include "engine/CaretPos.h"

#include <QString>

class QWidget;
class TSyntMemoStrings;

class IDocumentView {
public:
    virtual ~IDocumentView();

    // The editor's caret as a (column, line) point, both 0-based.
    virtual TCaretPos CaretPos() const = 0;
    // The caret as an offset: the number of characters before it. May raise while the editor
    // cannot place the caret in its text; the reader then leaves what it showed as it was.
    virtual int CaretStrPos() const = 0;
    virtual bool OverwriteMode() const = 0;
    // The editor's selection: its 0-based start and its length in characters (0: none).
    virtual int SelStart() const = 0;
    virtual int SelLength() const = 0;
    // The editor's text differs from what was loaded or last saved.
    virtual bool Modified() const = 0;
    // The text store: its coding, byte-order mark, line-break format, character set, code
    // page, its characters (1-based Chars) and its length.
    virtual const TSyntMemoStrings& Lines() const = 0;
    // The name of the document's lexer as the lexer library holds it; empty without one.
    virtual QString LexerName() const = 0;
    // The name the document is shown by: its file, URL or "Bez nazwy n".
    virtual QString ShowName() const = 0;
    // The side panel beside the editor is shown.
    virtual bool SidePanelVisible() const = 0;
    // How many search-highlight selections the document has.
    virtual int SearchSelCount() const = 0;
    // The multi-replace mode is on, and the area it works in (0 where an end is unset).
    virtual bool SystemAutoReplace() const = 0;
    virtual int ObszarStart() const = 0;
    virtual int ObszarEnd() const = 0;
    // The document's page in one of the main window's tab sets; null when it has none.
    virtual QWidget* TabSheet() const = 0;
    // What the user must know about the document's file while he works on it (its bytes
    // are not all text of its coding, it is no text at all); empty for an ordinary file.
    virtual QString Notice() const { return {}; }
};
