/*
 * Checks how a lexer name becomes a language key: a group before the first "::" is dropped, spaces
 * are trimmed, ASCII letters are lower-cased, and certain whole names give a fixed key.
 */
#include "engine/ecSyntaxNames.h"

#include <gtest/gtest.h>

TEST(SyntaxNames, LexerNamesDecodeToLanguageKeys)
{
    // "Style sheets" becomes "css" despite the spaces around it.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Web::HTML Documents", u"html"},
        {u"Web :: Style sheets ", u"css"},
        {u"Web::Java Script", u"javascript"},
        {u"SQL::MySQL SQL", u"mysql"},
        {u"Pascal", u"pascal"},
        {u"C++", u"c++"},
        {u"Programming::C++", u"c++"},
        {u"A::B::C", u"b::c"},       // only the first "::" splits
        {u"ŻÓŁW::Żółw", u"Żółw"},    // only ASCII letters are lower-cased
        {u"HTML documents x", u"html documents x"},  // whole-text replacements only
        {u"", u""},
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ(DecodeSyntaxName(QString::fromUtf16(name)), QString::fromUtf16(key)) << QString::fromUtf16(name).toStdString();
}
