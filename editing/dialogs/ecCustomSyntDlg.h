#pragma once
// "Syntax Highlighting": the simple style editor of one lexer. It works on a copy of the
// lexer: the list of its styles, the selected style in a style frame (its type fixed), and
// the lexer's sample text highlighted by the copy, so every change shows at once. A press
// in the sample picks the style of the text under the pointer instead of moving the caret.

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class TSyntAnalyzer;
class TSyntStyleFrame;
class TSyntaxFormat;
class TSyntaxMemo;

class TCustomSyntDlg : public QDialog {
    Q_OBJECT

public:
    explicit TCustomSyntDlg(QWidget* Parent = nullptr);
    ~TCustomSyntDlg() override;

    // Shows the dialog on a copy of Lexer; on OK Lexer takes the copy. True exactly when
    // confirmed.
    static bool Execute(TSyntAnalyzer* Lexer);

    // The working copy; it also highlights the sample.
    TSyntAnalyzer* Synt() const { return FSynt; }
    // The style of the list entry Row; none outside the list.
    TSyntaxFormat* StyleOfRow(int Row) const;
    // Selects the style the text under Pos (the sample's viewport pixels) is drawn with when
    // the list holds it; anything else (the margin, past a line's end or the last line, a blank
    // between tokens) changes nothing. True when a style was selected.
    bool SelectStyleAt(QPoint Pos);

    QLabel* Label1 = nullptr;
    QListWidget* lbElements = nullptr;
    TSyntStyleFrame* SyntStyleFrame1 = nullptr;
    TSyntaxMemo* SyntaxMemo1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void ShowSelected();

    TSyntAnalyzer* FSynt = nullptr;
};
