/*
 * Keeps an INI file in memory as its list of lines, so that comments, spacing and line breaks
 * survive a load and save. Loading decodes the bytes, cuts the text into lines and marks headers
 * and keys; reads and writes then work on FLines, with sections and keys matched without case.
 * FCoding, FMark and FBreak remember how the file was written and steer saving and added lines.
 * Edits stay in memory until UpdateFile encodes the lines and replaces the file.
 */
#include "platform/IniFile.h"

#include "platform/CodePages.h"
#include "platform/FixedFormats.h"
#include "platform/Stream.h"

#include <QFileInfo>

namespace {

const QByteArray kUtf8Mark("\xEF\xBB\xBF");
const QByteArray kUtf16LEMark("\xFF\xFE");
const QByteArray kUtf16BEMark("\xFE\xFF");

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Puts the bytes together by hand, so the result does not depend on the machine's byte order.
// Surrogates pass through as single units, which lets StringToUtf16 restore the same bytes; the
// caller makes sure the length is even.
QString Utf16ToString(const QByteArray& bytes, bool bigEndian)
{
    QString s(bytes.size() / 2, Qt::Uninitialized);
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const uchar hi = bigEndian ? b[2 * i] : b[2 * i + 1];
        const uchar lo = bigEndian ? b[2 * i + 1] : b[2 * i];
        s[i] = QChar(ushort(hi << 8 | lo));
    }
    return s;
}

QByteArray StringToUtf16(const QString& s, bool bigEndian)
{
    QByteArray bytes(s.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const ushort u = s[i].unicode();
        bytes[2 * i] = char(bigEndian ? u >> 8 : u & 0xFF);
        bytes[2 * i + 1] = char(bigEndian ? u & 0xFF : u >> 8);
    }
    return bytes;
}

bool HasLineBreak(const QString& s)
{
    return s.contains(u'\r') || s.contains(u'\n');
}

// Parsing trims names, so one with blanks around it could be written but never found again; a line
// break would split the line.
void CheckName(const QString& what, const QString& name)
{
    if (name.isEmpty() || name != name.trimmed() || HasLineBreak(name))
        throw EIniFileError(QStringLiteral("Invalid INI %1 name \"%2\"").arg(what, name));
}

}  // namespace

TMemIniFile::TMemIniFile(const QString& FileName) : FFileName(FileName)
{
    // A dangling link counts as missing: saving replaces it.
    if (!QFileInfo::exists(FileName))
        return;
    TFileStream in(FileName, TFileStream::fmOpenRead);
    LoadFromBytes(in.ReadToEnd());
}

// Tries marked UTF-8, marked UTF-16, plain UTF-8 and the ANSI code page in that order, with
// Latin-1 as the rest. A UTF-8 mark whose body does not convert cleanly goes straight to Latin-1,
// its three mark bytes becoming ordinary characters.
TMemIniFile::Decoded TMemIniFile::Decode(const QByteArray& Bytes)
{
    // Every coding is taken only when writing the text back gives the same bytes, so an
    // untouched file saves byte for byte; Latin-1 always does.
    Decoded d{Coding::Latin1, false, QString()};
    auto take = [&](Coding coding, bool mark, const QString& decoded) {
        d.coding = coding;
        d.mark = mark;
        d.text = decoded;
    };
    if (Bytes.startsWith(kUtf8Mark)) {
        const QByteArray body = Bytes.mid(3);
        bool lossy = false;
        const QString s = Utf8ToUnicode(body, &lossy);
        int lost = 0;
        if (!lossy && UnicodeToUtf8(s, &lost) == body && lost == 0)
            take(Coding::Utf8, true, s);
    } else if ((Bytes.startsWith(kUtf16LEMark) || Bytes.startsWith(kUtf16BEMark)) && Bytes.size() % 2 == 0) {
        const bool big = Bytes.startsWith(kUtf16BEMark);
        take(big ? Coding::Utf16BE : Coding::Utf16LE, true, Utf16ToString(Bytes.mid(2), big));
    } else {
        // Plain ASCII ends here as UTF-8 without a mark, so characters beyond ASCII added later
        // are saved as UTF-8. UTF-16 marks on an odd number of bytes also come this way.
        bool lossy = false;
        const QString s = Utf8ToUnicode(Bytes, &lossy);
        int lost = 0;
        if (!lossy && UnicodeToUtf8(s, &lost) == Bytes && lost == 0) {
            take(Coding::Utf8, false, s);
        } else {
            try {
                bool ansiLossy = false;
                const QString a = AnsiToUnicodeCP(Bytes, AnsiCodePage(), &ansiLossy);
                int ansiLost = 0;
                if (!ansiLossy && UnicodeToAnsiCP(a, AnsiCodePage(), &ansiLost) == Bytes && ansiLost == 0)
                    take(Coding::Ansi, false, a);
            } catch (const ECodePageError&) {
                // An unknown code page setting leaves Latin-1.
            }
        }
    }
    if (d.coding == Coding::Latin1)
        d.text = QString::fromLatin1(Bytes);
    return d;
}

