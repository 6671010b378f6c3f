#pragma once
// The options windows of the search components: the find window and the tree search
// window (the find window without the scope group). A search component makes one for
// each showing, fills it, shows it modally and reads it back; the window itself only
// keeps its buttons in step with the text, colours the boxes and checks the text on OK.

#include <QDialog>
#include <QGroupBox>

#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QVBoxLayout;
class TSyntaxComboBox;

// A titled group of two or more exclusive choices; ItemIndex is the checked one (-1 none).
class TRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    TRadioGroup(const QString& Title, const QStringList& Items, QWidget* Parent);
    int ItemIndex() const;
    void SetItemIndex(int Index);
    QRadioButton* Item(int Index) const;

private:
    QButtonGroup* FButtons;
};

class TFindTextDlg : public QDialog {
    Q_OBJECT

public:
    explicit TFindTextDlg(QWidget* Parent = nullptr);
    ~TFindTextDlg() override;

    // OK with an empty search text does not close the window: the user is told instead.
    // Every close stores the cycle setting.
    void done(int Result) override;

    QWidget* Naglowek;
    QLabel* Label1;
    TSyntaxComboBox* ComboBox1;
    QGroupBox* GroupBox1;  // "Opcje"
    QCheckBox* CheckBox1;  // ftCaseSensitive
    QCheckBox* CheckBox2;  // ftWholeWordOnly
    QCheckBox* CheckBox3;  // ftRegularExpr
    QCheckBox* cbCycle;    // the stored "Search/Cycle"
    TRadioGroup* RadioGroup1;  // direction: item 1 backwards
    TRadioGroup* RadioGroup2;  // scope: item 1 the selection
    TRadioGroup* RadioGroup3;  // start: item 1 the entire scope
    QPushButton* Button1;  // search (mrOk)
    QPushButton* Button3;  // search all (mrAll)
    QPushButton* Button2;  // cancel

protected:
    // The header's texts and the captions that differ in the windows built on this one.
    struct Texts {
        QString Caption, Header, Comment;
        QString Options, Direction, Scope, Start;
        QString Ok, All;
    };
    TFindTextDlg(const Texts& T, QWidget* Parent);

    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

    // The form's middle, where a derived window adds its rows and check boxes.
    QGridLayout* FBoxes;
    QVBoxLayout* FOptionBoxes;

    // The boxes' colouring follows the expression check box.
    virtual void RegExprChanged();
    void UpdateButtons();
    // Watches the keys of a box: Enter searches, Ctrl+Enter breaks the line, Escape cancels.
    void WatchKeys(TSyntaxComboBox* Box);

private:
    void Build(const Texts& T);

    // The boxes whose keys are watched, by the widget that takes their keys.
    std::vector<std::pair<QObject*, TSyntaxComboBox*>> FWatched;
};

// The tree search window: searching node captions has no selection to limit it to.
class TFindTextInTreeDlg : public TFindTextDlg {
    Q_OBJECT

public:
    explicit TFindTextInTreeDlg(QWidget* Parent = nullptr);
};

// The stored state of the window's cycle check box, shared with the main window's cycle
// handler: "Search/Cycle" of the main window's settings, on when there is no store.
bool SearchCycleSetting();
void SetSearchCycleSetting(bool Value);
