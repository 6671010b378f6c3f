/*
 * Keeps a tree of keys with typed values in one text file, where each section is a key and each
 * "name=type:data" line a value. Readers call refresh(), which parses the file again only when its
 * stamp has changed, then look the key up in FData. Writers go through modify(), which locks,
 * reads the file afresh, lets a callback change a copy of the data, writes everything back and
 * only then replaces FData. Paths pass through NormalizeKey() before a lookup, so "HKCU/A" and
 * "HKEY_CURRENT_USER\a" reach the same key. Writers return false on failure and leave the reason
 * in FError.
 */
#include "platform/Registry.h"

#include "platform/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include "platform/AtomicFileWriter.h"
#include <QRegularExpression>
#include <QStringDecoder>
#include <sys/stat.h>
#include <cstring>
#include <map>
#include <memory>

namespace {

// A value, or a line of the file kept as it was (a comment, or a line this version does
// not understand: a newer type, a hand edit) so that rewriting the file never drops it.
struct Entry {
    QString name;
    RegValue value;
    // When set, this holds the line's bytes, while name and value stay empty and mean nothing.
    std::optional<QByteArray> raw;

    bool isValue() const { return !raw.has_value(); }
};

// Entries keep the order of the file, kept lines among them, so a rewrite leaves a comment beside
// the values it stood next to.
struct Key {
    QString name;  // canonical path with original case
    std::vector<Entry> entries;

    // Finds a value without regard to case. The pointer leads into the vector, so it is good only
    // until an entry is added or removed. Kept lines must be skipped: their name is empty, and a
    // lookup of the empty value name would otherwise hit a comment.
    Entry* find(const QString& valueName)
    {
        for (auto& e : entries)
            if (e.isValue() && e.name.compare(valueName, Qt::CaseInsensitive) == 0)
                return &e;
        return nullptr;
    }
};

// The first column is the form stored in canonical paths, the second a short form accepted on
// input.
const char* const kRoots[][2] = {
    {"HKEY_CURRENT_USER", "HKCU"},   {"HKEY_LOCAL_MACHINE", "HKLM"}, {"HKEY_CLASSES_ROOT", "HKCR"},
    {"HKEY_USERS", "HKU"},           {"HKEY_CURRENT_CONFIG", "HKCC"},
};

// Names and texts are written percent-encoded where they would break the line
// structure, so any value (also "=", "[" or line breaks) survives a round trip.
QString encode(const QString& text, bool isName)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // "%" is coded itself, or decode() would take it for the start of a code. "=" and the
        // brackets matter only in names: "a=b" becomes "a%3db" as a name but stays as it is in a
        // value, because the parser splits at the first "=".
        const bool special = u == u'%' || u < 0x20 || u == 0x7f ||
                             (isName && (u == u'=' || u == u'[' || u == u']' || u == u';'));
        if (special)
            out += u'%' + QStringLiteral("%1").arg(static_cast<int>(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    // The parser strips blanks around names and values (hand edits add them): blanks that
    // belong to the text are written as codes.
    if (out.startsWith(u' '))
        out.replace(0, 1, QStringLiteral("%20"));
    // A text of one blank is already "%20" here, so it is not coded twice.
    if (out.endsWith(u' '))
        out.replace(out.size() - 1, 1, QStringLiteral("%20"));
    // A line starting with "#" is a comment.
    if (isName && out.startsWith(u'#'))
        out.replace(0, 1, QStringLiteral("%23"));
    return out;
}

// Only the blanks an editor adds around a line: never other white space, which may be
// part of a name or value (a no-break space, for one).
bool isEdgeBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f'; }

QString trimEdgeBlanks(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && isEdgeBlank(text[from]))
        ++from;
    while (to > from && isEdgeBlank(text[to - 1]))
        --to;
    return text.mid(from, to - from);
}

// Reverses encode(). Gives nothing when a "%" is not followed by two characters that parse as a
// hex number; the parser then keeps the whole line verbatim instead of storing half a value.
std::optional<QString> decode(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            out += text[i];
            continue;
        }
        // Both digits must exist: "%4" has size 2, so 0 + 2 >= 2 rejects it, while "%41" has size
        // 3 and passes.
        if (i + 2 >= text.size())
            return std::nullopt;
        bool ok = false;
        const int code = text.mid(i + 1, 2).toInt(&ok, 16);
        if (!ok)
            return std::nullopt;
        out += QChar(code);
        // Together with the loop's own step this moves past all three characters of the code.
        i += 2;
    }
    return out;
}

