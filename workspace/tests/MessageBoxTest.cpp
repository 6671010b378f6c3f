/*
 * Checks the message window by setting it up, pressing its keys and buttons, and reading its
 * widgets and answer codes, without running it as a modal dialog. UstawTeksty gives it the
 * message, the window caption, the heading, the markup flag and the wish for a "do not show again"
 * box; UstawIkone then picks the buttons from the MB_ flags. Where a test needs the work of the
 * window's timer, it calls TimerTimer itself instead of waiting. Sizes are compared with the
 * primary screen, so no pixel height is fixed here.
 */
#include "platform/AppServices.h"
#include "platform/ClipboardService.h"
#include "workspace/TfMessageBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The shown buttons from left to right, by caption.
QStringList shownCaptions(const TfMessageBox& box)
{
    QList<QPushButton*> shown;
    // isHidden() tells whether a button was hidden on purpose. isVisible() would be false for all
    // of them while the box itself has not been shown.
    for (QPushButton* b : {box.btnAnuluj, box.btnOK, box.btnTak, box.btnNie})
        if (!b->isHidden())
            shown << b;
    // Sorted by position, because the order in the list above says nothing about where the buttons
    // stand.
    std::sort(shown.begin(), shown.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    QStringList captions;
    for (QPushButton* b : shown)
        captions << b->text();
    return captions;
}

// Uses a fresh box for each key, since an answer closes it. Returns 0 if the key left the box
// open, otherwise the dialog's result.
int answerAfterKey(int flags, Qt::Key key)
{
    TfMessageBox box;
    box.UstawTeksty(QStringLiteral("Pytanie?"), QStringLiteral("Tytuł"), QString(), false, false);
    box.UstawIkone(flags);
    box.show();
    QTest::keyClick(&box, key);
    return box.isVisible() ? 0 : box.result();
}

}  // namespace

TEST(MessageBox, ButtonsCaptionsOrderAndKeysFollowTheButtonBits)
{
    // escape and enter are the answers expected from those keys; focused is the object name of the
    // button that should hold the focus.
    struct Case {
        int flags;
        QStringList captions;
        int escape;
        int enter;
        const char* focused;
    };
    // The key hint goes with the button the key presses. With Yes, No and Cancel, Escape belongs
    // to Anuluj, so Nie is written without a hint; with Yes and No alone, Nie carries [ESC]. A
    // lone OK shows only [ENTER], yet Escape answers mrOk too.
    const QString tak = QStringLiteral("&Tak [ENTER]"), ok = QStringLiteral("&OK [ENTER]");
    const QString anuluj = QStringLiteral("&Anuluj [ESC]"), nie = QStringLiteral("&Nie [ESC]");
    const Case cases[] = {
        {MB_YESNOCANCEL, {tak, QStringLiteral("&Nie"), anuluj}, mrCancel, mrYes, "btnTak"},
        {MB_OKCANCEL, {ok, anuluj}, mrCancel, mrOk, "btnOK"},
        {MB_YESNO, {tak, nie}, mrNo, mrYes, "btnTak"},
        {MB_OK, {ok}, mrOk, mrOk, "btnOK"},
        // Icon bits choose no picture and no buttons.
        {MB_ICONQUESTION | MB_YESNO, {tak, nie}, mrNo, mrYes, "btnTak"},
        {MB_ICONWARNING, {ok}, mrOk, mrOk, "btnOK"},
        {MB_ICONERROR | MB_OKCANCEL, {ok, anuluj}, mrCancel, mrOk, "btnOK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        TfMessageBox box;
        box.UstawTeksty(QStringLiteral("Pytanie?"), QStringLiteral("Tytuł"), QString(), false, false);
        box.UstawIkone(c.flags);
        EXPECT_EQ(shownCaptions(box), c.captions);
        // The focus is checked after this call. focusWidget() names the chosen child even in a
        // window that is not shown or active.
        box.TimerTimer();
        ASSERT_TRUE(box.focusWidget());
        EXPECT_EQ(box.focusWidget()->objectName(), QString::fromLatin1(c.focused));
        EXPECT_EQ(answerAfterKey(c.flags, Qt::Key_Escape), c.escape);
        EXPECT_EQ(answerAfterKey(c.flags, Qt::Key_Return), c.enter);
        // Qt has separate codes for the main Return key and the keypad's Enter; both must answer
        // alike.
        EXPECT_EQ(answerAfterKey(c.flags, Qt::Key_Enter), c.enter);
    }
}

TEST(MessageBox, ButtonsStandRightAlignedTenPixelsApart)
{
    TfMessageBox box;
    box.UstawTeksty(QStringLiteral("Zapisać zmiany?"), QStringLiteral("Uwaga"), QString(), false, false);
    box.UstawIkone(MB_YESNOCANCEL);
    // QRect::right() is the last pixel inside, hence the + 1: a button at x 300 and 80 wide has
    // right() 379 and ends at 380, which fits a box 390 wide.
    EXPECT_EQ(box.btnAnuluj->geometry().right() + 1, box.width() - 10);
    EXPECT_EQ(box.btnNie->geometry().right() + 1, box.btnAnuluj->x() - 10);
    EXPECT_EQ(box.btnTak->geometry().right() + 1, box.btnNie->x() - 10);
    EXPECT_GE(box.btnTak->x(), 0);
    for (QPushButton* b : {box.btnAnuluj, box.btnNie, box.btnTak}) {
        // A button narrower than its size hint would cut its caption.
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        EXPECT_LE(b->geometry().bottom(), box.height());
    }
}

TEST(MessageBox, ClosesOnlyThroughAButton)
{
    TfMessageBox box;
    box.UstawIkone(MB_YESNO);
    box.show();
    // close() returns false when the window refuses to close. With reject() ignored as well, the
    // caller can count on an answer that came from a button.
    EXPECT_FALSE(box.close());  // the close box and Alt+F4
    box.reject();
    EXPECT_TRUE(box.isVisible());
    // 0 means that nothing has been answered yet.
    EXPECT_EQ(box.Answer(), 0);
    box.btnNie->click();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.Answer(), mrNo);
    EXPECT_EQ(box.result(), mrNo);
}

