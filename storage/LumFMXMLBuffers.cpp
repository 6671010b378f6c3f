// The cache of parsed data files and the attribute readers with the program's escapes.

#include "storage/BlankText.h"
#include "storage/LumFMXMLReader.h"

#include <QDateTime>
#include <QFile>
#include <sys/stat.h>

namespace {

// True only for an existing regular file; links are followed, and a folder does not count. The
// stamp is optional and is left untouched on failure.
bool statRegularFile(const QString& path, TXMLBuffer::Stamp* stamp = nullptr)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    if (stamp) {
        stamp->device = static_cast<quint64>(st.st_dev);
        stamp->inode = static_cast<quint64>(st.st_ino);
        // Nanoseconds, as far as the file system keeps them, tell apart two saves within the same
        // second.
        stamp->mtimeNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
        stamp->size = static_cast<qint64>(st.st_size);
    }
    return true;
}

QString extensionOf(const QString& name)
{
    const qsizetype sep = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot in a folder name is no extension: "dir.d/file" gives an empty text.
    return dot > sep ? name.mid(dot) : QString();
}

QString cdataRemoved(QString t)
{
    // Only a text that begins with the CDATA mark, leading blanks aside, is unwrapped; a mark
    // further in is left alone.
    if (TrimBlanksView(t).startsWith(QLatin1String("<![CDATA["))) {
        t.remove(QLatin1String("<![CDATA["));
        t.remove(QLatin1String("]]>"));
    }
    return t;
}

}  // namespace

QString TXMLBuffers::ResolveFileName(const QString& FileName)
{
    QString name = FileName;
    QString ext = extensionOf(name);
    // The length includes the dot, so up to three letters count as an extension. "data" becomes
    // "data.xml", and "a.html" becomes "a.html.xml".
    if (ext.isEmpty() || ext.size() > 4) {
        name += QLatin1String(".xml");
        ext = QStringLiteral(".xml");
    }
    if (statRegularFile(name))
        return name;
    // The extension is replaced, not extended: if "data.xml" is missing, "data.ovx" is tried. An
    // empty result means that neither exists.
    const QString fallback = name.left(name.size() - ext.size()) + QLatin1String(".ovx");
    if (statRegularFile(fallback))
        return fallback;
    return {};
}

// Returns the cached document while the file's stamp is unchanged, otherwise a newly parsed one.
// Callers share the cached object, so a change made through one pointer is seen by the others.
std::shared_ptr<TXMLDocument> TXMLBuffers::ParseXMLFile(const QString& FileName, bool /*Buff*/)
{
    const QString key = ResolveFileName(FileName);
    if (key.isEmpty())
        return nullptr;

    // File names are case-sensitive here, so only an exact spelling is the same entry.
    int entry = -1;
    for (int i = fXMLs.IndexOf(key); i >= 0 && i < fXMLs.Count(); ++i) {
        const QString caption = fXMLs.getCaptionItem(i);
        // The walk covers neighbouring entries that differ from key only in case and stops at the
        // first other name.
        if (QString::compare(caption, key, Qt::CaseInsensitive) != 0)
            break;
        if (caption == key) {
            entry = i;
            break;
        }
    }

    // The state is taken before the read, so a change during the read shows up next time.
    // Any difference counts: a file put back from an older copy must be read again too.
    TXMLBuffer::Stamp stamp;
    const bool present = statRegularFile(key, &stamp);
    if (entry >= 0 && present && fXMLs.getItem(entry)->fStamp == stamp)
        return fXMLs.getItem(entry)->fXML;

    // A changed file is read into a new document, so callers that still hold the old one keep it
    // intact.
    auto doc = std::make_shared<TXMLDocument>();
    try {
        doc->LoadFromFile(key);
    } catch (...) {
        // A failed read also drops the old entry, so outdated content is not kept for this key.
        fXMLs.Delete(entry);
        throw;
    }
    try {
        doc->setActive(true);
    } catch (const std::exception& e) {
        fXMLs.Delete(entry);
        const auto* ours = dynamic_cast<const Exception*>(&e);
        const QString message = ours ? ours->Message() : QString::fromLocal8Bit(e.what());
        // Parse errors are rethrown with the file name in the message, while errors from loading
        // pass through unchanged.
        throw EXMLFormatError(QStringLiteral("Nieprawidłowy format pliku XML. [") + key + QStringLiteral("]\r\n\r\n") +
                              message);
    }

    // Reached only after a successful parse. An existing entry is updated in place, so the list
    // gets no second one for the same key.
    TXMLBuffer* buffer = entry >= 0 ? fXMLs.getItem(entry) : new TXMLBuffer;
    buffer->fXML = doc;
    buffer->fFileName = key;
    buffer->fStamp = stamp;
    buffer->fDateMod = ToTDateTime(QDateTime::fromMSecsSinceEpoch(stamp.mtimeNs / 1000000));
    if (entry < 0)
        fXMLs.Add(key, buffer);
    return doc;
}

// Text is not cached: each call parses anew, and the caller is the sole owner of the result.
std::unique_ptr<TXMLDocument> TXMLBuffers::ParseXMLCode(const QString& Code)
{
    auto doc = std::make_unique<TXMLDocument>();
    try {
        doc->setXML(Code);
        doc->setActive(true);
    } catch (const std::exception& e) {
        const auto* ours = dynamic_cast<const Exception*>(&e);
        const QString message = ours ? ours->Message() : QString::fromLocal8Bit(e.what());
        throw EXMLFormatError(QStringLiteral("Nieprawidłowy format pliku XML.\r\n\r\n") + message);
    }
    return doc;
}

QString TXMLBuffers::GetAttr(const IXMLNode* D, const QString& P, const QString& Def)
{
    // Def goes through the same replacements and trimming as a stored value, also when D is null.
    QString r = D ? D->getAttr(P, Def) : Def;
    r.replace(QLatin1String("&lt;"), QLatin1String("<"), Qt::CaseInsensitive);
    r.replace(QLatin1String("&rt;"), QLatin1String(">"), Qt::CaseInsensitive);
    // Replaced after "&lt;", so a doubly escaped "&amp;lt;" ends as "&lt;" and not as "<".
    r.replace(QLatin1String("&amp;"), QLatin1String("&"), Qt::CaseInsensitive);
    r.replace(QLatin1String("_ "), QLatin1String("&nbsp;"));
    // Double square brackets stand for angle brackets, so "[[b]]" becomes "<b>".
    r.replace(QLatin1String("[["), QLatin1String("<"));
    r.replace(QLatin1String("]]"), QLatin1String(">"));
    return TrimBlanks(r);
}

int TXMLBuffers::GetAttr(const IXMLNode* D, const QString& P, int Def) { return D ? D->getAttr(P, Def) : Def; }

QString TXMLBuffers::GetUniParam(const TXMLDocument* XML, const QString& Name, const QString& Default)
{
    if (Name.isEmpty() || !XML || !XML->DocumentElement())
        return Default;
    const IXMLNode* param = XML->DocumentElement()->FindNode(QStringLiteral("param"), QStringLiteral("name"), Name);
    if (!param)
        return Default;
    // Walking the attributes tells an empty value from a missing one: value="" returns an empty
    // text, and only a param without that attribute falls back to its element text. Default is for
    // a param that is not found.
    for (int i = 0; i < param->AttributeNodes()->Count(); ++i) {
        const IXMLNode* a = param->AttributeNodes()->Nodes(i);
        if (a->Name() == u"value")
            return cdataRemoved(a->getText());
    }
    return cdataRemoved(param->getText());
}
