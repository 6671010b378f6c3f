// ASCII case and hex digits: nothing outside A-Z changes, whatever the user's language.

#include "platform/AsciiText.h"

#include <gtest/gtest.h>

TEST(AsciiText, OnlyAsciiLettersFoldAndOnlyAsciiDigitsCount)
{
    EXPECT_EQ(AsciiLowerCase(QStringLiteral("ÀbC-İĄ_Z")), QStringLiteral("Àbc-İĄ_z"));
    const std::tuple<QString, QString, bool> pairs[] = {
        {QStringLiteral("Range"), QStringLiteral("rANGE"), true},
        {QStringLiteral("ĄB"), QStringLiteral("ąb"), false},  // a Polish letter keeps its case
        {QStringLiteral("i"), QStringLiteral("İ"), false},
        {QStringLiteral("ab"), QStringLiteral("abc"), false},
        {QString(), QString(), true},
        {QStringLiteral("@["), QStringLiteral("`{"), false},  // the neighbours of A-Z and a-z
    };
    for (const auto& [a, b, same] : pairs)
        EXPECT_EQ(SameTextAsciiNoCase(a, b), same) << a.toStdString() << " / " << b.toStdString();

    const std::pair<char16_t, int> digits[] = {{u'0', 0}, {u'9', 9}, {u'a', 10}, {u'F', 15}, {u'g', -1},
                                               {u'/', -1}, {u':', -1}, {u'@', -1}, {0xFF10, -1}};
    for (const auto& [c, value] : digits)
        EXPECT_EQ(HexDigitValue(c), value) << int(c);
}
