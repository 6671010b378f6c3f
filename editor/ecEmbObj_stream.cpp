// The formatting stream of TecEmbeddedObjects: a signature, the style table as binary
// property lists, then the ranges as triples of 32-bit integers, all little-endian.
//
// A style's properties are the entries its text form has (engine/ecTextForm.h), so the two
// forms always agree on names and value spellings. Reading checks the whole stream into
// temporaries before anything is replaced: a stream cut short, a style index that names no
// style, or ranges out of order, empty or outside the text change nothing.

#include "editor/ecEmbObj.h"

#include "engine/ecMemoStrings.h"
#include "engine/ecTextForm.h"
#include "platform/Exception.h"
#include "platform/Stream.h"

#include <QtEndian>

namespace {

constexpr quint32 Signature = 0x00ECECEC;

// The tag byte in front of each value tells the reader its type and length form. The numbers are
// part of the stored format and must not change. A zero byte is vaNull only where a value is
// expected; in place of a list item or a name it ends the list.
enum Tag : quint8 {
    vaNull = 0x00,
    vaList = 0x01,
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaString = 0x06,
    vaIdent = 0x07,
    vaFalse = 0x08,
    vaTrue = 0x09,
    vaSet = 0x0B,
    vaLString = 0x0C,
    vaNil = 0x0D,
    vaWString = 0x12,
    vaUTF8String = 0x14,
};

[[noreturn]] void Invalid() { throw EReadError(QStringLiteral("Invalid stream format")); }

// ---- writing ----

class ByteWriter {
public:
    void Byte(quint8 b) { FOut.append(char(b)); }
    void Int32(qint32 v)
    {
        // The byte order is fixed here, so the stream is the same on any host.
        char b[4];
        qToLittleEndian(v, b);
        FOut.append(b, 4);
    }
    void Int16(qint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        FOut.append(b, 2);
    }
    void ShortString(const QByteArray& s)
    {
        // The length takes one byte, so anything beyond 255 bytes is cut to keep the count and the
        // data in agreement.
        const QByteArray cut = s.left(255);
        Byte(quint8(cut.size()));
        FOut.append(cut);
    }
    // Picks the form by content and size. ASCII takes a one-byte length up to 255 characters and a
    // 32-bit length above that. Other text is written as UTF-8 only when that is shorter than
    // UTF-16: two characters taking 3 bytes are below 4 and go out as UTF-8, while three
    // characters taking 9 bytes exceed 6 and go out as 16-bit units.
    void Text(const QString& s)
    {
        const bool ascii = std::all_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 128; });
        if (ascii) {
            const QByteArray bytes = s.toLatin1();
            if (bytes.size() < 256) {
                Byte(vaString);
                ShortString(bytes);
            } else {
                Byte(vaLString);
                Int32(qint32(bytes.size()));
                FOut.append(bytes);
            }
            return;
        }
        const QByteArray utf8 = s.toUtf8();
        if (utf8.size() < 2 * s.size()) {
            Byte(vaUTF8String);
            Int32(qint32(utf8.size()));
            FOut.append(utf8);
        } else {
            Byte(vaWString);
            // This length counts 16-bit units, not bytes; the reader doubles it.
            Int32(qint32(s.size()));
            for (QChar c : s)
                Int16(qint16(c.unicode()));
        }
    }
    // False for a value this stream has no form for; nothing is written then.
    bool Value(const TFormValue& v)
    {
        switch (v.Type) {
        case TFormValueType::Integer:
            // The smallest form that holds the number is used: 100 takes one byte, 200 takes two
            // and 40000 takes four.
            if (v.Int >= -128 && v.Int <= 127) {
                Byte(vaInt8);
                Byte(quint8(qint8(v.Int)));
            } else if (v.Int >= -32768 && v.Int <= 32767) {
                Byte(vaInt16);
                Int16(qint16(v.Int));
            } else {
                Byte(vaInt32);
                Int32(qint32(v.Int));
            }
            return true;
        case TFormValueType::Ident:
            // The Boolean words get their own tags whatever their case, so they read back as
            // "False" and "True". "Null" must match exactly, or it is stored as an ordinary
            // identifier.
            if (v.Text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                Byte(vaFalse);
            else if (v.Text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                Byte(vaTrue);
            else if (v.Text == QLatin1String("Null"))
                Byte(vaNull);
            else {
                Byte(vaIdent);
                ShortString(v.Text.toUtf8());
            }
            return true;
        case TFormValueType::Nil: Byte(vaNil); return true;
        case TFormValueType::Set:
            Byte(vaSet);
            for (const QString& name : v.Names)
                ShortString(name.toUtf8());
            // A zero byte reads as a short string of length 0, which is how the reader finds the
            // end of the set.
            Byte(0);
            return true;
        case TFormValueType::String: Text(v.Text); return true;
        default: return false;
        }
    }
    const QByteArray& Bytes() const { return FOut; }

private:
    QByteArray FOut;
};

// The properties a style writes: those its text form holds.
std::vector<TFormProperty> StyleProperties(const TSyntaxFormat* Style)
{
    return ParseTextForm(WriteTextForm(Style, nullptr)).Props;
}

// ---- reading ----

class ByteReader {
public:
    explicit ByteReader(const QByteArray& Data) : FData(Data) {}

    int Consumed() const { return FPos; }
    qint64 Remaining() const { return FData.size() - FPos; }
    const char* Take(qint64 n)
    {
        // Every read passes through this check, so a length taken from the stream, negative or too
        // large, is refused before any byte is touched. It also keeps the narrowing of n below
        // within range.
        if (n < 0 || n > Remaining())
            Invalid();
        const char* p = FData.constData() + FPos;
        FPos += int(n);
        return p;
    }
    quint8 Byte() { return quint8(*Take(1)); }
    qint32 Int32() { return qFromLittleEndian<qint32>(Take(4)); }
    qint16 Int16() { return qFromLittleEndian<qint16>(Take(2)); }
    QByteArray ShortString()
    {
        const int n = Byte();
        return QByteArray(Take(n), n);
    }
    TFormValue Value()
    {
        TFormValue v;
        switch (Byte()) {
        // The cast through qint8 restores the sign: the byte 0xFF reads as -1, not 255.
        case vaInt8: v.Type = TFormValueType::Integer; v.Int = qint8(Byte()); break;
        case vaInt16: v.Type = TFormValueType::Integer; v.Int = Int16(); break;
        case vaInt32: v.Type = TFormValueType::Integer; v.Int = Int32(); break;
        case vaIdent: v.Type = TFormValueType::Ident; v.Text = QString::fromUtf8(ShortString()); break;
        case vaFalse: v.Type = TFormValueType::Ident; v.Text = QStringLiteral("False"); break;
        case vaTrue: v.Type = TFormValueType::Ident; v.Text = QStringLiteral("True"); break;
        case vaNull: v.Type = TFormValueType::Ident; v.Text = QStringLiteral("Null"); break;
        case vaNil: v.Type = TFormValueType::Nil; break;
        case vaSet:
            v.Type = TFormValueType::Set;
            for (QByteArray name = ShortString(); !name.isEmpty(); name = ShortString())
                v.Names.append(QString::fromUtf8(name));
            break;
        case vaString: v.Type = TFormValueType::String; v.Text = QString::fromLatin1(ShortString()); break;
        case vaLString: {
            v.Type = TFormValueType::String;
            const qint32 n = Int32();
            v.Text = QString::fromLatin1(Take(n), n);
            break;
        }
        case vaUTF8String: {
            v.Type = TFormValueType::String;
            const qint32 n = Int32();
            v.Text = QString::fromUtf8(Take(n), n);
            break;
        }
        case vaWString: {
            v.Type = TFormValueType::String;
            const qint32 n = Int32();
            // The count is checked in 64 bits and before the string is resized: 0x40000000 units
            // doubled would overflow a 32-bit integer, and a false count would otherwise ask for a
            // huge allocation.
            if (n < 0 || qint64(n) * 2 > Remaining())
                Invalid();
            const char* p = Take(qint64(n) * 2);
            v.Text.resize(n);
            for (qint32 i = 0; i < n; ++i)
                v.Text[i] = QChar(qFromLittleEndian<quint16>(p + 2 * i));
            break;
        }
        // The length of a value with an unknown tag cannot be known, so it cannot be skipped and
        // the whole stream is refused.
        default: Invalid();
        }
        return v;
    }

private:
    // Only a reference is held, so the data must outlive the reader.
    const QByteArray& FData;
    int FPos = 0;
};

}  // namespace

