// Files, folders, registry, shell, streams, the scramble and the named flags.

#include "storage/LumFMUtils.h"
#include "storage/LumFMUtilsOpen.h"
#include "storage/LumInlineUtils.h"

#include "platform/FolderPrompt.h"

#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QUrl>
#include <cmath>
#include <numbers>

// ---- files, folders, registry ----

qint64 TLumFMUtils::FileSize(const QString& aFile)
{
    // The size is read from an opened file, so a file that is missing or may not be read gives 0,
    // just like an empty one.
    QFile f(aFile);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.size();
}

void TLumFMUtils::DeleteFromFolder(const QString& F, const QString& Maska, const QString& /*Opc*/)
{
    const QDir dir(F);
    // QDir takes an empty path as the current directory. Without the first test, an empty F would
    // delete files from wherever the program happens to run.
    if (F.isEmpty() || !dir.exists())
        return;
    // Subfolders are neither listed nor entered. Hidden files are included, and the mask must
    // match the case of the name.
    const QStringList names =
        dir.entryList(QStringList{Maska}, QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive);
    for (const QString& name : names)
        QFile::remove(dir.filePath(name));  // a file that cannot go stays, as before
}

QString TLumFMUtils::PathToHomeFolder() { return MyDocumentsPath(); }

QString TLumFMUtils::GetMyDocumentsDir() { return MyDocumentsPath(); }

QString TLumFMUtils::GetAppDir() { return CommonAppDataPath(); }

QString TLumFMUtils::GetTempDir() { return TempPath(); }

int TLumFMUtils::ReadIntFromReg(const Registry& Reg, const QString& Key, const QString& Name, int Def)
{
    return RegReadIntegerDef(Reg, Key, Name, Def);
}

bool TLumFMUtils::ReadBoolFromReg(const Registry& Reg, const QString& Key, const QString& Name, bool Def)
{
    return RegReadBoolDef(Reg, Key, Name, Def);
}

QString TLumFMUtils::ReadStringFromReg(const Registry& Reg, const QString& Key, const QString& Name,
                                       const QString& Def)
{
    return RegReadStringDef(Reg, Key, Name, Def);
}

// ---- shell ----

namespace {

// A local file the desktop may open: it exists and is no program. Opening an executable
// or a desktop launcher would run it, which text from a document must never do.
bool OpenableLocalFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // This must come before the test for executables: folders normally carry the execute
    // permission and would be refused.
    if (info.isDir())
        return true;
    // A launcher is known by its name, since it can start a program without being marked
    // executable itself.
    return !info.isExecutable() && !info.fileName().endsWith(u".desktop", Qt::CaseInsensitive);
}

}  // namespace

// Turns text into a URL that may be handed to the desktop, or into an empty, invalid URL that
// Execute takes as a refusal.
QUrl OpenableUrl(const QString& S)
{
    const QString text = S.trimmed();
    if (text.isEmpty())
        return {};
    // Paths are handled before URL parsing, which would read "#" or "?" in a file name as the
    // start of a fragment or query.
    if (QDir::isAbsolutePath(text))
        return OpenableLocalFile(text) ? QUrl::fromLocalFile(text) : QUrl();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    // Only the schemes listed here pass. A relative name such as "notes.txt" parses as a URL
    // without a scheme and falls through to the refusal at the end.
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"ftp" || scheme == u"mailto")
        return url;
    // A file URL has to meet the same conditions as a plain path, or it would be a way around
    // them.
    if (scheme == u"file" && url.isLocalFile() && OpenableLocalFile(url.toLocalFile()))
        return url;
    return {};
}