void TMemIniFile::LoadFromBytes(const QByteArray& Bytes)
{
    Decoded d = Decode(Bytes);
    FCoding = d.coding;
    FMark = d.mark;
    const QString text = std::move(d.text);

    FLines.clear();
    FBreak.clear();
    bool inSection = false;
    qsizetype start = 0;
    // Each pass takes one line and keeps its break beside it, so joining both gives the text
    // again. "a=1\r\nb" gives "a=1" with end 3 and next 5, then "b" with an empty break.
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        qsizetype next = end;
        if (next < text.size())
            next += (text[next] == u'\r' && next + 1 < text.size() && text[next + 1] == u'\n') ? 2 : 1;
        Line line = ParseLine(text.mid(start, end - start), text.mid(end, next - end), inSection);
        // Stays true from the first header on, so "x=1" above every header is no key.
        if (line.kind == LineKind::Section)
            inSection = true;
        if (FBreak.isEmpty())
            FBreak = line.brk;
        FLines.push_back(std::move(line));
        start = next;
    }
    if (FBreak.isEmpty())
        FBreak = QStringLiteral("\n");
}

// Classifies by the trimmed text but keeps the raw text for saving. Blank lines and lines starting
// with ";" return before any kind, name or value is set.
TMemIniFile::Line TMemIniFile::ParseLine(QString text, QString brk, bool inSection)
{
    Line line;
    const QString t = text.trimmed();
    line.text = std::move(text);
    line.brk = std::move(brk);
    if (t.isEmpty() || t.startsWith(u';'))
        return line;
    if (t.startsWith(u'[') && t.endsWith(u']') && t.size() >= 2) {
        line.kind = LineKind::Section;
        line.name = t.mid(1, t.size() - 2).trimmed();
        return line;
    }
    // The first "=" divides, so "a = b=c" is key "a" with value "b=c"; a line starting with "=" is
    // no key.
    const qsizetype eq = t.indexOf(u'=');
    if (inSection && eq > 0) {
        const QString name = t.left(eq).trimmed();
        if (!name.isEmpty()) {
            line.kind = LineKind::Key;
            line.name = name;
            line.value = t.mid(eq + 1).trimmed();
        }
    }
    return line;
}

// Codes the text as the file was read; text that a single-byte coding cannot give back unchanged
// goes on to the UTF-8 case.
QByteArray TMemIniFile::SaveToBytes() const
{
    QString text;
    for (const Line& line : FLines)
        text += line.text + line.brk;
    switch (FCoding) {
    case Coding::Utf16LE: return kUtf16LEMark + StringToUtf16(text, false);
    case Coding::Utf16BE: return kUtf16BEMark + StringToUtf16(text, true);
    case Coding::Ansi:
    case Coding::Latin1: {
        int lost = 0;
        QByteArray bytes;
        if (FCoding == Coding::Ansi) {
            bytes = UnicodeToAnsiCP(text, AnsiCodePage(), &lost);
        } else {
            // toLatin1 does not report what it cannot hold, so such characters are counted first.
            for (QChar c : text)
                lost += c.unicode() > 0xFF;
            bytes = text.toLatin1();
        }
        // Changed lines can make the bytes look like another coding (a single-byte file
        // that starts like a UTF-16 mark and now has an even length); they would be read
        // back as something else.
        if (lost == 0 && Decode(bytes).text == text)
            return bytes;
        // The code page cannot hold what was written: the file becomes UTF-8 with a mark
        // (so it reads back as such) rather than lose characters.
        [[fallthrough]];
    }
    case Coding::Utf8: {
        int lost = 0;
        const QByteArray bytes = UnicodeToUtf8(text, &lost);
        if (lost > 0)
            throw EIniFileError(
                QStringLiteral("The INI file \"%1\" cannot hold %2 of its characters in UTF-8").arg(FFileName).arg(lost));
        // Without a mark, text that starts like one would lose its first character when
        // read back; it gets the mark then.
        const bool mark = FMark || FCoding != Coding::Utf8 || bytes.startsWith(kUtf8Mark);
        return (mark ? kUtf8Mark : QByteArray()) + bytes;
    }
    }
    return {};
}