// Writes the type, a colon and the data in the form decodeValue() reads. Integers are signed
// decimal in spite of the "dword" tag, so -1 is "dword:-1". A value of type Unknown keeps its name
// but no data.
QString encodeValue(const RegValue& v)
{
    switch (v.type) {
    case RegDataType::Integer:
        return QStringLiteral("dword:") + QString::number(v.integer);
    case RegDataType::String:
        return QStringLiteral("sz:") + encode(v.text, false);
    case RegDataType::ExpandString:
        return QStringLiteral("expand_sz:") + encode(v.text, false);
    case RegDataType::Binary:
        return QStringLiteral("hex:") + QString::fromLatin1(v.binary.toHex());
    case RegDataType::Unknown:
        break;
    }
    return QStringLiteral("none:");
}

std::optional<RegValue> decodeValue(const QString& text)
{
    // Only the first colon separates, so "sz:a:b" is the text "a:b".
    const qsizetype colon = text.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const QString type = trimEdgeBlanks(text.left(colon));
    const QString body = trimEdgeBlanks(text.mid(colon + 1));
    RegValue v;
    if (type == u"dword") {
        bool ok = false;
        // Text that is no decimal number or does not fit an int fails here, and the parser keeps
        // the line as it was.
        v.integer = body.toInt(&ok);
        if (!ok)
            return std::nullopt;
        v.type = RegDataType::Integer;
    } else if (type == u"sz" || type == u"expand_sz") {
        // The blanks around the body are already stripped, and codes are resolved only now, so
        // "sz: %20a" gives " a" with its own blank intact.
        auto s = decode(body);
        if (!s)
            return std::nullopt;
        v.text = *s;
        v.type = type == u"sz" ? RegDataType::String : RegDataType::ExpandString;
    } else if (type == u"hex") {
        const QByteArray hex = body.toLatin1();
        // Checked by hand because QByteArray::fromHex skips characters that are not hex digits; a
        // damaged line would turn into other data without notice. An empty body is a valid empty
        // value.
        if (hex.size() % 2 != 0)
            return std::nullopt;
        for (char c : hex)
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
        v.binary = QByteArray::fromHex(hex);
        v.type = RegDataType::Binary;
    } else if (type == u"none") {
        v.type = RegDataType::Unknown;
    } else {
        return std::nullopt;
    }
    return v;
}

}  // namespace

struct Registry::Data {
    std::map<QString, Key> keys;  // by lower-case canonical path
    // Lines before the first section, and sections whose header is not understood (each
    // starting with its header line): kept verbatim and written back.
    std::vector<QByteArray> preamble;
    std::vector<std::vector<QByteArray>> unknownSections;
    // Set for lines the parser could not interpret, not for comments, which are kept too but are
    // no reason for a backup copy.
    bool hasUnknownLines = false;
    // The file could not be read at all: nothing may be written over it.
    QString readError;
    // The bytes of a file with lines not understood that was not written in this form by
    // us: a rewrite keeps a copy of them first.
    std::optional<QByteArray> uncopiedOriginal;

    // Expects a path from NormalizeKey(); only the case is evened out here. Null when the key does
    // not exist.
    Key* find(const QString& canonical)
    {
        auto it = keys.find(canonical.toLower());
        return it == keys.end() ? nullptr : &it->second;
    }

