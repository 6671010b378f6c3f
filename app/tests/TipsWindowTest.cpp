// The tips window: its file, the tip drawn, the setting written on every close, and the
// Help menu's way to it; and the shipped tips file.

#include "app/TfCzyWieszZe.h"
#include "app/tests/StartRig.h"
#include "platform/Action.h"
#include "storage/database/LumConfig.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

namespace {

// Each test writes its own tips file, then either reads it straight through LoadTips or builds the
// window over the main window's settings and that path. The file has to be written before the
// window is built, because the tests expect its label to show a tip from the start. The "Tips"
// setting is the state the tests share with the window: the window shows it in its check box and
// stores it again on closing.
struct TipsWindow : StartRig {
    void SetUp() override
    {
        StartRig::SetUp();
        QDir().mkpath(Folders().languageFolder);
    }
    // The fallback is true, so a profile that has never stored the value reads as "show tips".
    bool tipsSetting() { return window->Config()->GetValueBool(QStringLiteral("Program"), QStringLiteral("Tips"), true); }
};

}  // namespace

TEST_F(TipsWindow, FilesAndTheTipsTheyGive)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList tips;
    };
    // Every row goes through the same file, so each write must replace the former content. A
    // closing line break ends the last tip and adds no empty one, and the \r of "\r\n" is not part
    // of the tip. In the UTF-16 row the 10 is a byte count: four letters and the line break are
    // five units of two bytes. Its mark announces little-endian units, which is how the literal
    // lies in memory on a little-endian machine.
    const Case cases[] = {
        {"empty", "", {}},
        {"one line", "Tylko <b>ta</b> porada\r\n", {"Tylko <b>ta</b> porada"}},
        {"no line break at the end", "pierwsza\nostatnia", {"pierwsza", "ostatnia"}},
        {"UTF-8 with a mark", "\xEF\xBB\xBFZażółć\n", {"Zażółć"}},
        {"ANSI without a mark", "Za\xBF\xF3\xB3\xE6\n", {"Zażółć"}},
        {"UTF-16 with a mark", QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(u"Łódź\n"), 10),
         {"Łódź"}},
    };
    for (const Case& c : cases) {
        write(tipsFile(), c.bytes);
        EXPECT_EQ(TfCzyWieszZe::LoadTips(tipsFile()), c.tips) << c.what;
    }
    // A file that cannot be found gives an empty list, the same result as an empty file.
    EXPECT_TRUE(TfCzyWieszZe::LoadTips(dir.filePath(QStringLiteral("none.txt"))).isEmpty());
}

TEST_F(TipsWindow, ShowsATipWithItsBreaksAndNothingWithoutTips)
{
    // "#13#10" is plain text in the file and becomes <br> in the label; the real \n only ends the
    // tip. The three marks here give three breaks, the leading and trailing ones included.
    write(tipsFile(), "#13#10Pierwszy wiersz#13#10drugi#13#10\n");
    {
        TfCzyWieszZe w(nullptr, window->Config(), tipsFile());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Porady"));
        EXPECT_EQ(w.lOpis->text(), QStringLiteral("<br>Pierwszy wiersz<br>drugi<br>"));
        w.btnNastepne->click();
        EXPECT_EQ(w.lOpis->text(), QStringLiteral("<br>Pierwszy wiersz<br>drugi<br>")) << "one tip, always that one";
    }
    // The first path exists but is emptied by the write below, which also removes the tip left
    // from above; the second path never exists. Clicking for the next tip must cope with an empty
    // list in both cases.
    for (const QString& file : {tipsFile(), dir.filePath(QStringLiteral("missing.txt"))}) {
        write(tipsFile(), "");
        TfCzyWieszZe w(nullptr, window->Config(), file);
        w.btnNastepne->click();
        EXPECT_TRUE(w.lOpis->text().isEmpty());
    }
}

