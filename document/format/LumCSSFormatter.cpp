/*
 * Lays out a style sheet by reading it token by token and writing each to fOutput. Parse sets up
 * the state, then loops over NextToken, which moves fP through fCode and gives a statement (1), a
 * comment (2), a whole block (7) or a selector (8). Blocks go to FormatBlock, which calls itself
 * for nested rules and returns its text. FBreak, FIndent and FOneLine steer the layout in NewLine
 * and FormatBlock, so Parse must set them before the first token.
 */
#include "document/format/LumCSSFormatter.h"

#include "document/format/FormatScan.h"
#include "platform/AppServices.h"
#include "platform/SettingKeys.h"
#include "platform/SettingsStore.h"

#include <QStringList>

using namespace FormatChars;

namespace {

// Limits the recursion of FormatBlock: levels 0 to 32 are laid out, and a block inside level 32 is
// copied.
constexpr int MaxNesting = 32;

bool ReadOneLineSwitch()
{
    SettingsStore* config = App().Config();
    return ReadSetting(config, ProgramSettings::FormatCSSLine);
}

// Whether a line break stands between `from` and the next character that is not white.
bool BreakFollows(const QString& s, qsizetype from)
{
    for (qsizetype i = from; i < s.size() && IsWhite(s[i]); ++i)
        if (IsBreak(s[i]))
            return true;
    return from >= s.size();
}

// The start of the text counts as a line break.
bool BreakPrecedes(const QString& s, qsizetype before)
{
    for (qsizetype i = before - 1; i >= 0 && IsWhite(s[i]); --i)
        if (IsBreak(s[i]))
            return true;
    return before == 0;
}

}  // namespace

// Can be called twice in a row without leaving an empty line: the indentation of the first call is
// dropped, the break is found, and only the indentation is added again. An empty output stays
// empty, so the result never starts with a break.
void TLumCSSFormatter::NewLine()
{
    DropTrailingBlanks(fOutput);
    if (fOutput.isEmpty())
        return;
    if (!IsBreak(fOutput.back()))
        fOutput += FBreak;
    fOutput += FIndent;
}

// Indentation alone does not count as content, so a line NewLine has just begun is still at its
// start.
bool TLumCSSFormatter::AtLineStart() const
{
    qsizetype i = fOutput.size();
    while (i > 0 && IsBlank(fOutput[i - 1]))
        --i;
    return i == 0 || IsBreak(fOutput[i - 1]);
}

// Gives false when only white space is left. Otherwise it takes at least one character, which lets
// the loop in Parse end.
bool TLumCSSFormatter::NextToken(THTMLToken& Token)
{
    const qsizetype start = fP;
    while (fP < fLen && IsWhite(fCode[fP]))
        ++fP;
    if (fP >= fLen)
        return false;
    // Parse passes the same token each time, so flags of the previous one must be cleared.
    Token = THTMLToken();
    // The second condition takes back what BreakPrecedes says at position 0, where no break really
    // stands.
    Token.fBreakBefore = BreakPrecedes(fCode, fP) && fP > 0;
    Token.fSpaceBefore = fP > start;
    const QChar c = fCode[fP];
    if (c == u'/' && fP + 1 < fLen && fCode[fP + 1] == u'*') {
        const qsizetype end = FormatScan::SkipComment(fCode, fP);
        Token.fType = 2;
        Token.fText = fCode.mid(fP, end - fP);
        Token.fBreakAfter = BreakFollows(fCode, end);
        fP = end;
        return true;
    }
    if (c == u'{') {
        const qsizetype close = FormatScan::FindBlockClose(fCode, fP);
        // A block that is never closed takes the rest of the text, so nothing is lost.
        const qsizetype end = close < 0 ? fLen : close + 1;
        Token.fType = 7;
        Token.fText = fCode.mid(fP, end - fP);
        fP = end;
        return true;
    }
    const qsizetype stop = FormatScan::FindCssStop(fCode, fP, QStringLiteral(",;{"));
    const QString text = fCode.mid(fP, stop - fP);
    if (stop < fLen && fCode[stop] == u';') {
        Token.fType = 1;
        Token.fText = text.trimmed();
    } else {
        Token.fType = 8;
        Token.fText = FormatScan::CollapseWhite(text);
    }
    // A "," or ";" is consumed, but a "{" is left for the next call to read as a block: "a,b{c:d}"
    // gives "a", "b" and "{c:d}".
    fP = (stop < fLen && fCode[stop] != u'{') ? stop + 1 : stop;
    return true;
}