    // Returns the key, creating it and its missing parents: "HKEY_CURRENT_USER\A\B" makes sure of
    // three keys. The reference stays good while other keys are added, since std::map does not
    // move its nodes; parse() relies on this for its current key.
    Key& ensure(const QString& canonical)
    {
        // Parents exist whenever a child does, as in a real registry.
        const QStringList parts = canonical.split(u'\\');
        QString path;
        Key* last = nullptr;
        for (const QString& part : parts) {
            path = path.isEmpty() ? part : path + u'\\' + part;
            auto [it, inserted] = keys.try_emplace(path.toLower());
            // A key that exists keeps the spelling it was first created with.
            if (inserted)
                it->second.name = path;
            last = &it->second;
        }
        return *last;
    }

    // Parses the file line by line. A line that does not belong to the format stays where
    // it was, verbatim: in the key it stands in, before the first key, or in a section of
    // its own when its header is the line not understood.
    static Data parse(const QByteArray& bytes)
    {
        Data data;
        Key* current = nullptr;
        bool inUnknownSection = false;
        QList<QByteArray> lines = bytes.split('\n');
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.pop_back();
        // The UTF-8 byte order mark some editors write is dropped, so that it does not end up in a
        // line kept verbatim.
        if (!lines.isEmpty() && lines.front().startsWith("\xEF\xBB\xBF"))
            lines.front().remove(0, 3);
        // Files a line under the place the parser is in now. It captures by reference, so it
        // follows later changes of current and inUnknownSection.
        auto keep = [&](const QByteArray& raw, bool understood) {
            data.hasUnknownLines = data.hasUnknownLines || !understood;
            if (inUnknownSection)
                data.unknownSections.back().push_back(raw);
            else if (current)
                current->entries.push_back({QString(), RegValue(), raw});
            else
                data.preamble.push_back(raw);
        };
        for (const QByteArray& raw : lines) {
            // A fresh decoder for each line confines a bad byte to its own line. The error state
            // is known only after the conversion on the next line, and a line with an error is
            // kept as bytes because encoding it again would change it.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString line = trimEdgeBlanks(decoder.decode(raw));
            if (decoder.hasError()) {
                keep(raw, false);
                continue;
            }
            if (line.isEmpty())
                continue;  // layout: the writer puts its own blank lines
            if (line.startsWith(u';') || line.startsWith(u'#')) {
                keep(raw, true);
                continue;
            }
            if (line.startsWith(u'[')) {
                // The closing bracket, the codes and a name that is not empty are all required;
                // "[]" starts an unknown section.
                auto name = line.endsWith(u']') ? decode(line.mid(1, line.size() - 2)) : std::nullopt;
                if (name && !name->isEmpty()) {
                    // A second section for the same key, also one written with a short root or in
                    // other case, continues the existing key instead of replacing it.
                    current = &data.ensure(NormalizeKey(*name));
                    inUnknownSection = false;
                } else {
                    // With no current key, the lines that follow go into this section and cannot
                    // slip into the key before it.
                    current = nullptr;
                    inUnknownSection = true;
                    data.hasUnknownLines = true;
                    data.unknownSections.push_back({raw});
                }
                continue;
            }
            // Names have their "=" coded, so the first one ends the name. An empty name is
            // allowed.
            const qsizetype eq = line.indexOf(u'=');
            // A value line before the first key or in an unknown section has no key to belong to,
            // so it is kept without being interpreted.
            if (eq < 0 || !current || inUnknownSection) {
                keep(raw, false);
                continue;
            }
            auto name = decode(trimEdgeBlanks(line.left(eq)));
            auto value = decodeValue(line.mid(eq + 1));
            if (!name || !value) {
                keep(raw, false);
                continue;
            }
            // When a name occurs twice, the last value wins but stays in the place, and under the
            // spelling, of the first.
            if (Entry* e = current->find(*name))
                e->value = *value;
            else
                current->entries.push_back({*name, *value, std::nullopt});
        }
        // If the bytes equal what serialize() would write, the file is already in our form and a
        // rewrite loses nothing. Any difference, even in layout, asks for a copy, but only when
        // there are lines not understood.
        if (data.hasUnknownLines && data.serialize() != bytes)
            data.uncopiedOriginal = bytes;
        return data;
    }

