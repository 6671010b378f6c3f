#pragma once
// The editor control as accessibility tools see it: an editable text they read by
// characters, words and displayed rows, whose caret and selection they move, and whose
// text they change through the same editing steps as the keyboard, so read-only text,
// protected styles, the host's vetoes and undo hold for them too.

#include <QAccessibleWidget>

class TCustomSyntaxMemo;
class TSyntMemoCore;

class TSyntaxMemoAccessible : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
public:
    explicit TSyntaxMemoAccessible(TCustomSyntaxMemo* Memo);

    void* interface_cast(QAccessible::InterfaceType Type) override;
    QAccessible::State state() const override;
    // The value is the whole text; writing it replaces the text as one undoable change.
    QString text(QAccessible::Text Kind) const override;
    void setText(QAccessible::Text Kind, const QString& Text) override;

    // Offsets are character positions of the whole text, line breaks included; the one
    // selection is the stream selection (a column block reports none).
    void selection(int SelectionIndex, int* StartOffset, int* EndOffset) const override;
    int selectionCount() const override;
    void addSelection(int StartOffset, int EndOffset) override;
    void removeSelection(int SelectionIndex) override;
    void setSelection(int SelectionIndex, int StartOffset, int EndOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int Position) override;
    QString text(int StartOffset, int EndOffset) const override;
    // Lines are the rows on screen: wrapped parts count apart, folded lines not at all.
    QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* StartOffset,
                             int* EndOffset) const override;
    QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* StartOffset,
                            int* EndOffset) const override;
    QString textAtOffset(int Offset, QAccessible::TextBoundaryType Boundary, int* StartOffset,
                         int* EndOffset) const override;
    int characterCount() const override;
    QRect characterRect(int Offset) const override;
    int offsetAtPoint(const QPoint& Point) const override;
    void scrollToSubstring(int StartIndex, int EndIndex) override;
    QString attributes(int Offset, int* StartOffset, int* EndOffset) const override;

    void deleteText(int StartOffset, int EndOffset) override;
    void insertText(int Offset, const QString& Text) override;
    void replaceText(int StartOffset, int EndOffset, const QString& Text) override;

private:
    TCustomSyntaxMemo* Memo() const;
    TSyntMemoCore* Core() const;
    // The span of the displayed row V with its line break, when it ends a line.
    bool RowSpan(int V, int& Start, int& End) const;
    // The row Delta rows from the one holding Offset (-2: the caret), with its line break.
    QString RowText(int Offset, int Delta, int* StartOffset, int* EndOffset) const;
    int RowCount() const;
};

// Makes accessibility tools find the interface above for every editor control; once.
void RegisterSyntaxMemoAccessible();
