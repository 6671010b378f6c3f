#include "document/providers/XmlElementPath.h"

#include "document/providers/MarkupTags.h"
#include "document/providers/ProviderText.h"
#include "engine/ecMemoStrings.h"

#include <algorithm>

namespace {

// What may follow "<" for the caret to count as in a tag of the path: as for completion,
// and "/" too, since a caret in a closing tag still names the element it closes.
bool CanFollowPathTagOpen(QChar c) { return c == u'/' || CanFollowTagOpen(c); }

// True when the characters p - n + 1 .. p are Mark.
bool EndsAt(const ProviderText& t, int p, QStringView Mark)
{
    const int n = int(Mark.size());
    if (p - n + 1 < 1)
        return false;
    for (int i = 0; i < n; ++i)
        if (t.At(p - n + 1 + i) != Mark[i])
            return false;
    return true;
}

// Outside a tag only the last characters of "]]>", "<![CDATA[", "-->" and "<!--" and a
// tag's ">" change anything; the read skips the rest.
bool MattersOutsideTags(QChar c) { return c == u'>' || c == u'[' || c == u'-'; }

// The open elements (innermost first) of a stretch read with no element pending, followed
// by those of the text before it, of which the stretch's own closing tags end Depth.
QStringList Join(const QStringList& Names, int Depth, const QStringList& Before)
{
    QStringList all = Names;
    if (Depth < Before.size())
        all += Before.mid(Depth);
    return all;
}

// A checkpoint holding more than this is not kept: such a text is no document.
constexpr qsizetype kMostKeptNames = 4096;

}  // namespace

QStringList XmlElementPath::OpenAt(const TSyntMemoStrings& Text, int Caret)
{
    if (&Text != FText) {
        FCheckpoints.clear();
        FText = &Text;
    } else {
        const int unchanged = Text.UnchangedBefore(FMark);
        std::erase_if(FCheckpoints, [unchanged](const Checkpoint& c) { return c.Pos > unchanged; });
    }
    FMark = Text.ChangeMark();

    const ProviderText t(Text);
    const QChar* chars = Text.Text().constData();  // character n is chars[n - 1]
    const int L = t.Length();
    const int c = std::clamp(Caret, 0, L);

    int s = c;
    while (s >= 1 && t.At(s) != u'<' && t.At(s) != u'>')
        --s;
    int p = c;
    bool inTagEnd = false;
    bool selfClosing = false;
    int nameEnd = 0;
    if (t.At(s) == u'<' && CanFollowPathTagOpen(t.At(s + 1))) {
        p = s + 1;
        if (t.At(p) == u'/') {
            p -= 2;  // in a closing tag: the path is that before it
        } else {
            // At the text's end the name runs to its last character.
            while (p <= L && !IsBlank(t.At(p)) && t.At(p) != u'>')
                ++p;
            if (t.At(p) == u'>' && t.At(p - 1) == u'/')
                --p;
            inTagEnd = true;
            nameEnd = p;
        }
    }

    const auto after = std::upper_bound(FCheckpoints.begin(), FCheckpoints.end(), p,
                                         [](int pos, const Checkpoint& cp) { return pos < cp.Pos; });
    const Checkpoint* below = after == FCheckpoints.begin() ? nullptr : &*(after - 1);
    const int belowPos = below ? below->Pos : 0;
    int next = std::max(p, 0) / FStep * FStep;  // where the next checkpoint goes

    // Stretches read above each checkpoint made by this read, top first.
    struct Stretch {
        int Pos;
        QStringList Names;
        int Depth;
    };
    std::vector<Stretch> above;
    QStringList names;  // innermost first
    int depth = 0;
    int cdata = 0;
    int comment = 0;
    bool hidden = false;
    bool reachedBelow = false;
    // A comment's or CDATA section's marks are recognised at their last character, the
    // first one met going left, so a caret just after "-->" or "]]>" is outside, and the
    // character after such an end is still read as markup.
    for (; p > 1; --p) {
        if (!inTagEnd) {
            int stop = 2;
            if (cdata == 0 && comment == 0) {
                if (below && p == belowPos) {
                    reachedBelow = true;
                    break;
                }
                if (p <= next && next > belowPos) {
                    above.push_back({p, std::move(names), depth});
                    names = QStringList();
                    depth = 0;
                    next = (p - 1) / FStep * FStep;
                }
                stop = std::max({stop, belowPos, next > belowPos ? next : 0});
            }
            int q = p;
            while (q > stop && !MattersOutsideTags(chars[q - 1]))
                --q;
            if (q < p) {
                p = q + 1;
                continue;
            }
        }
        if (EndsAt(t, p, u"]]>")) {
            ++cdata;
        } else if (EndsAt(t, p, u"<![CDATA[")) {
            if (cdata <= 0) {
                hidden = true;  // the caret is in a CDATA section
                break;
            }
            --cdata;
        }
        if (cdata <= 0) {
            if (EndsAt(t, p, u"-->")) {
                ++comment;
            } else if (EndsAt(t, p, u"<!--")) {
                if (comment <= 0) {
                    hidden = true;  // the caret is in a comment
                    break;
                }
                --comment;
            }
        }
        if (cdata > 0 || comment > 0)
            continue;
        const QChar ch = t.At(p);
        if (inTagEnd && IsBlank(ch))
            nameEnd = p;
        if (ch == u'>' && !inTagEnd) {
            inTagEnd = true;
            nameEnd = p;
            if (t.At(p - 1) == u'/') {
                nameEnd = p - 1;
                selfClosing = true;
            }
        }
        if (ch == u'<' && inTagEnd) {
            if (nameEnd - p >= 2 && !selfClosing) {
                if (t.At(p + 1) == u'/')
                    ++depth;
                else if (depth <= 0)
                    names << t.Span(p + 1, std::min(nameEnd - 1, p + 999));
                else
                    --depth;
            }
            inTagEnd = false;
            selfClosing = false;
        }
    }

    if (reachedBelow && below->Hidden)
        hidden = true;
    QStringList open;
    if (!hidden)
        open = Join(names, depth, reachedBelow ? below->Open : QStringList());
    std::vector<Checkpoint> made;
    for (auto it = above.rbegin(); it != above.rend(); ++it) {
        if (open.size() <= kMostKeptNames)
            made.push_back({it->Pos, hidden, open});
        if (!hidden)
            open = Join(it->Names, it->Depth, open);
    }
    if (!made.empty()) {
        // Made bottom up, all above `below` and at most at the first one after it.
        std::erase_if(FCheckpoints, [&](const Checkpoint& cp) {
            return cp.Pos >= made.front().Pos && cp.Pos <= made.back().Pos;
        });
        const auto at = std::upper_bound(FCheckpoints.begin(), FCheckpoints.end(), made.front().Pos,
                                         [](int pos, const Checkpoint& cp) { return pos < cp.Pos; });
        FCheckpoints.insert(at, std::make_move_iterator(made.begin()), std::make_move_iterator(made.end()));
    }
    std::reverse(open.begin(), open.end());
    return open;
}
