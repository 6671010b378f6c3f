// The program's own INI file: detection of the two forms, typed reads and writes, repeated
// sections, line breaks in values, and saves that fail or must not happen.

#include "storage/LumFMIniFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class LumIniFile : public ::testing::Test {
protected:
    QString Path(const char* name = "t.ini") const { return FDir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir FDir;
};

TEST_F(LumIniFile, PlainFilesOpenWhateverComesBeforeTheFirstHeader)
{
    const QByteArray bodies[] = {
        "[Global]\r\nName=Projekt\r\n",
        "\r\n\r\n[Global]\nName=Projekt\n",          // blank lines first
        "; szablon\r\n# opis\r\n[Global]\rName=Projekt",  // comments first, CR breaks
        "\xEF\xBB\xBF[Global]\r\nName=Projekt\r\n",  // as this class writes it
        "[Global]\r\nName=Projekt\xB9\r\n",          // not UTF-8: the ANSI code page ("ą")
    };
    for (const QByteArray& body : bodies) {
        WriteAll(Path(), body);
        TLumIniFile ini(Path(), QString());
        EXPECT_FALSE(ini.IncorectPassword()) << body.constData();
        EXPECT_TRUE(ini.ReadString(QStringLiteral("global"), QStringLiteral(" NAME "), QString())
                        .startsWith(QStringLiteral("Projekt")))
            << body.constData();
    }
    EXPECT_EQ(TLumIniFile(Path(), QString()).ReadString(QStringLiteral("Global"), QStringLiteral("Name"), QString()),
              QStringLiteral("Projektą"));

    // An empty file is plain: it opens empty and takes writes.
    WriteAll(Path(), QByteArray());
    {
        TLumIniFile ini(Path(), QString());
        EXPECT_FALSE(ini.IncorectPassword());
        ini.WriteString(QStringLiteral("Run"), QStringLiteral("Type"), QStringLiteral("php"));
    }
    EXPECT_EQ(ReadAll(Path()), QByteArray("\xEF\xBB\xBF[Run]\r\nType=php\r\n"));
}

TEST_F(LumIniFile, PasswordsEncipherAndProtectTheFile)
{
    WriteAll(Path(), "[Sekcja]\r\nklucz=wartość\r\n");
    { TLumIniFile ini(Path(), QStringLiteral("tajne")); }  // a plain file given a password
    const QByteArray sealed = ReadAll(Path());
    EXPECT_FALSE(sealed.contains("klucz"));
    EXPECT_EQ(TLumCrypto().DecryptTextFromFile(Path(), QStringLiteral("tajne")).right(25),
              QStringLiteral("[Sekcja]\r\nklucz=wartość\r\n"));

    {
        TLumIniFile ini(Path(), QStringLiteral("Tajne"));
        EXPECT_TRUE(ini.IncorectPassword());
        EXPECT_EQ(ini.ReadString(QStringLiteral("Sekcja"), QStringLiteral("klucz"), QStringLiteral("brak")),
                  QStringLiteral("brak"));
        ini.WriteString(QStringLiteral("Sekcja"), QStringLiteral("klucz"), QStringLiteral("nowa"));
        EXPECT_FALSE(ini.SaveFile(QString(), QStringLiteral("inne")));
    }
    {
        TLumIniFile ini(Path(), QString());  // no password: the enciphered file stays shut
        EXPECT_TRUE(ini.IncorectPassword());
    }
    EXPECT_EQ(ReadAll(Path()), sealed);

    {
        TLumIniFile ini(Path(), QStringLiteral("tajne"));
        EXPECT_FALSE(ini.IncorectPassword());
        EXPECT_EQ(ini.ReadString(QStringLiteral("Sekcja"), QStringLiteral("klucz"), QString()), QStringLiteral("wartość"));
        ini.setNewPassword(QString());
    }
    EXPECT_EQ(ReadAll(Path()), QByteArray("\xEF\xBB\xBF[Sekcja]\r\nklucz=warto\xC5\x9B\xC4\x87\r\n"));
}

