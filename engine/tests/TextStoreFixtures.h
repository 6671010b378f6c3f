#pragma once
// Helpers shared by the text store tests.

#include "engine/ecMemoStrings.h"

#include <gtest/gtest.h>
#include <vector>

namespace textstore_test {

struct Change {
    int pos, count, lineChange;
    friend bool operator==(const Change&, const Change&) = default;
    friend void PrintTo(const Change& c, std::ostream* os)
    {
        *os << "(" << c.pos << ", " << c.count << ", " << c.lineChange << ")";
    }
};

// Records every OnChange of a store.
struct ChangeLog {
    std::vector<Change> changes;
    explicit ChangeLog(TSyntMemoStrings& s)
    {
        s.OnChange = [this](TSyntMemoStrings*, int pos, int count, int lineChange) {
            changes.push_back({pos, count, lineChange});
        };
    }
};

inline std::vector<TLineState> States(const TSyntMemoStrings& s)
{
    std::vector<TLineState> out;
    for (int i = 0; i < s.Count(); ++i)
        out.push_back(s.GetLineState(i));
    return out;
}

inline QList<int> Rebuilt(const QString& text)
{
    QList<int> starts;
    BuildLineStarts(text, &starts);
    return starts;
}

// The table an edit history may leave: what a rebuild gives, or for an empty text the
// single empty line that edits leave behind.
inline ::testing::AssertionResult TableInStep(const TSyntMemoStrings& s)
{
    const QList<int> expected = Rebuilt(s.Text());
    // std::equal, not QList's ==, which hands memcmp a null pointer for two empty lists.
    auto same = [](const QList<int>& a, const QList<int>& b) {
        return a.size() == b.size() && std::equal(a.cbegin(), a.cend(), b.cbegin());
    };
    const bool ok = same(s.LineStarts(), expected) || (s.Text().isEmpty() && same(s.LineStarts(), QList<int>{0}));
    if (!ok) {
        QString got, want;
        for (int v : s.LineStarts())
            got += QString::number(v) + u' ';
        for (int v : expected)
            want += QString::number(v) + u' ';
        return ::testing::AssertionFailure() << "table [" << got.toStdString() << "] rebuild [" << want.toStdString()
                                             << "]";
    }
    // Single starts read through the pending shift agree with the whole table.
    const QList<int> table = s.LineStarts();
    for (int i = 0; i < table.size(); ++i)
        if (s.LineIndex(i) != table[i] + 1)
            return ::testing::AssertionFailure() << "line " << i << " starts at " << s.LineIndex(i) - 1
                                                 << " alone but at " << table[i] << " in the table";
    // One line state per line, no more.
    try {
        if (s.Count() > 0)
            (void)s.GetLineState(s.Count() - 1);
    } catch (const EListError&) {
        return ::testing::AssertionFailure() << "fewer line states than lines";
    }
    try {
        (void)s.GetLineState(s.Count());
        return ::testing::AssertionFailure() << "more line states than lines";
    } catch (const EListError&) {
    }
    return ::testing::AssertionSuccess();
}

}  // namespace textstore_test
