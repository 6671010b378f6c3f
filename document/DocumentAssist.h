#pragma once
// The typing aids of a document window's editor: brackets, quotes and tags closed while
// typing, end tags completed after "</", the block-opening Enter and the placing of "}" in
// C-like code, the pending region those aids leave after the caret, the shortcuts that
// insert brackets, quotes and HTML entities, the triggers of completion and parameter hints,
// and the word characters of some languages. Every rule follows the language at the caret.
// The window owns this and lends it its editor, its text source and the few parts of its
// own the aids start or ask.

#include "platform/Color.h"

#include <QString>

#include <functional>

class QObject;
class QTimer;
class TAutoCompletePopup;
class TMultiSelection;
class TSyntaxFormat;
class TSyntMemoCore;
class TSyntMemoStrings;
class TSyntTextSource;

class TDocumentAssist {
public:
    // What the aids need of the window they work in, beside its editor.
    struct Window {
        TSyntTextSource& TextSource;
        // The key of the language at the caret, and of the document's lexer.
        const QString& Language;
        const QString& Syntax;
        // The search highlights and the multi-selection: their keys come first, and most
        // aids rest while there are highlights.
        TMultiSelection& Ranges;
        // The countdowns to the completion list and the parameter hint, and the list itself.
        QTimer& CompletionTimer;
        QTimer& HintTimer;
        TAutoCompletePopup& CompletionList;
        // Set around the aids' own moves of the caret and the selection (the ranges set it
        // too): such a change leaves the pending region alone.
        bool& SelectionLock;
        // The virtual-key code of the last key pressed in the editor.
        quint16& LastKeyDown;
        // The owner of the pending region's style.
        QObject* StyleOwner = nullptr;
        // The completion list opens on the document as it is now: the HTML provider reads it
        // anew.
        std::function<void()> ReadDocumentAnew;
    };

    TDocumentAssist(TSyntMemoCore& Editor, Window Owner);
    TDocumentAssist(const TDocumentAssist&) = delete;
    TDocumentAssist& operator=(const TDocumentAssist&) = delete;

    // The editor's key events; a handler consumes a key by setting it to 0 (a character: to
    // the null character).
    void EdytorKeyPress(QChar& Key);
    void EdytorKeyDown(quint16& Key, Qt::KeyboardModifiers Shift);
    void EdytorKeyUp(quint16& Key, Qt::KeyboardModifiers Shift);
    void EdytorCheckChar(char16_t C, bool& IsWord);
    // A change of the selection that the aids did not make ends the pending state.
    void EdytorSelectionChanged();

    // Brackets and quotes, and end tags, are closed while typing (the user's settings).
    bool fopcACB = true;
    bool fopcACT = true;

    // The pending region: closing characters the aids inserted after the caret for the user
    // to type into or over. It is the editor's selection, starting at the caret, drawn on a
    // red background in this document only.
    static constexpr TColor kPendingColor = TColor(0x1111FF);
    bool PendingState() const { return FPending; }
    // Whether the document's lexer has a marked-block style: without one there is no
    // pending state, and most aids are off.
    bool HasMarkedBlockStyle() const;
    // Selects Length characters from Start (the caret stays at Start) as the pending region.
    void StartPending(int Start, int Length);
    // The region is no longer pending; the selection itself stays as it is.
    void EndPending();

private:
    const TSyntMemoStrings& Lines() const;
    // The caret's offset in the text, also where the caret stands past a line's end.
    int CaretOffset() const;
    // The character at a 0-based offset; 0 outside the text.
    QChar CharAt(int Offset) const;
    // Inserts S at the caret without touching the selection; the caret and the selection are
    // placed by the caller.
    void InsertAtCaret(const QString& S);
    // The lower-case rule name of the token at the caret, empty without one.
    QString TokenRuleAtCaret() const;
    // The steps of a key; each answers whether it took the key.
    bool PendingKeyPress(QChar& Key);
    bool SmartKeyDown(quint16& Key, Qt::KeyboardModifiers Shift);
    bool PendingKeyDown(quint16& Key, Qt::KeyboardModifiers Shift);
    bool ShortcutKeyDown(quint16& Key, Qt::KeyboardModifiers Shift);

    TSyntMemoCore& FEditor;
    Window FWindow;
    // The pending state, and the look of its region: the lexer's marked-block style on red.
    bool FPending = false;
    TSyntaxFormat* FPendingStyle = nullptr;
};