TEST(MessageBox, TextIsShownAsWrittenUnlessItIsMarkup)
{
    // html says whether the text is to be read as markup; shown is what PlainText() must return.
    // The same "a<b" comes back whole as plain text, but as markup "<b" opens a tag and only "a"
    // is left. In plain text \r\n counts as one line break and a lone \r as another.
    struct Case {
        QString text;
        bool html;
        QString shown;
    };
    const Case cases[] = {
        {QStringLiteral("a<b"), false, QStringLiteral("a<b")},
        {QStringLiteral("a<b"), true, QStringLiteral("a")},
        {QStringLiteral("x & <y> &lt;"), false, QStringLiteral("x & <y> &lt;")},
        {QStringLiteral("1\r\n2\n3\r4"), false, QStringLiteral("1\n2\n3\n4")},
        {QStringLiteral("<b>Zażółć</b> gęślą<BR />jaźń"), true, QStringLiteral("Zażółć gęślą\njaźń")},
        {QStringLiteral("<b>bez końca <i>znaczników"), true, QStringLiteral("bez końca znaczników")},
        {QStringLiteral("<script>alert(1)</script>tekst"), false, QStringLiteral("<script>alert(1)</script>tekst")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        TfMessageBox box;
        box.UstawTeksty(c.text, QStringLiteral("T"), QStringLiteral("Nagłówek"), c.html, false);
        EXPECT_EQ(box.PlainText(), c.shown);
        EXPECT_EQ(box.lTytul->text(), QStringLiteral("Nagłówek"));
    }
}

TEST(MessageBox, CaptionUwagaGainsItsExclamationMark)
{
    // Only the exact word is changed: an existing mark is not doubled, and the lower-case form
    // stays as it is.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Uwaga"), QStringLiteral("Uwaga!")},
        {QStringLiteral("Uwaga!"), QStringLiteral("Uwaga!")},
        {QStringLiteral("uwaga"), QStringLiteral("uwaga")},
        {QStringLiteral("Błąd"), QStringLiteral("Błąd")},
    };
    for (const auto& [given, shown] : cases) {
        TfMessageBox box;
        box.UstawTeksty(QStringLiteral("x"), given, QString(), false, false);
        EXPECT_EQ(box.windowTitle(), shown);
    }
}

