/*
 * Holds an INI file in memory as the list of its lines, so comments, blank lines and order survive
 * a load and save. The constructor loads the file as enciphered or plain text, and lookups then
 * scan the lines for a header and a name, ignoring case. Writes change the lines and set fChanges;
 * SaveFile, which the destructor also calls, writes only when that flag is set and the load did
 * not end in an unreadable file. flastSections caches the section names and must be cleared
 * whenever a header is added or removed.
 */
#include "storage/LumFMIniFiles.h"

#include "platform/CodePages.h"
#include "platform/FixedFormats.h"
#include "platform/Stream.h"

#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QString kLineBreakMark = QStringLiteral("#13#10");

QString Header(const QString& Section)
{
    return QLatin1Char('[') + Section.toLower() + QLatin1Char(']');
}

bool IsHeader(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char('['));
}

// Lines end at CR LF, LF or CR; a break at the very end opens no further line.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            // Skipping the LF of a CR LF pair keeps it from adding an empty line of its own.
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

// Every break in a value, CR LF or a lone CR or LF, is stored as the mark: a bare break
// would end the line in the file and turn the rest of the value into keys or sections.
QString EscapeValue(QString value)
{
    // The pair goes first; replaced singly, its two characters would leave two marks.
    // UnescapeValue makes each mark a CR LF, so a lone LF in a value reads back as CR LF.
    value.replace(QStringLiteral("\r\n"), kLineBreakMark);
    value.replace(QLatin1Char('\r'), kLineBreakMark);
    value.replace(QLatin1Char('\n'), kLineBreakMark);
    return value;
}

QString UnescapeValue(QString value)
{
    return value.replace(kLineBreakMark, QStringLiteral("\r\n"), Qt::CaseInsensitive);
}

// UTF-8 (a byte-order mark skipped) when the bytes are valid UTF-8, else the ANSI code page.
QString DecodePlain(const QByteArray& bytes)
{
    QByteArray body = bytes;
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    // Stateless makes a sequence cut off at the end count as an error. The result must go into a
    // QString before hasError is asked, because decode() converts only at that point.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(body);
    if (utf8.hasError())
        text = AnsiToUnicodeCP(body, CP_ACP);
    return text;
}

// A plain file is text whose first line that is neither blank nor a comment is a section
// header; an empty file is plain too.
bool LooksPlain(const QString& text)
{
    for (const QString& line : SplitLines(text)) {
        const QString t = line.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#')))
            continue;
        return IsHeader(t);
    }
    return true;
}

}  // namespace

TLumIniFile::TLumIniFile(const QString& lFileName, const QString& Pass)
    : fFileName(lFileName), fPassword(Pass), fCrypt(std::make_unique<TLumCrypto>())
{
    Load();
}

TLumIniFile::~TLumIniFile()
{
    try {
        SaveFile(QString(), QString());
    } catch (const std::exception&) {
        // A destructor cannot report; callers that need to know call SaveFile themselves.
    }
}

// Takes the first reading that works; a missing or empty file leaves no lines. With a password,
// decryption is tried before the plain test; without one, the plain test comes first.
void TLumIniFile::Load()
{
    if (fFileName.isEmpty() || !QFileInfo::exists(fFileName))
        return;
    QByteArray bytes;
    {
        TFileStream in(fFileName, TFileStream::fmOpenRead);
        bytes = in.ReadToEnd();
    }
    if (bytes.isEmpty())
        return;
    // A file that opens with the password is enciphered whatever its first bytes look like;
    // its digest cannot match by chance.
    if (!fPassword.isEmpty()) {
        const QString text = fCrypt->DecryptTextFromFile(fFileName, fPassword);
        if (text != QStringLiteral("@@")) {
            fText = SplitLines(text);
            return;
        }
    }
    const QString plain = DecodePlain(bytes);
    if (LooksPlain(plain)) {
        fText = SplitLines(plain);
        // Given a password, a plain file is written enciphered at the next save.
        if (!fPassword.isEmpty())
            fChanges = true;
        return;
    }
    if (fPassword.isEmpty()) {
        const QString text = fCrypt->DecryptTextFromFile(fFileName, fPassword);
        if (text != QStringLiteral("@@")) {
            fText = SplitLines(text);
            return;
        }
    }
    // SaveFile refuses to write while this is set, so a file that could not be read is not
    // overwritten with an empty list.
    fIncorectPassword = true;
}

