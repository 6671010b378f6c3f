/*
 * Shows one of two windows, picked by the "find" switch: the command search dialog with "Ctrl+C"
 * entered, or the key mapping editor in a dialog. The editor gets the default commands first,
 * since the category and the command to select are then looked up in its tree. Either may be
 * absent, and its step is then skipped.
 */
#include "editing/commands/KeyMapping.h"
#include "editing/actions/ecFindInCmdTreeDlg.h"
#include "editing/actions/ecKeyMappingEditor.h"
#include "editing/search/ecSearchBox.h"
#include "platform/WidgetSupport.h"
#include "tools/shot/Shots.h"

#include <QDialog>
#include <QTreeWidget>

QWidget* KeyMappingShot(const QString&)
{
    if (ShotSwitch(QStringLiteral("find"))) {
        auto* window = new TFindTextInCmdTreeDlg;
        SetSearchBoxText(window->ComboBox1, QStringLiteral("Ctrl+C"));
        window->RadioGroup4->SetItemIndex(1);
        window->show();
        return window;
    }
    auto* editor = new TecKeyMappingEditor;
    auto* mapping = new TSyntKeyMapping(editor);
    mapping->AddDefaultCommands();
    editor->SetKeyMapping(mapping);
    QDialog* dialog = CreateControlDialog(editor, QStringLiteral("Customize Key Mapping"), 0);
    QTreeWidgetItem* category = nullptr;
    for (int i = 0; i < editor->TV->topLevelItemCount(); ++i)
        if (editor->TV->topLevelItem(i)->text(0) == QLatin1String("Selection modes"))
            category = editor->TV->topLevelItem(i);
    if (category)
        category->setExpanded(true);
    // Making an item current can scroll the tree, so the scroll to the category has to come later.
    if (QTreeWidgetItem* node = editor->NodeOf(mapping->CommandByID(374)))
        editor->TV->setCurrentItem(node);
    dialog->show();
    // The expanded category's own line stays in the picture above its commands.
    if (category)
        editor->TV->scrollToItem(category, QAbstractItemView::PositionAtTop);
    editor->TV->setFocus();
    return dialog;
}
