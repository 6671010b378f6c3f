#pragma once
// Searching the command tree of the key-map editor: by a caption's text, by a key that one
// of a command's strokes holds, or by the command's number.

#include "editing/search/ecFindInTreeDialog.h"
#include "editing/search/ecFindTextDlg.h"

class TecFindInCmdTreeDlg : public TecFindInTreeDialog {
    Q_OBJECT

public:
    enum TFindType { ftCaption = 0, ftShortCut = 1, ftCommandID = 2 };

    explicit TecFindInCmdTreeDlg(QObject* Parent = nullptr);

    int FindType() const { return FFindType; }
    void SetFindType(int Value) { FFindType = Value; }

protected:
    std::unique_ptr<QDialog> CreateDialogForm() override;
    void OptionsToForm(QDialog* Form) override;
    void FormToOptions(QDialog* Form) override;
    bool NodeMatches(QTreeWidgetItem* Node) override;

private:
    int FFindType = ftCaption;
};

// The options window of the command search: the tree search window with a scope choice.
// OK checks that the text is a key (scope shortcut) or a number (scope command ID) and
// keeps the window open when it is not.
class TFindTextInCmdTreeDlg : public TFindTextDlg {
    Q_OBJECT

public:
    explicit TFindTextInCmdTreeDlg(QWidget* Parent = nullptr);

    void done(int Result) override;

    TRadioGroup* RadioGroup4;  // "Scope": caption, shortcut, command ID
};
