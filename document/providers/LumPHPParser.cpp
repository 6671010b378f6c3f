/*
 * Answers completion and parameter requests for PHP from the sources in fPliki: the open document,
 * the standard-function file, the project's home file and what these include. A request starts
 * with Parse, which marks the sources in use, rereads changed files and scans the document's text
 * anew. GetData and GetParamsData then look for "->" before the word and, through ClassBeforeArrow
 * and the Find methods, reach the class whose members count. The document's source carries "@"
 * before its name, which keeps it apart from the copy on disk. Pointers returned by the Find
 * methods last only until the sources change.
 */
#include "document/providers/LumPHPParser.h"

#include "document/TextView.h"
#include "document/providers/ProviderText.h"
#include "document/providers/WaitCursor.h"
#include "platform/AppServices.h"
#include "platform/SettingKeys.h"
#include "platform/SettingsStore.h"
#include "storage/LumInlineUtils.h"

#include <QFileInfo>
#include <QSet>

namespace {

bool IsPhpNameChar(QChar c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'_'; }

int SkipIdentLeft(const ProviderText& t, int p)
{
    while (p > 0 && IsPhpNameChar(t.At(p)))
        --p;
    return p;
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString FileLabel(const TLumPHPFile& f)
{
    return f.fSystemFile ? QStringLiteral("SYSTEM") : QFileInfo(f.fFileName).fileName();
}

// GetData passes a Visibility cast to int, so the numeric values of that enumeration matter here.
// 0 admits everything, 1 admits public, protected and unmarked functions, and any other value
// leaves out the protected ones as well.
bool AdmitsFunction(const QString& spec, int visibility)
{
    if (visibility == 0)
        return true;
    return spec.isEmpty() || spec == u"public" || (visibility == 1 && spec == u"protected");
}

bool AdmitsVariable(const QString& spec, int visibility)
{
    if (visibility == 0)
        return true;
    return spec.isEmpty() || spec == u"public" || spec == u"var" || (visibility == 1 && spec == u"protected");
}

}  // namespace

TLumPHPParser::TLumPHPParser(CompletionProviders& lOkno, const QString& lFileName)
    : CompletionProvider(lOkno), fFileName(lFileName)
{
}

TLumPHPParser::~TLumPHPParser() = default;

void TLumPHPParser::Change(int, int, int) {}

bool TLumPHPParser::IsSourceFile(const QString& Path)
{
    VocabularyStamp stamp;
    return StatRegularFile(Path, stamp) && stamp.size <= TLumPHPFile::MaxFileSize;
}

void TLumPHPParser::ClearFiles() { fPliki.clear(); }

void TLumPHPParser::RemoveFile(const QString& name)
{
    for (auto it = fPliki.begin(); it != fPliki.end(); ++it) {
        if ((*it)->fFileName == name) {
            fPliki.erase(it);
            return;
        }
    }
}

TLumPHPFile* TLumPHPParser::LoadFile(const QString& name, bool included, const QString& parseFrom)
{
    VocabularyStamp now;
    if (!StatRegularFile(name, now) || now.size > TLumPHPFile::MaxFileSize)
        return nullptr;
    // The open document stands in for its file: an include that names it can find the entry with
    // the "@", so the text being edited is used and not the copy on disk.
    const QString asDocument = u'@' + name;
    TLumPHPFile* s = nullptr;
    for (const auto& f : fPliki) {
        if (f->fFileName == name || f->fFileName == asDocument) {
            s = f.get();
            break;
        }
    }
    // A source whose name starts with "@" comes from memory and has no file stamp to compare, and
    // one still being scanned must not lose its lists halfway, so neither is reread.
    if (s) {
        // Any other stamp means another file: an older copy put back counts as a change.
        if (!s->fFileName.startsWith(u'@') && !s->fParsing && s->fStamp != now) {
            s->ClearAll();
            if (!s->ParseFile(name)) {
                // Unreadable now: it answers nothing until it can be read again.
                s->fStamp = VocabularyStamp{};
                // The blank stamp makes the next call try again. With the old one kept, a file put
                // back with that stamp would pass for unchanged while its lists are empty.
                return nullptr;
            }
            if (included)
                s->fIncluded = true;
        } else if (included) {
            s->fIncluded = true;
            // The unchanged include tree below it is marked again without parsing. Indexes,
            // not iterators: a changed file below may add sources while this runs.
            const QString from = s->fFileName;
            for (size_t i = 0; i < fPliki.size(); ++i) {
                // The sources are owned through pointers, so s and g stay valid while fPliki
                // grows. The recursion ends because fIncluded is set before going down and marked
                // sources are skipped.
                TLumPHPFile* g = fPliki[i].get();
                if (!g->fIncluded && g->fParseFrom == from)
                    LoadFile(g->fFileName, true, QString());
            }
        }
        return s;
    }
    if (parseFrom.isEmpty())
        return nullptr;
    auto created = std::make_unique<TLumPHPFile>(this);
    created->fParseFrom = parseFrom;
    created->fIncluded = included;
    s = created.get();
    // In the set before its includes are followed, so a cycle back to it finds it.
    fPliki.push_back(std::move(created));
    if (!s->ParseFile(name)) {
        // Nothing was followed yet (the read comes first), so it is still the last one.
        fPliki.pop_back();
        return nullptr;
    }
    return s;
}

void TLumPHPParser::Parse(const ITextView& Edytor)
{
    fDetectInClassName.clear();
    const WaitCursor wait;
    fText = Edytor.Lines().Text();
    // Sources stay in fPliki unmarked rather than being removed, so an unchanged file that is
    // still included needs no second scan.
    for (const auto& f : fPliki)
        f->fIncluded = false;

    const QString home = Edytor.ProjectHome();
    if (!home.isEmpty()) {
        // The root is set before anything is loaded, since Include falls back on it for names that
        // are not found beside the including file.
        fRootDir = QFileInfo(home).absolutePath();
        if (!fRootDir.endsWith(u'/'))
            fRootDir += u'/';
        if (home != fFileName)
            LoadFile(home, true, home);
    }
    if (TLumPHPFile* s = LoadFile(fFileName, true, QStringLiteral("@")))
        s->fSystemFile = true;

    const QString documentName = u'@' + Edytor.FileName();
    RemoveFile(documentName);
    auto document = std::make_unique<TLumPHPFile>(this);
    TLumPHPFile* d = document.get();
    d->fIncluded = true;
    d->fParseFrom = QStringLiteral("@");
    // The scan reads the cursor position as it goes, so it has to be set before ParseMemory. The
    // source also has to be in fPliki by then, so that an include leading back to the document can
    // find it.
    d->fCursorPos = Edytor.CaretStrPos();
    fPliki.push_back(std::move(document));
    d->ParseMemory(fText, documentName);
    fDetectInClassName = d->detectInclassName;

    // PHP's own functions are what is typed most: they are listed unless the user turned
    // them off.
    SettingsStore* config = App().Config();
    fShowStandard = config && ReadSetting(config, ProgramSettings::PHPShowStandardFunctions);
}

// This governs the completion lists only: GetParamsData searches without it, so standard functions
// keep their hints when they are not listed.
bool TLumPHPParser::Listed(const TLumPHPFile& f) const { return f.fIncluded && (!f.fSystemFile || fShowStandard); }

const TLumPHPKlasa* TLumPHPParser::FindKlasa(const QString& S) const
{
    for (const auto& f : fPliki)
        for (const TLumPHPKlasa& k : f->Klasy())
            if (SameName(k.fName, S))
                return &k;
    return nullptr;
}

QString TLumPHPParser::ParentOf(const QString& C) const
{
    const TLumPHPKlasa* k = FindKlasa(C);
    return k ? k->fExtends : QString();
}

const TLumPHPFunkcja* TLumPHPParser::FindFunkcjaIn(const TLumPHPFile& f, const QString& S, const QString& Klasa,
                                                    bool Dziedziczenie) const
{
    // Without a class, case is ignored and methods match too, the first in the list winning. With
    // a class, both the function's and the class's name must match exactly.
    if (Klasa.isEmpty()) {
        for (const TLumPHPFunkcja& x : f.Funkcje())
            if (SameName(x.fName, S))
                return &x;
        return nullptr;
    }
    // A class that extends itself, directly or round a chain, ends the walk where it
    // comes back.
    QSet<QString> visited;
    for (QString c = Klasa; !c.isEmpty() && !visited.contains(c); c = Dziedziczenie ? ParentOf(c) : QString()) {
        visited.insert(c);
        for (const TLumPHPFunkcja& x : f.Funkcje())
            if (x.fName == S && x.fClass == c)
                return &x;
    }
    return nullptr;
}

const TLumPHPFunkcja* TLumPHPParser::FindFunkcja(const QString& S, const QString& Klasa, bool Dziedziczenie) const
{
    for (const auto& f : fPliki)
        if (const TLumPHPFunkcja* x = FindFunkcjaIn(*f, S, Klasa, Dziedziczenie))
            return x;
    return nullptr;
}

const TLumPHPZmienna* TLumPHPParser::FindZmiennaIn(const TLumPHPFile& f, const QString& S, const QString& Klasa,
                                                    bool Dziedziczenie) const
{
    if (Klasa.isEmpty()) {
        for (const TLumPHPZmienna& x : f.Zmienne())
            if (SameName(x.fName, S))
                return &x;
        // Globals are stored with "$" and class members without it, so a plain "db" first matches
        // a member "db" and only then the global "$db".
        const QString dollar = u'$' + S;
        for (const TLumPHPZmienna& x : f.Zmienne())
            if (SameName(x.fName, dollar))
                return &x;
        return nullptr;
    }
    QSet<QString> visited;
    for (QString c = Klasa; !c.isEmpty() && !visited.contains(c); c = Dziedziczenie ? ParentOf(c) : QString()) {
        visited.insert(c);
        for (const TLumPHPZmienna& x : f.Zmienne())
            if (x.fName == S && x.fClass == c)
                return &x;
    }
    return nullptr;
}

const TLumPHPZmienna* TLumPHPParser::FindZmienna(const QString& S, const QString& Klasa, bool Dziedziczenie) const
{
    for (const auto& f : fPliki)
        if (const TLumPHPZmienna* x = FindZmiennaIn(*f, S, Klasa, Dziedziczenie))
            return x;
    return nullptr;
}

// Takes the last assignment before sPos. With "$a" given a Foo at 10 and a Bar at 50, position 30
// yields the Foo entry and 80 the Bar one. Sources without "@" are left out, as positions in other
// files say nothing about a place in the document.
const TLumPHPZmienna* TLumPHPParser::FindZmiennaE(const QString& S, int sPos) const
{
    const QString dollar = u'$' + S;
    const TLumPHPZmienna* best = nullptr;
    for (const auto& f : fPliki) {
        if (!f->fFileName.startsWith(u'@'))
            continue;
        for (const TLumPHPZmienna& x : f->Zmienne())
            if (x.fClass.isEmpty() && (x.fName == S || x.fName == dollar) && x.fPos < sPos &&
                (!best || x.fPos > best->fPos))
                best = &x;
    }
    return best;
}

// T chooses the list: 0 for functions, 2 for variables, 3 for classes. sPos must equal the
// recorded fPos, which is that of the "function" or "class" keyword, of a global's "$", or of the
// keyword that opened a property's declaration. FileName has to include the "@" for the document.
bool TLumPHPParser::FindExtElement(int T, const QString& FileName, int sPos) const
{
    for (const auto& f : fPliki) {
        if (f->fFileName != FileName)
            continue;
        switch (T) {
        case 0:
            return std::any_of(f->Funkcje().begin(), f->Funkcje().end(),
                               [sPos](const TLumPHPFunkcja& x) { return x.fPos == sPos; });
        case 2:
            return std::any_of(f->Zmienne().begin(), f->Zmienne().end(),
                               [sPos](const TLumPHPZmienna& x) { return x.fPos == sPos; });
        case 3:
            return std::any_of(f->Klasy().begin(), f->Klasy().end(),
                               [sPos](const TLumPHPKlasa& x) { return x.fPos == sPos; });
        default:
            return false;
        }
    }
    return false;
}

// The class of the object before the "->" that ends at character p, with the visibility
// its members are seen by; empty when it is not known.
QString TLumPHPParser::ClassBeforeArrow(int p, bool ForHints, Visibility& Seen) const
{
    const ProviderText t(fText);
    // For the text "$this->" with p = 7 this steps over the arrow to 5, SkipIdentLeft stops at 1,
    // on the "$", and word is "this".
    p -= 2;
    const int end = p;
    p = SkipIdentLeft(t, p);
    const QString word = t.Span(p + 1, end);
    if (word == u"this") {
        Seen = Visibility::OwnClass;
        return fDetectInClassName;
    }
    Seen = Visibility::PublicOnly;
    // Completion prefers the nearest assignment before the caret in the document. Hints go
    // straight to the first variable of that name in any source, which is also what completion
    // falls back on.
    const TLumPHPZmienna* v = ForHints ? nullptr : FindZmiennaE(word, p);
    if (!v)
        v = FindZmienna(word, QString(), false);
    return v ? v->fType : QString();
}

void TLumPHPParser::GetData(const ITextView& Edytor, QStringList& List, QStringList& Display, TCaretPos aPos)
{
    Parse(Edytor);
    List.clear();
    Display.clear();
    const ProviderText t(fText);
    const int p = SkipIdentLeft(t, std::clamp(Edytor.CaretPosToStrPos(aPos), 0, t.Length()));

    if (t.At(p - 1) == u'-' && t.At(p) == u'>') {
        Visibility seen = Visibility::PublicOnly;
        QString c = ClassBeforeArrow(p, false, seen);
        QSet<QString> visited;
        while (!c.isEmpty() && !visited.contains(c)) {
            visited.insert(c);
            const int v = int(seen);
            for (const auto& f : fPliki) {
                if (!Listed(*f))
                    continue;
                const QString label = FileLabel(*f);
                for (const TLumPHPFunkcja& x : f->Funkcje()) {
                    if (x.fClass != c || !AdmitsFunction(x.fSpec, v))
                        continue;
                    List << x.fName + QStringLiteral("()");
                    Display << DisplayLine(QLatin1StringView("method"), x.fName + QStringLiteral("()")) +
                                   QStringLiteral("\\tl\\\\s3\\") + label + QStringLiteral("\\tl\\\\s4\\") + c;
                }
                for (const TLumPHPZmienna& x : f->Zmienne()) {
                    if (x.fClass != c || !AdmitsVariable(x.fSpec, v))
                        continue;
                    List << x.fName;
                    Display << DisplayLine(QLatin1StringView("property"), x.fName, 1) +
                                   QStringLiteral("\\tl\\\\s3\\") + label + QStringLiteral("\\tl\\\\s4\\") + c;
                }
            }
            // Members are compared by exact class name, while "extends" may spell it in another
            // case, so the name is taken from the parent's own declaration. A parent that no
            // source declares ends the walk.
            const TLumPHPKlasa* parent = FindKlasa(ParentOf(c));
            c = parent ? parent->fName : QString();
            // Private members are admitted for the class of "$this" itself; from its parents on
            // they are left out, while protected ones stay.
            if (seen == Visibility::OwnClass)
                seen = Visibility::Inherited;
        }
        return;
    }

    for (const auto& f : fPliki) {
        if (!Listed(*f))
            continue;
        const QString label = QStringLiteral("\\tl\\\\s3\\") + FileLabel(*f);
        for (const TLumPHPKlasa& k : f->Klasy()) {
            List << k.fName + QStringLiteral("()");
            Display << DisplayLine(QLatin1StringView("class"), k.fName) + label;
        }
        for (const TLumPHPFunkcja& x : f->Funkcje()) {
            if (!x.fClass.isEmpty())
                continue;
            List << x.fName + QStringLiteral("()");
            Display << DisplayLine(QLatin1StringView("function"), x.fName + QStringLiteral("()")) + label;
        }
        for (const TLumPHPZmienna& x : f->Zmienne()) {
            if (!x.fClass.isEmpty())
                continue;
            List << x.fName;
            Display << DisplayLine(QLatin1StringView("variable"), x.fName, 1) + label;
        }
    }
}

void TLumPHPParser::GetParamsData(const ITextView& Edytor, QStringList& Items, const QString& FuncName, int aPos)
{
    Parse(Edytor);
    const ProviderText t(fText);
    const int p = SkipIdentLeft(t, std::clamp(aPos, 0, t.Length()));
    QString klasa;
    if (t.At(p - 1) == u'-' && t.At(p) == u'>') {
        Visibility seen = Visibility::PublicOnly;
        klasa = ClassBeforeArrow(p, true, seen);
    }
    // When the class is unknown klasa is empty and the search goes by name alone, so "$x->save"
    // can show the first "save" of any class. With a known class, inherited methods are found
    // through the parent chain.
    const TLumPHPFunkcja* f = FindFunkcja(FuncName, klasa, true);
    if (!f)
        return;
    QString hint = QStringLiteral("\\s1\\function \\s2\\") + f->fName;
    QStringList pieces;
    SplitToStrings(pieces, f->fDef, QStringLiteral(","), false);
    if (!pieces.isEmpty()) {
        hint += QStringLiteral("\\s5\\(");
        for (int i = 0; i < pieces.size(); ++i) {
            hint += QStringLiteral("\\s3\\\\x\\") + pieces[i].trimmed() + QStringLiteral("\\s5\\");
            hint += i + 1 < pieces.size() ? QStringLiteral(",\\x\\ ") : QStringLiteral("\\x\\ ");
        }
        hint += u')';
    }
    if (!f->fRet.isEmpty())
        hint += u':' + f->fRet;
    Items << hint;
}
