/*
 * Extends the tree search dialog so that commands can be found by caption, shortcut or command ID.
 * The chosen scope travels from FFindType into the form's radio group and back, and NodeMatches
 * then tests each node by it. The form checks the typed text before it closes with OK.
 */
#include "editing/actions/ecFindInCmdTreeDlg.h"

#include "editing/actions/ecKeyMappingEditor.h"
#include "editing/search/ecSearchBox.h"
#include "platform/AppServices.h"
#include "platform/Exception.h"
#include "platform/ExceptionReport.h"
#include "platform/FixedFormats.h"

#include <QLayout>
#include <QPushButton>
#include <QTreeWidget>

// ---- TecFindInCmdTreeDlg ----

TecFindInCmdTreeDlg::TecFindInCmdTreeDlg(QObject* Parent) : TecFindInTreeDialog(Parent) {}

std::unique_ptr<QDialog> TecFindInCmdTreeDlg::CreateDialogForm() { return std::make_unique<TFindTextInCmdTreeDlg>(); }

void TecFindInCmdTreeDlg::OptionsToForm(QDialog* Form)
{
    TecFindInTreeDialog::OptionsToForm(Form);
    if (auto* form = qobject_cast<TFindTextInCmdTreeDlg*>(Form))
        form->RadioGroup4->SetItemIndex(FFindType);
}

void TecFindInCmdTreeDlg::FormToOptions(QDialog* Form)
{
    TecFindInTreeDialog::FormToOptions(Form);
    if (auto* form = qobject_cast<TFindTextInCmdTreeDlg*>(Form))
        FFindType = form->RadioGroup4->ItemIndex();
}

// Any scope other than shortcut or command ID falls to the inherited text match.
bool TecFindInCmdTreeDlg::NodeMatches(QTreeWidgetItem* Node)
{
    if (FFindType != ftShortCut && FFindType != ftCommandID)
        return TecFindInTreeDialog::NodeMatches(Node);
    // Top-level nodes are not looked up as commands, so they never match by shortcut or ID.
    const TecCommandItem* command = Node->parent() ? TecKeyMappingEditor::CommandOf(Node) : nullptr;
    if (!command)
        return false;
    if (FFindType == ftCommandID) {
        int id = 0;
        return TryStrToInt(FFindText, id) && command->Command() == id;
    }
    const TShortCut key = TextToShortCut(FFindText);
    // Text that is no shortcut converts to 0, which must not be compared with key definitions that
    // may hold 0 themselves.
    if (key == 0)
        return false;
    const TKeyStrokes* strokes = command->KeyStrokes();
    for (int s = 0; s < strokes->Count(); ++s) {
        const TKeyDefs* keys = strokes->Items(s)->KeyDefs();
        // One equal key anywhere in a stroke is enough: Ctrl+K finds a command bound to Ctrl+K
        // followed by Ctrl+C.
        for (int k = 0; k < keys->Count(); ++k)
            if (keys->Items(k)->ShortCut() == key)
                return true;
    }
    return false;
}

// ---- TFindTextInCmdTreeDlg ----

TFindTextInCmdTreeDlg::TFindTextInCmdTreeDlg(QWidget* Parent) : TFindTextDlg(Parent)
{
    setObjectName(QStringLiteral("FindTextInCmdTreeDlg"));
    setWindowTitle(QStringLiteral("Find Command"));
    Button3->hide();
    // The item index is used directly as the find type, so the order of these captions must agree
    // with the ft constants.
    RadioGroup4 = new TRadioGroup(QStringLiteral("Scope"),
                                  {QStringLiteral("&Caption"), QStringLiteral("&Shortcut"), QStringLiteral("C&ommand ID")},
                                  RadioGroup2->parentWidget());
    RadioGroup4->setObjectName(QStringLiteral("RadioGroup4"));
    RadioGroup4->SetItemIndex(0);
    // A tree has no selected text to limit the search to: the scope of the command search
    // takes that place.
    RadioGroup2->parentWidget()->layout()->replaceWidget(RadioGroup2, RadioGroup4);
    // replaceWidget only takes the old group out of the layout; it remains a child widget and
    // would still show.
    RadioGroup2->hide();
}

// Returning before the inherited call keeps the dialog open, so the user can correct the text.
// Cancelling skips the checks.
void TFindTextInCmdTreeDlg::done(int Result)
{
    if (Result == mrOk) {
        const QString text = SearchBoxText(ComboBox1);
        try {
            if (RadioGroup4->ItemIndex() == TecFindInCmdTreeDlg::ftShortCut && TextToShortCut(text) == 0)
                throw Exception(QStringLiteral("Invalid shortcut."));
            // Called only for the exception it raises on text that is not a number; the value is
            // dropped.
            if (RadioGroup4->ItemIndex() == TecFindInCmdTreeDlg::ftCommandID)
                StrToInt(text);
        } catch (const Exception& e) {
            ShowException(e);
            return;
        }
    }
    TFindTextDlg::done(Result);
}