// Builds the whole stream in memory and writes it in one call, so the target receives nothing
// until every style and range is encoded. With no styles and no ranges it is 10 bytes: the
// signature (4), the list tag, its end byte and a count of zero (4).
void TecEmbeddedObjects::SaveFormatting(TStream& Stream) const
{
    ByteWriter w;
    w.Int32(qint32(Signature));
    w.Byte(vaList);
    for (int s = 0; s < FStyles.Count(); ++s) {
        w.Byte(vaList);
        for (const TFormProperty& prop : StyleProperties(FStyles.Items(s))) {
            // The value is encoded apart from the stream, so a property without a binary form is
            // dropped together with its name. A name written alone would make the reader take the
            // next bytes for its value.
            ByteWriter value;
            if (!value.Value(prop.Value))
                continue;
            w.ShortString(prop.Name.toUtf8());
            for (char c : value.Bytes())
                w.Byte(quint8(c));
        }
        // An empty name ends the properties of this style; the zero byte after the loop ends the
        // list of styles.
        w.Byte(0);
    }
    w.Byte(0);
    w.Int32(qint32(FFormatRanges.Count()));
    for (int i = 0; i < FFormatRanges.Count(); ++i) {
        const TFormatRange* r = Ranges(i);
        w.Int32(r->StartPos());
        w.Int32(r->EndPos());
        w.Int32(r->StyleIdx());
    }
    Stream.Write(w.Bytes());
}

