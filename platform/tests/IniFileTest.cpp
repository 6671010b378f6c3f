// The in-memory INI file: everything it does not change comes back byte for byte,
// names compare without case, bad names and unreadable files give clear errors, and
// saving replaces the file without following a planted link.

#include "platform/IniFile.h"
#include "platform/Stream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <sys/stat.h>

// A literal with its NUL bytes.
#define BYTES(literal) QByteArray(literal, sizeof(literal) - 1)

namespace {

// Builds the object without a file name, so tests that use it look at the result through
// SaveToBytes and do not call UpdateFile.
TMemIniFile FromBytes(const QByteArray& bytes)
{
    TMemIniFile ini;
    ini.LoadFromBytes(bytes);
    return ini;
}

// The marker text keeps a file that cannot be opened apart from one that is empty.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// ASSERT_TRUE needs a function that returns void, and it leaves only this helper: after a failed
// open the calling test still runs on. The bytes are on disk for the next reader once f closes on
// return.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// Loading and saving with no write in between must give back the input itself. Rebuilding the
// lines from decoded text would lose mixed line breaks, spaces around the equals sign, a missing
// last break and bytes that decode to nothing.
TEST(IniFile, AFileReadAndSavedUnchangedKeepsEveryByte)
{
    const QByteArray cases[] = {
        "",
        "no section=here\n[A]\n",
        "; comment\r\n[Editor]\r\n  Key = Value  \r\nOther=1\n\rloose line\r\n\r\n[B]\nk=v",
        "[A]\nk=1\nK=2\nk=3\n[a]\nk=4\n",                               // duplicate keys and sections
        "\xEF\xBB\xBF[Sekcja]\nzażółć=gęślą jaźń\n",                     // UTF-8 with a mark
        BYTES("\xFF\xFE[\0A\0]\0\r\0\n\0k\0=\0\x01\x01\n\0"),  // UTF-16 LE: "k=ā"
        BYTES("\xFE\xFF\0[\0A\0]\0\n\0k\0=\0v"),               // UTF-16 BE, no last break
        BYTES("\xFF\xFE[\0A"),                                   // odd UTF-16: kept as bytes
        "[A]\nk=\xB9\x9C\xBF\n",                                         // Windows-1250 "ąśż"
        "[A]\nk=\x81\x83\x98\xFF\n",                                     // bytes no code page here knows
        BYTES("[A]\0\nk=\0v\n"),                                // NUL bytes
        "[A]\r\r\n\n\r",
    };
    // A failure prints hex because several cases hold NUL bytes or invalid text that would be cut
    // short or garbled in the output.
    for (const QByteArray& bytes : cases)
        EXPECT_EQ(FromBytes(bytes).SaveToBytes(), bytes) << bytes.toHex().constData();
}

TEST(IniFile, ReadsNamesWithoutCaseAndValuesTrimmedFirstKeyFirst)
{
    // The two Editor sections differ only in case and act as one, with [Other] between them. Lines
    // before the first header, comments, lines without an equals sign and lines with an empty name
    // must yield no key.
    const TMemIniFile ini = FromBytes(
        "top=ignored\n"
        "[Editor]\n"
        "  Width = 80 \n"
        "; Height=1\n"
        "Flag=1\n"
        "Name=a=b\n"
        "dup=first\n"
        "no equals sign\n"
        "=nameless\n"
        "[Other]\n"
        "dup=other\n"
        "[editor]\n"
        "DUP=second\n");
    EXPECT_EQ(ini.ReadString(QStringLiteral("EDITOR"), QStringLiteral("width"), QString()), QStringLiteral("80"));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Editor"), QStringLiteral("Width"), 0), 80);
    // The value is "a=b", since a line splits at its first equals sign. That is no number, so the
    // caller's default comes back.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Editor"), QStringLiteral("Name"), -7), -7);
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Editor"), QStringLiteral("Flag"), false));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Editor"), QStringLiteral("Height")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Editor"), QStringLiteral("top")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Editor"), QStringLiteral("Name"), QString()), QStringLiteral("a=b"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Editor"), QStringLiteral("dup"), QString()), QStringLiteral("first"));
    // Listing keeps both "dup" and "DUP", in file order and across the two sections, although a
    // read by name only ever reaches the first one.
    EXPECT_EQ(ini.ReadSection(QStringLiteral("EDITOR")),
              (QStringList{"Width", "Flag", "Name", "dup", "DUP"}));
    const std::vector<TIniValue> values = ini.ReadSectionValues(QStringLiteral("Editor"));
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[4], (TIniValue{QStringLiteral("DUP"), QStringLiteral("second")}));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Editor", "Other"}));
    EXPECT_TRUE(ini.ReadSection(QStringLiteral("Missing")).isEmpty());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Missing"), QStringLiteral("x"), QStringLiteral("def")),
              QStringLiteral("def"));
}

