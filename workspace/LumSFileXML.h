#pragma once
// The tool variants file (data/sfiles/sfiles.xml of the data folder): for each lexer, the
// named compile, run and documentation configurations ("variants") and their fields. This
// class lists the variants of a lexer, reads the fields of one and rewrites the file after a
// variant was changed, added or deleted; the variants editor edits the file through it and
// every document window reads the same file (document/run/WariantyConfigFile.h).
//
// The file:
//   <root>
//     <file lexername="Web::PHP|...">              one entry per group of lexers
//       <compiler name="PHP">                      one variant
//         <field name="compiler" caption="..." value="php" filter="*.*" />
//       </compiler>
//     </file>
//   </root>

#include "platform/Exception.h"
#include "storage/LumFMXMLReader.h"

#include <QList>
#include <QString>
#include <QStringList>

// A value the file cannot hold as it is, or a file a rewrite would damage; nothing was written.
TALDRIX_DECLARE_EXCEPTION(EVariantsFileError, Exception)

// One field of a variant.
struct TVariantField {
    enum Part { pName, pCaption, pValue, pFilter, PartCount };

    QString name;     // one of the ten field names ("compiler", "run_format", ...)
    QString caption;  // the editor's label for it
    QString value;
    QString filter;   // the file dialog's filter of a file-name field

    // A part by its index (Part); an empty text outside 0..3.
    QString part(int index) const;
    // False, and nothing changed, outside 0..3.
    bool setPart(int index, const QString& text);

    bool operator==(const TVariantField&) const = default;
};
using TVariantFields = QList<TVariantField>;

// The older text form of a field list: one text per field, "name#caption#value#filter#".
// It cannot carry a "#" inside a part; it stays only for callers that still hand it over.
// Missing parts read as empty.
TVariantFields VariantFieldsFromText(const QStringList& Items);
QStringList VariantFieldsToText(const TVariantFields& Items);

class TLumSFileXML {
public:
    explicit TLumSFileXML(const QString& lFileName);
    ~TLumSFileXML();
    TLumSFileXML(const TLumSFileXML&) = delete;
    TLumSFileXML& operator=(const TLumSFileXML&) = delete;

    // The names of the lexer's variants (case kept, the file's order) from the first entry
    // that lists the lexer. False, Items untouched, without a file, a root or such an entry.
    // A file the reader rejects raises its format error.
    bool LoadVariants(const QString& lexerName, QStringList& Items);

    // The fields of one variant (names compared in lower case) from the first entry that
    // lists the lexer; a field without a filter gets "*.*". Items is emptied first; False
    // when the file, the entry or the variant is missing.
    bool LoadVariantData(const QString& lexerName, const QString& variantName, TVariantFields& Items);

    // Rewrites the file with the variant replaced by Items (where it stood), added from Items
    // (at the end of the entry), or deleted (lDeleteRow), in every entry that lists the
    // lexer. Everything else keeps its text as the file holds it: other entries and
    // variants, comments, elements this class does not know and their attributes; the file
    // is written as UTF-8, so a declaration naming another coding is replaced. False
    // without a file or a root. Raises, leaving the file as it was, when a value cannot be
    // stored (EVariantsFileError naming it), when the file is not well-formed XML or the
    // rewrite would change what was not edited (EVariantsFileError), when it holds two
    // root elements (EXMLFormatError) and when it cannot be written (EStreamError, also for
    // a read-only file).
    bool SaveVariantData(const QString& lexerName, const QString& variantName, const TVariantFields& Items,
                         bool lDeleteRow);

    // One part (TVariantField::Part) of the first field named FieldName (compared in lower
    // case); Default when there is none or the index is outside 0..3.
    static QString getParam(const TVariantFields& Items, const QString& FieldName, int Part, const QString& Default);
    // Replaces that part; False, Items unchanged, when there is no such field or part.
    static bool changeParam(TVariantFields& Items, const QString& FieldName, int Part, const QString& NewText);

    const QString& FileName() const { return fFileName; }

private:
    QString fFileName;
    TXMLBuffers fXMLBuffers;
};
