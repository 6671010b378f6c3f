// The export actions: the file window they ask with, the file written, a cancelled window,
// and a failed write that frees the run's exporter and window and lets go of the editor.

#include "ActionDialogsFake.h"
#include "ActionsFixture.h"

#include "editing/actions/ecActionsExport.h"
#include "editor/ecSyntMemo.h"
#include "platform/Exception.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// Runs export actions with a scripted file window and a temporary folder, then looks at what was
// asked, what was written and what stayed on the action. A test queues an answer in
// dialogs.saveAnswers before Execute: a path to write to, or nullopt for a cancelled window. The
// counter ok goes up through OnExecuteOK, which is expected only after a finished write.
class EditorActionsExport : public ActionsFixture {
protected:
    ScriptedActionDialogs dialogs;
    QTemporaryDir dir;
    int ok = 0;

    template <class T>
    T* AddCounted()
    {
        T* action = Add<T>();
        action->OnExecuteOK = [this](TAction*) { ++ok; };
        return action;
    }

    static QString Read(const QString& File)
    {
        QFile f(File);
        // A file that cannot be opened reads as empty text, so a missing export fails the content
        // checks of the caller.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // What a run leaves behind on the action.
    static int Leftovers(TecBaseExportAction* Action)
    {
        // findChildren searches the whole tree below the action, so a window or exporter still
        // owned by it is counted at any depth.
        return int(Action->findChildren<TSaveDialog*>().size() + Action->findChildren<TPlainTextSyntExport*>().size());
    }
};

using ExportFactory = std::function<TecBaseExportAction*(TActionList*)>;

}  // namespace

TEST_F(EditorActionsExport, WritesTheFocusedEditorsTextToTheChosenFile)
{
    struct Case {
        const char* name;
        ExportFactory make;
        TExportType type;
        QString defaultExt, filter, mark;
        bool hasUnselected;
    };
    const Case cases[] = {
        {"rtf", [](TActionList* l) { return new TecExportRTFAction(l); }, etAllText, QStringLiteral(".RTF"),
         QStringLiteral("Rich text files (*.rtf)|*.rtf|All files (*.*)|*.*"), QStringLiteral("{\\rtf"), true},
        {"html", [](TActionList* l) { return new TecExportHTMLAction(l); }, etAllText, QStringLiteral(".HTML"),
         QStringLiteral("HTML files (*.htm, *.html)|*.htm;*.html|All files (*.*)|*.*"), QStringLiteral("<html"), true},
        {"html selection", [](TActionList* l) { return new TecExportHTMLAction(l); }, etSelection,
         QStringLiteral(".HTML"), QStringLiteral("HTML files (*.htm, *.html)|*.htm;*.html|All files (*.*)|*.*"),
         QStringLiteral("<html"), false},
    };
    first->SetText(QStringLiteral("selected unselected"));
    // Characters 0 to 8 are the word "selected", so a selection export has to leave "unselected"
    // out while the etAllText rows keep it.
    first->Core()->SetSelection(0, 8, false);
    Focus(first);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ok = 0;
        // The rows share the fixture's dialogs and counter; without the reset the second row would
        // find two questions instead of one.
        dialogs.saveQuestions.clear();
        TecBaseExportAction* action = c.make(list);
        action->OnExecuteOK = [this](TAction*) { ++ok; };
        action->SetExportType(c.type);
        const QString file = dir.filePath(QString::fromLatin1(c.name));
        dialogs.saveAnswers = {file};
        Pass();
        EXPECT_TRUE(action->Enabled());
        EXPECT_TRUE(action->Execute());
        // Asserts, because the next lines index the first question.
        ASSERT_EQ(dialogs.saveQuestions.size(), 1u);
        EXPECT_EQ(dialogs.saveQuestions[0].defaultExt, c.defaultExt);
        EXPECT_EQ(dialogs.saveQuestions[0].filter, c.filter);
        EXPECT_EQ(dialogs.saveQuestions[0].options, ofHideReadOnly | ofEnableSizing);
        const QString written = Read(file);
        EXPECT_TRUE(written.startsWith(c.mark) || written.contains(c.mark)) << written.left(80).toStdString();
        EXPECT_TRUE(written.contains(QStringLiteral("selected")));
        EXPECT_EQ(written.contains(QStringLiteral("unselected")), c.hasUnselected);
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(Leftovers(action), 0);
        EXPECT_EQ(action->SyntMemo(), nullptr);
        delete action;
    }
}

TEST_F(EditorActionsExport, CancelledWindowWritesNothing)
{
    first->SetText(QStringLiteral("alfa"));
    auto* rtf = AddCounted<TecExportRTFAction>();
    // nullopt is the cancelled window. Execute still returns true, as the action found its editor
    // and ran; it returns false below, where no editor has the focus.
    dialogs.saveAnswers = {std::nullopt};
    Focus(first);
    EXPECT_TRUE(rtf->Execute());
    EXPECT_EQ(dialogs.saveQuestions.size(), 1u);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(Leftovers(rtf), 0);

    // Without an editor in focus there is nothing to export and no window.
    Focus(other);
    EXPECT_FALSE(rtf->Enabled());
    EXPECT_FALSE(rtf->Execute());
    EXPECT_EQ(dialogs.saveQuestions.size(), 1u);
}

TEST_F(EditorActionsExport, FailedWriteFreesTheRunsObjectsAndLetsGoOfTheEditor)
{
    first->SetText(QStringLiteral("alfa"));
    auto* html = AddCounted<TecExportHTMLAction>();
    // The parent folders do not exist, so the window is answered normally and the run fails only
    // when the file is to be written.
    dialogs.saveAnswers = {dir.filePath(QStringLiteral("missing/folder/out.html"))};
    Focus(first);
    // The exception leaves Execute, so the checks below show that the cleanup also happens on that
    // way out: no window or exporter remains and the editor is released.
    EXPECT_THROW(html->Execute(), Exception);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(Leftovers(html), 0);
    EXPECT_EQ(html->SyntMemo(), nullptr);
    EXPECT_EQ(html->LinkComponent(), nullptr);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // The action works again afterwards.
    dialogs.saveAnswers = {dir.filePath(QStringLiteral("out.html"))};
    // The same action is run again, which would go wrong if the failed run had left its state
    // behind.
    EXPECT_TRUE(html->Execute());
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out.html"))));
}