// Returns the first matching line; sections with the same header are searched as one. The pointer
// leads into fText and holds only until that list changes.
const QString* TLumIniFile::FindValueLine(const QString& Section, const QString& Name) const
{
    const QString header = Header(Section);
    const QString key = Name.toLower().trimmed();
    bool inside = false;
    for (const QString& line : fText) {
        const QString t = line.trimmed();
        if (t.isEmpty())
            continue;
        if (IsHeader(t)) {
            inside = t.toLower() == header;
            continue;
        }
        if (!inside)
            continue;
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq >= 0 && t.left(eq).trimmed().toLower() == key)
            return &line;
    }
    return nullptr;
}

QString TLumIniFile::Lookup(const QString& Section, const QString& Name, const QString& Default) const
{
    const QString* line = FindValueLine(Section, Name);
    if (!line)
        return Default;
    const QString t = line->trimmed();
    // Cuts at the first '=', so "a = b=c" gives "b=c". Trimming before unescaping keeps line
    // breaks at the ends of a value. A key with nothing after '=' gives an empty string, not
    // Default.
    return UnescapeValue(t.mid(t.indexOf(QLatin1Char('=')) + 1).trimmed());
}

QString TLumIniFile::ReadString(const QString& Section, const QString& Name, const QString& Default)
{
    return Lookup(Section, Name, Default);
}

int TLumIniFile::ReadInteger(const QString& Section, const QString& Name, int Default)
{
    return StrToIntDef(Lookup(Section, Name, QString::number(Default)), Default);
}

double TLumIniFile::ReadFloat(const QString& Section, const QString& Name, double Default)
{
    return StrToFloatDef(Lookup(Section, Name, FloatToStr(Default)), Default);
}

bool TLumIniFile::ReadBool(const QString& Section, const QString& Name, bool Default)
{
    // Default counts only for a missing key. "Name=" and words such as "maybe" are false even if
    // Default is true; a number is true unless it is zero.
    const QString v = Lookup(Section, Name, Default ? QStringLiteral("-1") : QStringLiteral("0")).toLower();
    if (v == QLatin1String("false") || v.isEmpty() || v == QLatin1String("no") || v == QLatin1String("0"))
        return false;
    if (v == QLatin1String("true") || v == QLatin1String("yes") || v == QLatin1String("-1"))
        return true;
    double number = 0;
    return TryStrToFloat(v, number) && number != 0;
}

void TLumIniFile::WriteString(const QString& Section, const QString& Name, const QString& W)
{
    const QString value = EscapeValue(W);
    const QString header = Header(Section);
    const QString key = Name.toLower().trimmed();
    qsizetype firstHeader = -1;
    bool inside = false;
    for (qsizetype i = 0; i < fText.size(); ++i) {
        const QString t = fText.at(i).trimmed();
        if (t.isEmpty())
            continue;
        if (IsHeader(t)) {
            inside = t.toLower() == header;
            if (inside && firstHeader < 0)
                firstHeader = i;
            continue;
        }
        if (!inside)
            continue;
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq < 0 || t.left(eq).trimmed().toLower() != key)
            continue;
        // An equal value leaves fChanges alone, so writing the same setting again causes no save.
        if (t.mid(eq + 1).trimmed() != value) {
            fText[i] = Name + QLatin1Char('=') + value;
            fChanges = true;
        }
        return;
    }
    if (firstHeader >= 0) {
        // A new key goes right below the section's first header: y=2 written to "[a]", "x=1" gives
        // "[a]", "y=2", "x=1".
        fText.insert(firstHeader + 1, Name + QLatin1Char('=') + value);
    } else {
        fText.append(QLatin1Char('[') + Section + QLatin1Char(']'));
        fText.append(Name + QLatin1Char('=') + value);
        flastSections.clear();
    }
    fChanges = true;
}

void TLumIniFile::WriteInteger(const QString& Section, const QString& Name, int W)
{
    WriteString(Section, Name, QString::number(W));
}

