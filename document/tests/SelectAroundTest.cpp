// Selecting the sentence, tag, tag block or brackets around the caret. In the tables "|" is
// the caret and ‹…› the range expected around it; a text without ‹…› expects none.

#include "document/select/SelectAround.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    SelectAroundKind kind;
    const char16_t* text;
};

struct Marked {
    QString plain;
    int caret = -1;
    std::optional<SelectedRange> expected;
};

Marked Parse(const char16_t* Text)
{
    Marked m;
    int start = -1;
    for (QChar c : QString::fromUtf16(Text)) {
        if (c == u'|')
            m.caret = int(m.plain.size());
        else if (c == u'‹')
            start = int(m.plain.size());
        else if (c == u'›')
            m.expected = SelectedRange{start, int(m.plain.size()) - start};
        else
            m.plain += c;
    }
    return m;
}

constexpr auto Sentence = SelectAroundKind::Sentence;
constexpr auto Tag = SelectAroundKind::Tag;
constexpr auto Block = SelectAroundKind::TagBlock;
constexpr auto Brackets = SelectAroundKind::Brackets;

TEST(SelectAround, TableOverKinds)
{
    static const Row rows[] = {
        // The sentence: between the boundaries, blanks trimmed at both ends.
        {Sentence, u"Pierwsze. ‹Drugie zd|anie›! Trzecie"},
        {Sentence, u"‹Jedno zda|nie›"},
        {Sentence, u"<p>  ‹Tekst| akapitu›  </p>"},
        {Sentence, u"a.|.b"},
        {Sentence, u"|"},
        {Sentence, u"‹koniec tekstu|›"},
        // The tag the caret stands in, or the next one between tags.
        {Tag, u"tekst ‹<a hr|ef=\"x\">›link</a>"},
        {Tag, u"<b>te|kst‹<i>›"},
        {Tag, u"<p>ab|c‹</p>›"},
        {Tag, u"|‹<html>›"},
        {Tag, u"<b>tekst bez znacznika|"},
        {Tag, u"<niedomknię|ty"},
        {Tag, u"‹<br /|>›"},
        // The tag block: to the matching tag across nested tags of the same name.
        {Block, u"‹<d|iv><div>x</div></div>›<div></div>"},
        {Block, u"<div>‹<div>x</d|iv>›</div>"},
        {Block, u"‹<div><div>x</div></d|iv>›"},
        {Block, u"‹<br|/>› tekst</br>"},
        {Block, u"<p|>bez końca"},
        {Block, u"‹<b|>tekst</b>›"},
        // A longer name that begins with the same letters is another tag.
        {Block, u"‹<b|><body>x</body></b>›"},
        {Block, u"<b|><body>x</body>"},
        {Block, u"<b>x</body>‹<b>y</b|>›"},
        {Block, u"‹<b|>x</b›"},
        // The brackets: the innermost unclosed one before the caret through its match.
        {Brackets, u"f‹(a, [b], |c)›"},
        {Brackets, u"f(a, ‹[|b]›, c)"},
        {Brackets, u"‹{ a(); b|; }›"},
        {Brackets, u"(x) ‹(|y›"},
        {Brackets, u"(x) |y"},
        {Brackets, u"|"},
        {Brackets, u"(a) ‹[|(b) c]› d)"},
    };
    for (const Row& row : rows) {
        const Marked m = Parse(row.text);
        SCOPED_TRACE(m.plain.toStdString() + " @" + std::to_string(m.caret));
        const auto got = SelectAround(m.plain, m.caret, row.kind);
        ASSERT_EQ(got.has_value(), m.expected.has_value());
        if (got) {
            EXPECT_EQ(m.plain.mid(got->start, got->length).toStdString(),
                      m.plain.mid(m.expected->start, m.expected->length).toStdString());
            EXPECT_EQ(got->start, m.expected->start);
        }
    }
}

TEST(SelectAround, StaysInsideTheTextForAnyCaret)
{
    const QString texts[] = {QString(), QStringLiteral("<"), QStringLiteral("</>"), QStringLiteral("<a></a"),
                             QStringLiteral("((("), QStringLiteral("<a/>"), QStringLiteral("<>")};
    for (const QString& text : texts)
        for (int caret = -2; caret <= text.size() + 2; ++caret)
            for (auto kind : {Sentence, Tag, Block, Brackets})
                if (const auto r = SelectAround(text, caret, kind)) {
                    EXPECT_GE(r->start, 0);
                    EXPECT_GT(r->length, 0);
                    EXPECT_LE(r->start + r->length, text.size());
                }
}

}  // namespace
