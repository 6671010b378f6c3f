// The text form of a marker: five numbers; malformed text raises (the state-file reader
// then drops the marker), keeping the numbers read before.

#include "editor/ecMarker.h"

#include <QRandomGenerator>

// Checks the text form of a marker both ways: AsString writes text position, caret and scroll
// position as five numbers, and SetAsString reads them back. The first test covers text that
// parses, the second text that breaks off part way.
TEST(MarkerText, FiveNumbersInOrderAndBack)
{
    const TMarker marker(TextPos(120), TCaretPos{4, 7}, QPoint(0, 3));
    EXPECT_EQ(marker.AsString(), QStringLiteral("120;4;7;0;3"));
    QRandomGenerator random(5991);
    for (int i = 0; i < 1000; ++i) {
        // The unsigned draws are cast to int, so about half the numbers are negative, and the
        // fixed seed makes each run draw the same ones.
        const TMarker m(TextPos(int(random.generate())), TCaretPos{int(random.generate()), int(random.generate())},
                        QPoint(int(random.generate()), int(random.generate())));
        TMarker back;
        back.SetAsString(m.AsString());
        ASSERT_EQ(back.AsString(), m.AsString());
        ASSERT_EQ(back.Position(), m.Position());
        ASSERT_EQ(back.CaretPos(), m.CaretPos());
        ASSERT_EQ(back.ScrollPos(), m.ScrollPos());
    }
    TMarker copy;
    copy.CopyFrom(marker);
    EXPECT_EQ(copy.AsString(), marker.AsString());
    TMarker spaced;
    // Blanks and quotes around a number are dropped, and a sixth item is ignored.
    spaced.SetAsString(QStringLiteral(" 1 ; \"2\" ;3;4;5;extra"));
    EXPECT_EQ(spaced.AsString(), QStringLiteral("1;2;3;4;5"));
}

TEST(MarkerText, MalformedTextRaisesKeepingWhatWasRead)
{
    struct Case {
        const char* text;
        bool listError;  // else a conversion error
        const char* after;
    };
    // Each number is stored as soon as it is read: "1;2;3;4" fills four fields, then raises for
    // the missing fifth, which stays 0.
    const Case cases[] = {
        {"1;2;x", false, "1;2;0;0;0"},
        {"1;2;3;4", true, "1;2;3;4;0"},
        {"", true, "0;0;0;0;0"},
        {"1;2;3;4;99999999999", false, "1;2;3;4;0"},
        {"1;2;3;4;5.5", false, "1;2;3;4;0"},
        {"a b c d e", false, "0;0;0;0;0"},
    };
    for (const Case& c : cases) {
        TMarker m;
        try {
            m.SetAsString(QString::fromLatin1(c.text));
            // Reached only when nothing was raised.
            ADD_FAILURE() << c.text;
        } catch (const EListError&) {
            EXPECT_TRUE(c.listError) << c.text;
        } catch (const EConvertError&) {
            EXPECT_FALSE(c.listError) << c.text;
        }
        EXPECT_EQ(m.AsString(), QString::fromLatin1(c.after)) << c.text;
    }
}