TEST(IniFile, WritesChangeOnlyTheirOwnLines)
{
    TMemIniFile ini = FromBytes("; head\r\n[A]\r\na = 1\r\n; note\r\n\r\n[B]\r\nb=2");
    // Section and key are found in spite of their case, and an equal value leaves the line alone,
    // so "a = 1" keeps its spaces.
    ini.WriteString(QStringLiteral("a"), QStringLiteral("A"), QStringLiteral("1"));  // same value: untouched
    // A new key goes right after the section's last key, ahead of the comment and blank line that
    // follow, and takes over the file's CRLF break.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("c"), QStringLiteral("3"));
    // The existing key is found as "b" and keeps that spelling; only its value changes.
    ini.WriteInteger(QStringLiteral("B"), QStringLiteral("B"), 20);
    // A new section is set off by a blank line. The old last line had no break, so it must get one
    // first, or the header would run on from "b=20".
    ini.WriteBool(QStringLiteral("New"), QStringLiteral("on"), true);
    EXPECT_EQ(ini.SaveToBytes(),
              QByteArray("; head\r\n[A]\r\na = 1\r\nc=3\r\n; note\r\n\r\n[B]\r\nb=20\r\n\r\n[New]\r\non=1\r\n"));

    // Erasing a section removes everything from its header to the next one, including the note and
    // the blank line, but not the comment above the header.
    ini.EraseSection(QStringLiteral("a"));
    // Removing the last key leaves the empty section header in place.
    ini.DeleteKey(QStringLiteral("New"), QStringLiteral("ON"));
    EXPECT_EQ(ini.SaveToBytes(), QByteArray("; head\r\n[B]\r\nb=20\r\n\r\n[New]\r\n"));

    TMemIniFile twice = FromBytes("[S]\nk=1\n[T]\nx=1\n[s]\nm=2\n");
    twice.WriteString(QStringLiteral("S"), QStringLiteral("n"), QStringLiteral("3"));  // after the last key
    EXPECT_EQ(twice.SaveToBytes(), QByteArray("[S]\nk=1\n[T]\nx=1\n[s]\nm=2\nn=3\n"));
    // Both parts of the repeated section go, whatever their case, and [T] between them stays.
    twice.EraseSection(QStringLiteral("s"));
    EXPECT_EQ(twice.SaveToBytes(), QByteArray("[T]\nx=1\n"));
}

TEST(IniFile, RefusesNamesAndValuesThatWouldBreakTheFile)
{
    TMemIniFile ini = FromBytes("[A]\nk=v\n");
    // Each row would read back as something else if it were written. The key "k=1" with value "v"
    // would become key "k" with value "1=v", ";k" would turn into a comment, and outer spaces
    // would be trimmed away. A lone carriage return also ends a line, so "x\r[B]" would open a new
    // section.
    const QString bad[][3] = {
        {"", "k", "v"},          {" A", "k", "v"},      {"A\nB", "k", "v"},   {"A", "", "v"},
        {"A", "k=1", "v"},        {"A", "[k", "v"},      {"A", ";k", "v"},     {"A", "k ", "v"},
        {"A", "k", "one\ntwo"},   {"A", "k", "x\r[B]"},
    };
    for (const auto& b : bad)
        EXPECT_THROW(ini.WriteString(b[0], b[1], b[2]), EIniFileError) << b[0].toStdString() << "/" << b[1].toStdString();
    // A refused write must leave the contents as they were, with no half-added section or key.
    EXPECT_EQ(ini.SaveToBytes(), QByteArray("[A]\nk=v\n"));
}

