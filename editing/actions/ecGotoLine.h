#pragma once
// The go-to-line dialog: asks for "line" or "line:column" (both counted from 1) and hands
// the position back to the editor. Positions confirmed while the program runs are offered
// again in the combo box.

#include <QDialog>
#include <QStringList>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

class TecGotoLineDlg : public QDialog {
    Q_OBJECT

public:
    explicit TecGotoLineDlg(QWidget* parent = nullptr);
    ~TecGotoLineDlg() override;

    // Closing with OK goes through the check of the text; a text that does not make a
    // position keeps the dialog open, with the text as it was.
    void done(int result) override;

    // The highest line number accepted.
    int FMax = 0;

    QWidget* Naglowek;
    QFrame* Bevel1;
    QLabel* Label1;
    QComboBox* Combo;
    QPushButton* sButton2;  // "&OK"
    QPushButton* sButton1;  // "&Anuluj"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the message of the first fault of the text; true when there is none.
    bool CheckPosition();
    // Enter and Escape press the buttons; anything typed but digits, blanks and ":" is
    // dropped. Keys with Ctrl are not typing (Ctrl+V pastes, and pasted text is checked
    // on OK instead). True when the key was used up.
    bool ComboKeyPress(QKeyEvent* event);
};

// Shows the dialog on "Line:Col"; on OK updates Line (and Col when the text names one)
// and answers true; on Cancel leaves both and answers false.
bool ExecuteGotoLineDlg(int& Line, int& Col, int MaxLine);

// The positions confirmed so far, oldest first, at most 20; one list for the program.
QStringList& GotoLineHistory();