TEST_F(LumIniFile, LineBreaksInValuesNeverSplitTheLine)
{
    {
        TLumIniFile ini(Path(), QString());
        ini.WriteString(QStringLiteral("A"), QStringLiteral("crlf"), QStringLiteral("x\r\ny"));
        ini.WriteString(QStringLiteral("A"), QStringLiteral("lf"), QStringLiteral("x\n[B]\nplanted=1"));
        ini.WriteString(QStringLiteral("A"), QStringLiteral("cr"), QStringLiteral("x\ry"));
        ini.WriteString(QStringLiteral("A"), QStringLiteral("typed"), QStringLiteral("#13#10"));
    }
    EXPECT_EQ(ReadAll(Path()), QByteArray("\xEF\xBB\xBF[A]\r\ntyped=#13#10\r\ncr=x#13#10y\r\nlf=x#13#10[B]#13#10planted=1\r\n"
                                          "crlf=x#13#10y\r\n"));
    TLumIniFile ini(Path(), QString());
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("crlf"), QString()), QStringLiteral("x\r\ny"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("cr"), QString()), QStringLiteral("x\r\ny"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("B")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("B"), QStringLiteral("planted"), QStringLiteral("-")), QStringLiteral("-"));
    // The mark itself reads as a break, whatever its case.
    EXPECT_EQ(ini.ReadString(QStringLiteral("A"), QStringLiteral("typed"), QString()), QStringLiteral("\r\n"));
}

TEST_F(LumIniFile, TypedValues)
{
    WriteAll(Path(), "[V]\r\nyes=yes\r\nminus=-1\r\none=1\r\ntrue=TRUE\r\nno=no\r\nzero=0\r\nempty=\r\n"
                     "word=abc\r\nhalf=0.5\r\nnum= 42 \r\nbad=4x\r\n;key=semicolon\r\n");
    TLumIniFile ini(Path(), QString());
    const QString v = QStringLiteral("V");
    for (const char* key : {"yes", "minus", "one", "true", "half"})
        EXPECT_TRUE(ini.ReadBool(v, QString::fromLatin1(key), false)) << key;
    for (const char* key : {"no", "zero", "empty", "word"})
        EXPECT_FALSE(ini.ReadBool(v, QString::fromLatin1(key), true)) << key;
    EXPECT_TRUE(ini.ReadBool(v, QStringLiteral("absent"), true));
    EXPECT_EQ(ini.ReadInteger(v, QStringLiteral("num"), 7), 42);
    EXPECT_EQ(ini.ReadInteger(v, QStringLiteral("bad"), 7), 7);
    EXPECT_EQ(ini.ReadInteger(v, QStringLiteral("absent"), -3), -3);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(v, QStringLiteral("half"), 1), 0.5);
    EXPECT_DOUBLE_EQ(ini.ReadFloat(v, QStringLiteral("bad"), 1.25), 1.25);
    EXPECT_EQ(ini.ReadString(v, QStringLiteral(";key"), QString()), QStringLiteral("semicolon"));  // no comments

    ini.WriteBool(v, QStringLiteral("flag"), true);
    ini.WriteFloat(v, QStringLiteral("big"), 1.5e20);
    ini.WriteFloat(v, QStringLiteral("pi"), 3.14159265358979);
    ini.WriteInteger(v, QStringLiteral("int"), -2147483647 - 1);
    EXPECT_EQ(ini.ReadString(v, QStringLiteral("flag"), QString()), QStringLiteral("-1"));
    EXPECT_TRUE(ini.ReadBool(v, QStringLiteral("flag"), false));
    EXPECT_EQ(ini.ReadString(v, QStringLiteral("big"), QString()), QStringLiteral("1.5E20"));
    EXPECT_DOUBLE_EQ(ini.ReadFloat(v, QStringLiteral("big"), 0), 1.5e20);
    EXPECT_EQ(ini.ReadString(v, QStringLiteral("pi"), QString()), QStringLiteral("3.14159265358979"));
    EXPECT_EQ(ini.ReadInteger(v, QStringLiteral("int"), 0), -2147483647 - 1);
}

