// The spin edit: every value type written and read back, the limits and the arrows they
// enable, the judged faults of the integer kinds, stepping dates by the caret's field,
// the keys each type accepts, and the radix selector's service.

#include "editor/ecIntTypeSelectorService.h"
#include "editor/ecSpinValues.h"
#include "editor/tests/EditsRig.h"
#include "platform/Exception.h"
#include "platform/FixedFormats.h"
#include "platform/Reflection.h"

#include <QKeyEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Midnight of the day, so the value is a whole number and a test adds the time as a fraction: +
// 0.5 is noon, + 0.75 is 18:00.
double Day(int y, int m, int d)
{
    return ToTDateTime(QDateTime(QDate(y, m, d), QTime(0, 0)));
}

// The edit holds a single line, so the column alone places the caret.
void SetCaretX(TCustomSpinSyntaxEdit& edit, int x)
{
    edit.Core()->SetCaretPos(TCaretPos{x, 0});
}

}  // namespace

TEST(SpinEdit, EveryTypeWritesItsTextAndReadsItBack)
{
    struct Case {
        TEditValueType type;
        int precision;
        double written;
        QString text;
        // Kept apart from the written value because the edit's value is read from its text: what
        // formatting drops is gone. -0.126 with precision 2 is shown as "-0.13" and comes back as
        // -0.13, and a vtDate loses its time of day.
        double read;
    } cases[] = {
        {vtInteger, 0, 42, "42", 42},
        {vtInteger, 0, 42.5, "42", 42},  // halves go to the even neighbour
        {vtInteger, 0, 43.5, "44", 44},
        {vtInteger, 0, -7.2, "-7", -7},
        {vtHex, 0, 255, "000000FF", 255},
        {vtHex, 2, 255, "FF", 255},
        {vtHex, 12, 255, "0000000000FF", 255},
        {vtHex, 0, -1, "FFFFFFFF", -1},
        {vtBinary, 0, 0, "0", 0},
        {vtBinary, 8, 5, "00000101", 5},
        {vtBinary, 0, -1, QString(32, u'1'), -1},
        {vtFloat, 0, 2.5, "2.5", 2.5},
        {vtFloat, 0, 1e20, "1E20", 1e20},
        {vtFloat, 3, 2.5, "2.500", 2.5},
        {vtFloat, 2, -0.126, "-0.13", -0.13},
        {vtFloat, 19, 0.1, "0.1000000000000000000", 0.1},
        {vtTime, 0, 0.75, "18:00:00", 0.75},
        {vtDate, 0, Day(2024, 2, 29), "2024-02-29", Day(2024, 2, 29)},
        {vtDate, 0, Day(2024, 2, 29) + 0.5, "2024-02-29", Day(2024, 2, 29)},
        {vtDateTime, 0, Day(2024, 1, 31) + 0.75, "2024-01-31 18:00:00", Day(2024, 1, 31) + 0.75},
        {vtDateTime, 0, Day(2024, 1, 31), "2024-01-31", Day(2024, 1, 31)},
    };
    for (const Case& c : cases) {
        TSpinSyntaxEdit edit;
        edit.SetValueType(c.type);
        // 0 in the table means that the type's default format is wanted, so the precision is left
        // untouched.
        if (c.precision)
            edit.SetPrecision(c.precision);
        // Cleared so that the flag checked below can only come from SetValue.
        edit.SetModified(false);
        edit.SetValue(c.written);
        EXPECT_EQ(edit.Text(), c.text) << int(c.type) << " " << c.written;
        EXPECT_DOUBLE_EQ(edit.Value(), c.read) << int(c.type) << " " << c.written;
        EXPECT_TRUE(edit.Modified());
    }
}

