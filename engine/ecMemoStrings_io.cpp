// Reading the text from bytes and writing it back: byte-order mark, coding, line breaks.

#include "engine/ecMemoStrings.h"
#include "engine/ecMemoStrings_io.h"

#include "platform/Stream.h"

#include <QBuffer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <utility>

namespace {

void CheckLoadedLength(qint64 length, bool atLeast = false)
{
    if (length > TSyntMemoStrings::MaxTextLength)
        throw ETextTooLongError(QStringLiteral("The text is too long: %1%2 characters, at most %3 can be edited")
                                    .arg(atLeast ? QStringLiteral("at least ") : QString())
                                    .arg(length)
                                    .arg(TSyntMemoStrings::MaxTextLength));
}

// Bytes read at a time where a file is decoded in pieces: large enough to cost nothing,
// small beside the text they add to.
constexpr qint64 kPieceBytes = qint64(64) << 20;

// The next piece of at most `count` bytes; EReadError when the stream ends before the
// size it reported, so a truncated read is never taken for the whole.
QByteArray ReadPiece(TStream& stream, qint64 count)
{
    const qint64 want = std::min(count, std::max<qint64>(stream.Remaining(), 0));
    QByteArray piece = stream.Read(want);
    if (piece.size() < want)
        throw EReadError(QStringLiteral("The stream ended %1 bytes before its reported size").arg(stream.Remaining()));
    return piece;
}

// The fewest UTF-16 units the rest of the stream can decode to in an encoding of the
// string classes.
qint64 FewestUnitsOfEncoding(qint64 byteCount, QStringConverter::Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Latin1: return byteCount;
    case QStringConverter::Utf16:
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE: return byteCount / 2;
    case QStringConverter::Utf32:
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE: return byteCount / 4;
    default: return (byteCount + 2) / 3;  // UTF-8, also as the system encoding
    }
}

// The break that ends line `line` (not the last one): CR LF, CR or LF.
TTextFormat BreakKind(const QString& text, const QList<int>& lines, int line)
{
    const int next = lines[line + 1];
    if (text[next - 1] == u'\r')
        return tfCR;
    return next - 2 >= lines[line] && text[next - 2] == u'\r' ? tfCR_NL : tfNL;
}

// One format for the whole text when every break is of one kind, else tfDefault.
TTextFormat DetectTextFormat(const QString& text, const QList<int>& lines)
{
    TTextFormat found = tfDefault;
    for (int i = int(lines.size()) - 2; i >= 0; --i) {
        const TTextFormat kind = BreakKind(text, lines, i);
        if (found == tfDefault)
            found = kind;
        else if (kind != found)
            return tfDefault;
    }
    return found;
}

// The text with every break written as `format`, or a null string when it already is.
// Only the breaks themselves change: a form feed or other separator at a line's end is
// content and stays.
QString ConvertBreaks(const QString& text, TTextFormat format)
{
    const QStringView wanted = format == tfCR ? u"\r" : format == tfNL ? u"\n" : u"\r\n";
    const QChar* t = text.constData();
    const qsizetype n = text.size();
    auto differs = [&] {
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = t[i].unicode();
            if (c == u'\r') {
                const bool pair = i + 1 < n && t[i + 1] == u'\n';
                if (format != (pair ? tfCR_NL : tfCR))
                    return true;
                i += pair;
            } else if (c == u'\n' && format != tfNL) {
                return true;
            }
        }
        return false;
    };
    if (!differs())
        return QString();
    QString out;
    out.reserve(n + n / 8);
    qsizetype copied = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t[i].unicode();
        if (c != u'\r' && c != u'\n')
            continue;
        out.append(QStringView(t + copied, i - copied));
        if (c == u'\r' && i + 1 < n && t[i + 1] == u'\n')
            ++i;
        out.append(wanted);
        copied = i + 1;
    }
    out.append(QStringView(t + copied, n - copied));
    return out;
}

