#include "document/encoding/TextPlausibility.h"

#include "platform/CodePages.h"

#include <QChar>
#include <QString>
#include <array>
#include <map>
#include <mutex>

namespace {

// What a byte is when read in one code page.
enum class Kind : quint8 {
    Other,       // ASCII that is not a letter: spaces, digits, punctuation, controls
    Lower,       // a lower-case letter
    Upper,       // a capital
    Caseless,    // a letter without case
    Typography,  // a high byte that text holds besides letters: dashes, quotes, signs
    Misfit,      // a high byte no text of this code page holds: controls, box lines, accents
};

struct ByteClass {
    Kind kind = Kind::Other;
    bool high = false;
    bool latin = true;  // of the Latin script (all ASCII is)
};

using ClassTable = std::array<ByteClass, 256>;

bool IsTypography(char16_t u)
{
    switch (u) {
    case 0x00A0: case 0x00AD: case 0x00AB: case 0x00BB: case 0x00A7: case 0x00A9: case 0x00AE:
    case 0x00B0: case 0x00B7: case 0x00B1: case 0x00D7: case 0x2013: case 0x2014: case 0x2018:
    case 0x2019: case 0x201A: case 0x201C: case 0x201D: case 0x201E: case 0x2022: case 0x2026:
    case 0x2116: case 0x20AC: case 0x2122:
        return true;
    default:
        return false;
    }
}

ByteClass ClassOf(QChar c, bool high)
{
    ByteClass k;
    k.high = high;
    if (c.isLetter()) {
        k.kind = c.isLower() ? Kind::Lower : c.isUpper() ? Kind::Upper : Kind::Caseless;
        k.latin = c.script() == QChar::Script_Latin;
    } else if (high) {
        k.kind = IsTypography(c.unicode()) ? Kind::Typography : Kind::Misfit;
    }
    return k;
}

// The table of a code page, made once: reading it takes 128 conversions.
const ClassTable* TableOf(int codePage)
{
    static std::mutex lock;
    static std::map<int, std::optional<ClassTable>> tables;
    std::lock_guard guard(lock);
    auto found = tables.find(codePage);
    if (found == tables.end()) {
        std::optional<ClassTable> table;
        if (codePage > CP_OEMCP && IsKnownCodePage(codePage) && !IsMultiByteCodePage(codePage)) {
            table.emplace();
            for (int b = 0; b < 128; ++b)
                (*table)[size_t(b)] = ClassOf(QChar(char16_t(b)), false);
            for (int b = 128; b < 256; ++b) {
                bool lossy = false;
                const QString u = AnsiToUnicodeCP(QByteArray(1, char(b)), codePage, &lossy);
                (*table)[size_t(b)] = lossy || u.size() != 1 ? ByteClass{Kind::Misfit, true, true}
                                                              : ClassOf(u.at(0), true);
            }
        }
        found = tables.emplace(codePage, table).first;
    }
    return found->second ? &*found->second : nullptr;
}

bool IsLetter(const ByteClass& k)
{
    return k.kind == Kind::Lower || k.kind == Kind::Upper || k.kind == Kind::Caseless;
}

}  // namespace

std::optional<TextMisfits> CountMisfits(const QByteArray& Bytes, int CodePage)
{
    const ClassTable* table = TableOf(CodePage);
    if (!table)
        return std::nullopt;
    TextMisfits m;
    qint64 highLetters = 0, highCapitals = 0;
    const auto* p = reinterpret_cast<const quint8*>(Bytes.constData());
    const qint64 n = Bytes.size();
    ByteClass prev;
    for (qint64 i = 0; i < n; ++i) {
        const ByteClass& k = (*table)[p[i]];
        if (k.high) {
            ++m.HighBytes;
            if (k.kind == Kind::Misfit)
                ++m.Misfits;
            if (IsLetter(k)) {
                ++highLetters;
                highCapitals += k.kind == Kind::Upper;
            }
        }
        // Two letters side by side are one word: a high one beside another letter must be of
        // its script, and a capital does not follow a lower-case letter.
        if ((k.high || prev.high) && IsLetter(k) && IsLetter(prev) &&
            (k.latin != prev.latin || (prev.kind == Kind::Lower && k.kind == Kind::Upper)))
            ++m.Misfits;
        prev = k;
    }
    // Text written in capitals is rare; a whole file of them is the case of another code page
    // read in this one.
    if (highLetters >= 8 && highCapitals * 10 > highLetters * 6)
        m.Misfits += highCapitals;
    return m;
}

std::optional<bool> IsPlausibleText(const QByteArray& Bytes, int CodePage)
{
    const std::optional<TextMisfits> m = CountMisfits(Bytes, CodePage);
    if (!m)
        return std::nullopt;
    // A real text may hold a stray sign of another code page; a few in a hundred high bytes
    // is the most a text of this one holds.
    return m->Misfits * 100 <= m->HighBytes * 3;
}
