#pragma once
// "Editor Options": the behaviour and look of one editor control — its options, overwrite
// mode and word wrap, gutter, right margin, fonts, line numbers, background, undo limit, tab
// stops, tab mode, collapse level and block indent. It reads everything from the editor when
// it opens and writes everything back on OK; Cancel changes nothing.
//
// OK first checks what the editor could refuse (the tab stops) and keeps the dialog open
// with the reason, so the editor is never left half-changed. Options without a box on the
// dialog keep the editor's setting.
//
// The program's other open editors can take part: each of them takes only what the user
// changed in the dialog, so a setting one document has of its own (its word wrap, its
// indent) is not overwritten by the value the dialog happened to show.

#include "editor/ecSyntMemoTypes.h"

#include "platform/Color.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TColorBox;
class TCustomSyntaxMemo;
class TFont;

class TCustSyntMemoDlg : public QDialog {
    Q_OBJECT

public:
    explicit TCustSyntMemoDlg(QWidget* Parent = nullptr);
    ~TCustSyntMemoDlg() override;

    // Shows the dialog for Memo and writes it back on OK; each of Others then takes the
    // values the user changed. True exactly when confirmed.
    static bool Execute(TCustomSyntaxMemo* Memo, const QList<TCustomSyntaxMemo*>& Others = {});

    // Fills every control from Memo; these values are what ApplyChangesTo compares with.
    void LoadFrom(const TCustomSyntaxMemo* Memo);
    // Raises the editor's own error when a value would be refused (tab stops); nothing is
    // written then.
    void CheckValues() const;
    // Checks, then writes every value into Memo.
    void ApplyTo(TCustomSyntaxMemo* Memo) const;
    // Checks, then writes into Memo only the values that differ from those LoadFrom showed.
    void ApplyChangesTo(TCustomSyntaxMemo* Memo) const;

    // The options the dialog has a box for.
    static TSyntaxMemoOptions BoxedOptions();
    // The box of an option; none for an option without one.
    QCheckBox* OptionBox(TSyntaxMemoOption Option) const;
    // The fonts the two buttons show and will write.
    const TFont* EditorFont() const { return FEditorFont; }
    const TFont* LineNumbersFont() const { return FLineNumbersFont; }
    // Opens the font dialog for a button's font; a confirmed choice becomes its font.
    void ChooseFont(QPushButton* Button);

    QGroupBox* gbOptions = nullptr;
    // The option boxes in their order on the dialog, the two property boxes among them.
    std::vector<QCheckBox*> OptionBoxes;
    QCheckBox* cbReplaceMode = nullptr;
    QCheckBox* cbWordWrap = nullptr;

    QGroupBox* gbGutter = nullptr;
    QCheckBox* cbGutterVisible = nullptr;
    TColorBox* cbGutterColor = nullptr;
    QSpinBox* seGutterWidth = nullptr;

    QGroupBox* gbRightMargin = nullptr;
    QCheckBox* cbRightMarginVisible = nullptr;
    TColorBox* cbRightMarginColor = nullptr;
    QSpinBox* seRightMargin = nullptr;

    QGroupBox* gbFonts = nullptr;
    QPushButton* btnEditorFont = nullptr;
    QPushButton* btnLineNumbersFont = nullptr;
    QCheckBox* cbLineNumbers = nullptr;
    QComboBox* cbNumberingStyle = nullptr;
    TColorBox* cbBackColor = nullptr;

    QSpinBox* seUndoLimit = nullptr;
    QLineEdit* edTabStops = nullptr;
    QComboBox* cbTabMode = nullptr;
    QSpinBox* seCollapseLevel = nullptr;
    QSpinBox* seBlockIndent = nullptr;

    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

public Q_SLOTS:
    // Closes with OK only once the values pass the check; otherwise the reason is reported
    // and the dialog stays open on the field at fault.
    void accept() override;

private:
    // What the controls hold, to tell the user's changes from what LoadFrom put there.
    struct TShown {
        std::vector<bool> Boxes;
        bool GutterVisible = false;
        TColor GutterColor = clNone;
        int GutterWidth = 0;
        bool RightMarginVisible = false;
        TColor RightMarginColor = clNone;
        int RightMargin = 0;
        bool LineNumbers = false;
        int NumberingStyle = -1;
        TColor BackColor = clNone;
        int UndoLimit = 0;
        QString TabStops;
        int TabMode = 0;
        int CollapseLevel = 0;
        int BlockIndent = 0;
    };
    TShown Shown() const;
    // Writes the values into Memo; with Loaded, only those that differ from it.
    void Write(TCustomSyntaxMemo* Memo, const TShown* Loaded) const;

    // The option each box of OptionBoxes stands for; 0 for the two property boxes.
    std::vector<TSyntaxMemoOptions> FBoxOptions;
    TFont* FEditorFont = nullptr;
    TFont* FLineNumbersFont = nullptr;
    TShown FLoaded;
    TFont* FLoadedEditorFont = nullptr;
    TFont* FLoadedLineNumbersFont = nullptr;
};
