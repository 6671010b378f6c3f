/*
 * Keeps one lexer's variant names and the chosen variant's fields in two copies: fRaw as the file
 * holds them and fValues expanded. LoadWarianty fills the names and drops the choice, SetWariant
 * or SetWariantName picks one, and GetConfigFile then reads its fields; until that last call both
 * copies still belong to the earlier choice. fModified carries the need to read again between
 * these steps. ExpandArgs, ExpandUrl and ExpandPath start from fRaw, while the Dostosuj methods
 * expand the text they are given with the tools from fValues.
 */
#include "document/run/WariantyConfigFile.h"

#include "document/TextView.h"
#include "document/run/VariantsFileEntries.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"

namespace {

// Indexed by Field, so the order must follow the enum.
const char* const kFieldNames[TWariantyConfigFile::FieldCount] = {
    "compiler", "compiler_format", "compiler_script", "compiler_result", "result_analyzer",
    "run_format", "document", "document_format", "document_url", "document_url_format",
};

// The parsed variants file, or null when it is missing or cannot be read: a broken file
// leaves the variants empty rather than stopping the document from opening.
std::shared_ptr<TXMLDocument> ReadVariantsFile(TXMLBuffers& cache)
{
    try {
        auto xml = cache.ParseXMLFile(TWariantyConfigFile::FilePath());
        // A document without a root counts as unreadable too, so callers need only one null check.
        if (xml && xml->DocumentElement())
            return xml;
    } catch (const Exception&) {
    }
    return nullptr;
}

}  // namespace

TWariantyConfigFile::TWariantyConfigFile(const ITextView* Okno) : fOkno(Okno) {}

QString TWariantyConfigFile::FieldName(Field F)
{
    return QLatin1String(kFieldNames[F]);
}

QString TWariantyConfigFile::FilePath()
{
    // Joined without a separator, so dataFolder has to end with one.
    return Folders().dataFolder + QStringLiteral("data/sfiles/sfiles.xml");
}

void TWariantyConfigFile::LoadWarianty(const QString& OrgSyntax, TXMLBuffers& MainCache)
{
    fSyntax = OrgSyntax.toLower().trimmed();
    fWarianty.clear();
    fWariant = -1;
    fWariantName.clear();
    // Set before the early returns, so the next GetConfigFile drops the old lexer's fields even
    // when no names are found.
    fModified = true;
    if (fSyntax.isEmpty())
        return;
    const auto xml = ReadVariantsFile(MainCache);
    if (!xml)
        return;
    fWarianty = VariantNames(FindVariantsEntry(xml->DocumentElement(), fSyntax));
}

// An index out of range leaves the earlier choice in place: with three names, 3 and -1 are both
// ignored.
void TWariantyConfigFile::SetWariant(int Value)
{
    if (Value < 0 || Value >= fWarianty.size())
        return;
    fWariant = Value;
    fWariantName = fWarianty.at(Value).toLower();
    fModified = true;
}

void TWariantyConfigFile::SetWariantName(const QString& Value)
{
    for (int i = 0; i < fWarianty.size(); ++i) {
        if (fWarianty.at(i).compare(Value, Qt::CaseInsensitive) == 0) {
            SetWariant(i);
            return;
        }
    }
}

void TWariantyConfigFile::UstawWariant() const
{
    App().ShowVariants(fWarianty, fWariant);
}