// Collects the content as a list of items first and joins them in the chosen layout afterwards.
// `Block` must start with "{".
QString TLumCSSFormatter::FormatBlock(const QString& Block, int Level) const
{
    const bool closed = FormatScan::FindBlockClose(Block, 0) == Block.size() - 1;
    // Cuts off the "{" and, if there is one, the closing "}": "{a:b}" has five characters, and
    // three remain from position 1.
    const QString body = Block.mid(1, Block.size() - (closed ? 2 : 1));
    QStringList items;
    const qsizetype n = body.size();
    qsizetype p = 0;
    while (true) {
        while (p < n && IsWhite(body[p]))
            ++p;
        if (p >= n)
            break;
        if (body[p] == u'/' && p + 1 < n && body[p + 1] == u'*') {
            const qsizetype end = FormatScan::SkipComment(body, p);
            items << body.mid(p, end - p);
            p = end;
            continue;
        }
        const qsizetype stop = FormatScan::FindCssStop(body, p, QStringLiteral(";{"));
        if (stop < n && body[stop] == u'{') {
            // A rule inside a rule (a media query's style rules): its own block, one level deeper.
            const qsizetype close = FormatScan::FindBlockClose(body, stop);
            const qsizetype end = close < 0 ? n : close + 1;
            if (Level >= MaxNesting) {
                // Deeper than any real style sheet nests: kept as written rather than
                // followed to the end of the stack.
                items << body.mid(p, end - p).trimmed();
                p = end;
                continue;
            }
            const QString selector = FormatScan::CollapseWhite(body.mid(p, stop - p));
            // The nested text comes back with its braces and with the indentation of its own
            // level, so it is joined to the selector unchanged.
            const QString inner = FormatBlock(body.mid(stop, end - stop), Level + 1);
            items << (selector.isEmpty() ? inner : selector + u' ' + inner);
            p = end;
            continue;
        }
        const bool withSemicolon = stop < n;
        if (!withSemicolon && !closed) {
            // The open end of a block that never closes (an open string or comment, often):
            // kept to the last character.
            items << body.mid(p);
            break;
        }
        const QString piece = body.mid(p, stop - p).trimmed();
        p = withSemicolon ? stop + 1 : n;
        // Drops empty statements, as the comparison of CSS tokens does.
        if (piece.isEmpty())
            continue;
        // Only a colon outside strings and parentheses splits: "background:url(data:x)" is cut at
        // 10.
        const qsizetype colon = FormatScan::FindCssStop(piece, 0, QStringLiteral(":"));
        if (colon >= piece.size()) {
            // Text that is no declaration (a stray word, an at-rule statement) stays as written.
            items << (withSemicolon ? piece + u';' : piece);
            continue;
        }
        const QString name = piece.left(colon).trimmed();
        const QString value = piece.mid(colon + 1).trimmed();
        // The last declaration gets a ";" even if it had none; the check lets that pass.
        items << (FOneLine ? name + u':' + value + u';' : name + QStringLiteral(": ") + value + u';');
    }

    QString result = QStringLiteral("{");
    if (FOneLine) {
        for (const QString& item : items)
            result += u' ' + item;
        if (closed)
            result += QStringLiteral(" }");
    } else {
        // Level 1 puts its items behind four blanks and its "}" behind two, both after the
        // caller's own indentation.
        const QString inner = FBreak + FIndent + QString((Level + 1) * 2, u' ');
        for (const QString& item : items)
            result += inner + item;
        // A block that was open in the input stays open, since an added "}" would change the style
        // sheet.
        if (closed)
            result += FBreak + FIndent + QString(Level * 2, u' ') + u'}';
    }
    return result;
}

void TLumCSSFormatter::Parse(const QString& Code)
{
    fCode = Code;
    fLen = Code.size();
    fP = 0;
    fOutput.clear();
    // The caller's line-break text is split in two: a break followed by four blanks gives the
    // break and an indentation of four. Without a break in it, "\r\n" is used.
    FBreak = BreakPart(fNewLine);
    FIndent = AfterLastBreak(fNewLine);
    // A OneLine that is set wins over the stored setting, also when it holds false.
    FOneLine = OneLine ? *OneLine : ReadOneLineSwitch();

    int previous = -1;
    THTMLToken token;
    while (NextToken(token)) {
        switch (token.fType) {
        case 1:
            if (!AtLineStart())
                NewLine();
            fOutput += token.fText + u';';
            NewLine();
            break;
        case 2:
            // A comment that began a line begins one again; one that followed other text stays
            // behind it, after a blank.
            if (token.fBreakBefore && !AtLineStart())
                NewLine();
            else if (!fOutput.isEmpty() && !IsWhite(fOutput.back()))
                fOutput += u' ';
            fOutput += token.fText;
            if (token.fBreakAfter)
                NewLine();
            break;
        case 7:
            if (!fOutput.isEmpty() && !IsWhite(fOutput.back()))
                fOutput += u' ';
            fOutput += FormatBlock(token.fText, 0);
            break;
        case 8:
            // NextToken has swallowed the comma between two selectors, so it is written again
            // here.
            if (previous == 8)
                fOutput += QStringLiteral(", ");
            else if (!AtLineStart())
                NewLine();
            fOutput += token.fText;
            break;
        }
        previous = token.fType;
    }
    DropTrailingBlanks(fOutput);
    // DropTrailingBlanks never removes the first character, so a single blank has to be cleared
    // here.
    if (fOutput.size() == 1 && IsBlank(fOutput[0]))
        fOutput.clear();
}
