// The variants file from any bytes, written to a private folder. For the lexers its entries
// name, the variants are listed and one is read; then the variant is saved changed, a new
// one is added and the first is deleted. Each save either raises one of the file's own
// errors and leaves the file byte for byte as it was, or the file reads back with the change
// made and every lexer it did not touch as before; saving the same again changes no byte.

#include "document/run/VariantsFileEntries.h"
#include "workspace/LumSFileXML.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void checkAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "VariantsFileFuzzer.cpp:%d: check failed\n", line);
        std::abort();
    }
}
#define check(condition) checkAt((condition), __LINE__)

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every lexer's variants and their fields, as the readers see them.
struct Snapshot {
    QMap<QString, QStringList> names;
    QMap<QString, QList<TVariantFields>> fields;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(TLumSFileXML& file, const QStringList& lexers)
{
    Snapshot s;
    for (const QString& lexer : lexers) {
        QStringList names;
        if (!file.LoadVariants(lexer, names))
            continue;
        s.names[lexer] = names;
        for (const QString& name : names) {
            TVariantFields fields;
            file.LoadVariantData(lexer, name, fields);
            s.fields[lexer] << fields;
        }
    }
    return s;
}

// The lexers to try: the first two names of each entry's list, as written.
QStringList lexersOf(const QByteArray& bytes)
{
    QStringList lexers{QStringLiteral("c")};
    const auto doc = TXMLBuffers::ParseXMLCode(TXMLDocument::DecodeFileText(bytes));
    if (const IXMLNode* root = doc->DocumentElement()) {
        for (int i = 0; i < root->ChildNodes()->Count() && lexers.size() < 6; ++i) {
            const QStringList names = TXMLBuffers::GetAttr(root->ChildNodes()->Nodes(i), QStringLiteral("lexername"),
                                                           QString())
                                          .split(u'|', Qt::SkipEmptyParts);
            for (const QString& name : names.mid(0, 2))
                if (!lexers.contains(name.toLower()))
                    lexers << name.toLower();
        }
    }
    return lexers;
}

// The lexers whose entry is not among those a save for `lexer` rewrites.
QStringList untouchedBy(const QByteArray& bytes, const QString& lexer, const QStringList& lexers)
{
    QStringList out;
    const auto doc = TXMLBuffers::ParseXMLCode(TXMLDocument::DecodeFileText(bytes));
    for (const QString& other : lexers)
        if (!VariantsEntryHoldsLexer(FindVariantsEntry(doc->DocumentElement(), other), lexer))
            out << other;
    return out;
}

// One save: it fails with the file as it was, or it is seen as made.
template <typename Made>
bool save(const QString& path, const QString& lexer, const QString& variant, const TVariantFields& fields,
          bool deleted, const QStringList& lexers, Made made)
{
    const QByteArray before = bytesOf(path);
    const QStringList others = untouchedBy(before, lexer, lexers);
    TLumSFileXML file(path);
    const Snapshot was = snapshot(file, others);
    try {
        if (!file.SaveVariantData(lexer, variant, fields, deleted)) {
            check(bytesOf(path) == before);
            return false;
        }
    } catch (const EVariantsFileError&) {
        check(bytesOf(path) == before);
        return false;
    } catch (const EXMLFormatError&) {
        check(bytesOf(path) == before);
        return false;
    }
    const QByteArray after = bytesOf(path);
    check(after.startsWith("\xEF\xBB\xBF") && after.endsWith("\r\n"));
    TLumSFileXML again(path);
    check(snapshot(again, others) == was);
    made(again);
    // The file the writer made is its own fixed point.
    check(again.SaveVariantData(lexer, variant, fields, deleted));
    check(bytesOf(path) == after);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // tmpfs where there is one: every save syncs the file to its disk.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/variants-fuzz-XXXXXX")
                                                                       : QDir::tempPath() + QStringLiteral("/variants-fuzz-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("sfiles.xml"));
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile f(path);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(f.write(input) == input.size());
    }

    const QStringList lexers = lexersOf(input);
    for (const QString& lexer : lexers.mid(0, 3)) {
        TLumSFileXML file(path);
        QStringList names{QStringLiteral("untouched")};
        const bool listed = file.LoadVariants(lexer, names);
        check(listed || names == QStringList{QStringLiteral("untouched")});
        const QString variant = names.value(0, QStringLiteral("gcc"));
        TVariantFields fields{{QStringLiteral("stale"), {}, {}, {}}};
        const bool read = file.LoadVariantData(lexer, variant, fields);
        check(read || fields.isEmpty());
        check(!read || listed);

        // Changed: a value with markup, both entity forms and a hash.
        if (!TLumSFileXML::changeParam(fields, QStringLiteral("compiler"), TVariantField::pValue,
                                       QStringLiteral("x<y>&amp;\"#'")))
            fields << TVariantField{QStringLiteral("compiler"), QStringLiteral("Plik:"), QStringLiteral("a&b<c>"),
                                    QStringLiteral("*.*")};
        // A lexer without an entry gets none: there is no entry to add the variant to.
        save(path, lexer, variant, fields, false, lexers, [&](TLumSFileXML& f) {
            TVariantFields now;
            QStringList none;
            check(listed ? f.LoadVariantData(lexer, variant, now) && now == fields : !f.LoadVariants(lexer, none));
        });

        // Added at the end of the entry.
        const QString added = QStringLiteral("Nowy <wariant> & \"%%\"");
        QStringList before;
        if (TLumSFileXML(path).LoadVariants(lexer, before) && !before.contains(added, Qt::CaseInsensitive))
            save(path, lexer, added, {}, false, lexers, [&](TLumSFileXML& f) {
                QStringList now;
                check(f.LoadVariants(lexer, now) && now == before + QStringList{added});
            });

        // Deleted wherever it stood.
        save(path, lexer, variant, {}, true, lexers, [&](TLumSFileXML& f) {
            TVariantFields now;
            check(!f.LoadVariantData(lexer, variant, now));
        });
    }
    return 0;
}