// The order matters: 2147483647.6 rounded first would become 2147483648, which no longer fits a
// signed 32-bit integer. NaN fails every comparison with a limit, so clamping alone cannot catch
// it; it is expected as 0. Hex and binary show the same signed limits as bit patterns, so the
// largest value is 31 ones in binary.
TEST(SpinEdit, IntegerKindsClampValuesBeyondThirtyTwoBitsBeforeRounding)
{
    struct Case {
        TEditValueType type;
        double written;
        QString text;
    } cases[] = {
        {vtInteger, 1e30, "2147483647"},   {vtInteger, -1e30, "-2147483648"}, {vtInteger, 2147483647.6, "2147483647"},
        {vtHex, 1e30, "7FFFFFFF"},         {vtHex, -1e30, "80000000"},       {vtBinary, 1e30, "1111111111111111111111111111111"},
        {vtInteger, std::nan(""), "0"},
    };
    for (const Case& c : cases) {
        TSpinSyntaxEdit edit;
        edit.SetValueType(c.type);
        edit.SetValue(c.written);
        EXPECT_EQ(edit.Text(), c.text) << int(c.type) << " " << c.written;
    }
    // Dates and times beyond the calendar stay inside it.
    TSpinSyntaxEdit date;
    date.SetValueType(vtDate);
    date.SetValue(1e30);
    EXPECT_EQ(date.Text(), QStringLiteral("9999-12-31"));
    // The calendar limit belongs to the date types. The same edit switched to vtFloat takes 1e30
    // unchanged.
    date.SetValueType(vtFloat);
    date.SetValue(1e30);
    EXPECT_EQ(date.Text(), QStringLiteral("1E30"));
}

TEST(SpinEdit, BinaryTextsOfOtherCharactersOrMoreThanThirtyTwoDigitsAreInvalid)
{
    EXPECT_EQ(BinaryToInt(QStringLiteral("101")), 5);
    EXPECT_EQ(BinaryToInt(QString()), 0);
    // All 32 digits are used as bits of a signed integer, so 32 ones are -1 and not an overflow.
    // One digit more, as in the last bad text below, is refused even though its other digits are
    // zeros.
    EXPECT_EQ(BinaryToInt(QString(32, u'1')), -1);
    for (const QString& bad : {QStringLiteral("102"), QStringLiteral("1 0"), QStringLiteral("1") + QString(32, u'0')}) {
        try {
            BinaryToInt(bad);
            // Reached only if no exception came; without it a text that is wrongly accepted would
            // pass unnoticed.
            ADD_FAILURE() << bad.toStdString();
        } catch (const EConvertError& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Invalid binary number"));
        }
    }
    // Read through the edit, an invalid text is the clamped 0.
    TSpinSyntaxEdit edit;
    edit.SetValueType(vtBinary);
    edit.SetText(QStringLiteral("102"));
    EXPECT_EQ(edit.Value(), 0);
    // The text has 33 digits. It reads as 0, and once the minimum of 3 is in use the edit rewrites
    // it as the clamped value, "11" in binary.
    edit.SetText(QStringLiteral("1") + QString(32, u'0'));
    edit.SetMinValue(3);
    edit.SetUseMinValue(true);
    EXPECT_EQ(edit.Text(), QStringLiteral("11"));
    // Setting the text does not correct it again, so here the minimum is applied while reading:
    // the invalid text gives 0, raised to 3.
    edit.SetText(QStringLiteral("1") + QString(32, u'0'));
    EXPECT_EQ(edit.Value(), 3);
}

// The texts fail for different reasons: foreign characters, numbers beyond 32 bits (nine hex
// digits, for one), a decimal comma, an empty text, and hours or days that do not exist. None of
// them may throw out of Value().
TEST(SpinEdit, MalformedTextsReadAsTheClampedZero)
{
    struct Case {
        TEditValueType type;
        QString text;
    } cases[] = {
        {vtInteger, "12a"}, {vtInteger, "99999999999"}, {vtHex, "G1"}, {vtHex, "100000000"}, {vtFloat, "1,5"},
        {vtFloat, ""},      {vtTime, "25:00:00"},       {vtDate, "2024-02-30"},            {vtDateTime, "2024-01-01 x"},
    };
    for (const Case& c : cases) {
        TSpinSyntaxEdit edit;
        edit.SetValueType(c.type);
        edit.SetText(c.text);
        EXPECT_EQ(edit.Value(), 0) << c.text.toStdString();
        // Only the maximum is switched on. The 0 of a malformed text lies above -2 and is
        // therefore cut to -2; the minimum of -4 plays no part.
        edit.SetMinValue(-4);
        edit.SetMaxValue(-2);
        edit.SetUseMaxValue(true);
        // Set again because switching on a limit can rewrite the text, as the binary test shows,
        // and then nothing malformed would be left to read.
        edit.SetText(c.text);
        EXPECT_EQ(edit.Value(), -2) << c.text.toStdString();
    }
    // A parsed value comes back as it is, outside the limits too.
    TSpinSyntaxEdit edit;
    edit.SetMaxValue(10);
    edit.SetUseMaxValue(true);
    edit.SetText(QStringLiteral("15"));
    EXPECT_EQ(edit.Value(), 15);
}