TEST_F(LumIniFile, RepeatedSectionsAndSectionLists)
{
    WriteAll(Path(), "[Files]\r\na=1\r\n\r\n; note\r\n[ Spaced ]\r\nx=1\r\n[files]\r\nb=2\r\n[Bad\r\n");
    TLumIniFile ini(Path(), QString());
    // The first matching entry in file order wins, in whichever occurrence it stands.
    EXPECT_EQ(ini.ReadString(QStringLiteral("Files"), QStringLiteral("b"), QString()), QStringLiteral("2"));
    ini.WriteString(QStringLiteral("FILES"), QStringLiteral("c"), QStringLiteral("3"));
    EXPECT_EQ(ini.Lines().value(1), QStringLiteral("c=3"));
    ini.WriteString(QStringLiteral("Files"), QStringLiteral("B"), QStringLiteral("22"));
    EXPECT_EQ(ini.Lines().value(8), QStringLiteral("B=22"));

    QStringList lines;
    ini.ReadSection(QStringLiteral("files"), lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("c=3"), QStringLiteral("a=1"), QString(), QStringLiteral("; note")}));
    ini.ReadFields(QStringLiteral("Files"), lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("c"), QStringLiteral("a")}));

    QStringList names;
    ini.ReadSections(&names);
    EXPECT_EQ(names, (QStringList{QStringLiteral("Files"), QStringLiteral(" Spaced "), QStringLiteral("files"),
                                  QStringLiteral("Ba")}));
    EXPECT_EQ(ini.lastSections(), names);
    EXPECT_EQ(ini.SectionsCount(), 4);
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("FILES")));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral(" spaced ")));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Spaced")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("Spaced"), QStringLiteral("x"), QStringLiteral("-")), QStringLiteral("-"));

    // A new section clears the cache; erasing removes every occurrence.
    ini.WriteString(QStringLiteral("Run"), QStringLiteral("cmd"), QStringLiteral("php"));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("run")));
    ini.EraseSection(QStringLiteral("files"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Files")));
    EXPECT_EQ(ini.SectionsCount(), 3);
    EXPECT_EQ(ini.Lines().value(0), QStringLiteral("[ Spaced ]"));
}

TEST_F(LumIniFile, HostileFiles)
{
    // One long line that is no header: taken as enciphered, so it opens empty and stays as it is.
    const QByteArray line(10 * 1024 * 1024, 'x');
    WriteAll(Path(), line);
    {
        TLumIniFile ini(Path(), QString());
        EXPECT_TRUE(ini.IncorectPassword());
        ini.WriteString(QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"));
    }
    EXPECT_EQ(ReadAll(Path()).size(), line.size());

    QByteArray many("[S0]\r\n");
    for (int i = 1; i < 100000; ++i)
        many += "[S" + QByteArray::number(i) + "]\r\nk=" + QByteArray::number(i) + "\r\n";
    many += QByteArray("[Nul]\r\nk=a\0b\r\n", 15);
    WriteAll(Path(), many);
    TLumIniFile ini(Path(), QString());
    EXPECT_EQ(ini.SectionsCount(), 100001);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S99999"), QStringLiteral("k"), QString()), QStringLiteral("99999"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("nul"), QStringLiteral("k"), QString()), QString::fromLatin1("a\0b", 3));
}

// A save that fails half-way raises and leaves the file as it was.
TEST_F(LumIniFile, InterruptedSaveLeavesTheOldFile)
{
    WriteAll(Path(), "[Old]\r\nk=v\r\n");
    TLumIniFile ini(Path(), QString());
    ini.WriteString(QStringLiteral("Old"), QStringLiteral("big"), QString(50000, QChar(u'x')));

    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = 20000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    EXPECT_THROW(ini.SaveFile(QString(), QString()), EStreamError);
    EXPECT_THROW(ini.SaveFile(QString(), QStringLiteral("tajne")), EStreamError);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(ReadAll(Path()), QByteArray("[Old]\r\nk=v\r\n"));
    EXPECT_EQ(QDir(FDir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_TRUE(ini.SaveFile(QString(), QString()));  // the changes are still there to save
    EXPECT_GT(ReadAll(Path()).size(), 50000);
}

}  // namespace