void TLumIniFile::WriteFloat(const QString& Section, const QString& Name, double W)
{
    WriteString(Section, Name, FloatToStr(W));
}

void TLumIniFile::WriteBool(const QString& Section, const QString& Name, bool W)
{
    WriteString(Section, Name, W ? QStringLiteral("-1") : QStringLiteral("0"));
}

void TLumIniFile::EraseSection(const QString& Section)
{
    const QString header = Header(Section);
    QStringList kept;
    bool erasing = false;
    for (const QString& line : fText) {
        const QString t = line.trimmed();
        // Each section with this header goes, with its lines up to the next header. Lines above
        // the first header stay because erasing starts false.
        if (IsHeader(t))
            erasing = t.toLower() == header;
        if (!erasing)
            kept.append(line);
    }
    if (kept.size() != fText.size()) {
        fText = std::move(kept);
        fChanges = true;
    }
    flastSections.clear();
}

void TLumIniFile::ReadSections(QStringList* L)
{
    // An empty cache means not built yet, so the lines are scanned. A null L only fills the cache,
    // which is how SectionExists uses it.
    if (flastSections.isEmpty()) {
        QStringList names;
        for (const QString& line : fText) {
            const QString t = line.trimmed();
            if (IsHeader(t))
                names.append(t.mid(1, t.size() - 2));
        }
        flastSections = names;
        if (L)
            *L = std::move(names);
    } else if (L && L != &flastSections) {
        *L = flastSections;
    }
}

void TLumIniFile::ReadSection(const QString& Section, QStringList& L)
{
    L.clear();
    const QString header = Header(Section);
    bool inside = false;
    for (const QString& line : fText) {
        const QString t = line.trimmed();
        if (IsHeader(t)) {
            // Stops at the next header, even one with the same name, so only the first of repeated
            // sections is listed, while FindValueLine searches them all.
            if (inside)
                return;
            inside = t.toLower() == header;
            continue;
        }
        if (inside)
            L.append(t);
    }
}

void TLumIniFile::ReadFields(const QString& Section, QStringList& L)
{
    QStringList lines;
    ReadSection(Section, lines);
    L.clear();
    for (const QString& t : lines) {
        const qsizetype eq = t.indexOf(QLatin1Char('='));
        if (eq >= 0)
            L.append(t.left(eq).trimmed());
    }
}

bool TLumIniFile::SectionExists(const QString& Section)
{
    ReadSections(nullptr);
    for (const QString& name : flastSections)
        if (name.compare(Section, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int TLumIniFile::SectionsCount()
{
    int count = 0;
    for (const QString& line : fText)
        if (IsHeader(line.trimmed()))
            ++count;
    return count;
}

void TLumIniFile::setNewPassword(const QString& Value)
{
    // The file itself changes only at the next save; an empty Value makes that save plain text.
    if (Value != fPassword) {
        fPassword = Value;
        fChanges = true;
    }
}

bool TLumIniFile::SaveFile(const QString& lFileName, const QString& Pass)
{
    // Empty arguments keep the current name and password, so a password can be removed by
    // setNewPassword but not here. A non-empty argument asks for a write even when no line
    // changed.
    if (!lFileName.isEmpty()) {
        fFileName = lFileName;
        fChanges = true;
    }
    if (!Pass.isEmpty()) {
        fPassword = Pass;
        fChanges = true;
    }
    if (!fChanges || fIncorectPassword || fFileName.isEmpty())
        return false;
    QString text;
    // The last line gets a CR LF too; SplitLines opens no line after it, so repeated saves do not
    // make the file grow.
    for (const QString& line : fText)
        text += line + QStringLiteral("\r\n");
    if (fPassword.isEmpty()) {
        TFileStream out(fFileName, TFileStream::fmCreate);
        out.Write(QByteArray("\xEF\xBB\xBF") + text.toUtf8());
        out.Commit();
    } else {
        fCrypt->EncryptTextToFile(text, fFileName, fPassword);
    }
    // Reached only if writing did not throw; after a failure fChanges stays set and the destructor
    // tries again.
    fChanges = false;
    return true;
}