// UTF-8 as the code page converter reads it, on the string classes' vectorised decoder
// where the bytes are valid: a file of tens of megabytes decodes in a few milliseconds
// instead of a second. Valid UTF-8 has one reading, so the two agree on it; anything the
// fast decoder finds wrong (a bad or cut sequence, a surrogate, an overlong form) is
// decoded again by the converter, whose replacements and loss flag are the text's.
QString DecodeUtf8(const QByteArray& bytes, bool* lossy)
{
    // A mark inside the text is content: the decoder must not drop it as a leading one.
    QStringDecoder fast(QStringConverter::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = fast.decode(bytes);
    if (!fast.hasError()) {
        *lossy = false;
        return text;
    }
    text = QString();
    return Utf8ToUnicode(bytes, lossy);
}

QString LostCharsMessage(int lost)
{
    return QStringLiteral("%1 character(s) cannot be written in the chosen coding").arg(lost);
}

}  // namespace

TDecodeResult ReadUtf8Bounded(TStream& stream, qint64 maxLength, qint64 chunkBytes)
{
    auto isTrail = [](char c) { return (quint8(c) & 0xC0) == 0x80; };
    TDecodeResult result;
    QByteArray pending;
    for (;;) {
        pending += ReadPiece(stream, chunkBytes);
        const bool last = stream.Remaining() <= 0;
        // Before the last sequence the rest decodes as in the whole text: a character, or
        // a bad sequence (never longer than 3 bytes), starts at most 3 bytes before its end.
        qsizetype cut = pending.size();
        if (!last && cut > 0) {
            qsizetype lead = cut - 1;
            for (int back = 0; back < 3 && lead > 0 && isTrail(pending[lead]); ++back)
                --lead;
            if (!isTrail(pending[lead]))
                cut = lead;
        }
        bool lossy = false;
        result.Text += DecodeUtf8(pending.left(cut), &lossy);
        result.Lossy = result.Lossy || lossy;
        pending.remove(0, cut);
        if (result.Text.size() > maxLength)
            throw ETextTooLongError(
                QStringLiteral("The text is too long: more than %1 characters cannot be edited").arg(maxLength));
        if (last)
            return result;
    }
}

void TSyntMemoStrings::LoadFromStream(TStream& Stream)
{
    if (Stream.Remaining() <= 0) {
        SetTextStr(QString());
        FLossyLoad = false;
        return;
    }

    // Until the decoded text is in hand nothing of the store may change for good: a load
    // that fails half-way must not leave the old text under a new coding, which a later
    // save would write over the file.
    const TTextCoding savedCoding = TextCoding;
    const bool savedSkip = SkipSignature;
    const int savedCharSet = CharSet;
    const int savedCodePage = CodePage;
    TDecodeResult decoded;
    try {
        const qint64 start = Stream.Position();
        QByteArray head = Stream.Read(3);
        QBuffer probe(&head);
        probe.open(QIODevice::ReadOnly);
        const TTextCoding detected = DetectTextCoding(probe);
        const bool marked = probe.pos() > 0;
        Stream.Seek(start + probe.pos());
        if (marked || !SkipSignature)
            TextCoding = detected;

        if (OnCheckTextCoding) {
            TTextCoding coding = TextCoding;
            OnCheckTextCoding(this, Stream, coding);
            TextCoding = coding;
        }

        // Refused by its size before a byte of the text is read.
        CheckLoadedLength(FewestUnitsOfBytes(Stream.Remaining(), TextCoding, CharSet, CodePage), true);
        if (TextCoding == tcUTF8)
            decoded = ReadUtf8Bounded(Stream, MaxTextLength, kPieceBytes);
        else
            decoded = DecodeTextByCoding(Stream.ReadToEnd(), TextCoding, CharSet, CodePage);
        CheckLoadedLength(decoded.Text.size());
    } catch (...) {
        TextCoding = savedCoding;
        SkipSignature = savedSkip;
        CharSet = savedCharSet;
        CodePage = savedCodePage;
        throw;
    }
    CommitLoadedText(std::move(decoded.Text), decoded.Lossy);
}

void TSyntMemoStrings::CommitLoadedText(QString Text, bool Lossy)
{
    FText = std::move(Text);
    RebuildLines();
    TextFormat = DetectTextFormat(FText, FLines.List());
    FLossyLoad = Lossy;
    FireChange(-1, 0, 0);
}

