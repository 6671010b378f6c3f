#include "document/providers/VocabularyFile.h"

#include <QFile>
#include <QStringDecoder>

#include <sys/stat.h>

namespace {

// Only regular files are read: opening a fifo or a device named like a vocabulary would
// hang or never end.
bool StatRegularFile(const QString& Path, quint64& Device, quint64& Inode, qint64& MtimeNs, qint64& Size)
{
    struct stat st {};
    if (::stat(QFile::encodeName(Path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    Device = quint64(st.st_dev);
    Inode = quint64(st.st_ino);
    MtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    Size = qint64(st.st_size);
    return true;
}

struct IniLine {
    enum Kind { Other, Header, Key } kind = Other;
    QString name;
    QString value;
};

// One line of an INI text: "[name]" opens a section, "name=value" is a key (names and
// values trimmed), lines starting with ";" and anything else belong to nothing.
IniLine ParseIniLine(QStringView Line)
{
    IniLine out;
    const QStringView t = Line.trimmed();
    if (t.isEmpty() || t.startsWith(u';'))
        return out;
    if (t.size() >= 2 && t.startsWith(u'[') && t.endsWith(u']')) {
        out.kind = IniLine::Header;
        out.name = t.mid(1, t.size() - 2).trimmed().toString();
        return out;
    }
    const qsizetype eq = t.indexOf(u'=');
    if (eq > 0) {
        const QStringView name = t.left(eq).trimmed();
        if (!name.isEmpty()) {
            out.kind = IniLine::Key;
            out.name = name.toString();
            out.value = t.mid(eq + 1).trimmed().toString();
        }
    }
    return out;
}

QString DecodeIniBytes(const QByteArray& Bytes)
{
    if (const auto marked = QStringConverter::encodingForData(Bytes)) {
        QStringDecoder decoder(*marked);
        return decoder(Bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8(Bytes);
    return utf8.hasError() ? QString::fromLatin1(Bytes) : text;
}

}  // namespace

VocabularyFile::VocabularyFile(QString FileName) : FFileName(std::move(FileName)) {}

QStringList VocabularyFile::Sections()
{
    Refresh();
    QStringList out;
    out.reserve(qsizetype(FSections.size()));
    for (const Section& s : FSections)
        out << s.name;
    return out;
}

QStringList VocabularyFile::Keys(const QString& Name)
{
    Refresh();
    const Section* s = Find(Name);
    return s ? s->keys : QStringList();
}

QString VocabularyFile::Value(const QString& Name, const QString& Key)
{
    Refresh();
    const Section* s = Find(Name);
    if (!s)
        return QString();
    const auto it = s->keyIndex.constFind(Key.toCaseFolded());
    return it == s->keyIndex.cend() ? QString() : s->values.at(*it);
}

const VocabularyFile::Section* VocabularyFile::Find(const QString& Name) const
{
    const auto it = FSectionIndex.constFind(Name.toCaseFolded());
    return it == FSectionIndex.cend() ? nullptr : &FSections[size_t(*it)];
}

void VocabularyFile::Refresh()
{
    Stamp now;
    const bool present =
        !FFileName.isEmpty() && StatRegularFile(FFileName, now.device, now.inode, now.mtimeNs, now.size);
    if (FRead && now == FStamp)
        return;
    FRead = true;
    FStamp = now;
    FSections.clear();
    FSectionIndex.clear();
    if (present)
        Load(FFileName);
}

void VocabularyFile::Load(const QString& Path)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = DecodeIniBytes(file.readAll());
    if (file.error() != QFileDevice::NoError)
        return;
    Section* current = nullptr;
    qsizetype start = 0;
    while (start <= text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const IniLine line = ParseIniLine(QStringView(text).mid(start, end - start));
        if (line.kind == IniLine::Header) {
            // A section named twice continues the first one.
            const QString folded = line.name.toCaseFolded();
            auto it = FSectionIndex.constFind(folded);
            if (it == FSectionIndex.cend()) {
                it = FSectionIndex.insert(folded, int(FSections.size()));
                FSections.push_back(Section{line.name, {}, {}, {}});
            }
            current = &FSections[size_t(*it)];
        } else if (line.kind == IniLine::Key && current) {
            const QString folded = line.name.toCaseFolded();
            if (!current->keyIndex.contains(folded))  // the first of a repeated key counts
                current->keyIndex.insert(folded, int(current->keys.size()));
            current->keys << line.name;
            current->values << line.value;
        }
        if (end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
}