    // The preamble has to come first, since after a header its lines would be read as part of that
    // key. Keys follow in the order of their lower-case paths and unknown sections come last. Kept
    // lines go out as their own bytes, without being encoded. The standard heading is written only
    // when no preamble was kept, so it does not pile up over rewrites.
    QByteArray serialize() const
    {
        QByteArray out;
        if (preamble.empty())
            out += "; Taldrix registry\n";
        for (const QByteArray& raw : preamble)
            out += raw + '\n';
        for (const auto& [lower, key] : keys) {
            out += '\n' + (u'[' + encode(key.name, true) + u']').toUtf8() + '\n';
            for (const Entry& e : key.entries)
                out += (e.raw ? *e.raw : (encode(e.name, true) + u'=' + encodeValue(e.value)).toUtf8()) + '\n';
        }
        for (const auto& section : unknownSections) {
            out += '\n';
            for (const QByteArray& raw : section)
                out += raw + '\n';
        }
        return out;
    }
};

// Does not touch the file; it is read on first use.
Registry::Registry(QString filePath) : FPath(std::move(filePath)), FData(std::make_unique<Data>()) {}

Registry::~Registry() = default;

// When the configuration folder has changed, the former object is deleted, so a reference obtained
// earlier must not be used after such a switch.
Registry& Registry::User()
{
    static Registry* user = nullptr;
    const QString path = Folders().configFolder + QStringLiteral("registry.ini");
    // Tests switch folders between cases; follow them instead of pinning the first path.
    if (!user || user->FPath != path) {
        delete user;
        user = new Registry(path);
    }
    return *user;
}

// Gives the one spelling of a path that lookups use: full root name, single backslashes, no empty
// parts. "hkcu/Software//X" and "Software\X" both become "HKEY_CURRENT_USER\Software\X", and an
// empty path means HKEY_CURRENT_USER itself. The case of parts below the root is kept.
QString Registry::NormalizeKey(const QString& key)
{
    QStringList parts;
    for (const QString& p : key.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts))
        parts << p;
    bool rooted = false;
    if (!parts.isEmpty()) {
        for (const auto& root : kRoots) {
            if (parts[0].compare(QLatin1String(root[0]), Qt::CaseInsensitive) == 0 ||
                parts[0].compare(QLatin1String(root[1]), Qt::CaseInsensitive) == 0) {
                parts[0] = QLatin1String(root[0]);
                rooted = true;
                break;
            }
        }
    }
    if (!rooted)
        parts.prepend(QStringLiteral("HKEY_CURRENT_USER"));
    return parts.join(u'\\');
}

namespace {

// The file is replaced by rename on every write, so inode, time and size together tell
// whether another process wrote since we read it.
Registry::Stamp stampOf(const QString& path)
{
    struct stat st {};
    // A file that cannot be examined gives the default stamp, which refresh() treats as an absent
    // file, that is, an empty registry.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, static_cast<quint64>(st.st_ino), static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            static_cast<qint64>(st.st_size)};
}

}  // namespace

// Brings FData up to date with the file. Loading replaces the whole Data object, so pointers to
// keys or entries must not be held across a call.
void Registry::refresh() const
{
    // Taken before the file is read: if another process replaces it in between, the older stamp is
    // remembered and the next call loads again. The other way round, old data could pass for
    // current.
    const Stamp stamp = stampOf(FPath);
    if (stamp == FStamp && FData)
        return;
    Data parsed;
    if (stamp.exists) {
        QFile file(FPath);
        QByteArray bytes;
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        // Asked after both steps, so it covers a failed open as well as a read that broke off.
        if (file.error() != QFileDevice::NoError)
            parsed.readError = file.errorString();  // reads give defaults; writes refuse
        else
            parsed = Data::parse(bytes);
    }
    FData = std::make_unique<Data>(std::move(parsed));
    FStamp = stamp;
}

namespace {

// The first free name of the form "registry.ini.bak", "registry.ini.bak.1", ...: an older
// copy is never replaced.
QString freeCopyName(const QString& path)
{
    QString name = path + QStringLiteral(".bak");
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = path + QStringLiteral(".bak.") + QString::number(n);
    return name;
}

}  // namespace

