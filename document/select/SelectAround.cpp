/*
 * Picks the range a "select around" command covers, by scanning the text outwards from the caret.
 * The public function at the end clamps the caret and hands it to one scanner per kind; the
 * scanners keep no state and look at single characters, with no parsed document behind them. The
 * block scanner builds on the tag scanner: it takes the tag found there and searches for its
 * partner. Each range goes through one helper that turns inclusive ends into a start and a length.
 */
#include "document/select/SelectAround.h"

#include <algorithm>
#include <array>

namespace {

using Range = std::optional<SelectedRange>;

// Ends that cross give no range, which is how a sentence of nothing but spaces comes out as none;
// 4 and 5 give start 4, length 2.
Range Inclusive(int First, int Last)
{
    if (Last < First)
        return std::nullopt;
    return SelectedRange{First, Last - First + 1};
}

bool IsSentenceEnd(QChar C)
{
    return C == u'!' || C == u'.' || C == u';' || C == u'<' || C == u'>' || C == u'?';
}

bool IsTagMark(QChar C) { return C == u'<' || C == u'>'; }

Range Sentence(const QString& Text, int Caret)
{
    // The character at the caret belongs to the right-hand scan, so this one starts a step before
    // it. In "Ab. Cd." with the caret at 5, from stops at 2 and to at 6; trimming the space leaves
    // 4 to 5, "Cd" without its full stop.
    int from = Caret - 1;
    while (from >= 0 && !IsSentenceEnd(Text[from]))
        --from;
    int to = Caret;
    while (to < Text.size() && !IsSentenceEnd(Text[to]))
        ++to;
    int first = from + 1;
    int last = to - 1;
    while (first <= last && Text[first].isSpace())
        ++first;
    while (last >= first && Text[last].isSpace())
        --last;
    return Inclusive(first, last);
}

int FindForward(const QString& Text, int From, QChar C)
{
    return From < Text.size() ? int(Text.indexOf(C, std::max(From, 0))) : -1;
}

// The tag the caret stands in, or the next one when it stands between tags, both ends
// included.
Range Tag(const QString& Text, int Caret)
{
    int before = Caret - 1;
    while (before >= 0 && !IsTagMark(Text[before]))
        --before;
    if (before >= 0 && Text[before] == u'<') {
        int after = Caret;
        while (after < Text.size() && !IsTagMark(Text[after]))
            ++after;
        if (after >= Text.size())
            return std::nullopt;
        return Inclusive(before, after);
    }
    // Between tags, or before the first one: the next tag.
    const int open = FindForward(Text, Caret, u'<');
    if (open < 0)
        return std::nullopt;
    const int close = FindForward(Text, open + 1, u'>');
    if (close < 0)
        return std::nullopt;
    return Inclusive(open, close);
}

// Whether Text continues at Pos with Prefix + Name as a whole tag name: a longer name that
// begins with the same letters ("b" in "</body>") is another tag.
bool TagNameAt(const QString& Text, int Pos, QStringView Prefix, QStringView Name)
{
    const QStringView rest = QStringView(Text).mid(Pos);
    if (!rest.startsWith(Prefix) || !rest.mid(Prefix.size()).startsWith(Name))
        return false;
    const qsizetype after = Prefix.size() + Name.size();
    if (after >= rest.size())
        return true;
    const QChar next = rest[after];
    return next.isSpace() || next == u'/' || next == u'>';
}

// Between tags the next tag decides: in "<b>x</b>" a caret at 3 finds "</b>" and the search runs
// backwards from there.
Range TagBlock(const QString& Text, int Caret)
{
    const Range tag = Tag(Text, Caret);
    if (!tag)
        return std::nullopt;
    const int first = tag->start;
    const int last = tag->start + tag->length - 1;
    // A self-closing tag is its own block, and so is one cut short by another "<". Reading last -
    // 1 stays in range because Tag never returns fewer than two characters.
    if (Text[last] != u'>' || Text[last - 1] == u'/' || Text[first] != u'<')
        return tag;
    int nameEnd = first + 1;
    while (nameEnd < last && !Text[nameEnd].isSpace() && Text[nameEnd] != u'>')
        ++nameEnd;
    QStringView name = QStringView(Text).mid(first + 1, nameEnd - first - 1);
    if (name.isEmpty() || name == u"/")
        return std::nullopt;
    if (!name.startsWith(u'/')) {
        // Nested tags of the same name must close first: in "<b><b></b></b>" from the first tag,
        // depth goes 2, 1, 0 and the range is 0 to 13.
        int depth = 1;
        for (int i = last + 1; i < Text.size(); ++i) {
            if (TagNameAt(Text, i, u"</", name)) {
                if (--depth == 0) {
                    // TagNameAt also accepts a name that ends the text with no ">" after it, so
                    // the end is held to the last character.
                    const int end = std::min<int>(i + 2 + int(name.size()), int(Text.size()) - 1);
                    return Inclusive(first, end);
                }
                i += 2;
            } else if (TagNameAt(Text, i, u"<", name))
                ++depth;
        }
        return std::nullopt;
    }
    name = name.mid(1);
    int depth = 0;
    // Starting at the tag's own end counts the closing tag itself, taking depth to -1; the opening
    // tag that brings it back to 0 is the partner.
    for (int i = last; i >= 0; --i) {
        if (TagNameAt(Text, i, u"</", name))
            --depth;
        else if (TagNameAt(Text, i, u"<", name) && ++depth == 0)
            return Inclusive(i, last);
    }
    return std::nullopt;
}

// Both arrays must keep the same order, since an index found in one is used in the other.
constexpr std::array<char16_t, 3> kOpening{u'(', u'[', u'{'};
constexpr std::array<char16_t, 3> kClosing{u')', u']', u'}'};

int BracketIndex(const std::array<char16_t, 3>& Set, QChar C)
{
    const auto it = std::find(Set.begin(), Set.end(), C.unicode());
    return it == Set.end() ? -1 : int(it - Set.begin());
}

Range Brackets(const QString& Text, int Caret)
{
    // Each bracket kind has its own count. Going back through "(a[b]c", "]" and "[" cancel out,
    // and "(" drops its count below zero, so it is the one enclosing the caret.
    std::array<int, 3> depth{};
    int open = -1;
    for (int i = Caret - 1; i >= 0 && open < 0; --i) {
        if (const int k = BracketIndex(kClosing, Text[i]); k >= 0)
            ++depth[k];
        else if (const int k2 = BracketIndex(kOpening, Text[i]); k2 >= 0 && --depth[k2] < 0)
            open = i;
    }
    if (open < 0)
        return std::nullopt;
    const QChar opening = Text[open];
    const QChar closing = kClosing[BracketIndex(kOpening, opening)];
    int level = 0;
    for (int i = open + 1; i < Text.size(); ++i) {
        if (Text[i] == opening)
            ++level;
        else if (Text[i] == closing && level-- <= 0)
            return Inclusive(open, i);
    }
    // An unclosed bracket takes the rest of the text.
    return Inclusive(open, int(Text.size()) - 1);
}

}  // namespace

std::optional<SelectedRange> SelectAround(const QString& Text, int Caret, SelectAroundKind Kind)
{
    // The scanners check only the bound they move towards, so a caret outside the text would make
    // them index past its ends.
    Caret = std::clamp(Caret, 0, int(Text.size()));
    switch (Kind) {
    case SelectAroundKind::Sentence:
        return Sentence(Text, Caret);
    case SelectAroundKind::Tag:
        return Tag(Text, Caret);
    case SelectAroundKind::TagBlock:
        return TagBlock(Text, Caret);
    case SelectAroundKind::Brackets:
        return Brackets(Text, Caret);
    }
    return std::nullopt;
}
