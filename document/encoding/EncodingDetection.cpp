#include "document/encoding/EncodingDetection.h"

#include "document/encoding/CharacterSets.h"
#include "document/encoding/CodePageGuess.h"
#include "document/encoding/TextPlausibility.h"
#include "document/encoding/Utf8Check.h"
#include "platform/Stream.h"
#include "platform/TextCodings.h"

#include <QBuffer>
#include <array>
#include <vector>

namespace {

// The Windows-1250 bytes of the eighteen Polish letters with diacritics.
constexpr std::array<bool, 256> PolishLetters()
{
    std::array<bool, 256> t{};
    for (int b : {0x8C, 0x8F, 0x9C, 0x9F, 0xA3, 0xA5, 0xAF, 0xB3, 0xB9, 0xBF, 0xC6, 0xCA, 0xD1, 0xD3, 0xE6, 0xEA, 0xF1,
                  0xF3})
        t[size_t(b)] = true;
    return t;
}
constexpr std::array<bool, 256> kPolishLetters = PolishLetters();

bool HasPolishLetter(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData());
    const qint64 n = bytes.size();
    for (qint64 i = 0; i < n; ++i)
        if (kPolishLetters[p[i]])
            return true;
    return false;
}

// The mark at the start of the stream, read with the reader of the text codings; the stream
// is left after it, or at its start without one.
TTextCoding ReadMark(TStream& stream)
{
    stream.Seek(0);
    QByteArray head = stream.Read(3);
    QBuffer probe(&head);
    probe.open(QIODevice::ReadOnly);
    const TTextCoding coding = DetectTextCoding(probe);
    stream.Seek(probe.pos());
    return coding;
}

// What the statistical guess reads: a mebibyte from the first byte above 0x7F. Its answer
// on that much text is the answer on the whole file, and a large file then costs no more than
// a small one; the 7-bit text before it tells nothing.
QByteArray GuessSample(const QByteArray& bytes)
{
    constexpr qint64 sampleBytes = 1048576;
    if (bytes.size() <= sampleBytes)
        return bytes;
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData());
    qint64 first = 0;
    while (first < bytes.size() && p[first] < 0x80)
        ++first;
    return bytes.mid(qMin(first, bytes.size() - sampleBytes), sampleBytes);
}

}  // namespace

const TKodowanie* ChooseCharset(const TCharsetList& Charsets, const QByteArray& Bytes)
{
    std::vector<const TKodowanie*> candidates;
    for (const TCharsetList::Entry& e : Charsets.Entries())
        if (e.Kodowanie.FindCharacteristic(Bytes) >= 0)
            candidates.push_back(&e.Kodowanie);
    for (const TKodowanie* set : candidates) {
        const std::optional<bool> plausible = IsPlausibleText(Bytes, set->CodePage);
        // A set of a code page that cannot be judged here (one a user added) is taken on its
        // bytes alone, as long as no other set claims the file.
        if (plausible ? *plausible : candidates.size() == 1)
            return set;
    }
    return nullptr;
}

std::optional<int> ChooseCodePage(const TCharsetList& Charsets, const QByteArray& Bytes)
{
    if (const TKodowanie* set = ChooseCharset(Charsets, Bytes))
        return set->CodePage;
    if (HasPolishLetter(Bytes))
        return PolishCodePage;
    return GuessCodePage(GuessSample(Bytes));
}

void DetectEncoding(const TCharsetList& Charsets, bool LockChangeCodePage, TSyntMemoStrings* Sender,
                    TStream& Stream, TTextCoding& TextCoding)
{
    TextCoding = ReadMark(Stream);
    if (TextCoding != tcAnsi) {
        // The mark is written back on saving.
        Sender->SkipSignature = false;
        return;
    }
    Sender->SkipSignature = true;
    if (IsValidUtf8Stream(Stream)) {
        TextCoding = tcUTF8;
        return;
    }
    if (LockChangeCodePage)
        return;
    const QByteArray bytes = Stream.ReadToEnd();
    Stream.Seek(0);
    if (const std::optional<int> codePage = ChooseCodePage(Charsets, bytes))
        Sender->CodePage = *codePage;
}

void InstallDetectEncoding(TSyntMemoStrings& Lines, TCheckTextCodingEvent Detect)
{
    Lines.OnCheckTextCoding = std::move(Detect);
    Lines.SkipSignature = true;
}