TEST(SpinEdit, LimitsClampTheValueAndSwitchTheArrows)
{
    TSpinSyntaxEdit edit;
    // Button 0 steps up and button 1 steps down. Each is enabled only while the value can still
    // move its way within the limits in use.
    TButtonProps* up = edit.Buttons()->Buttons(0);
    TButtonProps* down = edit.Buttons()->Buttons(1);
    edit.SetMaxValue(10);
    edit.SetUseMaxValue(true);
    edit.SetValue(12);
    EXPECT_EQ(edit.Text(), QStringLiteral("10"));
    EXPECT_FALSE(up->Enabled());
    edit.SetValue(9);
    EXPECT_TRUE(up->Enabled());
    EXPECT_TRUE(down->Enabled());
    edit.SetMinValue(9);
    edit.SetUseMinValue(true);
    // The value 9 has not changed, but it now equals the minimum: the arrows follow a change of
    // the limits as well as of the value.
    EXPECT_FALSE(down->Enabled());

    // A maximum below the minimum: the maximum has the last word, and nothing breaks.
    edit.SetMinValue(20);
    edit.SetMaxValue(5);
    // The minimum is applied first and the maximum after it: 12 is raised to 20 and then cut to 5.
    // -100 takes the same way.
    edit.SetValue(12);
    EXPECT_EQ(edit.Text(), QStringLiteral("5"));
    EXPECT_EQ(edit.ClampValue(-100), 5);
    EXPECT_FALSE(up->Enabled());
    // 5 is at the maximum and below the minimum, so there is no step left in either direction.
    EXPECT_FALSE(down->Enabled());
}

TEST(SpinEdit, PrecisionTakesOneToNineteenOnly)
{
    TSpinSyntaxEdit edit;
    edit.SetValueType(vtHex);
    edit.SetValue(255);
    EXPECT_EQ(edit.Text(), QStringLiteral("000000FF"));
    // A new precision rewrites the text at once, without another SetValue.
    edit.SetPrecision(2);
    EXPECT_EQ(edit.Text(), QStringLiteral("FF"));
    edit.SetPrecision(0);
    edit.SetPrecision(20);
    edit.SetPrecision(-1);
    // Values outside 1..19 are ignored, not clamped, so the last accepted 2 is still there after
    // 0, 20 and -1.
    EXPECT_EQ(edit.Precision(), 2);
    edit.SetPrecision(19);
    // 17 zeros and "FF" make the 19 digits. Leading zeros beyond eight hex digits do not count as
    // overflow when the text is read back.
    EXPECT_EQ(edit.Text(), QString(17, u'0') + QStringLiteral("FF"));
    EXPECT_EQ(edit.Value(), 255);
}

// A step changes one field and leaves the others, except where the day must be shortened: 31
// January goes to 29 February in the leap year 2024, and 29 February goes to the 28th in 2023 and
// 2025. Stepping the day does carry over, from 31 January to 1 February.
TEST(SpinEdit, DatesStepByTheFieldInFrontOfTheCaret)
{
    struct Case {
        TEditValueType type;
        QString start;
        int caret;
        bool up;
        QString result;
    } cases[] = {
        {vtDate, "2024-01-31", 2, true, "2024-02-01"},        // days
        {vtDate, "2024-01-31", 6, true, "2024-02-29"},        // months, the day kept in the month
        {vtDate, "2024-03-31", 6, false, "2024-02-29"},
        {vtDate, "2024-02-29", 9, true, "2025-02-28"},        // years
        {vtDate, "2024-02-29", 9, false, "2023-02-28"},
        {vtTime, "10:20:30", 1, true, "11:20:30"},            // hours
        {vtTime, "10:20:30", 4, false, "10:19:30"},           // minutes
        {vtTime, "10:20:30", 7, true, "10:20:31"},            // seconds
        {vtDateTime, "2024-01-31 10:20:30", 12, true, "2024-01-31 11:20:30"},
        {vtDateTime, "2024-01-31 10:20:30", 18, true, "2024-01-31 10:20:31"},
        {vtDateTime, "2024-01-31 10:20:30", 7, true, "2024-02-29 10:20:30"},
    };
    for (const Case& c : cases) {
        TSpinSyntaxEdit edit;
        edit.SetValueType(c.type);
        edit.SetText(c.start);
        SetCaretX(edit, c.caret);
        c.up ? edit.StepUp() : edit.StepDown();
        EXPECT_EQ(edit.Text(), c.result) << c.start.toStdString() << " @" << c.caret;
        // The caret stays in its field for the next step.
        EXPECT_EQ(edit.Core()->CaretPos().X, c.caret);
    }
    // Numbers step by the increment.
    TSpinSyntaxEdit number;
    number.SetValueType(vtFloat);
    number.SetIncrement(0.25);
    number.StepUp();
    // Two steps of 0.25 from the new edit's 0. The result 0.5 is exact in binary, so the text can
    // be compared.
    number.StepUp();
    EXPECT_EQ(number.Text(), QStringLiteral("0.5"));
}