TEST(MessageBox, GrowsWithTheTextUpToTheScreenLessHundredAndStartsAtTheTop)
{
    // The limit is the full screen height less 100, so 700 on a screen 800 high.
    const int screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    TfMessageBox small;
    small.UstawTeksty(QStringLiteral("Jedna linia"), QStringLiteral("T"), QString(), false, false);
    EXPECT_LT(small.height(), screenHeight - 100);
    small.show();
    // Lets the layout settle, as the label and the scroll area are measured next.
    QCoreApplication::processEvents();
    // The whole text fits, by the label's own measure, without a scroll bar.
    EXPECT_GE(small.lOpis->height(), small.lOpis->heightForWidth(small.lOpis->width()));
    EXPECT_LE(small.lOpis->height(), small.SC->viewport()->height());
    EXPECT_LE(small.lOpis->width(), small.SC->viewport()->width());

    TfMessageBox tall;
    QStringList lines;
    for (int i = 0; i < 400; ++i)
        lines << QStringLiteral("Wiersz %1").arg(i);
    tall.UstawTeksty(lines.join(QLatin1Char('\n')), QStringLiteral("T"), QString(), false, false);
    EXPECT_EQ(tall.height(), screenHeight - 100);
    tall.show();
    QCoreApplication::processEvents();
    QScrollBar* bar = tall.SC->verticalScrollBar();
    // With nothing to scroll, the check below for a return to 0 would hold trivially.
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_GE(tall.lOpis->height(), tall.lOpis->heightForWidth(tall.lOpis->width()));
    EXPECT_LE(tall.lOpis->x() + tall.lOpis->width(), tall.SC->viewport()->width()) << "no text under the scroll bar";
    // Scrolled to the end first, so that TimerTimer has a position to reset.
    bar->setValue(bar->maximum());
    tall.TimerTimer();
    EXPECT_EQ(bar->value(), 0);
    tall.btnOK->click();
}

TEST(MessageBox, HugeTextStaysWithinTheScreenAndCopiesWhole)
{
    QString text;
    // The longest line, w99999 with its line break, takes 7 characters, so 8 per line is enough to
    // avoid growing the string in the loop.
    text.reserve(100'000 * 8);
    for (int i = 0; i < 100'000; ++i)
        text += QStringLiteral("w%1\n").arg(i);
    TfMessageBox box;
    box.UstawTeksty(text, QStringLiteral("T"), QString(), false, false);
    EXPECT_EQ(box.height(), QGuiApplication::primaryScreen()->geometry().height() - 100);
    const QString shown = box.PlainText();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("w0\nw1\n")));
    // The given text ends with a line break; the shown text does not.
    EXPECT_TRUE(shown.endsWith(QStringLiteral("w99999")));
}

TEST(MessageBox, CtrlCCopiesTheTextAsShownWithoutMarkup)
{
    TfMessageBox box;
    box.UstawTeksty(QStringLiteral("<b>Plik</b> a&lt;b<BR />drugi<br>trzeci"), QStringLiteral("T"), QString(), true,
                    false);
    // The expected copy has the entity decoded and both spellings of the br tag turned into line
    // breaks.
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = Clipboard().Data();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->text(), QStringLiteral("Plik a<b\ndrugi\ntrzeci"));

    // Ctrl with another modifier is not the copy key.
    Clipboard().WriteText(QStringLiteral("poprzedni"));
    // The clipboard was given a known text first, so an unwanted copy would be noticed.
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Clipboard().Data()->text(), QStringLiteral("poprzedni"));
}

TEST(MessageBox, DontShowAgainBoxAppearsOnRequestBelowTheText)
{
    TfMessageBox box;
    box.UstawTeksty(QStringLiteral("x"), QStringLiteral("T"), QString(), false, false);
    EXPECT_TRUE(box.cbNoShow->isHidden());
    // The same box is set up a second time: the last argument has to bring the check box back
    // after it was hidden.
    box.UstawTeksty(QStringLiteral("x"), QStringLiteral("T"), QString(), false, true);
    EXPECT_FALSE(box.cbNoShow->isHidden());
    EXPECT_EQ(box.cbNoShow->text(), QStringLiteral("Nie pokazuj więcej tego komunikatu"));
    // From top to bottom: the text area, the check box, the buttons, with no overlap.
    EXPECT_LE(box.SC->geometry().bottom(), box.cbNoShow->y());
    EXPECT_LE(box.cbNoShow->geometry().bottom(), box.btnOK->y());
    box.cbNoShow->setChecked(true);
    EXPECT_TRUE(box.NoShow());
}