TEST_F(TipsWindow, EveryTipCanCome)
{
    write(tipsFile(), "a\nb\nc\n");
    // The fixed seed makes the draws the same on every run. The generator is declared before the
    // window that holds its address, so it is destroyed after it.
    QRandomGenerator random(155);
    TfCzyWieszZe w(nullptr, window->Config(), tipsFile(), &random);
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        w.btnNastepne->click();
        seen << w.lOpis->text();
    }
    // Comparing whole sets also catches a text that is not a tip, such as an empty label.
    EXPECT_EQ(seen, (QSet<QString>{"a", "b", "c"}));
}

TEST_F(TipsWindow, EveryWayOfClosingStoresTheBox)
{
    write(tipsFile(), "porada\n");
    const std::pair<const char*, std::function<void(TfCzyWieszZe&)>> ways[] = {
        {"Zamknij", [](TfCzyWieszZe& w) { w.btnZamknij->click(); }},
        {"close box", [](TfCzyWieszZe& w) { w.close(); }},
        {"Escape", [](TfCzyWieszZe& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
    };
    // Starts as the setting's default and flips in each pass: the windows open with true, false,
    // true and store false, true, false. As every pass changes the value, a way of closing that
    // wrote nothing would leave the old one and fail. The box's state is stored as it is, not
    // inverted.
    bool on = true;
    for (const auto& [what, close] : ways) {
        TfCzyWieszZe w(nullptr, window->Config(), tipsFile());
        EXPECT_EQ(w.cbNiePokazuj->isChecked(), on) << what;
        w.show();
        on = !on;
        w.cbNiePokazuj->setChecked(on);
        close(w);
        EXPECT_FALSE(w.isVisible()) << what;
        EXPECT_EQ(tipsSetting(), on) << what;
    }
}

TEST_F(TipsWindow, TheHelpMenuOpensThemWhileTheFileIsThere)
{
    write(tipsFile(), "porada z menu\n");
    // The old main window is destroyed before the new one is made, so the two never exist side by
    // side. The new one is built with the tips file already in place.
    window.reset();
    window = std::make_unique<TfGlowny>();
    window->SetExitMode(TfGlowny::ExitForInstaller);
    window->SetLockKeyReader([] { return std::nullopt; });
    window->Config()->SetValueBool(QStringLiteral("Program"), QStringLiteral("Tips"), false);
    QStringList tips;
    // The runner gets the dialog instead of a modal loop: it reads the label and answers at once,
    // so trigger() below returns without anyone closing the window.
    TfGlowny::SetDialogRunner([&](QDialog& dialog) {
        if (auto* w = qobject_cast<TfCzyWieszZe*>(&dialog)) {
            tips << w->lOpis->text();
            EXPECT_FALSE(w->cbNiePokazuj->isChecked());
        }
        return int(QDialog::Rejected);
    });
    QAction* item = nullptr;
    for (QAction* a : window->mnPomoc->actions())
        if (a->text() == QStringLiteral("Pokaż porady do Taldrixa"))
            item = a;
    ASSERT_NE(item, nullptr);
    // Visibility and enabling are brought up to date here; read earlier, they could be stale.
    window->ActionList->UpdateActions();
    ASSERT_TRUE(item->isVisible());
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(tips, QStringList{"porada z menu"}) << "the tips stay on the menu when not shown at start";
}

TEST(ShippedTips, FortyTipsInUtf8WithAMark)
{
    const QString path = QStringLiteral(TALDRIX_SOURCE_DIR "/data/lang/polski/tipsy.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // peek leaves the read position alone and only looks at the mark; LoadTips opens the file by
    // itself.
    EXPECT_TRUE(f.peek(3) == QByteArray("\xEF\xBB\xBF"));
    const QStringList tips = TfCzyWieszZe::LoadTips(path);
    EXPECT_EQ(tips.size(), 40);
    for (const QString& tip : tips) {
        EXPECT_FALSE(tip.trimmed().isEmpty());
        // Each bold run is closed, or the rest of the label would be bold.
        EXPECT_EQ(tip.count(QStringLiteral("<b>")), tip.count(QStringLiteral("</b>"))) << qPrintable(tip);
    }
}
