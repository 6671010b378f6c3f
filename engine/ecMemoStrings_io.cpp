// Reading the text from bytes and writing it back: byte-order mark, coding, line breaks.

#include "engine/ecMemoStrings.h"

#include "platform/Stream.h"

#include <QBuffer>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

void CheckLoadedLength(qint64 length)
{
    if (length > TSyntMemoStrings::MaxTextLength)
        throw ETextTooLongError(QStringLiteral("The text is too long: %1 characters, at most %2 can be edited")
                                    .arg(length)
                                    .arg(TSyntMemoStrings::MaxTextLength));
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

QString LostCharsMessage(int lost)
{
    return QStringLiteral("%1 character(s) cannot be written in the chosen coding").arg(lost);
}

}  // namespace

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

        if ((TextCoding == tcUnicode || TextCoding == tcSwapUnicode) && Stream.Remaining() / 2 > MaxTextLength)
            CheckLoadedLength(Stream.Remaining() / 2);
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
    TextFormat = DetectTextFormat(FText, FLines);
    FLossyLoad = Lossy;
    FireChange(-1, 0, 0);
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
    // The decoder skips the encoding's own byte-order mark at the start.
    QStringDecoder decoder(*Encoding);
    QString text = decoder.decode(Stream.ReadToEnd());
    CheckLoadedLength(text.size());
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
