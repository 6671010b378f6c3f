// What the user reads in the running program is Polish where the program speaks Polish, spelt
// right, and whole: the status bar's words and lexer names, sizes with a decimal comma, the
// notice about a file that will not be saved as it was read, the completion list's kinds,
// the print preview, and the texts of the windows that had English words or slips in them.

#include "app/MainPrinter.h"
#include "app/tests/MainMenusRig.h"
#include "editing/dialogs/ecCustSyntMemoDlg.h"
#include "editing/popups/ecAutoCompletePopup.h"
#include "editing/print/ecSyntPreviewForm.h"
#include "editing/print/ecSyntPrinter.h"
#include "editing/search/ecReplaceDialog.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecSyntAnal_analysis.h"
#include "storage/database/LumConfig.h"
#include "workspace/TfUstawienia.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

struct PolishUnclippedTexts : MainMenusRig {
    void SetUp() override
    {
        MainMenusRig::SetUp();
        UseShippedData();
    }
    QString panel(int i) const { return window->StatusPanels[i]->text(); }
    void refresh(TfOkno* okno) { window->AktualizujPasekStatusu(okno, true); }
};

// Every text a window shows on its labels, buttons, group frames and lists.
QStringList ShownTexts(const QWidget* root)
{
    QStringList texts{root->windowTitle()};
    for (const QLabel* l : root->findChildren<QLabel*>())
        texts << l->text();
    for (const QAbstractButton* b : root->findChildren<QAbstractButton*>())
        texts << b->text() << b->toolTip();
    for (const QGroupBox* g : root->findChildren<QGroupBox*>())
        texts << g->title();
    for (const QComboBox* c : root->findChildren<QComboBox*>()) {
        texts << c->toolTip();
        for (int i = 0; i < c->count(); ++i)
            texts << c->itemText(i);
    }
    return texts;
}

TEST_F(PolishUnclippedTexts, StatusBarSpeaksPolishAndWritesSizesWithAComma)
{
    const struct {
        const char* file;
        const char* lexer;
    } lexers[] = {
        {"styl.css", "Arkusze stylów CSS"},
        {"skrypt.js", "JavaScript"},
        {"strona.html", "Dokumenty HTML"},
        {"sklep.php", "PHP"},
    };
    for (const auto& c : lexers) {
        TfOkno* okno = openFile(QString::fromLatin1(c.file), "kot kot kot\n");
        ASSERT_TRUE(okno) << c.file;
        refresh(okno);
        EXPECT_EQ(panel(2), QString::fromUtf8(c.lexer)) << c.file;
    }

    // The search highlights of the selected word, counted in Polish after the selection.
    TfOkno* js = openFile(QStringLiteral("koty.js"), "kot = kot + kot;\n");
    ASSERT_TRUE(js);
    js->Edytor->setFocus();
    js->Edytor->Core()->SetSelection(0, 3, false);
    QTest::keyClick(js->Edytor, Qt::Key_Alt, Qt::AltModifier);
    ASSERT_EQ(js->SearchSelCount(), 3);
    refresh(js);
    EXPECT_EQ(panel(TfGlowny::PanelMessage), QStringLiteral("Start:1, Stop: 4, Len: 3, Zaznaczono: 3"));

    TfOkno* big = openFile(QStringLiteral("duzy.txt"), QByteArray(1500, 'x'));
    ASSERT_TRUE(big);
    refresh(big);
    EXPECT_TRUE(panel(TfGlowny::PanelMessage).startsWith(QStringLiteral("(1,46 KB) "))) << panel(TfGlowny::PanelMessage).toStdString();
}

TEST_F(PolishUnclippedTexts, LossyLoadNoticeIsReadWholeAboveTheText)
{
    TfOkno* okno = openFile(QStringLiteral("zepsuty.txt"), QByteArray("\xEF\xBB\xBFza\xBF\xF3\xB3\xE6 z\xC3\xB3\x66\r\n"));
    ASSERT_TRUE(okno);
    // Narrow enough that the notice cannot stand on one line: the document's own window in
    // the document area, since the main window keeps the width its bars need.
    ASSERT_TRUE(okno->parentWidget());
    okno->parentWidget()->resize(360, 300);
    settle();
    QLabel* notice = okno->findChild<QLabel*>(QStringLiteral("lNotice"));
    ASSERT_TRUE(notice);
    ASSERT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(),
              QStringLiteral("Plik zawiera bajty niepoprawne w kodowaniu UTF-8: zapisanie go zmieni te bajty."));
    // Whole: the label is as tall as its wrapped lines and no wider than the window.
    EXPECT_TRUE(notice->wordWrap());
    EXPECT_GE(notice->height(), notice->heightForWidth(notice->width()));
    EXPECT_LE(notice->width(), okno->width());
    EXPECT_GT(notice->heightForWidth(notice->width()), notice->fontMetrics().height() * 2) << "it wraps";
    // The status panel no longer shows the notice's first words, cut.
    refresh(okno);
    EXPECT_FALSE(panel(TfGlowny::PanelMessage).contains(QStringLiteral("Plik zawiera"))) << panel(TfGlowny::PanelMessage).toStdString();

    // Saved, the file holds what the editor shows: nothing is left to tell.
    services.answers = {mrYes};
    ASSERT_TRUE(okno->SaveFile());
    EXPECT_FALSE(notice->isVisible());

    TfOkno* plain = openFile(QStringLiteral("zwykly.txt"), "zwykły tekst\n");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->findChild<QLabel*>(QStringLiteral("lNotice"))->isVisible());
}