void TWariantyConfigFile::GetConfigFile(bool Buf, bool ShowKom)
{
    if (Buf && !fModified)
        return;
    for (int f = 0; f < FieldCount; ++f) {
        fValues[f].clear();
        fRaw[f].clear();
    }
    // Cleared before the lookups, so buffered calls neither repeat a failed one nor show its
    // message until LoadWarianty, SetWariant or SetModified raises the flag again.
    fModified = false;
    if (fSyntax.isEmpty() || fWariantName.isEmpty())
        return;
    const auto xml = ReadVariantsFile(XMLBuffers);
    if (!xml)
        return;
    const IXMLNode* file = FindVariantsEntry(xml->DocumentElement(), fSyntax);
    if (!file) {
        if (ShowKom)
            App().ShowMessageError(QStringLiteral("Nie odnaleziono konfiguracji dla plików: ") + fSyntax);
        return;
    }
    const IXMLNode* compiler = FindVariantElement(file, fWariantName);
    if (!compiler) {
        if (ShowKom)
            App().ShowMessageError(QStringLiteral("Nie odnaleziono konfiguracji dla kompilatora: ") + fWariantName);
        return;
    }
    const IXMLNodeList* fields = compiler->ChildNodes();
    for (int i = 0; i < fields->Count(); ++i) {
        IXMLNode* node = fields->Nodes(i);
        if (node->NodeName() != QLatin1String("field"))
            continue;
        const QString name = TXMLBuffers::GetAttr(node, QStringLiteral("name"), QString());
        // A name outside the table is dropped, and of two fields with the same name the later one
        // wins.
        for (int f = 0; f < FieldCount; ++f)
            if (name == QLatin1String(kFieldNames[f]))
                fRaw[f] = TXMLBuffers::GetAttr(node, QStringLiteral("value"), QString());
    }
    for (int f = 0; f < FieldCount; ++f)
        fValues[f] = fRaw[f];
    // A name that is not empty keeps MacroValues from putting in the document's own file name at
    // this stage.
    GenPaths(QStringLiteral("@"), QStringLiteral("@"));
}

void TWariantyConfigFile::GenPaths(const QString& FileName, const QString& Search)
{
    // The compiler goes first so the fields after it insert the expanded compiler.
    static constexpr Field kOrder[] = {fCompiler, fCompilerScript, fDocument, fCompilerFormat, fCompilerResult,
                                       fRunFormat, fDocumentFormat, fDocumentUrl, fDocumentUrlFormat};
    // MacroValues is built anew for each field, so the expanded fDocument reaches the formats
    // after it but not fCompilerScript before it. fResultAnalyzer is not in the list and stays as
    // the file has it.
    for (Field f : kOrder)
        fValues[f] = DostosujPath(fValues[f], FileName, Search);
}

PathMacroValues TWariantyConfigFile::MacroValues(const QString& FileName, const QString& Search, bool rawTools) const
{
    PathMacroValues v;
    v.programFolder = Folders().programFolder;
    v.dataFolder = Folders().dataFolder;
    v.fileName = FileName.isEmpty() && fOkno ? fOkno->FileName() : FileName;
    v.search = Search;
    if (rawTools) {
        // The tools as the file holds them, filled once themselves: no value inserted
        // into them is read as a placeholder again.
        PathMacroValues inner = v;
        // inner was copied before either tool was set, so neither field can insert the other.
        v.compiler = ExpandMacrosOnce(fRaw[fCompiler], inner);
        v.document = ExpandMacrosOnce(fRaw[fDocument], inner);
    } else {
        v.compiler = fValues[fCompiler];
        v.document = fValues[fDocument];
    }
    return v;
}

QString TWariantyConfigFile::DostosujPath(const QString& S, const QString& FileName, const QString& Search) const
{
    return ExpandMacrosForDisplay(S, MacroValues(FileName, Search, false));
}

QString TWariantyConfigFile::DostosujShellScript(const QString& S, const QString& FileName, const QString& Search,
                                                QMap<QString, QString>& Environment) const
{
    return ExpandMacrosForShell(S, MacroValues(FileName, Search, false), Environment);
}

QString TWariantyConfigFile::UnsafeScriptValue(const QString& S, const QString& FileName, const QString& Search) const
{
    // The :: picks the free function; without it the name would find this method.
    return ::UnsafeScriptValue(S, MacroValues(FileName, Search, false));
}

bool TWariantyConfigFile::isDocumentation()
{
    // Buffered and silent: the file is read only when the flag is up, and a missing variant simply
    // counts as no documentation.
    GetConfigFile(true, false);
    return !edocument().isEmpty() || !edocument_url().isEmpty();
}

QStringList TWariantyConfigFile::ExpandArgs(Field F, const QString& FileName, const QString& Search) const
{
    // fValues was already expanded with "@" for the file name, so the real name has to go into the
    // text from fRaw.
    return ::ExpandArgs(fRaw[F], MacroValues(FileName, Search, true));
}

QString TWariantyConfigFile::ExpandUrl(Field F, const QString& FileName, const QString& Search) const
{
    return ::ExpandUrl(fRaw[F], MacroValues(FileName, Search, true));
}

QString TWariantyConfigFile::ExpandPath(Field F, const QString& FileName, const QString& Search) const
{
    return ExpandMacrosOnce(fRaw[F], MacroValues(FileName, Search, true));
}
