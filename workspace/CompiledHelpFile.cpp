#include "workspace/CompiledHelpFile.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <chm_lib.h>

namespace {

// A damaged file can claim any length for an entry: a help page is never near this.
constexpr quint64 kLargestEntry = 256ull * 1024 * 1024;

}  // namespace

std::unique_ptr<CompiledHelpFile> CompiledHelpFile::Open(const QString& Path)
{
    // The library reads whatever it is given; a folder or a device is no help file.
    if (!QFileInfo(Path).isFile())
        return nullptr;
    chmFile* handle = chm_open(QFile::encodeName(Path).constData());
    if (!handle)
        return nullptr;
    return std::unique_ptr<CompiledHelpFile>(new CompiledHelpFile(handle));
}

CompiledHelpFile::~CompiledHelpFile() { chm_close(FHandle); }

std::optional<QByteArray> CompiledHelpFile::Read(const QString& Name) const
{
    const QByteArray name = Name.toUtf8();
    if (name.isEmpty() || name.size() > CHM_MAX_PATHLEN)
        return std::nullopt;
    chmUnitInfo unit{};
    if (chm_resolve_object(FHandle, name.constData(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    if (unit.length > kLargestEntry)
        return std::nullopt;
    QByteArray bytes(qsizetype(unit.length), Qt::Uninitialized);
    if (unit.length == 0)
        return bytes;
    const LONGINT64 got = chm_retrieve_object(FHandle, &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                                              LONGINT64(unit.length));
    if (got != LONGINT64(unit.length))
        return std::nullopt;
    return bytes;
}

QString CompiledHelpFile::DefaultTopic() const
{
    // The system entry: a version word, then records of a code, a length and the data;
    // code 2 holds the start page, ended by a NUL.
    const std::optional<QByteArray> system = Read(QStringLiteral("/#SYSTEM"));
    if (!system)
        return {};
    const QByteArray& s = *system;
    qsizetype at = 4;
    while (at + 4 <= s.size()) {
        const quint16 code = qFromLittleEndian<quint16>(s.constData() + at);
        const quint16 length = qFromLittleEndian<quint16>(s.constData() + at + 2);
        at += 4;
        if (at + length > s.size())
            break;
        if (code == 2) {
            QByteArray topic = s.mid(at, length);
            if (const qsizetype nul = topic.indexOf('\0'); nul >= 0)
                topic.truncate(nul);
            QString page = QString::fromUtf8(topic);
            if (page.isEmpty())
                return {};
            return page.startsWith(u'/') ? page : u'/' + page;
        }
        at += length;
    }
    return {};
}
