/*
 * Checks the markup formatter on small pages: line structure, rewritten tags, wrapping, and the
 * content that must pass through untouched. Html runs one text through a new formatter with a
 * given mode and line break, and Lines builds an expected text in which each line, the last
 * included, ends in the break. Most cases compare the whole output; those about raw blocks look
 * for one piece of it, and those about broken input ignore white space.
 */
#include "document/format/LumHTMLFormatter.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QString Html(const QString& code, bool xml = false, const QString& newLine = QStringLiteral("\r\n"))
{
    TLumHTMLFormatter f;
    // Mode and break text are set before Parse, which lays out the text in that one call.
    f.fXML = xml;
    f.fNewLine = newLine;
    f.Parse(code);
    return f.fOutput;
}

QString Lines(std::initializer_list<const char*> lines, const char* br = "\r\n")
{
    QString s;
    for (const char* line : lines)
        s += QString::fromUtf8(line) + QString::fromLatin1(br);
    return s;
}

TEST(HtmlFormatter, PageComesOutAsNineLinesWithTheDocumentsBreak)
{
    const QString page = QStringLiteral(
        "<html><head><title>T</title></head><body><div></div><p>x</p></body></html>");
    for (const char* br : {"\r\n", "\n"}) {
        // Head and body stand at the same depth as html, so html itself adds no indentation, while
        // the content of head and body moves in by two blanks.
        const QString expected = Lines({"<html>", "<head>", "  <title>T</title>", "</head>", "<body>",
                                        "  <div></div>", "  <p>x</p>", "</body>", "</html>"},
                                       br);
        EXPECT_EQ(Html(page, false, QString::fromLatin1(br)), expected) << qPrintable(br);
    }
}

TEST(HtmlFormatter, ListItemsStandOneLevelDeeper)
{
    EXPECT_EQ(Html(QStringLiteral("<ul><li>a</li><li>b</li></ul>")),
              QStringLiteral("<ul>\r\n  <li>a</li>\r\n  <li>b</li>\r\n</ul>\r\n"));
}

