// The clipboard: texts in their Unicode and ANSI forms, raw format data, and the byte
// that tells the shape of a copied block.

#include "engine/ecStrUtils_clipboard.h"

#include "engine/ecStrUtils_codings.h"
#include "platform/ClipboardService.h"
#include "platform/ExceptionReport.h"

#include <QMimeData>
#include <QtEndian>

namespace {

int CountQuestionMarks(const QString& s)
{
    return int(s.count(u'?'));
}

bool HasUnicodeText(const QMimeData* data)
{
    return data && data->hasFormat(QStringLiteral("text/plain"));
}

}  // namespace

void ClipboardOpen()
{
    Clipboard().Open();
}

void ClipboardClose()
{
    // TClipboardScope closes from its destructor, where a refused write cannot be raised: it
    // is reported as any caught error is, never passed over as a success.
    try {
        Clipboard().Close();
    } catch (const Exception& e) {
        ShowException(e);
    }
}

QString AnsiClipboardFormat(int CharSet)
{
    return QStringLiteral("text/plain;charset=") + CodePageName(CharsetToCodePage(CharSet));
}

void SetClipboardText(const QString& S, int CharSet)
{
    // Both forms are made before the bracket opens: a code page that fails leaves the
    // clipboard as it was instead of half written.
    const QString format = AnsiClipboardFormat(CharSet);
    const QByteArray ansi = UnicodeToAnsiByCharset(S, CharSet, 0);
    // A bracket of its own rather than a scope: a clipboard that refuses the write raises to
    // the caller.
    ClipboardService& clipboard = Clipboard();
    clipboard.Open();
    clipboard.WriteText(S);
    clipboard.Write(format, ansi);
    clipboard.Close();
}

QString GetClipboardText(int CharSet)
{
    const QMimeData* data = Clipboard().Data();
    if (!data)
        return {};
    if (HasUnicodeText(data))
        return data->text();
    const QString ansi = AnsiClipboardFormat(CharSet);
    if (data->hasFormat(ansi))
        return AnsiToUnicodeByCharset(data->data(ansi), CharSet, 0);
    return {};
}

QString GetBestClipboardText(int CharSet)
{
    const QMimeData* data = Clipboard().Data();
    if (!data)
        return {};
    const QString ansiFormat = AnsiClipboardFormat(CharSet);
    const bool hasUnicode = HasUnicodeText(data);
    const bool hasAnsi = data->hasFormat(ansiFormat);
    const QString unicode = hasUnicode ? data->text() : QString();
    if (!hasAnsi)
        return unicode;
    const QString ansi = AnsiToUnicodeByCharset(data->data(ansiFormat), CharSet, 0);
    // A missing Unicode form is no better text: it would paste nothing.
    if (!hasUnicode || CountQuestionMarks(ansi) < CountQuestionMarks(unicode))
        return ansi;
    return unicode;
}

QString GetTextFromHandle(const QByteArray& Handle, int Format, int CharSet)
{
    if (Handle.isEmpty())
        return {};
    if (Format == CF_TEXT) {
        const qsizetype end = Handle.indexOf('\0');
        return AnsiToUnicodeByCharset(end < 0 ? Handle : Handle.left(end), CharSet, 0);
    }
    if (Format == CF_UNICODETEXT) {
        QString s(Handle.size() / 2, Qt::Uninitialized);
        qFromLittleEndian<char16_t>(Handle.constData(), s.size(), s.data());
        const qsizetype end = s.indexOf(QChar(u'\0'));
        if (end >= 0)
            s.truncate(end);
        return s;
    }
    return {};
}

quint8 GetHandleFirstByte(const QByteArray& Handle)
{
    return Handle.isEmpty() ? 0 : quint8(Handle.at(0));
}

void SetClipboardBuffer(const QString& Format, const QByteArray& Buffer)
{
    Clipboard().Write(Format, Buffer);
}

QByteArray GetClipboardBuffer(const QString& Format, int Size)
{
    const QMimeData* data = Clipboard().Data();
    if (!data || Size <= 0 || !data->hasFormat(Format))
        return {};
    return data->data(Format).left(Size);
}

void SetClipboardBlockType(int Kind)
{
    if (Kind < 0 || Kind > 3)
        throw Exception(QStringLiteral("Block type %1 is not one of 0 to 3").arg(Kind));
    SetClipboardBuffer(kBlockTypeMime, QByteArray(1, char(Kind)));
}

int GetClipboardBlockType()
{
    // Another program may put anything under the name; only the four shapes count.
    const QByteArray b = GetClipboardBuffer(kBlockTypeMime, 1);
    const int kind = b.isEmpty() ? 0 : quint8(b.at(0));
    return kind <= 3 ? kind : 0;
}