void TecEmbeddedObjects::LoadFormatting(TStream& Stream)
{
    const qint64 start = Stream.Position();
    // Everything up to the end of the stream is read, though the formatting may stop earlier; the
    // position is put right once the content has been accepted.
    const QByteArray data = Stream.Read(Stream.Size() - start);
    ByteReader in(data);

    std::vector<std::unique_ptr<TSyntaxFormat>> styles;
    std::vector<std::unique_ptr<TFormatRange>> ranges;
    if (quint32(in.Int32()) != Signature || in.Byte() != vaList)
        Invalid();
    for (;;) {
        const quint8 item = in.Byte();
        if (item == 0)
            break;
        if (item != vaList)
            Invalid();
        TFormObject form;
        form.ClassName = QStringLiteral("TSyntaxFormat");
        for (QByteArray name = in.ShortString(); !name.isEmpty(); name = in.ShortString()) {
            TFormProperty prop;
            prop.Name = QString::fromUtf8(name);
            prop.Value = in.Value();
            form.Props.push_back(std::move(prop));
        }
        auto style = std::make_unique<TSyntaxFormat>();
        TTextFormReadOptions options;
        // An unknown property or a value that does not fit is skipped, the rest still read.
        options.OnError = [](const QString&, bool& handled) { handled = true; };
        try {
            ReadTextForm(style.get(), form, options);
        } catch (const Exception&) {
            // Other failures while applying a style are turned into the same read error, so
            // callers meet one kind of refusal for bad content.
            Invalid();
        }
        styles.push_back(std::move(style));
    }
    const qint32 count = in.Int32();
    // Each range takes 12 bytes, three 32-bit integers, so a count the remaining bytes cannot hold
    // is refused before the loop starts.
    if (count < 0 || qint64(count) * 12 > in.Remaining())
        Invalid();
    const int textLength = Lines()->TextLength();
    int prevEnd = 0;
    for (qint32 i = 0; i < count; ++i) {
        const qint32 from = in.Int32();
        const qint32 to = in.Int32();
        const qint32 styleIdx = in.Int32();
        // Ranges may touch but not overlap or go back. In a text of 10 characters (0, 4) and (4,
        // 10) pass, while (3, 6) after (0, 4) fails. As prevEnd starts at 0, a negative start
        // fails too.
        if (from < prevEnd || from >= to || to > textLength || styleIdx < 0 || styleIdx >= qint32(styles.size()))
            Invalid();
        prevEnd = to;
        ranges.push_back(std::make_unique<TFormatRange>(from, to, styleIdx));
    }

    // All checks are done by now, so the old formatting can be replaced. The stream is left just
    // behind the formatting, where a caller can go on reading its own data.
    Stream.Seek(start + in.Consumed());
    ClearFormatting();
    // Ranges name styles by their place in the stream, so the table is filled in that order, with
    // equal styles kept apart, before the ranges go in.
    for (auto& style : styles)
        FStyles.AddNoCheck(style.release());
    for (auto& range : ranges)
        FFormatRanges.Add(std::move(range));
    // Joins touching ranges of the same style and drops styles no range uses; the notice follows
    // once the indexes agree again.
    Normalize();
    FormatChanged();
}

void TecEmbeddedObjects::SaveFormatting(const QString& FileName) const
{
    TFileStream stream(FileName, TFileStream::fmReplace);
    SaveFormatting(stream);
    // Reached only when writing did not throw.
    stream.Commit();
}

void TecEmbeddedObjects::LoadFormatting(const QString& FileName)
{
    TFileStream stream(FileName, TFileStream::fmOpenRead);
    LoadFormatting(stream);
}
