// taldrix-diff A B [-i] [-w] [--all]: compares two UTF-8 text files line by line as the file
// comparison window does and prints the rows that differ, then the window's totals line.
//   -i      letters compare lower-cased (Unicode case mapping)
//   -w      spaces and tabs do not count
//   --all   unchanged rows are printed too
// A row is the kind ("=" unchanged, "+" added, "-" deleted, "~" modified), the 1-based line
// numbers on the left and the right ("." where the row has no line on that side), a tab,
// and the line's text; a modified row has the left and the right text, tab-separated.
// Lines break at CR LF, CR and LF, as in the editor, so CR LF and LF files compare equal.
// Exit status: 0 no differences, 1 differences, 2 trouble (as diff's).

#include "workspace/DiffLineKeys.h"
#include "workspace/TDiff.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Side {
    QString Text;
    std::vector<QStringView> Lines;
};

bool ReadSide(const char* path, Side& side)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "taldrix-diff: %s: %s\n", path, qPrintable(file.errorString()));
        return false;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        std::fprintf(stderr, "taldrix-diff: %s: %s\n", path, qPrintable(file.errorString()));
        return false;
    }
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    side.Text = QString::fromUtf8(view);
    bytes = QByteArray();
    const QStringView text(side.Text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        side.Lines.push_back(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        side.Lines.push_back(text.sliced(start));
    return true;
}

class Output {
public:
    ~Output() { Flush(); }
    void Add(QStringView s) { FBuffer += s.toUtf8(); }
    void Add(const char* s) { FBuffer += s; }
    void Add(char c) { FBuffer += c; }
    void Number(int line)
    {
        if (line < 0)
            FBuffer += '.';
        else
            FBuffer += QByteArray::number(line + 1);
    }
    void EndLine()
    {
        FBuffer += '\n';
        if (FBuffer.size() >= 1 << 16)
            Flush();
    }
    void Flush()
    {
        std::fwrite(FBuffer.constData(), 1, size_t(FBuffer.size()), stdout);
        FBuffer.clear();
    }

private:
    QByteArray FBuffer;
};

}  // namespace

int main(int argc, char** argv)
{
    TDiffKeyOptions options;
    bool all = false;
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-i") == 0)
            options.IgnoreCase = true;
        else if (std::strcmp(argv[i], "-w") == 0)
            options.IgnoreBlanks = true;
        else if (std::strcmp(argv[i], "--all") == 0)
            all = true;
        else
            files.push_back(argv[i]);
    }
    if (files.size() != 2) {
        std::fprintf(stderr, "usage: taldrix-diff A B [-i] [-w] [--all]\n");
        return 2;
    }
    Side left, right;
    if (!ReadSide(files[0], left) || !ReadSide(files[1], right))
        return 2;

    std::vector<int> keys1, keys2;
    {
        TDiffLineKeys keys(options);
        keys1.reserve(left.Lines.size());
        keys2.reserve(right.Lines.size());
        for (QStringView line : left.Lines)
            keys1.push_back(keys.Key(line));
        for (QStringView line : right.Lines)
            keys2.push_back(keys.Key(line));
    }
    TDiff diff;
    if (!diff.Execute(keys1, keys2)) {
        std::fprintf(stderr, "taldrix-diff: not enough memory for the comparison\n");
        return 2;
    }
    Output out;
    for (const TDiff::TCompareRec& row : diff.Rows()) {
        if (row.Kind == TDiff::Unchanged && !all)
            continue;
        static constexpr char Marks[] = {'=', '+', '-', '~'};
        out.Add(Marks[row.Kind]);
        out.Add(' ');
        out.Number(row.Line1);
        out.Add(' ');
        out.Number(row.Line2);
        out.Add('\t');
        if (row.Kind == TDiff::Added) {
            out.Add(right.Lines[size_t(row.Line2)]);
        } else {
            out.Add(left.Lines[size_t(row.Line1)]);
            if (row.Kind == TDiff::Modified) {
                out.Add('\t');
                out.Add(right.Lines[size_t(row.Line2)]);
            }
        }
        out.EndLine();
    }
    const TDiff::TDiffStats& stats = diff.DiffStats();
    out.Add(QStringLiteral("Dodanych linii %1, Zmodyfikowanych %2, Usuniętych %3")
                .arg(stats.Added)
                .arg(stats.Modified)
                .arg(stats.Deleted));
    out.EndLine();
    out.Flush();
    return stats.Added + stats.Deleted + stats.Modified > 0 ? 1 : 0;
}