void TMemIniFile::UpdateFile() const
{
    // Encoding comes before opening, so an EIniFileError from it leaves the file untouched.
    const QByteArray bytes = SaveToBytes();
    TFileStream out(FFileName, TFileStream::fmReplace);
    out.Write(bytes);
    out.Commit();
}

// Calls f with the index of each line below a matching header, comments and blank lines included,
// the header itself not. Sections repeated under the same name are visited one after another and
// so read as one.
template <typename F>
void TMemIniFile::ForSection(const QString& Section, F&& f) const
{
    bool inside = false;
    for (int i = 0; i < int(FLines.size()); ++i) {
        const Line& line = FLines[size_t(i)];
        if (line.kind == LineKind::Section)
            inside = SameName(line.name, Section);
        else if (inside)
            f(i);
    }
}

// The first match in file order wins; -1 means the key is absent.
int TMemIniFile::FindKey(const QString& Section, const QString& Ident) const
{
    int found = -1;
    ForSection(Section, [&](int i) {
        const Line& line = FLines[size_t(i)];
        if (found < 0 && line.kind == LineKind::Key && SameName(line.name, Ident))
            found = i;
    });
    return found;
}

QString TMemIniFile::ReadString(const QString& Section, const QString& Ident, const QString& Default) const
{
    const int i = FindKey(Section, Ident);
    // A key with nothing after "=" counts as present and gives an empty string, not Default.
    return i < 0 ? Default : FLines[size_t(i)].value;
}

int TMemIniFile::ReadInteger(const QString& Section, const QString& Ident, int Default) const
{
    const int i = FindKey(Section, Ident);
    return i < 0 ? Default : StrToIntDef(FLines[size_t(i)].value, Default);
}

bool TMemIniFile::ReadBool(const QString& Section, const QString& Ident, bool Default) const
{
    const int i = FindKey(Section, Ident);
    int v = 0;
    // Only integers count: "0" is false, "2" and "-1" are true, and a word such as "yes" gives
    // Default.
    if (i < 0 || !TryStrToInt(FLines[size_t(i)].value, v))
        return Default;
    return v != 0;
}

void TMemIniFile::AppendLine(const QString& text, LineKind kind, const QString& name, const QString& value, int at)
{
    // A last line without a break would run into the new one: after "b=2", adding "c=3" must not
    // give "b=2c=3".
    if (at > 0 && FLines[size_t(at - 1)].brk.isEmpty())
        FLines[size_t(at - 1)].brk = FBreak;
    Line line;
    line.text = text;
    line.brk = FBreak;
    line.kind = kind;
    line.name = name;
    line.value = value;
    FLines.insert(FLines.begin() + at, std::move(line));
}

void TMemIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value)
{
    // All checks come first, so a bad argument leaves the lines unchanged.
    CheckName(QStringLiteral("section"), Section);
    CheckName(QStringLiteral("key"), Ident);
    // Such names could be read back differently: "a=b" as key "a", ";a" as a comment, and "[a"
    // with a value ending in "]" as a header.
    if (Ident.contains(u'=') || Ident.startsWith(u'[') || Ident.startsWith(u';'))
        throw EIniFileError(QStringLiteral("Invalid INI key name \"%1\"").arg(Ident));
    if (HasLineBreak(Value))
        throw EIniFileError(QStringLiteral("The value of the INI key \"%1\" holds a line break").arg(Ident));

    const int found = FindKey(Section, Ident);
    if (found >= 0) {
        Line& line = FLines[size_t(found)];
        // The same value leaves the line as it was written, spacing and all.
        if (line.value == Value.trimmed())
            return;
        // The key keeps the file's spelling, while the spacing of the old line is lost. The stored
        // value is trimmed, as it would be after reloading.
        line.text = line.name + u'=' + Value;
        line.value = Value.trimmed();
        return;
    }
    // After the last key of the section, else right under its (last) header.
    int at = -1;
    // With "[a]", "x=1", a blank line and "[b]", a new key for a gets at = 1 from the header, then
    // 2 from "x=1", so it stands before the blank line.
    bool inside = false;
    for (int i = 0; i < int(FLines.size()); ++i) {
        const Line& line = FLines[size_t(i)];
        if (line.kind == LineKind::Section) {
            inside = SameName(line.name, Section);
            if (inside)
                at = i + 1;
        } else if (inside && line.kind == LineKind::Key) {
            at = i + 1;
        }
    }
    if (at < 0) {
        if (!FLines.empty() && !FLines.back().text.trimmed().isEmpty())
            AppendLine(QString(), LineKind::Other, {}, {}, int(FLines.size()));
        AppendLine(u'[' + Section + u']', LineKind::Section, Section, {}, int(FLines.size()));
        at = int(FLines.size());
    }
    AppendLine(Ident + u'=' + Value, LineKind::Key, Ident, Value.trimmed(), at);
}

void TMemIniFile::WriteInteger(const QString& Section, const QString& Ident, int Value)
{
    WriteString(Section, Ident, QString::number(Value));
}

void TMemIniFile::WriteBool(const QString& Section, const QString& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList TMemIniFile::ReadSections() const
{
    QStringList out;
    for (const Line& line : FLines)
        if (line.kind == LineKind::Section &&
            std::none_of(out.cbegin(), out.cend(), [&](const QString& s) { return SameName(s, line.name); }))
            out << line.name;
    return out;
}

QStringList TMemIniFile::ReadSection(const QString& Section) const
{
    QStringList out;
    ForSection(Section, [&](int i) {
        if (FLines[size_t(i)].kind == LineKind::Key)
            out << FLines[size_t(i)].name;
    });
    return out;
}

// Repeated keys appear each time in file order, while ReadString gives only the first.
std::vector<TIniValue> TMemIniFile::ReadSectionValues(const QString& Section) const
{
    std::vector<TIniValue> out;
    ForSection(Section, [&](int i) {
        const Line& line = FLines[size_t(i)];
        if (line.kind == LineKind::Key)
            out.push_back({line.name, line.value});
    });
    return out;
}

// Also returns lines without "=", which are not keys. Inner spacing is kept: "a = 1" stays "a =
// 1".
QStringList TMemIniFile::ReadSectionLines(const QString& Section) const
{
    QStringList out;
    ForSection(Section, [&](int i) {
        const QString t = FLines[size_t(i)].text.trimmed();
        if (!t.isEmpty() && !t.startsWith(u';'))
            out << t;
    });
    return out;
}

bool TMemIniFile::SectionExists(const QString& Section) const
{
    return std::any_of(FLines.cbegin(), FLines.cend(),
                       [&](const Line& l) { return l.kind == LineKind::Section && SameName(l.name, Section); });
}

bool TMemIniFile::ValueExists(const QString& Section, const QString& Ident) const
{
    return FindKey(Section, Ident) >= 0;
}

// Removes every section of that name with its header and all up to the next header, comments too.
// Lines above the first header stay, as inside starts false.
void TMemIniFile::EraseSection(const QString& Section)
{
    std::vector<Line> kept;
    kept.reserve(FLines.size());
    bool inside = false;
    for (Line& line : FLines) {
        if (line.kind == LineKind::Section)
            inside = SameName(line.name, Section);
        if (!inside)
            kept.push_back(std::move(line));
    }
    FLines = std::move(kept);
}

// Takes out only the first match; a later duplicate is what reads find afterwards.
void TMemIniFile::DeleteKey(const QString& Section, const QString& Ident)
{
    const int i = FindKey(Section, Ident);
    if (i >= 0)
        FLines.erase(FLines.begin() + i);
}

// FCoding, FMark and FBreak stay, so text written afterwards is saved in the file's former form.
void TMemIniFile::Clear()
{
    FLines.clear();
}