namespace {

// The registry may hold what only its user should read: private from the first byte.
bool writePrivate(const QString& path, const QByteArray& bytes, QString& error)
{
    TAtomicFileWriter file(path);
    file.SetMode(0600);
    // A write that takes fewer bytes than given counts as a failure, and then nothing is
    // committed.
    if (file.Open() && file.Device().write(bytes) == bytes.size() && file.Commit())
        return true;
    error = file.Reason().isEmpty() ? file.Device().errorString() : file.Reason();
    return false;
}

}  // namespace

// The one way to change the file. The callback gets a copy of the freshly read data; when it
// returns false, nothing is written and the reason it put in FError stands. FData takes over the
// new state only after the write succeeded, so a failed write does not leave readers with values
// that are not on disk.
template <typename Change>
bool Registry::modify(Change change)
{
    FError.clear();
    const QString folder = QFileInfo(FPath).absolutePath();
    if (!QDir().mkpath(folder)) {
        FError = QStringLiteral("cannot create folder ") + folder;
        return false;
    }
    QLockFile lock(FPath + QStringLiteral(".lock"));
    // A lock older than 10 seconds may be treated as stale; waiting for one that is held ends
    // after 5 seconds.
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(5000)) {
        FError = QStringLiteral("registry file is locked by another process");
        return false;
    }
    // Forces a load under the lock, so the change builds on the latest state. Clearing the stamp
    // is not enough: for a missing file it equals the new stamp, and only the null FData makes
    // refresh() go on.
    FStamp = {};
    FData.reset();
    refresh();
    if (!FData->readError.isNull()) {
        FError = QStringLiteral("cannot read ") + FPath + QStringLiteral(": ") + FData->readError;
        return false;
    }
    Data updated = *FData;
    if (!change(updated))
        return false;
    // Whatever this version does not understand is written back, but a file it did not
    // write itself may hold more than it can tell: the first rewrite keeps a copy.
    if (updated.uncopiedOriginal) {
        // The copy comes first, and if it fails the registry file itself is left untouched.
        if (QString why; !writePrivate(freeCopyName(FPath), *updated.uncopiedOriginal, why)) {
            FError = QStringLiteral("cannot keep a copy of the registry file: ") + why;
            return false;
        }
        updated.uncopiedOriginal.reset();
    }
    if (!writePrivate(FPath, updated.serialize(), FError))
        return false;
    *FData = std::move(updated);
    // Taken while the lock is still held, so the next refresh() recognises our own write and does
    // not parse it again.
    FStamp = stampOf(FPath);
    return true;
}

bool Registry::KeyExists(const QString& key) const
{
    refresh();
    return FData->find(NormalizeKey(key)) != nullptr;
}

// Also succeeds when the key exists already; missing parents are created with it.
bool Registry::CreateKey(const QString& key)
{
    const QString k = NormalizeKey(key);
    return modify([&](Data& d) {
        d.ensure(k);
        return true;
    });
}

bool Registry::DeleteKey(const QString& key)
{
    const QString lower = NormalizeKey(key).toLower();
    return modify([&](Data& d) {
        bool any = false;
        // Walks the whole map because a subtree need not be in one run: a key "A B" sorts between
        // "A" and "A\C", as a blank comes before a backslash. The backslash in the prefix keeps
        // "AB" from counting as a child of "A".
        for (auto it = d.keys.begin(); it != d.keys.end();) {
            if (it->first == lower || it->first.startsWith(lower + u'\\')) {
                it = d.keys.erase(it);
                any = true;
            } else {
                ++it;
            }
        }
        if (!any)
            FError = QStringLiteral("key not found");
        return any;
    });
}