TEST(IniFile, TextTheCodePageCannotHoldTurnsTheFileIntoUtf8)
{
    TMemIniFile ini = FromBytes("[A]\nk=\xB9\n");  // Windows-1250 "ą"
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("ą"));
    // This letter exists in the code page, so the file stays at one byte per character and the new
    // line is written as BF=BF.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("ż"), QStringLiteral("ż"));
    EXPECT_EQ(ini.SaveToBytes(), QByteArray("[A]\nk=\xB9\n\xBF=\xBF\n"));
    // The code page has no emoji, so the whole file changes coding, not just the new line. The old
    // B9 byte has to be converted as well, which reading "ą" back confirms.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("emoji"), QStringLiteral("😀"));
    const QByteArray bytes = ini.SaveToBytes();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const TMemIniFile back = FromBytes(bytes);
    EXPECT_EQ(back.ReadString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("ą"));
    EXPECT_EQ(back.ReadString(QStringLiteral("A"), QStringLiteral("emoji"), QString()), QStringLiteral("😀"));
}

// A single-byte file may start like a UTF-16 mark; once a change gives it an even length
// it would read back as UTF-16, so it is saved as UTF-8 with a mark instead. Without a
// change it keeps its bytes.
TEST(IniFile, SavedBytesThatWouldReadAsAnotherCodingTurnIntoUtf8)
{
    const QByteArray odd("\xFF\xFE;\n[A]\nk=12\n");  // Windows-1250 text, 13 bytes
    TMemIniFile ini = FromBytes(odd);
    // FF FE is also the UTF-16 little-endian mark; the odd length is what shows that this is not
    // UTF-16.
    EXPECT_EQ(ini.SaveToBytes(), odd);
    // Putting one character in place of "12" shortens the file from 13 to 12 bytes, the even
    // length that would make the mark believable.
    ini.WriteString(QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("x"));
    const QByteArray bytes = ini.SaveToBytes();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << bytes.toHex().toStdString();
    const TMemIniFile back = FromBytes(bytes);
    EXPECT_EQ(back.ReadString(QStringLiteral("A"), QStringLiteral("k"), QString()), QStringLiteral("x"));
    EXPECT_EQ(back.SaveToBytes(), bytes);
}

// read(write(x)) == x for random sections, keys and values.
TEST(IniFile, WhatIsWrittenReadsBackAsWritten)
{
    // Picking from whole code points keeps the emoji in one piece; picking from UTF-16 units could
    // produce half a surrogate pair, which no coding can store.
    const QList<uint> pool = QStringLiteral("aZ09 _-.;=[]\"'#ąĄżŹ\t€😀").toUcs4();
    // The fixed seed makes every run use the same data, so a failing round can be repeated.
    auto random = QRandomGenerator(24);
    auto text = [&](int maxLen) {
        QString s;
        // The upper bound of bounded() is excluded, so the length runs from 0 to maxLen.
        const int len = random.bounded(maxLen + 1);
        for (int i = 0; i < len; ++i) {
            const char32_t c = pool[random.bounded(int(pool.size()))];
            s += QString::fromUcs4(&c, 1);
        }
        return s;
    };
    for (int round = 0; round < 200; ++round) {
        TMemIniFile ini;
        // section -> (key -> value), in first-write order
        std::vector<std::pair<QString, std::vector<TIniValue>>> model;
        // Between 0 and 11 writes, so some rounds may also cover a file with no sections.
        const int writes = random.bounded(12);
        for (int w = 0; w < writes; ++w) {
            // The leading "S" and digit keep the name from being empty, and only three digits are
            // used so that sections are often met again. The closing bracket would end the header
            // early, and outer spaces are refused by WriteString.
            const QString section = QStringLiteral("S") + QString::number(random.bounded(3)) + text(3).remove(u']').trimmed();
            // The leading "k" keeps the key from being empty or starting with ";" or "[". The
            // equals sign goes because it would split the line, and a trailing space because it is
            // refused.
            QString key = QStringLiteral("k") + text(5);
            key.remove(u'=');
            key = key.trimmed();
            // Reading trims values, so one with outer spaces could not come back equal.
            const QString value = text(8).trimmed();
            ini.WriteString(section, key, value);
            // The model follows the rules expected of the file: names match without case, the
            // first spelling and position stay, and a later write replaces only the value.
            auto s = std::find_if(model.begin(), model.end(),
                                  [&](const auto& e) { return e.first.compare(section, Qt::CaseInsensitive) == 0; });
            if (s == model.end())
                s = model.insert(model.end(), {section, {}});
            auto k = std::find_if(s->second.begin(), s->second.end(),
                                  [&](const TIniValue& v) { return v.Name.compare(key, Qt::CaseInsensitive) == 0; });
            if (k == s->second.end())
                s->second.push_back({key, value});
            else
                k->Value = value;
        }
        // The comparison goes through saved bytes and a fresh object, so it tests the writer and
        // the parser together and not just the state in memory.
        const TMemIniFile back = FromBytes(ini.SaveToBytes());
        QStringList sections;
        for (const auto& [name, values] : model) {
            sections << name;
            EXPECT_EQ(back.ReadSectionValues(name), values) << round;
        }
        EXPECT_EQ(back.ReadSections(), sections) << round;
    }
}

