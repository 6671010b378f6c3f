#include "document/encoding/EncodingDetection.h"

#include "document/encoding/CharacterSets.h"
#include "document/encoding/CodePageGuess.h"
#include "document/encoding/Utf8Check.h"
#include "platform/Stream.h"
#include "platform/TextCodings.h"

#include <QBuffer>
#include <array>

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

}  // namespace

std::optional<int> ChooseCodePage(const TCharsetList& Charsets, const QByteArray& Bytes)
{
    if (const TKodowanie* set = Charsets.FindMatch(Bytes))
        return set->CodePage;
    if (HasPolishLetter(Bytes))
        return PolishCodePage;
    return GuessCodePage(Bytes);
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
