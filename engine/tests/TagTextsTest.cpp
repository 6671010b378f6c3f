/*
 * Checks a text table that numbers texts in the order of adding, finds them by exact comparison
 * and tracks the shortest and longest length.
 */
#include "engine/ecTagTexts.h"

#include <gtest/gtest.h>

#include <string>

TEST(TagTexts, IndexesFollowTheOrderOfAddingAndTextsCompareWhole)
{
    TTagTexts texts;
    EXPECT_EQ(texts.Find(u"a"), -1);
    // Texts that differ only in the last unit of a group of four, in the tail after
    // one, or in length alone.
    const std::u16string words[] = {u"abcd", u"abce", u"abcdefgh", u"abcdefgi", u"abcdefghi", u"ab", u"abc", u""};
    for (int i = 0; i < int(std::size(words)); ++i)
        EXPECT_EQ(texts.Add(words[i]), i);
    EXPECT_EQ(texts.Add(u"abce"), 1) << "a text added again keeps its index";
    EXPECT_EQ(texts.Count(), int(std::size(words)));
    for (int i = 0; i < int(std::size(words)); ++i) {
        EXPECT_EQ(texts.Find(words[i]), i);
        EXPECT_EQ(texts.Text(i), words[i]);
    }
    for (const std::u16string_view absent : {u"abcf", u"abcdefgj", u"a", u"abcdefghij", u"ABCD"})
        EXPECT_EQ(texts.Find(absent), -1);
    // The empty text counts as length 0, and "abcdefghi" gives 9.
    EXPECT_EQ(texts.MinLength(), 0);
    EXPECT_EQ(texts.MaxLength(), 9);

    texts.Clear();
    EXPECT_TRUE(texts.IsEmpty());
    EXPECT_EQ(texts.Find(u"abcd"), -1);
    EXPECT_EQ(texts.Add(u"xyz"), 0);
    // Clear must forget the old lengths too; otherwise the minimum would still be 0 and the
    // maximum 9.
    EXPECT_EQ(texts.MinLength(), 3);
    EXPECT_EQ(texts.MaxLength(), 3);
}

TEST(TagTexts, ManyTextsStayFoundAsTheTableGrows)
{
    TTagTexts texts;
    std::vector<std::u16string> words;
    for (int i = 0; i < 5000; ++i) {
        // Multiples of one number are all different, so each text is new and its index equals i; a
        // repeated text would return an earlier index.
        const std::string digits = std::to_string(i * 7919);
        words.emplace_back(digits.begin(), digits.end());
    }
    for (size_t i = 0; i < words.size(); ++i)
        ASSERT_EQ(texts.Add(words[i]), int(i));
    for (size_t i = 0; i < words.size(); ++i)
        ASSERT_EQ(texts.Find(words[i]), int(i)) << i;
    EXPECT_EQ(texts.Find(u"x"), -1);
}
