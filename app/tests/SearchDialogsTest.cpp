// The main window's find and replace dialogs: they follow the active document, continue
// from the other end as the stored choice says, and offer a search from the beginning
// when nothing was found, with the user's text shown as it is.

#include "app/tests/MainWindowRig.h"
#include "document/DocumentHost.h"
#include "editing/search/ecReplaceDialog.h"
#include "editing/search/ecReplaceTextDlg.h"
#include "editing/search/ecSearchBox.h"
#include "editing/tests/WhenShown.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecDefaultStyles.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Color.h"
#include "editor/ecSyntMemoCore.h"
#include "storage/database/LumConfig.h"
#include "workspace/TfMessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

struct SearchDialogs : MainWindowRig {
    QStringList asked;  // the plain text of each box shown
    std::deque<int> answers;
    TfGlowny::DialogRunner previous;
    TSyntMemoCore editor;

    void SetUp() override
    {
        MainWindowRig::SetUp();
        previous = TfGlowny::SetDialogRunner([this](QDialog& dialog) {
            auto* box = qobject_cast<TfMessageBox*>(&dialog);
            asked << (box ? box->PlainText() : dialog.windowTitle());
            if (answers.empty())
                return int(mrNo);
            const int a = answers.front();
            answers.pop_front();
            return a;
        });
        services.config = window->Config();
    }
    void TearDown() override
    {
        TfGlowny::SetDialogRunner(previous);
        MainWindowRig::TearDown();
    }
    TSyntFindDialog* find() const { return qobject_cast<TSyntFindDialog*>(window->SyntFindDialog.data()); }
};

TEST_F(SearchDialogs, BothDialogsFollowTheActiveDocument)
{
    auto* replace = qobject_cast<TSyntReplaceDialog*>(window->SyntReplaceDialog.data());
    ASSERT_NE(find(), nullptr);
    ASSERT_NE(replace, nullptr);
    window->TrybZakladkowy = true;
    TfOkno* a = open();
    TfOkno* b = open();
    QTabWidget* tabs = window->Documents().MDITabSet();
    tabs->setCurrentIndex(1);
    EXPECT_EQ(find()->Control(), b->Edytor->Core());
    EXPECT_EQ(replace->Control(), b->Edytor->Core());
    tabs->setCurrentIndex(0);
    EXPECT_EQ(find()->Control(), a->Edytor->Core());
    // The editor's search commands reach the dialogs through its client list, which the
    // dialogs leave when another document becomes active.
    EXPECT_NE(a->Edytor->Core()->FindDialog(false), nullptr);
    EXPECT_NE(a->Edytor->Core()->FindDialog(true), nullptr);
    EXPECT_EQ(b->Edytor->Core()->FindDialog(false), nullptr);
}

TEST_F(SearchDialogs, ContinuingFromTheOtherEndFollowsTheStoredChoice)
{
    editor.SetText(QStringLiteral("word and more"));
    find()->SetControl(&editor);
    find()->SetFindText(QStringLiteral("word"));
    editor.SetCaretStrPos(6);
    // Unset means on: found from the start without any question.
    EXPECT_TRUE(find()->FindNext());
    EXPECT_TRUE(asked.isEmpty());

    window->Config()->SetValueBool(QStringLiteral("Search"), QStringLiteral("Cycle"), false);
    editor.SetCaretStrPos(6);
    EXPECT_FALSE(find()->FindNext());
    ASSERT_EQ(asked.size(), 1);  // the not-found question instead
    EXPECT_EQ(editor.CaretStrPos(), 6);
}

TEST_F(SearchDialogs, NotFoundOffersTheBeginningAndShowsTheTextAsItIs)
{
    window->Config()->SetValueBool(QStringLiteral("Search"), QStringLiteral("Cycle"), false);
    editor.SetText(QStringLiteral("<b>x</b> & y ... tail"));
    find()->SetControl(&editor);
    find()->SetFindText(QStringLiteral("<b>x</b> & y"));
    editor.SetCaretStrPos(15);
    answers = {mrYes};
    EXPECT_FALSE(find()->FindNext());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QStringLiteral("Nie znaleziono tekstu <b>x</b> & y. Czy rozpocząć poszukiwania od początku "
                                       "dokumentu?"));
    // Yes searched again from the beginning and selected the match.
    EXPECT_EQ(editor.SelStart(), 0);
    EXPECT_EQ(editor.SelLength(), 12);

    // Text that is not there at all: after Yes, the search from the beginning only says so.
    find()->SetFindText(QStringLiteral("absent"));
    asked.clear();
    answers = {mrYes, mrOk};
    EXPECT_FALSE(find()->FindNext());
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[1], QStringLiteral("Nie znaleziono tekstu 'absent'."));
}