void TSyntMemoStrings::TakeLoadedText(TSyntMemoStrings& Loaded)
{
    TextCoding = Loaded.TextCoding;
    SkipSignature = Loaded.SkipSignature;
    CharSet = Loaded.CharSet;
    CodePage = Loaded.CodePage;
    TextFormat = Loaded.TextFormat;
    FText = std::exchange(Loaded.FText, QString());
    FLines = std::exchange(Loaded.FLines, TLineStarts());
    Loaded.FitLineLists();
    FitLineLists();
    FLossyLoad = Loaded.FLossyLoad;
    FireChange(-1, 0, 0);
}

TTextFormat TSyntMemoStrings::NewLineFormat() const
{
    if (TextFormat != tfDefault)
        return TextFormat;
    if (FFrequentBreakSerial != FChangeSerial) {
        qsizetype crlf = 0, lf = 0, cr = 0;
        const QChar* t = FText.constData();
        const qsizetype n = FText.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (t[i] == u'\n') {
                ++lf;
            } else if (t[i] == u'\r') {
                if (i + 1 < n && t[i + 1] == u'\n') {
                    ++crlf;
                    ++i;
                } else {
                    ++cr;
                }
            }
        }
        FFrequentBreak = crlf + lf + cr == 0 ? tfDefault
                         : crlf >= lf && crlf >= cr ? tfCR_NL
                         : lf >= cr                 ? tfNL
                                                    : tfCR;
        FFrequentBreakSerial = FChangeSerial;
    }
    if (FFrequentBreak != tfDefault)
        return FFrequentBreak;
    return BreaklessFormat == tfDefault ? tfCR_NL : BreaklessFormat;
}

void TSyntMemoStrings::SaveToStream(TStream& Stream, TCharLoss Loss) const
{
    const QString converted = TextFormat == tfDefault ? QString() : ConvertBreaks(FText, TextFormat);
    const QStringView text = converted.isNull() ? QStringView(FText) : QStringView(converted);
    const TEncodeResult encoded = EncodeTextByCoding(text, TextCoding, CharSet, CodePage);
    if (encoded.LostChars > 0 && Loss != TCharLoss::Allow)
        throw ELostCharsError(LostCharsMessage(encoded.LostChars), encoded.LostChars);
    if (!SkipSignature)
        Stream.Write(TextSignature(TextCoding));
    Stream.Write(encoded.Bytes);
}

// ---------------------------------------------------------------------------------------
// With an encoding of the string classes

void TSyntMemoStrings::LoadFromStream(TStream& Stream, std::optional<QStringConverter::Encoding> Encoding)
{
    if (!Encoding) {
        LoadFromStream(Stream);
        return;
    }
    CheckLoadedLength(FewestUnitsOfEncoding(Stream.Remaining(), *Encoding), true);
    // The decoder skips the encoding's own byte-order mark at the start, and carries a
    // character cut between two pieces over to the next.
    QStringDecoder decoder(*Encoding);
    QString text;
    do {
        text += decoder.decode(ReadPiece(Stream, kPieceBytes));
        CheckLoadedLength(text.size());
    } while (Stream.Remaining() > 0);
    SetTextStr(text);
    FLossyLoad = decoder.hasError();
}

void TSyntMemoStrings::SaveToStream(TStream& Stream, std::optional<QStringConverter::Encoding> Encoding,
                                    TCharLoss Loss) const
{
    if (!Encoding) {
        SaveToStream(Stream, Loss);
        return;
    }
    QStringEncoder encoder(*Encoding, QStringConverter::Flag::WriteBom);
    const QByteArray bytes = encoder.encode(FText);
    if (encoder.hasError() && Loss != TCharLoss::Allow) {
        // Counted only on this path: one character at a time is slow but exact.
        QStringEncoder single(*Encoding);
        int lost = 0;
        const QStringView text(FText);
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype step = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
            single.resetState();
            const QByteArray ignored = single.encode(text.mid(i, step));
            lost += single.hasError();
            i += step;
        }
        lost = std::max(lost, 1);
        throw ELostCharsError(LostCharsMessage(lost), lost);
    }
    Stream.Write(bytes);
}
