// The auto-replace settings window: its texts, what it shows of the add-on, and what OK
// and Cancel leave behind.

#include "editing/search/ecAutoReplace.h"
#include "editing/search/ecAutoReplaceDlg.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecTabList.h"
#include "engine/ecEditingServices.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs Answer on the modal window as soon as it is shown.
void WhenModal(std::function<void(TAutoReplDlg&)> Answer)
{
    // A zero-delay timer fires once an event loop runs, so this call must come before the one that
    // opens the modal window: that window's own loop then delivers the callback. Queued
    // afterwards, it would come too late, because the opening call returns only when the window
    // closes.
    QTimer::singleShot(0, [Answer = std::move(Answer)] {
        auto* dlg = qobject_cast<TAutoReplDlg*>(QApplication::activeModalWidget());
        // A failed ASSERT returns from the lambda alone. It keeps Answer from being run on a null
        // pointer, while the test body carries on.
        ASSERT_NE(dlg, nullptr);
        Answer(*dlg);
    });
}

}  // namespace

TEST(AutoReplaceDlg, ShowsItsTextsAndTheAddOn)
{
    TAutoReplDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Ustawienia Auto-Replace"));
    EXPECT_EQ(dlg.Header->text(), QStringLiteral("Ustawienia Auto-Replace"));
    EXPECT_EQ(dlg.HeaderComment->text(), QStringLiteral("Konfiguruj mechanizm automatycznej korekty."));
    EXPECT_EQ(dlg.GroupBox1->title(), QStringLiteral("Opcje"));
    const struct {
        QCheckBox* box;
        const char* caption;
        const char* hint;
    } boxes[] = {
        {dlg.CheckBox1, "&Włączony", "Defines whether automatic replace on text change is enabled. "},
        {dlg.CheckBox2, "&Ignoruj wielkie znaki",
         "Defines whether case is ignored while searching for a Replace in the Itemslist. "},
        {dlg.CheckBox3, "&Maintain Case", "Allows maintain case replaces. "},
        {dlg.CheckBox4, "C&ase Consistency", "Allows case consistency replaces. "},
    };
    // The captions and hints are narrow literals with Polish letters, so both sides are compared
    // after decoding as UTF-8.
    for (const auto& b : boxes) {
        EXPECT_EQ(b.box->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.box->toolTip(), QString::fromUtf8(b.hint));
    }
    EXPECT_EQ(dlg.CheckBox5->text(), QStringLiteral("&Inteligentna zamiana"));
    EXPECT_TRUE(dlg.CheckBox5->toolTip().contains(QStringLiteral("Coype")));
    EXPECT_EQ(dlg.sButton2->text(), QStringLiteral("&OK"));
    EXPECT_EQ(dlg.sButton1->text(), QStringLiteral("&Anuluj"));
    EXPECT_EQ(dlg.SyntaxMemo1->TabList()->AsString(), QStringLiteral("16 18"));
    EXPECT_EQ(dlg.SyntaxMemo1->TabMode(), tmTabChar);

    // Two options are moved away from their defaults (MaintainCase on, SmartReplace off) and the
    // other three are left alone, so the five boxes show that LoadFrom reads the object and not
    // fixed values.
    TSyntAutoReplace a;
    a.SetItems({QStringLiteral("ad=add"), QStringLiteral("Warszawa")});
    a.SetMaintainCase(false);
    a.SetSmartReplace(true);
    dlg.LoadFrom(&a);
    // The items are joined with CR LF between them and no break after the last.
    EXPECT_EQ(dlg.SyntaxMemo1->Text(), QStringLiteral("ad=add\r\nWarszawa"));
    EXPECT_TRUE(dlg.CheckBox1->isChecked());
    EXPECT_TRUE(dlg.CheckBox2->isChecked());
    EXPECT_FALSE(dlg.CheckBox3->isChecked());
    EXPECT_TRUE(dlg.CheckBox4->isChecked());
    EXPECT_TRUE(dlg.CheckBox5->isChecked());

    // The separator's rule: two hex digits, none for a blank or a control character (the
    // rule then matches nothing), the braced form past the first 256 characters.
    const struct {
        char16_t separator;
        const char* expression;
    } rules[] = {{u'=', "\\x3D"}, {u'\t', ""}, {u' ', ""}, {u'!', "\\x21"}, {u'→', "\\x{2192}"}};
    // The same window is loaded again for each separator, so LoadFrom has to rebuild the delimiter
    // rule each time. '=' is U+003D and gives \x3D; the arrow is U+2192, past 255, and gives
    // \x{2192}.
    for (const auto& r : rules) {
        a.SetSeparator(QChar(r.separator));
        dlg.LoadFrom(&a);
        EXPECT_EQ(dlg.DelimiterRule()->Expression(), QString::fromUtf8(r.expression));
        for (int i = 0; i < dlg.SyntAnalyzer1->TokenRules()->Count(); ++i) {
            // A blank separator leaves its rule with an empty expression, so validity is asked
            // only of rules that have one.
            if (!dlg.SyntAnalyzer1->TokenRules()->Items(i)->Expression().isEmpty())
                EXPECT_FALSE(dlg.SyntAnalyzer1->TokenRules()->Items(i)->GetIsInvalid()) << i;
        }
    }
    EXPECT_EQ(dlg.SyntAnalyzer1->TokenRules()->Items(1)->StyleName(), QStringLiteral("WordStr"));
    EXPECT_EQ(dlg.SyntAnalyzer1->TokenRules()->Items(2)->StyleName(), QStringLiteral("ReplaceStr"));
}