TEST(IniFile, FilesThatAreMissingEmptyOrNotFilesGiveEmptyOrClearErrors)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("state.esi"));
    // A path with no file behind it is no error: the object starts empty, and UpdateFile creates
    // the file.
    TMemIniFile missing(path);
    EXPECT_TRUE(missing.ReadSections().isEmpty());
    missing.WriteString(QStringLiteral("Editor"), QStringLiteral("Zoom"), QStringLiteral("120"));
    missing.UpdateFile();
    EXPECT_EQ(ReadAll(path), QByteArray("[Editor]\nZoom=120\n"));
    // Hidden files are listed too, so a temporary file left behind by saving would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"state.esi"});

    WriteAll(path, QByteArray());
    EXPECT_TRUE(TMemIniFile(path).ReadSections().isEmpty());

    const QString fifo = dir.filePath(QStringLiteral("fifo.ini"));
    // Opening a FIFO for reading normally waits for a writer, so a plain open would hang the test
    // instead of failing it. Mode 0600 lets the owner read, so missing permission is not what
    // causes the refusal.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_THROW(TMemIniFile{fifo}, EFOpenError);  // at once, without a writer
    EXPECT_THROW(TMemIniFile{dir.path()}, EFOpenError);

    // The file is loaded while it is still an ordinary empty one, so the error can only come from
    // saving. UpdateFile has to report it even though nothing was changed since loading.
    TMemIniFile unchanged(path);
    QFile::remove(path);
    QDir().mkdir(path);  // the name became a folder: saving fails and says so
    EXPECT_THROW(unchanged.UpdateFile(), EStreamError);
}

TEST(IniFile, SavingReplacesAPlantedLinkInsteadOfFollowingIt)
{
    QTemporaryDir dir;
    const QString victim = dir.filePath(QStringLiteral("victim.txt"));
    WriteAll(victim, "precious\n");
    const QString path = dir.filePath(QStringLiteral("doc.esi"));
    ASSERT_TRUE(QFile::link(victim, path));
    TMemIniFile ini(path);  // reads through the link: a file it may read
    // The linked file's only line stands outside any section, so it is kept as text but gives no
    // section name.
    EXPECT_EQ(ini.ReadSections(), QStringList());
    ini.WriteString(QStringLiteral("USER_RANGES"), QStringLiteral("0"), QStringLiteral("1;2"));
    ini.UpdateFile();
    // Saving must leave the link's target alone and put an ordinary file at the link's own name.
    // That file holds the line read through the link, followed by a blank line and the new
    // section.
    EXPECT_EQ(ReadAll(victim), QByteArray("precious\n"));
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(ReadAll(path), QByteArray("precious\n\n[USER_RANGES]\n0=1;2\n"));
}
