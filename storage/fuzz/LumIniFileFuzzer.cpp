// Opens arbitrary bytes as the program's INI file (plain, or enciphered with a password the
// first byte chooses), runs the reads, writes one value taken from the input, saves, and
// opens the saved file again: the value must read back as stored and no read may fail.

#include "storage/LumFMIniFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// What a value reads back as: breaks become the mark, the stored text is trimmed, and every
// mark reads as CR LF.
QString Expected(QString value)
{
    const QString mark = QStringLiteral("#13#10");
    value.replace(QStringLiteral("\r\n"), mark).replace(QLatin1Char('\r'), mark).replace(QLatin1Char('\n'), mark);
    return value.trimmed().replace(mark, QStringLiteral("\r\n"), Qt::CaseInsensitive);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 65536)
        return 0;
    static QTemporaryDir dir;
    const QString pass = (data[0] & 1) ? QStringLiteral("tajne") : QString();
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const QString in = QDir(dir.path()).filePath(QStringLiteral("in.ini"));
    const QString out = QDir(dir.path()).filePath(QStringLiteral("out.ini"));
    {
        QFile file(in);
        Check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    QFile::remove(out);

    const QString value = QString::fromUtf8(bytes.left(64));
    bool wrongPassword = false;
    {
        TLumIniFile ini(in, pass);
        wrongPassword = ini.IncorectPassword();
        QStringList sections, lines;
        ini.ReadSections(&sections);
        Check(ini.SectionsCount() == sections.size());
        for (const QString& name : sections.mid(0, 3)) {
            ini.ReadSection(name, lines);
            ini.ReadFields(name, lines);
            for (const QString& key : lines.mid(0, 3)) {
                (void)ini.ReadString(name, key, QString());
                (void)ini.ReadInteger(name, key, 0);
                (void)ini.ReadFloat(name, key, 0);
                (void)ini.ReadBool(name, key, false);
            }
            Check(ini.SectionExists(name));
        }
        ini.WriteString(QStringLiteral("Fuzz"), QStringLiteral("key"), value);
        Check(ini.ReadString(QStringLiteral("Fuzz"), QStringLiteral("key"), QString()) == Expected(value));
        Check(ini.SaveFile(out, QString()) == !wrongPassword);
    }
    if (wrongPassword) {
        Check(!QFile::exists(out));
        return 0;
    }
    TLumIniFile again(out, pass);
    Check(!again.IncorectPassword());
    Check(again.ReadString(QStringLiteral("Fuzz"), QStringLiteral("key"), QString()) == Expected(value));
    again.EraseSection(QStringLiteral("Fuzz"));
    Check(!again.SectionExists(QStringLiteral("fuzz")));
    return 0;
}
