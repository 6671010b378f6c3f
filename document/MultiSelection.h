#pragma once
// The search highlights and the multi-selection of a document window's editor: every
// occurrence of the selection marked and edited as one (linked editing), the extra ranges
// a Ctrl-selection adds and a snippet or a typed key inserted at all of them, the area the
// highlights are sought in, the editor's incremental search and selecting around the caret.
// The ranges are formatting ranges of the editor's text source; the window owns this and
// lends it its editor, the bar the highlights' markers are drawn on and its host.

#include "platform/Color.h"

#include <QString>

#include <functional>
#include <vector>

class DocumentHost;
class QObject;
class QScrollBar;
class TSyntMemoCore;
class TSyntMemoStrings;

class TMultiSelection {
public:
    // What the ranges need of the window they work in, beside its editor.
    struct Window {
        DocumentHost& Host;
        // The window as the host knows it, for the refresh of the status bar.
        QObject* Sender = nullptr;
        // The bar the highlights' markers are drawn on.
        QScrollBar* MarkerBar = nullptr;
        // Set while the ranges move the caret and the selection themselves: the typing aids
        // leave their pending region alone meanwhile.
        bool& SelectionLock;
        // The virtual-key code of the last key pressed in the editor: Delete edits a range
        // forwards from its start, Backspace backwards from its end.
        const quint16& LastKeyDown;
        // The caret stands inside a tag of an HTML or XML document.
        std::function<bool()> CaretInTag;
    };

    // One marked range of the text: its first character's offset and its length.
    struct TMemSearchSelItem {
        int fStart = 0;
        int fLength = 0;
    };
    static constexpr TColor kSearchSelColor = TColor(0x1CFFFF);
    static constexpr TColor kMultiSelectColor = TColor(0xFF0000);

    TMultiSelection(TSyntMemoCore& Editor, Window Owner);
    TMultiSelection(const TMultiSelection&) = delete;
    TMultiSelection& operator=(const TMultiSelection&) = delete;

    // Takes the editor's edit, paste, undo and incremental-search events and puts the
    // highlights' markers on the bar.
    void Bind();

    // The search highlights (yellow, bold) and the extra ranges of the multi-selection
    // (white on blue).
    std::vector<TMemSearchSelItem> MemSearchSel;
    std::vector<TMemSearchSelItem> MultiSelectSel;
    // The area the highlights are sought in (offsets of its first character and just after
    // its last); -1 for none: the whole text.
    int ObszarStartValue = -1;
    int ObszarEndValue = -1;
    // Linked editing is on: an edit inside one highlight is made in all of them.
    bool SystemAutoReplace() const { return FSystemAutoReplace; }

    // Highlights every occurrence of the selected text (2 to 49 characters on one line).
    void FindMemSearchSel();
    void ClearMemSearchSel();
    void ClearMultiSelectSel();
    // The ranges belonged to a text that was replaced as a whole: they are dropped without
    // touching the new text, and linked editing ends.
    void ForgetRanges();
    void SortMemSearchSel();
    void SortMultiSelectSel();
    // Repaints the scroll bar's markers of the highlights.
    void MemSearchRysowanie();
    // Keeps Start, Length as an extra range of the multi-selection (a Ctrl-selection), unless
    // its start already carries a mark of its own (a highlight, a user range, a search mark).
    void AddMultiSelectSel(int Start, int Length);
    // Inserts the snippet Code at the selection and at every multi-selection range: "#sel#"
    // is each range's text, "#_#" that text with the caret after it, "#|#" the caret.
    void ApplyMultiSelectSel(const QString& Code);
    // Linked editing on; with a selection it becomes the area the highlights are sought in,
    // without one the area is removed.
    void mnMultiReplaceClick();
    // The text changed: the area no longer holds what it was set around.
    void RemoveArea();
    // Selects around the caret: 0 the line, 1 the word, 2 the sentence, 3 the tag, 4 the tag
    // block, 5 the bracketed text.
    void Select(int N);
    // Whether the editor's selection is a search highlight itself (its attributes have that
    // background).
    bool SelectionIsHighlight() const;

    // The editor's keys that work on the ranges; each answers whether it took the key. A
    // typed character and Delete or Backspace go into every multi-selection range.
    bool KeyPress(QChar& Key);
    bool KeyDown(quint16& Key);
    // Alt alone (or Ctrl with Alt held) marks the selection's occurrences or clears them,
    // Escape clears them; not while the typing aids hold a pending region.
    void HighlightKeyDown(quint16& Key, Qt::KeyboardModifiers Shift, bool Pending);

private:
    const TSyntMemoStrings& Lines() const;
    // Formats a range as a highlight or a multi-selection range, and clears a list's ranges.
    void FormatRange(int Start, int Length, bool MultiSelect);
    void ClearRanges(std::vector<TMemSearchSelItem>& List);
    // The highlight an edit at Pos belongs to, or -1.
    int LinkedRangeAt(int Pos, int Count, bool Insert) const;
    // Whether an edit at Pos touches a highlight's formatting.
    bool TouchesHighlight(int Pos);
    void PasteToEditorEvent(QString& S);
    void EdytorBeforeInsert(int& Pos, QString& S, bool& Accept);
    void EdytorBeforeDelete(int& Pos, int& Count, bool& Accept);
    // Puts Content in place of every highlight (each grows by Delta characters, a negative
    // Delta shrinks it) and the caret Offset characters into highlight Index: a linked edit
    // replayed in all of them. Highlights left empty link nothing any more.
    void ReplayInEveryRange(size_t Index, const QString& Content, int Delta, int Offset);
    void EdytorIncSearchChange(int State);

    TSyntMemoCore& FEditor;
    Window FWindow;
    bool FSystemAutoReplace = false;
    // Set while a linked edit replays itself in every highlight, and while a multi-selection
    // insert replaces its ranges: those edits are not linked edits themselves.
    bool LockEdytorBeforeInsert = false;
    bool LockEdytorBeforeInsert2 = false;
};