// Ctrl+F in a document, the find window confirmed: the match is selected, scrolled into view
// and painted at once, and the keys go to the editor again, whose window is active once
// more. Escape, pressed to leave the search, keeps the match to be typed over.
struct FoundMatchShown : SearchDialogs {
    void SetUp() override
    {
        SearchDialogs::SetUp();
        window->TrybZakladkowy = true;
        window->resize(900, 600);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

TEST_F(FoundMatchShown, TheMatchIsSelectedInViewPaintedAndTheEditorHasTheKeys)
{
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines << (i == 300 ? QStringLiteral("    $razem = 0;") : QStringLiteral("wiersz %1").arg(i));
    const QString path = dir.filePath(QStringLiteral("sklep.php"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.join(u'\n').toUtf8());
    }
    TfOkno* okno = window->OtworzPlik(path);
    ASSERT_NE(okno, nullptr);
    window->SetActiveDocument(okno);
    TCustomSyntaxMemo* memo = okno->Edytor;
    ASSERT_TRUE(QTest::qWaitFor([memo] { return memo->hasFocus(); }, 5000));
    TSyntMemoCore* core = memo->Core();
    ASSERT_EQ(core->TopLine(), 0);

    // The find window takes the focus, is confirmed and goes, as the real one does; the
    // desktop has not given the main window the focus back when the search runs.
    QWidget elsewhere;
    find()->OnShowDialog = [&](TBaseFindDialog* Sender, int& Result) {
        QDialog shown(window.get());
        shown.show();
        shown.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&shown));
        Sender->SetFindText(QStringLiteral("razem"));
        shown.hide();
        elsewhere.show();
        elsewhere.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        Result = mrOk;
    };
    QTest::keyClick(memo, Qt::Key_F, Qt::ControlModifier);

    const int start = int(lines.mid(0, 300).join(u'\n').size()) + 1 + 5;
    EXPECT_EQ(core->SelStart(), start);
    EXPECT_EQ(core->SelLength(), 5);
    EXPECT_LE(core->TopLine(), 300);
    EXPECT_GT(core->TopLine() + core->VisibleLines(), 300);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(memo->hasFocus());

    // Painted with the selection's colour where the match stands.
    const TCaretPos cell = core->StrPosToCaretPos(TextPos(start + 2));
    const QPoint at = core->CaretToMouse(cell.X, cell.Y);
    const QImage shot = memo->viewport()->grab().toImage();
    const QColor selection = ColorToQColor(core->DefaultStyles()->SelectioMark()->BgColor());
    int selectedPixels = 0;
    for (int dy = 1; dy < 12; ++dy)
        for (int dx = 0; dx < 6; ++dx)
            selectedPixels += shot.pixelColor(at.x() + dx, at.y() + dy) == selection ? 1 : 0;
    EXPECT_GT(selectedPixels, 10) << "at " << at.x() << "," << at.y();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(core->SelLength(), 5);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("X"));
    EXPECT_EQ(core->Lines()->Get(300), QStringLiteral("    $X = 0;"));
    // A second Escape is the editor's own again: it drops the selection.
    core->SetSelection(start, 1, true);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(core->SelLength(), 0);
}

}  // namespace

namespace {

// Ctrl+R in a script, an expression typed into the replace window with a template, and
// "Zastąp wszystkie": the blanks typed are blanks of the text, as the window shows them;
// "(?x)" typed into the expression still asks for blanks to be passed over.
using TypedSearchBlanks = FoundMatchShown;

TEST_F(TypedSearchBlanks, ReplaceAllMatchesTheBlanksTyped)
{
    const QByteArray script = "var variable = 1;\n"
                              "var count = settings.variable;\n"
                              "var  wide = 3;\n";
    const struct {
        const char* find;
        const char* with;
        const char* expected;
    } cases[] = {
        {"var (\\w+)", "let \\1",
         "let variable = 1;\nlet count = settings.variable;\nvar  wide = 3;\n"},
        {"var (\\w+) = ", "const \\1 = ",
         "const variable = 1;\nconst count = settings.variable;\nvar  wide = 3;\n"},
        {"(?x) var \\s+ (\\w+)", "let \\1",
         "let variable = 1;\nlet count = settings.variable;\nlet wide = 3;\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.find);
        const QString path = dir.filePath(QStringLiteral("lib.js"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(script);
        }
        TfOkno* okno = window->OtworzPlik(path);
        ASSERT_NE(okno, nullptr);
        window->SetActiveDocument(okno);
        TCustomSyntaxMemo* memo = okno->Edytor;
        ASSERT_TRUE(QTest::qWaitFor([memo] { return memo->hasFocus(); }, 5000));

        bool shown = false;
        WhenShown<TReplaceTextDlg>([&](TReplaceTextDlg& w) {
            shown = true;
            // Typed as the user types them, key by key.
            SetSearchBoxText(w.ComboBox1, QString());
            QTest::keyClicks(SearchBoxKeyTarget(w.ComboBox1), QString::fromLatin1(c.find));
            w.CheckBox3->setChecked(true);
            SetSearchBoxText(w.ComboBox2, QString());
            QTest::keyClicks(SearchBoxKeyTarget(w.ComboBox2), QString::fromLatin1(c.with));
            w.CheckBox5->setChecked(true);
            w.RadioGroup3->SetItemIndex(1);  // the whole document
            w.Button3->click();              // "Zastąp wszystkie"
        });
        QTest::keyClick(memo, Qt::Key_R, Qt::ControlModifier);
        ASSERT_TRUE(shown);
        EXPECT_EQ(okno->Edytor->Text(), QString::fromLatin1(c.expected));
        EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();

        okno->Edytor->SetModified(false);
        okno->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        asked.clear();
    }
}

}  // namespace
