// The clipboard: texts in their Unicode and ANSI forms, raw format data, and the byte
// that tells the shape of a copied block.

#include "engine/ecStrUtils.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtEndian>

namespace {

struct ClipboardState {
    int openCount = 0;
    std::unique_ptr<QMimeData> pending;  // what the open bracket has written so far
};

ClipboardState& State()
{
    static ClipboardState state;
    return state;
}

QClipboard* SystemClipboard()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

// The data a read sees: what the open bracket wrote, else the system clipboard.
const QMimeData* CurrentData()
{
    ClipboardState& st = State();
    if (st.pending)
        return st.pending.get();
    QClipboard* cb = SystemClipboard();
    return cb ? cb->mimeData(QClipboard::Clipboard) : nullptr;
}

QMimeData& PendingData()
{
    ClipboardState& st = State();
    if (!st.pending)
        st.pending = std::make_unique<QMimeData>();
    return *st.pending;
}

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
    ++State().openCount;
}

void ClipboardClose()
{
    ClipboardState& st = State();
    if (st.openCount == 0)
        return;
    if (--st.openCount > 0 || !st.pending)
        return;
    std::unique_ptr<QMimeData> data = std::move(st.pending);
    if (QClipboard* cb = SystemClipboard())
        cb->setMimeData(data.release(), QClipboard::Clipboard);  // the clipboard owns it now
}

QString AnsiClipboardFormat(int CharSet)
{
    return QStringLiteral("text/plain;charset=") + CodePageName(CharsetToCodePage(CharSet));
}

void SetClipboardText(const QString& S, int CharSet)
{
    TClipboardScope scope;
    QMimeData& data = PendingData();
    data.setText(S);
    data.setData(AnsiClipboardFormat(CharSet), UnicodeToAnsiByCharset(S, CharSet, 0));
}

QString GetClipboardText(int CharSet)
{
    const QMimeData* data = CurrentData();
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
    const QMimeData* data = CurrentData();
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
    TClipboardScope scope;
    PendingData().setData(Format, Buffer);
}

QByteArray GetClipboardBuffer(const QString& Format, int Size)
{
    const QMimeData* data = CurrentData();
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
