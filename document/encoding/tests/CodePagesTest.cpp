// The code pages a user can choose: the menu's table and the names that find a code page.

#include "document/encoding/CodePageList.h"
#include "platform/CodePages.h"

#include <QSet>
#include <gtest/gtest.h>

// Documents and the DefaultCodePage setting find a page by its caption, and the status bar
// shows it: every page the converters read is offered once, under a caption of its own.
TEST(CodePages, TableOffersEveryConverterPageOnceUnderItsOwnCaption)
{
    QSet<int> pages;
    QSet<QString> captions;
    for (const CodePageInfo& page : SystemCodePages()) {
        EXPECT_TRUE(IsKnownCodePage(page.CodePage)) << page.CodePage;
        EXPECT_FALSE(pages.contains(page.CodePage)) << page.CodePage;
        pages.insert(page.CodePage);
        const QString caption = QString::fromUtf8(page.Description).toLower();
        EXPECT_FALSE(caption.contains(u'&')) << page.Description;
        EXPECT_FALSE(captions.contains(caption)) << page.Description;
        captions.insert(caption);
    }
    for (int page : KnownCodePages())
        EXPECT_TRUE(pages.contains(page)) << page;
    EXPECT_EQ(SystemCodePages().front().CodePage, 1250);
    EXPECT_STREQ(SystemCodePages().front().Description, "Europa Środkowa (Windows)");
}

TEST(CodePages, MenuEntriesSeparateFamiliesInTableOrder)
{
    const CodePageInfo pages[] = {{1250, 1250, "A"}, {852, 1250, "B"}, {1251, 1251, "C"}, {1252, 1252, "D"},
                                  {850, 1252, "E"}};
    using E = CodePageMenuEntry;
    const std::vector<E> expected = {{"-", -1}, {"A", 1250}, {"B", 852}, {"-", -1}, {"C", 1251},
                                     {"-", -1}, {"D", 1252}, {"E", 850}};
    EXPECT_EQ(CodePageMenuEntries(pages), expected);

    // A first page of family 0 gets no separator before it.
    const CodePageInfo familyZero[] = {{20127, 0, "A"}, {1250, 1250, "B"}};
    EXPECT_EQ(CodePageMenuEntries(familyZero), (std::vector<E>{{"A", 20127}, {"-", -1}, {"B", 1250}}));

    const std::vector<E> shipped = CodePageMenuEntries();
    EXPECT_TRUE(shipped.front().IsSeparator());
    EXPECT_EQ(shipped[1], (E{QStringLiteral("Europa Środkowa (Windows)"), 1250}));
}

// What a document is told to use by name (a script, the DefaultCodePage setting) is found
// in the menu's own table, so a caption the menu shows always works.
TEST(CodePages, CaptionsFindTheirCodePageInAnyLetterCase)
{
    const struct {
        const char* caption;
        std::optional<int> codePage;
    } cases[] = {{"Europa Środkowa (Windows)", 1250},
                 {"EUROPA zachodnia (windows)", 1252},
                 {"unicode (utf-8)", 65001},
                 {"Domyślnie", 0},
                 {"DOMYŚLNIE", 0},
                 // A separator's caption is no code page.
                 {"-", std::nullopt},
                 {"", std::nullopt},
                 {"Europa Środkowa", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(CodePageOfCaption(QString::fromUtf8(c.caption)), c.codePage) << c.caption;
    for (const CodePageMenuEntry& entry : CodePageMenuEntries()) {
        if (!entry.IsSeparator())
            EXPECT_EQ(CodePageOfCaption(entry.Caption), entry.Tag) << entry.Caption.toStdString();
    }
}

TEST(CodePages, CharsetNamesFindTheirCodePageByAnyAlias)
{
    const struct {
        const char* name;
        int codePage;
    } cases[] = {{"windows-1250", 1250}, {"CP1250", 1250},  {"iso-8859-2", 28592}, {"latin2", 28592},
                 {"ibm852", 852},        {"cp852", 852},    {"IBM866", 866},       {"koi8-r", 20866},
                 {"Shift_JIS", 932},     {"utf-8", 65001},  {"", 0},               {"no-such-set", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CodePageOfCharsetName(c.name), c.codePage) << c.name;
}
