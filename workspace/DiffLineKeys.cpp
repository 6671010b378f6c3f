/*
 * Turns lines of text into small integers so that two texts can be compared by number. A line is
 * normalised when the options could change it, looked up in a hash of string views, and given the
 * next free number if its text is new. MakeDiffKeys sends both sides through one instance, so
 * equal numbers mean equal lines across them too.
 */
#include "workspace/DiffLineKeys.h"

#include <QHash>

class TDiffLineKeys::Table : public QHash<QStringView, int> {};

namespace {

bool HasBlank(QStringView line)
{
    for (QChar c : line)
        if (c == u' ' || c == u'\t')
            return true;
    return false;
}

// Whether lower-casing could change the line: ASCII capitals, or anything beyond ASCII
// (left to the full case mapping).
bool MayHaveCapitals(QStringView line)
{
    for (QChar c : line) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || u >= 0x80)
            return true;
    }
    return false;
}

QString WithoutBlanks(QStringView line)
{
    QString s;
    s.reserve(line.size());
    for (QChar c : line)
        if (c != u' ' && c != u'\t')
            s.append(c);
    return s;
}

}  // namespace

QString NormalizeDiffLine(QStringView line, TDiffKeyOptions options)
{
    QString s = options.IgnoreBlanks ? WithoutBlanks(line) : line.toString();
    if (options.IgnoreCase)
        s = std::move(s).toLower();
    return s;
}

TDiffLineKeys::TDiffLineKeys(TDiffKeyOptions options)
    : FOptions(options), FTable(std::make_unique<Table>())
{
}

TDiffLineKeys::~TDiffLineKeys() = default;

int TDiffLineKeys::Key(QStringView line)
{
    QStringView text = line;
    const bool blanks = FOptions.IgnoreBlanks && HasBlank(line);
    const bool capitals = FOptions.IgnoreCase && MayHaveCapitals(line);
    if (blanks || capitals) {
        QString normalized = NormalizeDiffLine(line, FOptions);
        // A line that normalising leaves alone, such as "ż" under IgnoreCase, is keyed by its own
        // text and needs no stored copy.
        if (normalized != line) {
            const auto it = FTable->constFind(QStringView(normalized));
            if (it != FTable->constEnd())
                return it.value() - 1;
            // The hash holds only views, so a new text moves into FNormalized before it becomes a
            // key; the local string dies with this block.
            FNormalized.push_back(std::move(normalized));
            text = FNormalized.back();
        }
    }
    // Stored as key + 1, so the 0 of a new entry tells it apart in one lookup.
    int& stored = (*FTable)[text];
    // operator[] has already added the new entry, so size() counts it: the first text stores 1 and
    // gets key 0.
    if (stored == 0)
        stored = int(FTable->size());
    return stored - 1;
}

int TDiffLineKeys::DistinctCount() const
{
    return int(FTable->size());
}

TDiffKeyArrays MakeDiffKeys(const QStringList& lines1, const QStringList& lines2, TDiffKeyOptions options)
{
    // {"a", "b", "a"} against {"b", "c"} gives 0, 1, 0 and 1, 2.
    TDiffLineKeys keys(options);
    TDiffKeyArrays result;
    result.Keys1.reserve(size_t(lines1.size()));
    result.Keys2.reserve(size_t(lines2.size()));
    for (const QString& line : lines1)
        result.Keys1.push_back(keys.Key(line));
    for (const QString& line : lines2)
        result.Keys2.push_back(keys.Key(line));
    return result;
}
