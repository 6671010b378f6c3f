#pragma once
// Line keys for the line comparison: every distinct line, after the chosen normalisation,
// gets its own small number, so two lines get one key exactly when their normalised texts
// are equal. The numbers come from a table that compares the texts themselves; a checksum
// of the line would make lines that differ (in Polish letters, or by chance) count as
// unchanged.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <deque>
#include <memory>
#include <vector>

struct TDiffKeyOptions {
    bool IgnoreBlanks = false;  // spaces and tabs anywhere in the line do not count
    bool IgnoreCase = false;    // letters compare lower-cased by Unicode rules
};

// The text a line is compared by.
QString NormalizeDiffLine(QStringView line, TDiffKeyOptions options);

class TDiffLineKeys {
public:
    explicit TDiffLineKeys(TDiffKeyOptions options = {});
    ~TDiffLineKeys();

    // The key of a line: 0, 1, 2, ... in the order new texts are met. The table refers to the
    // lines it was given where normalising leaves them as they are, so they must outlive
    // this object.
    int Key(QStringView line);
    int DistinctCount() const;

private:
    class Table;
    TDiffKeyOptions FOptions;
    std::unique_ptr<Table> FTable;
    // Normalised copies the table refers to; a deque keeps them in place as it grows.
    std::deque<QString> FNormalized;
};

// The keys of both sides, numbered by one table.
struct TDiffKeyArrays {
    std::vector<int> Keys1, Keys2;
};
TDiffKeyArrays MakeDiffKeys(const QStringList& lines1, const QStringList& lines2, TDiffKeyOptions options);
