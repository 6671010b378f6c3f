// The dictionaries dialog, driven through its list and actions on the offscreen platform.

#include "editing/highlight/DictionariesDlg.h"
#include "editing/highlight/ecDictionary.h"
#include "platform/testing/ScriptedPrompt.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

// Runs the dictionaries dialog over real word files in a temporary folder and compares its rows
// with the dictionary behind them. The first test changes a row's box, title and selection and
// expects the word list and the actions to follow. The second brings in a plain text and then
// fails to save it, with scripted answers in place of the message boxes.
TEST(DictionariesDlg, RowsFollowTheListsAndTheirBoxes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"pl.dic"_qs);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The first line carries the title and code and is not counted, so the list shows 2 words.
        f.write("ESWL;\"Polski\";\"pl\"\r\nkot\r\npies\r\n");
    }
    TecDictionary dict;
    TecDictionaryWords* pl = dict.Add(u"Polski"_qs, path);
    TDictionariesDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), u"Dictionaries"_qs);
    dlg.SetDictionary(&dict);
    // The dictionary brings two special lists of its own, so the added one is the third row.
    ASSERT_EQ(dlg.List->topLevelItemCount(), 3);
    QTreeWidgetItem* row = dlg.List->topLevelItem(2);
    EXPECT_EQ(row->text(0), u"Polski"_qs);
    EXPECT_EQ(row->text(1), pl->FileName());
    EXPECT_EQ(row->text(2), u"2"_qs);
    EXPECT_EQ(row->checkState(0), Qt::Checked);

    // Unticking deactivates (the words go), ticking loads them again.
    row->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(pl->Active());
    EXPECT_EQ(row->text(2), u"0"_qs);
    row->setCheckState(0, Qt::Checked);
    EXPECT_EQ(row->text(2), u"2"_qs);
    row->setText(0, u"Mój polski"_qs);
    EXPECT_EQ(pl->Title(), u"Mój polski"_qs);

    // Special lists cannot be deleted; the others can.
    dlg.List->setCurrentItem(dlg.List->topLevelItem(1));
    EXPECT_TRUE(dlg.actSaveDict->isEnabled());
    EXPECT_FALSE(dlg.actDelDict->isEnabled());
    dlg.List->setCurrentItem(row);
    ASSERT_TRUE(dlg.actDelDict->isEnabled());
    // The row and its list leave together, so neither row nor pl is used after this.
    dlg.actDelDict->trigger();
    EXPECT_EQ(dict.Count(), 2);
    EXPECT_EQ(dlg.List->topLevelItemCount(), 2);
}

TEST(DictionariesDlg, AddingAPlainTextImportsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"words.txt"_qs);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Words are split at spaces, which gives the 3 shown in the row.
        f.write("zebra alfa beta");
    }
    ScriptedPrompt prompt;
    prompt.answers = {mrYes, mrNo};  // import: yes; save sorted: no
    TecDictionary dict;
    TDictionariesDlg dlg;
    dlg.SetDictionary(&dict);
    dlg.AddDictionaryFrom(path);
    ASSERT_EQ(prompt.questions.size(), 2u);
    EXPECT_EQ(prompt.questions[1].message, u"Save in sorted format to optimize dictionary loading?"_qs);
    ASSERT_EQ(dlg.List->topLevelItemCount(), 3);
    EXPECT_EQ(dlg.List->topLevelItem(2)->text(0), u"New dictionary"_qs);
    EXPECT_EQ(dlg.List->topLevelItem(2)->text(2), u"3"_qs);

    // Saving where nothing can be written reports and changes nothing.
    prompt.answers = {mrOk};
    dlg.List->setCurrentItem(dlg.List->topLevelItem(2));
    dlg.SaveSelectedTo(u"/no/such/folder/x.dic"_qs);
    // Questions add up over the test, so the failed save is the third, at index 2.
    ASSERT_EQ(prompt.questions.size(), 3u);
    EXPECT_EQ(prompt.questions[2].type, mtError);
    // The list keeps its old file name, as the failed save must not move it to the new path.
    EXPECT_EQ(dict.GetItems(2)->FileName(), path);
}