// The filter judges single characters, not the number they form: "-12+" and "1.5e.3" are kept
// although neither is a number. A typed comma becomes the decimal point in vtFloat. The last case
// is an Arabic-Indic digit, which Unicode counts as a digit but the edit must refuse.
TEST(SpinEdit, KeysTypeOnlyWhatTheTypeAcceptsAndStepOrRewrite)
{
    struct Case {
        TEditValueType type;
        QString typed;
        QString kept;
    } cases[] = {
        {vtInteger, "-1a2+", "-12+"}, {vtHex, "fFg9", "fF9"},     {vtBinary, "1021", "101"},
        {vtFloat, "1,5e.3", "1.5e.3"}, {vtTime, "1:2-3", "1:23"}, {vtDate, "1-2:3", "1-23"},
        {vtDateTime, "1- :x", "1- :"},  {vtInteger, QString(QChar(0x0661)), ""},
    };
    for (const Case& c : cases) {
        TSpinSyntaxEdit edit;
        edit.SetValueType(c.type);
        // Emptied first, so that the text at the end holds nothing but the accepted keys.
        edit.SetText(QString());
        for (QChar ch : c.typed) {
            // Sent as the keyboard does: the key may be unknown, the text is what counts.
            QKeyEvent press(QEvent::KeyPress, ch.unicode() < 128 ? ch.toUpper().unicode() : 0, Qt::NoModifier,
                            QString(ch));
            QApplication::sendEvent(&edit, &press);
        }
        EXPECT_EQ(edit.Text(), c.kept) << c.typed.toStdString();
    }

    TSpinSyntaxEdit edit;
    edit.SetText(QStringLiteral("007"));
    // Return writes the value back in its normal form, "007" as "7", and selects it.
    QTest::keyClick(&edit, Qt::Key_Return);
    EXPECT_EQ(edit.Text(), QStringLiteral("7"));
    EXPECT_EQ(edit.Core()->SelText(), QStringLiteral("7"));
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_Up);
    QTest::keyClick(&edit, Qt::Key_Down);
    // 7 goes to 8, 9 and back to 8.
    EXPECT_EQ(edit.Text(), QStringLiteral("8"));
}

TEST(SpinEdit, ArrowsStepOnClickRepeatWhileHeldAndTwiceOnADoubleClick)
{
    EditsRig<TSpinSyntaxEdit> rig;
    const QPoint up = rig.Centre(0);
    const QPoint down = rig.Centre(1);
    // If both centres fell on one point, the clicks below would all reach the same button.
    ASSERT_NE(up, down);
    rig.Click(up);
    EXPECT_EQ(rig.edit.Value(), 1);
    // Moves the rig's clock on, so that the next click counts as a new one and not as the second
    // half of a double click.
    rig.now += 1000;
    rig.Click(down);
    EXPECT_EQ(rig.edit.Value(), 0);

    rig.now += 1000;
    rig.Press(up);
    EXPECT_EQ(rig.edit.TrackTimer()->interval(), 500);
    // The ticks are called directly, so the test does not wait for the timer. Three of them bring
    // the value from 0 to 3, and the release adds the step of an ordinary click.
    rig.edit.TrackTimerTick();
    rig.edit.TrackTimerTick();
    rig.edit.TrackTimerTick();
    EXPECT_EQ(rig.edit.Value(), 3);
    rig.Release(up);
    EXPECT_EQ(rig.edit.Value(), 4);

    rig.now += 1000;
    rig.Click(up);
    // The clock stands still between these two clicks, which makes them a double click. Both
    // halves step, from 4 to 6.
    rig.Click(up);
    EXPECT_EQ(rig.edit.Value(), 6);
}

