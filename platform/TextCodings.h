#pragma once
// The four text codings with their byte-order marks: reading and writing a whole text.
// Nothing is dropped quietly: decoding tells when the input could not be read exactly,
// encoding counts the characters a coding cannot hold before anything is written.

#include "platform/CodePages.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

class QIODevice;

enum TTextCoding : quint8 {
    tcAnsi = 0,         // bytes of a code page, no mark
    tcUnicode = 1,      // UTF-16 little-endian, mark FF FE
    tcSwapUnicode = 2,  // UTF-16 big-endian, mark FE FF
    tcUTF8 = 3,         // mark EF BB BF
};

// Writing would have replaced characters the target coding cannot hold; nothing was written.
class ELostCharsError : public Exception {
public:
    ELostCharsError(QString message, int lostChars) : Exception(std::move(message)), FLost(lostChars) {}
    int LostChars() const noexcept { return FLost; }

private:
    int FLost;
};

// Reads a byte-order mark: FF FE, FE FF or EF BB BF are consumed and name the coding;
// anything else (also fewer than 2 bytes, or EF BB without BF) consumes nothing and gives
// tcAnsi.
TTextCoding DetectTextCoding(QIODevice& Stream);
QByteArray TextSignature(TTextCoding Coding);  // empty for tcAnsi
// Write errors raise EWriteError.
void WriteTextSignature(QIODevice& Stream, TTextCoding Coding);

struct TEncodeResult {
    QByteArray Bytes;   // no mark, no terminating zero
    int LostChars = 0;  // characters the coding could not hold (written as "?" / U+FFFD)
};
// The bytes of `S` in a coding, with the count of what they lose; ECodePageError for an
// unknown code page. Callers that must not lose text check LostChars before writing.
TEncodeResult EncodeTextByCoding(QStringView S, TTextCoding Coding, int CharSet, int CodePage);
// Encodes and writes. Unless `AllowLoss`, raises ELostCharsError before writing anything
// when characters would be lost. Write errors raise EWriteError.
void WriteTextByCoding(QStringView S, QIODevice& Stream, TTextCoding Coding, int CharSet, int CodePage,
                       bool AllowLoss = false);

struct TDecodeResult {
    QString Text;
    // The bytes could not be read exactly: an odd last byte of UTF-16 (dropped), byte
    // sequences that are no character of the coding (U+FFFD in their place).
    bool Lossy = false;
};
// ECodePageError for an unknown code page.
TDecodeResult DecodeTextByCoding(const QByteArray& Bytes, TTextCoding Coding, int CharSet, int CodePage);
// The fewest UTF-16 units `ByteCount` bytes of a coding decode to, replacements of bad
// bytes included: a size refused by it is refused before it is read. 0 where bytes alone
// prove nothing (multi-byte code pages).
qint64 FewestUnitsOfBytes(qint64 ByteCount, TTextCoding Coding, int CharSet, int CodePage);

struct TReadReport {
    bool Lossy = false;  // as TDecodeResult::Lossy
    QString Error;       // why reading or converting failed; the text was left untouched then
    bool Ok() const { return Error.isEmpty(); }
};
// Decodes everything from the stream's position to its end into `S`. Raises nothing:
// a failure (unreadable stream, unknown code page, a text beyond 2^31-1 characters) leaves
// `S` as it was and says why.
TReadReport ReadTextByCoding(QString& S, QIODevice& Stream, TTextCoding Coding, int CharSet, int CodePage);

// Exchanges the two bytes of every UTF-16 character, in place.
void SwapCharBytes(QString& S);