void TLumFMUtils::Execute(const QString& S)
{
    const QUrl url = OpenableUrl(S);
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

void TLumFMUtils::OpenURL(const QString& S) { Execute(S); }

// ADir is both input and output, and it keeps its value when no folder is chosen.
bool TLumFMUtils::SelectDirectory(const QString& ATitle, QString& ADir)
{
    const std::optional<QString> chosen = ChooseFolder(ATitle, ADir);
    if (!chosen)
        return false;
    ADir = *chosen;
    return true;
}

// ---- streams ----

QString TLumFMUtils::StreamToBase64(QIODevice& lIn)
{
    // Reads from the current position of the stream, without rewinding it.
    const QByteArray encoded = lIn.readAll().toBase64();
    QString out;
    out.reserve(encoded.size() + encoded.size() / 38 + 2);
    for (qsizetype at = 0; at < encoded.size(); at += 76) {
        const QByteArray line = encoded.mid(at, 76);
        out += QLatin1String(line);
        // Only full lines get a line break. 60 bytes encode to 80 characters: 76, a break, then 4.
        // 57 bytes fill exactly one line, so the text then ends with a break.
        if (line.size() == 76)
            out += QLatin1String("\r\n");
    }
    return out;
}

std::unique_ptr<QBuffer> TLumFMUtils::Base64Stream(const QString& /*lIn*/) { return nullptr; }

// ---- scramble ----

namespace {

// Applying the same key twice restores the bytes, so SimpleCrypt and SimpleDecrypt share this
// routine. A key shorter than the data is repeated from its start.
QByteArray xorWith(QByteArray bytes, const QByteArray& key)
{
    if (key.isEmpty())
        return bytes;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    return bytes;
}

quint8 checksum(const QByteArray& bytes)
{
    unsigned sum = 0;
    // The cast makes bytes from 128 up count as positive. Bytes 200 and 100 add up to 300, which
    // leaves 44.
    for (char c : bytes)
        sum += static_cast<quint8>(c);
    return static_cast<quint8>(sum & 0xFF);
}

}  // namespace

// Puts a header before the scrambled bytes: the checksum of the plain text as one byte, the length
// in decimal, then "f". "AB" starts with the byte 131 (65 + 66), followed by "2f" and two
// scrambled bytes. With an empty key S is returned as it is, without a header.
QByteArray TLumFMUtils::SimpleCrypt(const QByteArray& S, const QByteArray& P)
{
    if (P.isEmpty())
        return S;
    QByteArray out(1, static_cast<char>(checksum(S)));
    out += QByteArray::number(S.size());
    out += 'f';
    out += xorWith(S, P);
    return out;
}

QByteArray TLumFMUtils::SimpleDecrypt(const QByteArray& S, const QByteArray& P)
{
    // The shortest framed text has three bytes: checksum, one digit and "f".
    if (S.size() < 3)
        return {};
    const quint8 expected = static_cast<quint8>(S[0]);
    // The search skips the first byte because the checksum may itself equal "f". The decimal
    // length cannot contain one, so the first hit ends the header.
    const qsizetype f = S.indexOf('f', 1);
    if (f >= 0) {
        bool ok = false;
        qint64 length = S.mid(1, f - 1).toLongLong(&ok);
        if (!ok)
            length = 0;
        if (S.size() - (f + 1) == length) {
            const QByteArray plain = xorWith(S.mid(f + 1), P);
            // The checksum was taken from the plain text, so it can be compared only after
            // unscrambling.
            return checksum(plain) == expected ? plain : QByteArray();
        }
    }
    return P.isEmpty() ? S : QByteArray();
}

std::unique_ptr<QBuffer> TLumFMUtils::SimpleDecrypt(QIODevice& sSource, const QByteArray& P)
{
    // A seekable source is read from its start wherever it stood; a sequential one can only be
    // read onwards.
    if (!sSource.isSequential())
        sSource.seek(0);
    const QByteArray plain = SimpleDecrypt(sSource.readAll(), P);
    // Null stands for failed decoding and for an empty plain text alike.
    if (plain.isEmpty())
        return nullptr;
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(plain);
    buffer->open(QIODevice::ReadWrite);
    return buffer;
}

// ---- named locks and geometry ----

bool TLumFMUtils::GlobalLock(const QString& N, int V)
{
    // Asking and taking in one step under one mutex: two callers, of any threads, can never
    // both be told that they hold the same name.
    static QMutex guard;
    // Shared by all callers in the process. No owner is recorded: a second take fails even for the
    // holder, and any caller can release a name, so release only what you took.
    static QSet<QString> held;
    const QString key = N.toLower();
    const QMutexLocker locker(&guard);
    if (V == -1)
        return held.contains(key);
    if (V == 1) {
        if (held.contains(key))
            return false;
        held.insert(key);
        return true;
    }
    // Every V other than -1 and 1 releases. The false that follows says the name is no longer
    // held, not that the call failed.
    held.remove(key);
    return false;
}

// Takes degrees and uses the spherical law of cosines. Equal points return early, so their
// distance is exactly 0.
double TLumFMUtils::DistanceBetweenTwoPoint(double Lat1, double Long1, double Lat2, double Long2)
{
    if (Lat1 == Lat2 && Long1 == Long2)
        return 0;
    constexpr double toRad = std::numbers::pi / 180.0;
    const double f1 = Lat1 * toRad;
    const double f2 = Lat2 * toRad;
    // Rounding can push the cosine of two close points just past 1.
    const double cosine =
        std::clamp(std::sin(f1) * std::sin(f2) + std::cos(f1) * std::cos(f2) * std::cos((Long1 - Long2) * toRad), -1.0, 1.0);
    // acos gives the angle in radians, and dividing by toRad turns it into degrees before scaling.
    // Points one degree of latitude apart on the same meridian yield 111189.57696.
    return std::acos(cosine) / toRad * 111189.57696;
}
