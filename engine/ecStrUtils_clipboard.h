#pragma once
// The clipboard with the program's own formats. It goes through the registered clipboard
// service (platform/ClipboardService.h), so tests work on a fake of their own.
//
// Unicode text is "text/plain"; the ANSI form of a text is "text/plain;charset=<name of
// its code page>"; the shape of a copied block travels as one byte (0-3) under
// kBlockTypeMime; RTF under kRtfMime. Writes between ClipboardOpen and ClipboardClose
// (or within one TClipboardScope) go out together; the first write of a bracket replaces
// what the clipboard held. A write outside a bracket is a bracket of its own.

#include <QByteArray>
#include <QString>

inline const QString kBlockTypeMime = QStringLiteral("application/x-taldrix-blocktype");
inline const QString kRtfMime = QStringLiteral("text/rtf");
// Formats of GetTextFromHandle.
constexpr int CF_TEXT = 1;
constexpr int CF_UNICODETEXT = 13;

void ClipboardOpen();
void ClipboardClose();
class TClipboardScope {
public:
    TClipboardScope() { ClipboardOpen(); }
    ~TClipboardScope() { ClipboardClose(); }
    TClipboardScope(const TClipboardScope&) = delete;
    TClipboardScope& operator=(const TClipboardScope&) = delete;
};

QString AnsiClipboardFormat(int CharSet);
// Puts `S` as Unicode text and as ANSI text of the character set.
void SetClipboardText(const QString& S, int CharSet);
// The Unicode text, else the ANSI text of the character set, else "".
QString GetClipboardText(int CharSet);
// The ANSI form when it has fewer question marks than the Unicode form (it kept
// characters the other lost), or when it is the only one; else the Unicode form.
QString GetBestClipboardText(int CharSet);
// Text of a clipboard data block: CF_TEXT (ANSI of the character set) or CF_UNICODETEXT
// (UTF-16 little-endian), up to the first zero; "" for an empty block or another format.
QString GetTextFromHandle(const QByteArray& Handle, int Format, int CharSet);
quint8 GetHandleFirstByte(const QByteArray& Handle);  // 0 for an empty block
void SetClipboardBuffer(const QString& Format, const QByteArray& Buffer);
// At most `Size` bytes of the format's data; empty when the format is absent.
QByteArray GetClipboardBuffer(const QString& Format, int Size);
void SetClipboardBlockType(int Kind);  // Kind 0-3
// The block type on the clipboard; 0 when absent or not one of 0-3.
int GetClipboardBlockType();