TEST(HtmlFormatter, TagsAreRewritten)
{
    // Values get double quotes, a bare attribute gets its own name as value, and img and br are
    // closed with " />" while input is not. An empty value stays empty and is not taken for a bare
    // attribute.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<A HREF=x.html Class='c'>", "<a href=\"x.html\" class=\"c\">"},
        {"<IMG SRC=a.png>", "<img src=\"a.png\" />"},
        {"<br>", "<br />"},
        {"<input checked>", "<input checked=\"checked\">"},
        {"<input value=\"\">", "<input value=\"\">"},
        // A value that holds a double quote keeps its single quotes.
        {"<a title='say \"hi\"'>", "<a title='say \"hi\"'>"},
        // Names in SVG keep their case; the HTML around them does not.
        {"<svg viewBox=\"0 0 1 1\"><linearGradient gradientUnits=u></linearGradient></svg><B>",
         "<svg viewBox=\"0 0 1 1\"><linearGradient gradientUnits=\"u\"></linearGradient></svg><b>"},
        // Text with a lone "<" is no tag.
        {"a < b and c > d", "a < b and c > d"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Html(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(HtmlFormatter, LongTextBreaksAfterColumn80)
{
    const QString words = QString(QStringLiteral("word ")).repeated(30).trimmed();
    const QStringList lines = Html(words).split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 2);
    // Each word takes 5 columns with its blank. After 16 words the next blank would be at column
    // 80, so the 17th still fits on the line: 17 * 5 - 1 = 84.
    EXPECT_EQ(lines[0].size(), 84);  // the white space after column 80 breaks the line
    // Wrapping only turns blanks into breaks, so joining the lines with blanks must give the text
    // back.
    EXPECT_EQ(lines.join(u' '), words);

    // Deep in the tree the limit moves with the indentation.
    QString deep;
    for (int i = 0; i < 11; ++i)
        deep += QStringLiteral("<div>");
    const QStringList deepLines = Html(deep + words).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(deepLines.last().startsWith(QString(22, u' ') + QStringLiteral("word"))) << qPrintable(deepLines.last());
    // Eleven levels indent by 22. With a limit fixed at column 80 the line would end after 12
    // words, at 22 + 59 = 81 characters, so more than 100 shows that the limit moved.
    EXPECT_GT(deepLines[deepLines.size() - 2].size(), 100);
}

TEST(HtmlFormatter, XmlKeepsNamesAndNestsEveryElement)
{
    // No element name has a special layout in XML: children go on lines of their own, and an
    // element holding only text stays on one line.
    EXPECT_EQ(Html(QStringLiteral("<a><bItem Id='1'>x</bItem><c/></a>"), true),
              Lines({"<a>", "  <bItem Id=\"1\">x</bItem>", "  <c />", "</a>"}));
    // A processing instruction and a doctype move no indentation.
    EXPECT_EQ(Html(QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE a><?pi  x ?><a/>"), true),
              Lines({"<?xml version=\"1.0\"?>", "<!DOCTYPE a>", "<?pi  x ?>", "<a />"}));
}

TEST(HtmlFormatter, CommentsKeepTheirLines)
{
    // A comment that had its own line keeps it and takes the indentation of its place; one inside
    // text stays inline.
    EXPECT_EQ(Html(QStringLiteral("<div>\n<!-- own -->\n<p>a <!-- in --> b</p></div>")),
              Lines({"<div>", "  <!-- own -->", "  <p>a <!-- in --> b</p>", "</div>"}));
}

TEST(HtmlFormatter, RawBlocksPassThrough)
{
    const QString pre = QStringLiteral("<pre>  a\n   b  </pre>");
    const QString area = QStringLiteral("<textarea>  a\n\n   b  </textarea>");
    const QString script = QStringLiteral("<script>// c\nvar a = 1;  </script>");
    // Only the raw element is looked for, since the div around it may get breaks and indentation.
    for (const QString& raw : {pre, area, script})
        EXPECT_TRUE(Html(QStringLiteral("<div>") + raw + QStringLiteral("</div>")).contains(raw)) << qPrintable(raw);
}

TEST(HtmlFormatter, TextKeepsItsLastCharacterAndWordsStayApart)
{
    // Text that ends the document gets no break after it, and the blank between the end tag and
    // the next word stays.
    EXPECT_EQ(Html(QStringLiteral("<b>bold</b> text x")), QStringLiteral("<b>bold</b> text x"));
    EXPECT_EQ(Html(QStringLiteral("y")), QStringLiteral("y"));
    // The letter that once marked blank lines is only a letter.
    EXPECT_EQ(Html(QString::fromUtf8("<p>Ӓ</p>")), QString::fromUtf8("<p>Ӓ</p>\r\n"));
}

TEST(HtmlFormatter, PhpBlocks)
{
    // The line with two blanks comes from the PHP formatter, which ends its output with the
    // indentation for a next statement; "?>" then goes on a line of its own.
    EXPECT_EQ(Html(QStringLiteral("<?php echo 1; ?>")), Lines({"<?php", "  echo 1;", "  ", "?>"}));
    // Without its end, and in its short echo form, a block stays as written.
    EXPECT_EQ(Html(QStringLiteral("<?php echo 1;")), QStringLiteral("<?php echo 1;"));
    EXPECT_EQ(Html(QStringLiteral("<p>Hi <?= $x ?></p>")), QStringLiteral("<p>Hi <?= $x ?></p>\r\n"));
    // A "?>" in a string or after a line comment is handled as the PHP reader does.
    EXPECT_EQ(Html(QStringLiteral("<?php $a = '?>'; // c ?>\n<p>x</p>")),
              Lines({"<?php", "  $a='?>'; // c", "  ", "?>", "<p>x</p>"}));
}

TEST(HtmlFormatter, StyleElementsGoThroughTheStyleFormatter)
{
    // Uses the formatter directly instead of Html, because the one-line switch has to be set on
    // its inner style-sheet formatter before Parse.
    TLumHTMLFormatter f;
    f.CSS().OneLine = false;
    f.Parse(QStringLiteral("<head><style>a{color:red}</style></head>"));
    // The rules start at the same depth as the style tag, and only their declarations go deeper.
    EXPECT_EQ(f.fOutput, Lines({"<head>", "  <style>", "  a {", "    color: red;", "  }", "  </style>", "</head>"}));
}

TEST(HtmlFormatter, BadInputKeepsEveryCharacter)
{
    // Input cut off in a tag, value, comment, script, style or PHP block, and values that hold the
    // other kind of quote, which must keep the quotes they have.
    const char* inputs[] = {
        "", "<", "<div", "<a href=\"x>", "<!-- open", "<script>var a = '", "<style>a{", "<pre>x",
        "</div></div></div>x", "<?php if (x) {", "<p>'unterminated", "<<<>>>", "<a b='c\"d' e=\"f'g\">",
    };
    for (const char* input : inputs) {
        const QString in = QString::fromUtf8(input);
        QString squeezedIn = in, squeezedOut = Html(in);
        // White space is removed from both sides because the layout may change it; what is left
        // has to match character for character.
        squeezedIn.remove(QRegularExpression(QStringLiteral("\\s")));
        squeezedOut.remove(QRegularExpression(QStringLiteral("\\s")));
        EXPECT_EQ(squeezedOut, squeezedIn) << input;
    }
}

}  // namespace