TEST(AutoReplaceDlg, OkTakesTheListAndOptionsCancelLeavesThem)
{
    TSyntAutoReplace a;
    a.SetSeparator(u'\t');
    a.SetItems({QStringLiteral("ad\tadd")});

    // Cancel: the list and two boxes are changed in the window first, so that the unchanged values
    // below prove something.
    WhenModal([](TAutoReplDlg& dlg) {
        dlg.SyntaxMemo1->SetText(QStringLiteral("thsi\tthis\r\ngte\tget\r\n"));
        dlg.CheckBox1->setChecked(false);
        dlg.CheckBox5->setChecked(true);
        dlg.sButton1->click();
    });
    EXPECT_FALSE(CustomizeAutoReplace(&a));
    EXPECT_EQ(a.Items(), QStringList{QStringLiteral("ad\tadd")});
    EXPECT_TRUE(a.Enabled());
    EXPECT_FALSE(a.SmartReplace());

    // OK with the same edits and one more. The memo text ends with a line break, yet two items
    // come back: the final break makes no empty third item.
    WhenModal([](TAutoReplDlg& dlg) {
        dlg.SyntaxMemo1->SetText(QStringLiteral("thsi\tthis\r\ngte\tget\r\n"));
        dlg.CheckBox1->setChecked(false);
        dlg.CheckBox2->setChecked(false);
        dlg.CheckBox5->setChecked(true);
        dlg.sButton2->click();
    });
    EXPECT_TRUE(CustomizeAutoReplace(&a));
    EXPECT_EQ(a.Items(), (QStringList{QStringLiteral("thsi\tthis"), QStringLiteral("gte\tget")}));
    EXPECT_FALSE(a.Enabled());
    EXPECT_FALSE(a.IgnoreCase());
    EXPECT_TRUE(a.SmartReplace());
    EXPECT_EQ(a.Lookup(QStringLiteral("gte")), QStringLiteral("get")) << "the index follows the new list";
}

TEST(AutoReplaceDlg, EditorActionsReachTheWindowOnceRegistered)
{
    TSyntAutoReplace a;
    QObject other;
    // The cast picks the QObject overload, which goes through the registered handler. No answer is
    // queued here, so the call has to return without opening a window.
    EXPECT_FALSE(CustomizeAutoReplace(static_cast<QObject*>(&a))) << "nothing registered yet";
    RegisterAutoReplaceDialog();
    WhenModal([](TAutoReplDlg& dlg) { dlg.sButton2->click(); });
    EXPECT_TRUE(CustomizeAutoReplace(static_cast<QObject*>(&a)));
    // The handler is registered now, but a plain QObject is no auto-replace object, so the call is
    // refused before a window opens.
    EXPECT_FALSE(CustomizeAutoReplace(&other));
    // The registration outlives the test body. Clearing it lets the "nothing registered yet" check
    // hold if the test runs again in the same process.
    RegisterCustomizeAutoReplace(nullptr);
}
