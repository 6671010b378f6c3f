/*
 * Turns INI descriptions of character sets into byte tables and finds the set that a file's bytes
 * point to. Loading a folder or adding one set parses the bytes, appends the set along with a copy
 * of its detect bytes as read, then sorts and prunes the whole list. The two vectors run parallel,
 * so an entry and its unpruned bytes must be added and moved together. Searches use a table of 256
 * flags that has to be rebuilt whenever the detect bytes change.
 */
#include "document/encoding/CharacterSets.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <optional>

namespace {

// The low 8 bits of a decimal integer; none for anything else (the line is skipped).
std::optional<char> ByteOfNumber(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    // Numbers out of range wrap instead of being refused: 256 gives 0, 300 gives 44 and -1 gives
    // 255.
    return char(quint8(value & 0xFF));
}

}  // namespace

qint64 TKodowanie::FindCharacteristic(const QByteArray& Bytes) const
{
    // Read as unsigned, because a plain char above 0x7F may be negative and would index outside
    // the flags.
    const auto* p = reinterpret_cast<const quint8*>(Bytes.constData());
    const qint64 n = Bytes.size();
    for (qint64 i = 0; i < n; ++i)
        if (FIsCharacteristic[p[i]])
            return i;
    return -1;
}

void TKodowanie::IndexCharacteristic()
{
    // Cleared first so that a rebuild after pruning forgets the removed bytes; otherwise they
    // would still match.
    FIsCharacteristic.fill(false);
    for (char b : TabU)
        FIsCharacteristic[quint8(b)] = true;
}

TKodowanie TCharsetList::ReadKodFile(const QByteArray& Bytes)
{
    TMemIniFile ini;
    ini.LoadFromBytes(Bytes);
    TKodowanie k;
    const QString global = QStringLiteral("global");
    k.Nazwa = ini.ReadString(global, QStringLiteral("name"), QString());
    k.HTML = ini.ReadString(global, QStringLiteral("html"), QString());
    k.Czys = ini.ReadBool(global, QStringLiteral("system"), false);
    k.CodePage = ini.ReadInteger(global, QStringLiteral("codepage"), 0);

    for (const QString& line : ini.ReadSectionLines(QStringLiteral("change"))) {
        const qsizetype eq = line.indexOf(u'=');
        const QString key = eq < 0 ? line : line.left(eq);
        // Without "=" the byte maps to itself: "185" puts 185 in both tables, and it still counts
        // as changed when other sets are pruned.
        const QString value = eq < 0 ? line : line.mid(eq + 1, 999);
        const std::optional<char> from = ByteOfNumber(key);
        const std::optional<char> to = ByteOfNumber(value);
        // The two tables stay side by side: a pair with a bad half goes as a whole.
        if (!from || !to)
            continue;
        k.TabK.append(*from);
        k.TabW.append(*to);
    }
    for (const QString& line : ini.ReadSectionLines(QStringLiteral("detect"))) {
        const qsizetype eq = line.indexOf(u'=');
        if (const std::optional<char> b = ByteOfNumber(eq < 0 ? line : line.left(eq)))
            k.TabU.append(*b);
    }
    k.IndexCharacteristic();
    return k;
}

void TCharsetList::WczytajKodowaniaZnakow(const QString& Folder)
{
    const QDir dir(Folder);
    const QStringList names =
        dir.entryList({QStringLiteral("*.kod")}, QDir::Files | QDir::Hidden | QDir::System | QDir::Readable);
    for (const QString& name : names) {
        if (name.isEmpty())
            continue;
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const TKodowanie k = ReadKodFile(file.readAll());
        FEntries.push_back({name, k});
        FUnpruned.push_back(k.TabU);
    }
    // Runs once after the loop, since what each set keeps depends on all the others.
    SortAndPrune();
}

void TCharsetList::Add(const QString& FileName, const QByteArray& KodFileBytes)
{
    const TKodowanie k = ReadKodFile(KodFileBytes);
    FEntries.push_back({FileName, k});
    FUnpruned.push_back(k.TabU);
    SortAndPrune();
}

void TCharsetList::SortAndPrune()
{
    // Indices are sorted rather than entries, so that one order can be applied to both vectors.
    std::vector<size_t> order(FEntries.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return FEntries[a].FileName.compare(FEntries[b].FileName, Qt::CaseInsensitive) < 0;
    });
    std::vector<Entry> entries;
    std::vector<QByteArray> unpruned;
    for (size_t i : order) {
        entries.push_back(std::move(FEntries[i]));
        unpruned.push_back(std::move(FUnpruned[i]));
    }
    FEntries = std::move(entries);
    FUnpruned = std::move(unpruned);

    // A byte another set changes is taken out of the detect bytes altogether. Leaving a 0 in
    // its place would make every file holding a NUL byte match this set.
    for (size_t j = 0; j < FEntries.size(); ++j) {
        std::array<bool, 256> changedElsewhere{};
        for (size_t k = 0; k < FEntries.size(); ++k)
            if (k != j)
                for (char b : FEntries[k].Kodowanie.TabK)
                    changedElsewhere[quint8(b)] = true;
        QByteArray kept;
        // Starts from the bytes as read, so earlier prunings leave no trace. If one set detects
        // 185 and 156 and another changes 185, the first keeps only 156; a set's own changes do
        // not count against it.
        for (char b : FUnpruned[j])
            if (!changedElsewhere[quint8(b)])
                kept.append(b);
        FEntries[j].Kodowanie.TabU = kept;
        FEntries[j].Kodowanie.IndexCharacteristic();
    }
}

const TKodowanie* TCharsetList::FindMatch(const QByteArray& Bytes) const
{
    for (const Entry& e : FEntries)
        if (e.Kodowanie.FindCharacteristic(Bytes) >= 0)
            return &e.Kodowanie;
    return nullptr;
}