// Copies a key with its subtree, or moves it when deleteSource is set. An existing target is
// merged: values of the same name are overwritten, its others stay.
bool Registry::MoveKey(const QString& from, const QString& to, bool deleteSource)
{
    const QString source = NormalizeKey(from);
    const QString target = NormalizeKey(to);
    const QString sourceLower = source.toLower();
    const QString targetLower = target.toLower();
    // A key moved into itself would be copied under its own subtree and then deleted with it.
    if (targetLower == sourceLower || targetLower.startsWith(sourceLower + u'\\')) {
        FError = QStringLiteral("cannot move a key into itself");
        return false;
    }
    return modify([&](Data& d) {
        // Real copies, because the map is changed below while they are still needed.
        std::vector<Key> copied;
        for (const auto& [lower, key] : d.keys)
            if (lower == sourceLower || lower.startsWith(sourceLower + u'\\'))
                copied.push_back(key);
        if (copied.empty()) {
            FError = QStringLiteral("key not found");
            return false;
        }
        // The source has to go before the target is filled, since the two may overlap. Moving
        // "A\B" to "A" turns "A\B\B" into "A\B"; erasing afterwards would delete that new key as
        // well.
        if (deleteSource)
            for (auto it = d.keys.begin(); it != d.keys.end();)
                it = it->first == sourceLower || it->first.startsWith(sourceLower + u'\\') ? d.keys.erase(it) : std::next(it);
        for (const Key& key : copied) {
            // Puts the part of the path below the source behind the target: for source "A", the
            // key "A\C" leaves "\C", and the source key itself leaves nothing.
            Key& into = d.ensure(target + key.name.mid(source.size()));
            for (const Entry& e : key.entries) {
                if (!e.isValue())
                    into.entries.push_back(e);
                else if (Entry* same = into.find(e.name))
                    same->value = e.value;
                else
                    into.entries.push_back(e);
            }
        }
        return true;
    });
}

// Lists direct children only: below "A", "A\B" leaves "b" and counts, "A\B\C" leaves "b\c" and is
// dropped. Since ensure() creates parents, "B" has an entry of its own. A missing key gives an
// empty list.
QStringList Registry::GetKeyNames(const QString& key) const
{
    refresh();
    const QString prefix = NormalizeKey(key).toLower() + u'\\';
    QStringList names;
    for (const auto& [lower, k] : FData->keys)
        if (lower.startsWith(prefix) && !lower.mid(prefix.size()).contains(u'\\'))
            names << k.name.mid(prefix.size());
    return names;
}

QStringList Registry::GetValueNames(const QString& key) const
{
    refresh();
    QStringList names;
    if (Key* k = FData->find(NormalizeKey(key)))
        for (const Entry& e : k->entries)
            if (e.isValue())
                names << e.name;
    return names;
}

// The typed readers go through here, so each may load the file again, and several reads in a row
// can see different states of it. The result is a copy, untouched by a later load.
std::optional<RegValue> Registry::Read(const QString& key, const QString& name) const
{
    refresh();
    Key* k = FData->find(NormalizeKey(key));
    if (!k)
        return std::nullopt;
    Entry* e = k->find(name);
    if (!e)
        return std::nullopt;
    return e->value;
}

bool Registry::ValueExists(const QString& key, const QString& name) const { return Read(key, name).has_value(); }

// Unknown stands for a missing value as well as for one stored as "none:"; ValueExists() tells
// them apart.
RegDataType Registry::GetDataType(const QString& key, const QString& name) const
{
    auto v = Read(key, name);
    return v ? v->type : RegDataType::Unknown;
}

// -1 for a missing value, 0 for one without data. The text "abc" counts (3 + 1) * 2 = 8 bytes.
int Registry::GetDataSize(const QString& key, const QString& name) const
{
    auto v = Read(key, name);
    if (!v)
        return -1;
    switch (v->type) {
    case RegDataType::Integer:
        return 4;
    case RegDataType::String:
    case RegDataType::ExpandString:
        return static_cast<int>((v->text.size() + 1) * 2);  // UTF-16 with its terminator
    case RegDataType::Binary:
        return static_cast<int>(v->binary.size());
    case RegDataType::Unknown:
        break;
    }
    return 0;
}

// Like the other typed readers, this does not convert: a value of another type, such as the text
// "12", gives the default.
qint32 Registry::ReadInteger(const QString& key, const QString& name, qint32 def) const
{
    auto v = Read(key, name);
    return v && v->type == RegDataType::Integer ? v->integer : def;
}