TEST_F(PolishUnclippedTexts, CompletionKindsArePolish)
{
    // In an HTML document Ctrl+Space types "&nbsp;": the list comes with Shift+Enter there.
    const struct {
        const char* file;
        const char* text;
        Qt::KeyboardModifier modifier;
        Qt::Key key;
        const char* kind;
    } cases[] = {
        {"styl.css", "p { col", Qt::ControlModifier, Qt::Key_Space, "właściwość"},
        {"styl2.css", "p { color: ", Qt::ControlModifier, Qt::Key_Space, "wartość"},
        {"strona.html", "<html><body><a ", Qt::ShiftModifier, Qt::Key_Return, "atrybut"},
        {"strona2.html", "<html><body><", Qt::ShiftModifier, Qt::Key_Return, "znacznik"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TfOkno* okno = openFile(QString::fromLatin1(c.file), QByteArray());
        ASSERT_TRUE(okno);
        TSyntMemoCore* core = okno->Edytor->Core();
        okno->Edytor->setFocus();
        QTest::keyClicks(okno->Edytor, QString::fromUtf8(c.text));
        if (TClientSyntAnalyzer* analysis = core->SyntObj())
            analysis->CompleteAnalysis();
        okno->TimerRefreshTag = 17;
        okno->TimerRefreshTimer();
        QTest::keyClick(okno->Edytor, c.key, c.modifier);
        ASSERT_TRUE(okno->AutoCompletePopup()->Visible());
        EXPECT_EQ(core->Text(), QString::fromUtf8(c.text)) << "the key typed nothing";
        const QString shown = okno->AutoCompletePopup()->DisplayItems().join(u'\n');
        EXPECT_TRUE(shown.contains(u'\\' + QString::fromUtf8(c.kind) + u' ')) << shown.left(300).toStdString();
        for (const char* english : {"\\properties ", "\\value ", "\\tag "})
            EXPECT_FALSE(shown.contains(QString::fromLatin1(english))) << english;
        okno->AutoCompletePopup()->CloseUp(false);
    }
}

// The windows that had English words among Polish ones, or slips of spelling.
TEST_F(PolishUnclippedTexts, WindowTextsArePolishAndSpeltRight)
{
    TSyntPreviewForm preview;
    TfUstawienia settings(window.get());
    TCustSyntMemoDlg editorOptions;
    std::unique_ptr<TecSyntPrinter> printer(CreateMainPrinter(nullptr));
    auto* replace = qobject_cast<TSyntReplaceDialog*>(window->SyntReplaceDialog.data());
    ASSERT_TRUE(replace);

    const QStringList previewTexts = ShownTexts(&preview);
    const QStringList settingsTexts = ShownTexts(&settings);
    const QStringList optionsTexts = ShownTexts(&editorOptions);
    const struct {
        const char* where;
        QStringList texts;
        const char* wanted;
    } present[] = {
        {"the preview's page counts", previewTexts, "1 strona"},
        {"the preview's page counts", previewTexts, "4 strony"},
        {"the preview's page counts", previewTexts, "Liczba stron w podglądzie"},
        {"the printed footer", {printer->Footer()}, " \r\n#datetime#\t\tStrona #page#\r\n"},
        {"the replace dialog", {replace->NoSearchMsg()}, "Nie znaleziono tekstu '%s'."},
        {"the replace dialog", {replace->ReplacePrompt()}, "Zastąpić to wystąpienie '%s'?"},
        {"the program's settings", settingsTexts, " Uruchamianie i zamykanie "},
        {"the program's settings", settingsTexts,
         "Automatycznie podświetlaj w dokumencie wszystkie wystąpienia oznaczonego ciągu"},
        {"Editor Options", optionsTexts, "Draw current line focus"},
        {"Editor Options", optionsTexts, "Only current"},
    };
    for (const auto& p : present)
        EXPECT_TRUE(p.texts.contains(QString::fromUtf8(p.wanted))) << p.where << ": " << p.wanted;

    const struct {
        const char* where;
        QStringList texts;
        QStringList never;
    } absent[] = {
        {"the print preview", previewTexts, {"page", "Page", "Cancel"}},
        {"the program's settings", settingsTexts, {"  ", "oznaczego", "Cancel"}},
        {"Editor Options", optionsTexts, {"curent"}},
    };
    for (const auto& a : absent)
        for (const QString& text : a.texts)
            for (const QString& word : a.never)
                EXPECT_FALSE(text.trimmed().contains(word)) << a.where << ": \"" << text.toStdString() << '"';
}

}  // namespace
