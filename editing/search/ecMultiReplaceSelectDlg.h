#pragma once
// Picks one group of a set that is enabled on an editor, by category, and runs it there.

#include <QDialog>
#include <QPointer>

class QComboBox;
class QPushButton;
class TCustomSyntaxMemo;
class TSyntMemoCore;
class TecMultiReplace;
class TecReplaceGroup;

class TMultiReplaceSelectDlg : public QDialog {
    Q_OBJECT

public:
    explicit TMultiReplaceSelectDlg(QWidget* Parent = nullptr);

    TecMultiReplace* MultiReplace() const { return FMultiReplace; }
    void SetMultiReplace(TecMultiReplace* Value) { FMultiReplace = Value; }
    TSyntMemoCore* SyntaxMemo() const { return FSyntaxMemo; }
    void SetSyntaxMemo(TSyntMemoCore* Value) { FSyntaxMemo = Value; }

    // The group chosen in the group list, else the list's first, else none.
    TecReplaceGroup* CurrentReplaceGroup() const;

    // Fills the category list from the groups enabled on the editor (done when shown).
    void FillCategories();
    // Fills the group list for the chosen category and shows the current group's notes.
    void FillGroups();
    void ShowNotes();
    // Runs the current group when it is enabled, and closes with OK.
    void ExecuteClick();

    QComboBox* CategorieComboBox = nullptr;
    QComboBox* MultiReplaceComboBox = nullptr;
    TCustomSyntaxMemo* HintMemo = nullptr;
    QPushButton* ExecuteButton = nullptr;
    QPushButton* Button2 = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    QPointer<TecMultiReplace> FMultiReplace;
    QPointer<TSyntMemoCore> FSyntaxMemo;
    bool FFilling = false;
};