TEST(SpinEdit, FlatAndTheRadixSelectorButton)
{
    TSpinSyntaxEdit edit;
    TButtonProps* selector = edit.Buttons()->Buttons(2);
    EXPECT_FALSE(selector->Visible());
    EXPECT_EQ(selector->Layout(), blLeft);
    EXPECT_NE(selector->GlyphImages(), nullptr);
    edit.SetShowTypeSelector(true);
    EXPECT_TRUE(selector->Visible());
    edit.SetValueType(vtHex);
    EXPECT_EQ(selector->ImageIndex(), 1);
    edit.SetValueType(vtBinary);
    EXPECT_EQ(selector->ImageIndex(), 2);
    edit.SetValueType(vtFloat);
    // A float has no radix to choose, so the button hides although ShowTypeSelector is still on.
    EXPECT_FALSE(selector->Visible());

    edit.SetFlat(true);
    EXPECT_TRUE(edit.Flat());
    EXPECT_TRUE(edit.Buttons()->Buttons(1)->Flat());
    // Flat is passed on to the arrows but not to the selector button.
    EXPECT_FALSE(selector->Flat());
}

TEST(SpinEdit, TheSelectorOpensThroughTheRegisteredServiceOnly)
{
    // Stands in for the popup: it records the rectangle it is given and picks hexadecimal at once.
    struct Recorder : IIntTypeSelectorService {
        QList<QRect> shown;
        void ShowIntTypeSelector(TCustomSpinSyntaxEdit* Edit, const QRect& R) override
        {
            shown << R;
            Edit->SetValueType(vtHex);
        }
    } recorder;
    EditsRig<TSpinSyntaxEdit> rig;
    rig.edit.SetShowTypeSelector(true);
    rig.edit.SetValue(255);
    const QPoint at = rig.Centre(2);
    rig.Click(at);
    EXPECT_EQ(rig.edit.ValueType(), vtInteger);  // nothing registered: nothing happens

    RegisterIntTypeSelectorService(&recorder);
    rig.now += 1000;
    rig.Click(at);
    // The recorder is a local object, so it is unregistered before the first ASSERT, which could
    // leave the test early and keep a dangling pointer registered.
    RegisterIntTypeSelectorService(nullptr);
    ASSERT_EQ(recorder.shown.size(), 1);
    EXPECT_EQ(recorder.shown[0].size(), rig.edit.Buttons()->Buttons(2)->Bounds().size());
    EXPECT_EQ(rig.edit.ValueType(), vtHex);
    // The value 255 survives the change of type and is written anew in eight hex digits.
    EXPECT_EQ(rig.edit.Text(), QStringLiteral("000000FF"));
}

TEST(SpinEdit, ANewEditStoresNothingThatHoldsItsDefault)
{
    TSpinSyntaxEdit edit;
    for (const char* name : {"AutoSize", "AutoSelect", "TabMode", "MultiLine", "ScrollBars", "Increment", "Precision",
                             "MaxValue", "MinValue", "UseMaxValue", "UseMinValue", "ValueType", "ShowTypeSelector",
                             "Flat"}) {
        const TPropInfo* prop = GetPropInfo(&edit, QString::fromLatin1(name));
        // Stops here because the next line dereferences the pointer; it also catches a property
        // that was renamed or is no longer published.
        ASSERT_NE(prop, nullptr) << name;
        EXPECT_FALSE(IsStoredProp(&edit, *prop)) << name;
    }
    // The edit sets this button up differently from a plain one: hidden, on the left, with an
    // image. These three are put back to the button's own defaults so that every name in the list
    // can be expected as not stored.
    TButtonProps* button = edit.Buttons()->Buttons(2);
    button->SetVisible(true);
    button->SetLayout(blRight);
    button->SetImageIndex(-1);
    for (const char* name : {"Visible", "Width", "GlyphKind", "Layout", "Flat", "TrackTime", "UpDown", "Checked",
                             "ImageCount", "ImageIndex", "Enabled", "Cursor", "TrackDelay", "AutoCheck", "ThemeUsing"}) {
        const TPropInfo* prop = GetPropInfo(button, QString::fromLatin1(name));
        ASSERT_NE(prop, nullptr) << name;
        EXPECT_FALSE(IsStoredProp(button, *prop)) << name;
    }
    // The counter-check: a value off its default must be reported as stored, or the loops above
    // would prove nothing.
    edit.SetIncrement(2.5);
    EXPECT_TRUE(IsStoredProp(&edit, *GetPropInfo(&edit, u"Increment")));
    EXPECT_EQ(GetPropText(&edit, *GetPropInfo(&edit, u"ValueType")), QStringLiteral("vtInteger"));
}
