// The four text codings: byte-order marks, and reading and writing a whole text.

#include "platform/TextCodings.h"

#include <QIODevice>
#include <QtEndian>

namespace {

// Halving drops an odd last byte: 5 bytes give 2 units. The caller has to report that loss, as
// DecodeTextByCoding does. Units are copied as they are, so a byte-order mark left in the input
// becomes a character of the text.
QString Utf16FromBytes(const QByteArray& bytes, bool bigEndian)
{
    const qsizetype chars = bytes.size() / 2;
    QString s(chars, Qt::Uninitialized);
    if (bigEndian)
        qFromBigEndian<char16_t>(bytes.constData(), chars, s.data());
    else
        qFromLittleEndian<char16_t>(bytes.constData(), chars, s.data());
    return s;
}

// The letter A (U+0041) becomes 41 00 in little-endian and 00 41 in big-endian order, whatever the
// order of the machine.
QByteArray Utf16ToBytes(QStringView s, bool bigEndian)
{
    QByteArray bytes(s.size() * 2, Qt::Uninitialized);
    if (bigEndian)
        qToBigEndian<char16_t>(s.utf16(), s.size(), bytes.data());
    else
        qToLittleEndian<char16_t>(s.utf16(), s.size(), bytes.data());
    return bytes;
}

void WriteAll(QIODevice& stream, const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    if (stream.write(bytes) != bytes.size())
        throw EWriteError(QStringLiteral("Cannot write to the stream: %1").arg(stream.errorString()));
}

}  // namespace

TTextCoding DetectTextCoding(QIODevice& Stream)
{
    // Peeking leaves a stream without a mark exactly where it was, seekable or not.
    const QByteArray head = Stream.peek(3);
    if (head.size() < 2)
        return tcAnsi;
    // Through quint8, because a plain char may be signed and 0xFF would then compare as -1.
    const auto b0 = quint8(head[0]), b1 = quint8(head[1]);
    if (b0 == 0xFF && b1 == 0xFE) {
        Stream.skip(2);
        return tcUnicode;
    }
    if (b0 == 0xFE && b1 == 0xFF) {
        Stream.skip(2);
        return tcSwapUnicode;
    }
    // The size is tested before head[2] is read, as a stream of two bytes gets this far.
    if (b0 == 0xEF && b1 == 0xBB && head.size() == 3 && quint8(head[2]) == 0xBF) {
        Stream.skip(3);
        return tcUTF8;
    }
    return tcAnsi;
}

QByteArray TextSignature(TTextCoding Coding)
{
    switch (Coding) {
    case tcUnicode: return QByteArray("\xFF\xFE", 2);
    case tcSwapUnicode: return QByteArray("\xFE\xFF", 2);
    case tcUTF8: return QByteArray("\xEF\xBB\xBF", 3);
    case tcAnsi: break;
    }
    return {};
}

void WriteTextSignature(QIODevice& Stream, TTextCoding Coding)
{
    WriteAll(Stream, TextSignature(Coding));
}

// Only the code page and UTF-8 branches can count losses; UTF-16 takes each unit unchanged, so
// LostChars stays 0. CharSet and CodePage matter only for tcAnsi.
TEncodeResult EncodeTextByCoding(QStringView S, TTextCoding Coding, int CharSet, int CodePage)
{
    TEncodeResult r;
    switch (Coding) {
    case tcAnsi: r.Bytes = UnicodeToAnsiByCharset(S, CharSet, CodePage, &r.LostChars); break;
    case tcUnicode: r.Bytes = Utf16ToBytes(S, false); break;
    case tcSwapUnicode: r.Bytes = Utf16ToBytes(S, true); break;
    case tcUTF8: r.Bytes = UnicodeToUtf8(S, &r.LostChars); break;
    }
    return r;
}

void WriteTextByCoding(QStringView S, QIODevice& Stream, TTextCoding Coding, int CharSet, int CodePage,
                       bool AllowLoss)
{
    // The whole text is encoded before the stream is touched, so a refusal leaves no partial
    // output. The mark is not included: a caller that wants one calls WriteTextSignature first.
    const TEncodeResult r = EncodeTextByCoding(S, Coding, CharSet, CodePage);
    if (r.LostChars > 0 && !AllowLoss)
        throw ELostCharsError(QStringLiteral("%1 character(s) cannot be written in the chosen coding").arg(r.LostChars),
                              r.LostChars);
    WriteAll(Stream, r.Bytes);
}

