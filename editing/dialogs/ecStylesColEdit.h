#pragma once
// "Styles Collection": edits a whole style collection (the user styles) on a copy, the list
// in a collection frame and the selected style in a style frame. The given collection
// takes the copy only when the dialog closes with OK.

#include <QDialog>

class QPushButton;
class TStylesCollection;
class TSyntColFrame;
class TSyntStyleFrame;
class TSyntStyles;

class TStylesColEdit : public QDialog {
    Q_OBJECT

public:
    explicit TStylesColEdit(QWidget* Parent = nullptr);
    ~TStylesColEdit() override;

    // Shows the dialog on a copy of Styles (adding, deleting and importing styles only with
    // AllowListEdit); on OK Styles takes the copy. True exactly when confirmed.
    static bool Execute(TStylesCollection* Styles, bool AllowListEdit);

    TSyntColFrame* SyntColFrame1 = nullptr;
    TSyntStyleFrame* SyntStyleFrame1 = nullptr;
    // Holds the working copy.
    TSyntStyles* SyntStyles1 = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
};