bool Registry::ReadBool(const QString& key, const QString& name, bool def) const
{
    auto v = Read(key, name);
    return v && v->type == RegDataType::Integer ? v->integer != 0 : def;
}

// An ExpandString comes back as stored, with its variables not expanded.
QString Registry::ReadString(const QString& key, const QString& name, const QString& def) const
{
    auto v = Read(key, name);
    return v && (v->type == RegDataType::String || v->type == RegDataType::ExpandString) ? v->text : def;
}

QByteArray Registry::ReadBinary(const QString& key, const QString& name, const QByteArray& def) const
{
    auto v = Read(key, name);
    return v && v->type == RegDataType::Binary ? v->binary : def;
}

double Registry::ReadFloat(const QString& key, const QString& name, double def) const
{
    auto v = Read(key, name);
    // A double is kept as its raw bytes, so only a binary value of exactly that size is accepted.
    // The bytes are copied out because the buffer need not be aligned for a double.
    if (!v || v->type != RegDataType::Binary || v->binary.size() != sizeof(double))
        return def;
    double d;
    std::memcpy(&d, v->binary.constData(), sizeof d);
    return d;
}

// Creates the key if needed. An existing value takes on the new type along with the data but keeps
// the spelling of its name.
bool Registry::Write(const QString& key, const QString& name, const RegValue& value)
{
    const QString k = NormalizeKey(key);
    return modify([&](Data& d) {
        Key& target = d.ensure(k);
        if (Entry* e = target.find(name))
            e->value = value;
        else
            target.entries.push_back({name, value, std::nullopt});
        return true;
    });
}

bool Registry::WriteInteger(const QString& key, const QString& name, qint32 value)
{
    RegValue v;
    v.type = RegDataType::Integer;
    v.integer = value;
    return Write(key, name, v);
}

bool Registry::WriteBool(const QString& key, const QString& name, bool value)
{
    return WriteInteger(key, name, value ? 1 : 0);
}

bool Registry::WriteString(const QString& key, const QString& name, const QString& value)
{
    RegValue v;
    v.type = RegDataType::String;
    v.text = value;
    return Write(key, name, v);
}

bool Registry::WriteExpandString(const QString& key, const QString& name, const QString& value)
{
    RegValue v;
    v.type = RegDataType::ExpandString;
    v.text = value;
    return Write(key, name, v);
}

bool Registry::WriteBinary(const QString& key, const QString& name, const QByteArray& value)
{
    RegValue v;
    v.type = RegDataType::Binary;
    v.binary = value;
    return Write(key, name, v);
}

// Stores the bytes as they lie in memory, so the number is read back exactly, without rounding
// through text.
bool Registry::WriteFloat(const QString& key, const QString& name, double value)
{
    QByteArray bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return WriteBinary(key, name, bytes);
}

bool Registry::DeleteValue(const QString& key, const QString& name)
{
    const QString k = NormalizeKey(key);
    return modify([&](Data& d) {
        Key* target = d.find(k);
        if (!target || !target->find(name)) {
            FError = QStringLiteral("value not found");
            return false;
        }
        auto& es = target->entries;
        es.erase(std::remove_if(es.begin(), es.end(),
                                [&](const Entry& e) {
                                    // Kept lines have an empty name too; without the first test,
                                    // deleting the value with the empty name would remove the
                                    // key's comments.
                                    return e.isValue() && e.name.compare(name, Qt::CaseInsensitive) == 0;
                                }),
                 es.end());
        return true;
    });
}

bool Registry::RenameValue(const QString& key, const QString& oldName, const QString& newName)
{
    const QString k = NormalizeKey(key);
    return modify([&](Data& d) {
        Key* target = d.find(k);
        Entry* e = target ? target->find(oldName) : nullptr;
        // Fails when the old name is missing or the new one belongs to another value. Finding the
        // same entry is fine: it means only the case changes, as from "size" to "Size".
        if (!e || (target->find(newName) && target->find(newName) != e)) {
            FError = QStringLiteral("cannot rename value");
            return false;
        }
        e->name = newName;
        return true;
    });
}