// Expects bytes without their mark, which DetectTextCoding has skipped when it ran on the stream
// before.
TDecodeResult DecodeTextByCoding(const QByteArray& Bytes, TTextCoding Coding, int CharSet, int CodePage)
{
    TDecodeResult r;
    switch (Coding) {
    case tcAnsi: r.Text = AnsiToUnicodeByCharset(Bytes, CharSet, CodePage, &r.Lossy); break;
    case tcUnicode:
    case tcSwapUnicode:
        r.Text = Utf16FromBytes(Bytes, Coding == tcSwapUnicode);
        r.Lossy = Bytes.size() % 2 != 0;
        break;
    case tcUTF8: r.Text = Utf8ToUnicode(Bytes, &r.Lossy); break;
    }
    return r;
}

// A lower bound, so a text is refused for its size only when it is certain to be too long. A
// CodePage other than 0 takes precedence over CharSet.
qint64 FewestUnitsOfBytes(qint64 ByteCount, TTextCoding Coding, int CharSet, int CodePage)
{
    switch (Coding) {
    case tcUnicode:
    // Rounded down, as decoding drops an odd last byte.
    case tcSwapUnicode: return ByteCount / 2;
    // A character takes at most 3 bytes per UTF-16 unit, a bad sequence at most 3 bytes
    // per replacement character.
    case tcUTF8: return (ByteCount + 2) / 3;
    case tcAnsi: break;
    }
    // In a single-byte code page every byte gives one unit, a character or its replacement.
    return IsMultiByteCodePage(CodePage != 0 ? CodePage : CharsetToCodePage(CharSet)) ? 0 : ByteCount;
}

TReadReport ReadTextByCoding(QString& S, QIODevice& Stream, TTextCoding Coding, int CharSet, int CodePage)
{
    TReadReport report;
    // Decoding may raise, for instance for an unknown code page; the handlers below turn that into
    // report.Error, so the caller has one place to look.
    try {
        if (!Stream.isReadable()) {
            report.Error = QStringLiteral("The stream cannot be read");
            return report;
        }
        constexpr qint64 maxLength = 0x7FFFFFFF;  // positions in texts are 32-bit
        // For UTF-16, 4294967296 bytes give 2147483648 units, one more than maxLength, and are
        // refused before any memory is taken for them. Sequential devices are left out because
        // they have no size to ask for.
        if (!Stream.isSequential() &&
            FewestUnitsOfBytes(Stream.size() - Stream.pos(), Coding, CharSet, CodePage) > maxLength) {
            report.Error = QStringLiteral("The text is too long: %1 bytes give more than %2 characters")
                               .arg(Stream.size() - Stream.pos())
                               .arg(maxLength);
            return report;
        }
        const QByteArray bytes = Stream.readAll();
        // readAll has no way to report an error, so bytes still left afterwards are what shows
        // that reading stopped early.
        if (!Stream.atEnd()) {
            report.Error = QStringLiteral("Cannot read the stream: %1").arg(Stream.errorString());
            return report;
        }
        TDecodeResult r = DecodeTextByCoding(bytes, Coding, CharSet, CodePage);
        // S is assigned only here, after everything that can fail, so an error leaves the caller's
        // text untouched.
        S = std::move(r.Text);
        report.Lossy = r.Lossy;
    } catch (const Exception& e) {
        report.Error = e.Message();
    } catch (const std::exception& e) {
        report.Error = QString::fromUtf8(e.what());
    }
    return report;
}

// Running it twice restores the text.
void SwapCharBytes(QString& S)
{
    for (QChar& c : S) {
        const char16_t u = c.unicode();
        // The shift is done in int and the cast drops the excess: 0x1234 gives 0x123400 | 0x12 =
        // 0x123412, kept as 0x3412.
        c = QChar(char16_t((u << 8) | (u >> 8)));
    }
}
