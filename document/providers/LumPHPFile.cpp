/*
 * Scans PHP text in one pass and collects its functions, classes and variables. ParseFile and
 * ParseMemory both end in Scan, which skips to the next "<?" and hands keywords and variables to
 * the method that reads that kind of declaration. These methods share one position through
 * NextToken and NextSignificant, so what one consumes the others no longer see, unless it was only
 * a peek. NextToken also counts braces through OnBrace, which decides when a class body has ended.
 * Scan adds to the lists without clearing them, so a source that is read again needs ClearAll
 * first.
 */
#include "document/providers/LumPHPFile.h"

#include "document/providers/LumPHPParser.h"
#include "document/providers/ProviderText.h"
#include "platform/CodePages.h"
#include "platform/TextCodings.h"

#include <QDir>

namespace {

bool IsNameStart(QChar c) { return IsAsciiLetter(c) || c == u'_'; }
bool IsNameChar(QChar c) { return IsNameStart(c) || IsAsciiDigit(c); }
bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// Words that may stand between a member's visibility and its "function" keyword.
bool IsModifier(const TLumToken& t)
{
    for (const char* m : {"public", "protected", "private", "var", "static", "abstract", "final", "readonly"})
        if (t.IsWord(QLatin1StringView(m)))
            return true;
    return false;
}

// The keywords that open a member declaration.
bool IsMemberKeyword(const TLumToken& t)
{
    return t.IsWord(QLatin1StringView("public")) || t.IsWord(QLatin1StringView("private")) ||
           t.IsWord(QLatin1StringView("protected")) || t.IsWord(QLatin1StringView("var"));
}

bool IsVisibility(const TLumToken& t)
{
    return t.fType == TLumToken::Word &&
           (t.fValue == u"public" || t.fValue == u"protected" || t.fValue == u"private");
}

QString Decode(const QByteArray& Bytes)
{
    if (Bytes.startsWith("\xEF\xBB\xBF"))
        return Utf8ToUnicode(Bytes.mid(3));
    if (Bytes.startsWith("\xFF\xFE"))
        return DecodeTextByCoding(Bytes.mid(2), tcUnicode, 1, 0).Text;
    if (Bytes.startsWith("\xFE\xFF"))
        return DecodeTextByCoding(Bytes.mid(2), tcSwapUnicode, 1, 0).Text;
    bool lossy = false;
    QString text = Utf8ToUnicode(Bytes, &lossy);
    return lossy ? AnsiToUnicodeCP(Bytes, CP_ACP) : text;
}

// Every line ends in CR LF, the last one too, whatever breaks the file used.
QString WithCrLf(const QString& Text)
{
    // Positions recorded by ParseFile count in this text, not in the file: in "a", LF, "b" the "b"
    // is character 3 of the file but character 4 here. A lone CR counts as a break too, and empty
    // text stays empty.
    QString out;
    out.reserve(Text.size() + Text.size() / 16 + 2);
    const QStringView text(Text);
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!IsLineBreak(c))
            continue;
        out += text.mid(from, i - from);
        out += QLatin1StringView("\r\n");
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        from = i + 1;
    }
    out += text.mid(from);
    if (!out.isEmpty() && !out.endsWith(u'\n'))
        out += QLatin1StringView("\r\n");
    return out;
}

}  // namespace

bool TLumToken::IsWord(QLatin1StringView Lower) const
{
    // Most words are no keyword: the length and the first letter tell them apart cheaply.
    return fType == Word && fValue.size() == Lower.size() && !Lower.isEmpty() &&
           (fValue.front().unicode() | 0x20) == Lower.front().unicode() &&
           fValue.compare(Lower, Qt::CaseInsensitive) == 0;
}

TLumPHPFile::TLumPHPFile(TLumPHPParser* Prn) : fParent(Prn) {}

void TLumPHPFile::ClearAll()
{
    fListaFunkcji.clear();
    fListaZmiennych.clear();
    fListaKlas.clear();
    detectInclassName.clear();
}

bool TLumPHPFile::ParseFile(const QString& FileName)
{
    QByteArray bytes;
    VocabularyStamp stamp;
    if (!ReadRegularFile(FileName, MaxFileSize, bytes, stamp))
        return false;
    // Set only after a successful read; LoadFile compares it with the file's present stamp to see
    // whether the source has to be read again.
    fStamp = stamp;
    Scan(WithCrLf(Decode(bytes)), FileName);
    return true;
}

void TLumPHPFile::ParseMemory(const QString& Code, const QString& FileName)
{
    fStamp = VocabularyStamp{};
    Scan(Code, FileName);
}

void TLumPHPFile::Advance(int n)
{
    for (; n > 0 && fP <= fLN; --n, ++fP) {
        // Reading through a const reference keeps QString from detaching. fCode shares its buffer
        // with the string given to Scan, and the non-const operator would make a copy of it while
        // tokens hold views into the old one.
        const QChar c = std::as_const(fCode)[fP - 1];
        if (IsLineBreak(c)) {
            // A CR LF pair is one line break.
            if (!(c == u'\n' && fP > 1 && std::as_const(fCode)[fP - 2] == u'\r')) {
                fTP.X = 1;
                ++fTP.Y;
            }
        } else {
            ++fTP.X;
        }
    }
}

bool TLumPHPFile::SkipToCode()
{
    while (fP <= fLN) {
        if (Ch(fP) == u'<' && Ch(fP + 1) == u'?') {
            Advance(2);
            return true;
        }
        Advance(1);
    }
    return false;
}

void TLumPHPFile::SkipBlanks()
{
    while (fP <= fLN && IsBlank(Ch(fP)))
        Advance(1);
}

TLumToken TLumPHPFile::NextToken()
{
    SkipBlanks();
    TLumToken t;
    t.fPos = fP;
    t.fTPos = fTP;
    QChar brace;
    // After "?>" further calls return end tokens until Scan clears fEndScript and finds the next
    // "<?", so a declaration cannot run on into the text between two scripts.
    if (!fEndScript && fP <= fLN) {
        const QChar c = Ch(fP);
        const int start = fP;
        if (IsAsciiDigit(c)) {
            t.fType = TLumToken::Number;
            while (fP <= fLN && IsAsciiDigit(Ch(fP)))
                Advance(1);
        } else if (IsNameStart(c)) {
            t.fType = TLumToken::Word;
            while (fP <= fLN && IsNameChar(Ch(fP)))
                Advance(1);
        } else if (c == u'$') {
            t.fType = TLumToken::Variable;
            Advance(1);
            while (fP <= fLN && IsNameChar(Ch(fP)))
                Advance(1);
        } else if (c == u'#' || (c == u'/' && Ch(fP + 1) == u'/')) {
            t.fType = TLumToken::Comment;
            while (fP <= fLN && !IsLineBreak(Ch(fP)))
                Advance(1);
        } else if (c == u'/' && Ch(fP + 1) == u'*') {
            t.fType = TLumToken::Comment;
            // Both opening characters are passed first, so the opening star cannot serve as part
            // of the closing mark as well.
            Advance(2);
            while (fP <= fLN && !(Ch(fP) == u'*' && Ch(fP + 1) == u'/'))
                Advance(1);
            Advance(2);
        } else if (IsQuote(c)) {
            t.fType = TLumToken::String;
            Advance(1);
            // A backslash takes the next character with it: '\\' is a whole string, and the
            // strings after it on the line keep their quotes paired.
            while (fP <= fLN) {
                if (Ch(fP) == u'\\') {
                    Advance(2);
                } else if (Ch(fP) == c) {
                    Advance(1);
                    break;
                } else {
                    Advance(1);
                }
            }
        } else if (c == u'?' && Ch(fP + 1) == u'>') {
            Advance(2);
            fEndScript = true;
        } else {
            t.fType = TLumToken::Symbol;
            Advance(1);
            if (c == u'{' || c == u'}')
                brace = c;
        }
        if (t.fType != TLumToken::Comment && t.fType != TLumToken::End)
            t.fValue = QStringView(fCode).mid(start - 1, fP - start);
    }
    // The first token that ends at or beyond the cursor settles which class the cursor is in, and
    // the -1 makes this happen once. It has to run before OnBrace, which clears inClassName at the
    // class's closing brace: a cursor in the blanks before that brace is still inside the class.
    if (fCursorPos > 0 && fP >= fCursorPos) {
        fCursorPos = -1;
        detectInclassName = inClassName;
    }
    if (!brace.isNull())
        OnBrace(brace);
    return t;
}

void TLumPHPFile::OnBrace(QChar Brace)
{
    if (Brace == u'{') {
        ++fDepth;
        return;
    }
    --fDepth;
    // fClassLevel is the depth outside the class body. For a class at depth 0 its "{" gives 1, a
    // method's braces go to 2 and back to 1, and the last "}" reaches 0 and ends the class.
    if (fInClass && fDepth == fClassLevel) {
        fInClass = false;
        inClassName.clear();
    }
}

std::optional<TLumToken> TLumPHPFile::NextTokenOf(int Type, QStringView Text)
{
    for (;;) {
        const TLumToken t = NextToken();
        if (t.fType == Type && (Text.isNull() || t.fValue == Text))
            return t;
        if (t.fType == TLumToken::End)
            return std::nullopt;
    }
}

TLumPHPFile::ScanState TLumPHPFile::Save() const { return {fP, fTP, fDepth, fInClass, inClassName}; }

// fEndScript is not part of the state: when a peek meets "?>", the reads after it go on returning
// end tokens until Scan looks for the next script.
void TLumPHPFile::Restore(const ScanState& s)
{
    fP = s.p;
    fTP = s.tp;
    fDepth = s.depth;
    fInClass = s.inClass;
    inClassName = s.inClassName;
}

std::optional<TLumToken> TLumPHPFile::NextSignificant(bool Peek)
{
    const ScanState saved = Peek ? Save() : ScanState{};
    TLumToken t;
    do
        t = NextToken();
    while (t.fType == TLumToken::Comment);
    // Restoring also takes back the braces the peek counted. The token's view stays valid, as
    // fCode does not change during a scan.
    if (Peek)
        Restore(saved);
    if (t.fType == TLumToken::End)
        return std::nullopt;
    return t;
}

void TLumPHPFile::Scan(const QString& Code, const QString& FileName)
{
    fParsing = true;
    fFileName = FileName;
    inClassName.clear();
    fEndScript = false;
    fCode = Code;
    fLN = int(fCode.size());
    fP = 1;
    fTP = SourcePoint{};
    fDepth = 0;
    fClassLevel = 0;
    fInClass = false;
    fPendingSpec.clear();

    if (SkipToCode()) {
        while (fP <= fLN) {
            TLumToken t = NextToken();
            bool keepSpec = false;
            if (t.fType == TLumToken::End) {
                fEndScript = false;
                if (!SkipToCode())
                    break;
            } else if (t.fType == TLumToken::Variable) {
                // Variables inside a class body are left to Member, so locals of methods are not
                // collected, while those of plain functions are treated like globals.
                if (!fInClass)
                    Zmienna(t);
            } else if (t.fType == TLumToken::Word) {
                if (t.IsWord(QLatin1StringView("include")) || t.IsWord(QLatin1StringView("require")) ||
                    t.IsWord(QLatin1StringView("include_once")) || t.IsWord(QLatin1StringView("require_once"))) {
                    Include();
                } else if (fInClass && IsMemberKeyword(t)) {
                    keepSpec = Member(t);
                    if (keepSpec && IsVisibility(t))
                        fPendingSpec = t.fValue.toString();
                } else if (!fInClass && t.IsWord(QLatin1StringView("class"))) {
                    Klasa(t);
                } else if (t.IsWord(QLatin1StringView("function"))) {
                    Funkcja(t);
                } else {
                    keepSpec = IsModifier(t);
                }
            }
            // A visibility word is remembered over the modifiers that follow it: in "public static
            // function f", "public" sets fPendingSpec, "static" keeps it and Funkcja uses it.
            // Clearing it afterwards keeps it from reaching a later function.
            if (!keepSpec)
                fPendingSpec.clear();
        }
    }
    // Token views point into fCode and are dead from here on; the lists hold copies of their own.
    fCode.clear();
    fLN = 0;
    fParsing = false;
}

void TLumPHPFile::Include()
{
    std::optional<TLumToken> t = NextSignificant();
    if (t && t->Is(TLumToken::Symbol, u"("))
        t = NextSignificant();
    if (!t)
        return;
    // Only a literal name can be followed: "include $file" loads nothing. LoadFile may scan other
    // sources before it returns, but each has its own fCode, so t stays valid.
    if (t->fType == TLumToken::String && fParent) {
        QStringView text = t->fValue;
        while (!text.isEmpty() && IsQuote(text.front()))
            text = text.mid(1);
        while (!text.isEmpty() && IsQuote(text.back()))
            text.chop(1);
        const QString name = text.toString();
        auto withoutAt = [](QString s) { return s.startsWith(u'@') ? s.mid(1) : s; };
        // The folder of this source is tried first and the project root second. The document's
        // name starts with "@", which has to go: "@C:/site/index.php" with "lib/db.php" gives
        // "C:/site/lib/db.php".
        QString candidate = QDir::isAbsolutePath(name)
                                ? name
                                : withoutAt(fFileName.left(fFileName.lastIndexOf(u'/') + 1) + name);
        if (!TLumPHPParser::IsSourceFile(candidate) && !fParent->RootDir().isEmpty())
            candidate = withoutAt(fParent->RootDir() + name);
        if (TLumPHPParser::IsSourceFile(candidate))
            fParent->LoadFile(candidate, true, fFileName);
    }
    // What follows the statement is read as any other code: a declaration right after an
    // include keyword is still a declaration.
    if (t->fType == TLumToken::Word) {
        if (t->IsWord(QLatin1StringView("function")))
            Funkcja(*t);
        else if (!fInClass && t->IsWord(QLatin1StringView("class")))
            Klasa(*t);
        else if (fInClass && IsMemberKeyword(*t))
            Member(*t);
    }
}

bool TLumPHPFile::ModifiersLeadToFunction()
{
    const ScanState saved = Save();
    std::optional<TLumToken> t;
    do
        t = NextSignificant();
    while (t && IsModifier(*t));
    Restore(saved);
    return !t || t->IsWord(QLatin1StringView("function"));
}

bool TLumPHPFile::Member(const TLumToken& Modifier)
{
    // "public static function f" is a method: its "function" keyword collects it, and its
    // body's braces are then counted like any other.
    if (ModifiersLeadToFunction())
        return true;
    const QString spec = Modifier.lValue();
    while (std::optional<TLumToken> t = NextSignificant()) {
        // The loop reads to the semicolon and takes the variables on the way, so "public $a, $b;"
        // gives two members, both placed at the "public" keyword. A type or "const" in between is
        // passed over, and leaving the class body ends the loop too.
        if (t->fType == TLumToken::Variable) {
            TLumPHPZmienna v;
            v.fName = t->fValue.mid(1).toString();
            v.fFileName = fFileName;
            v.fClass = inClassName;
            v.fSpec = spec;
            v.fPos = Modifier.fPos;
            v.fTPos = Modifier.fTPos;
            fListaZmiennych.push_back(std::move(v));
        }
        if (t->Is(TLumToken::Symbol, u";") || !fInClass)
            break;
    }
    return false;
}

void TLumPHPFile::Klasa(const TLumToken& Keyword)
{
    // The name is the word right after the keyword; "Foo::class" names none.
    const std::optional<TLumToken> name = NextSignificant(true);
    if (!name || name->fType != TLumToken::Word)
        return;
    NextSignificant();
    TLumPHPKlasa k;
    k.fName = name->fValue.toString();
    std::optional<TLumToken> t = NextSignificant();
    if (t && t->Is(TLumToken::Word, u"extends")) {
        // A qualified parent ("\Base\Model") is known by its last name.
        bool wantWord = true;
        for (std::optional<TLumToken> p = NextSignificant(true); p; p = NextSignificant(true)) {
            if (wantWord && p->fType == TLumToken::Word)
                k.fExtends = p->fValue.toString();
            else if (!p->Is(TLumToken::Symbol, u"\\"))
                break;
            // Words and backslashes must alternate, apart from a leading backslash. For
            // "\Base\Model {" fExtends becomes "Base" and then "Model", and the "{" stops the
            // loop. In "Foo implements" the second word stops it, since no word is wanted right
            // after a word.
            wantWord = !wantWord || p->fType != TLumToken::Word;
            NextSignificant();
        }
        t = NextSignificant();
    }
    if (t && t->IsWord(QLatin1StringView("implements"))) {
        do
            t = NextSignificant();
        while (t && !t->Is(TLumToken::Symbol, u"{") && !t->Is(TLumToken::Symbol, u";"));
    }
    if (!t || !t->Is(TLumToken::Symbol, u"{"))
        return;
    // The brace was counted when it was read.
    inClassName = k.fName;
    fInClass = true;
    fClassLevel = fDepth - 1;
    k.fFileName = fFileName;
    k.fPos = Keyword.fPos;
    k.fTPos = Keyword.fTPos;
    fListaKlas.push_back(std::move(k));
}

void TLumPHPFile::Funkcja(const TLumToken& Keyword)
{
    const QString spec = fInClass ? fPendingSpec : QString();
    std::optional<TLumToken> name = NextSignificant(true);
    if (name && name->Is(TLumToken::Symbol, u"&")) {
        NextSignificant();
        name = NextSignificant(true);
    }
    // An anonymous function has no name to collect; its braces are left to the main scan.
    if (!name || name->fType != TLumToken::Word)
        return;
    NextSignificant();
    TLumPHPFunkcja f;
    f.fName = name->fValue.toString();
    std::optional<TLumToken> t = NextSignificant();
    if (t && t->Is(TLumToken::Symbol, u"(")) {
        const std::optional<TLumToken> close = NextTokenOf(TLumToken::Symbol, u")");
        if (!close)
            return;
        // fPos counts from 1, so the bracket's position is also the index from 0 of the character
        // after it. In "f($a, $b)" the brackets are at 2 and 9, and mid(2, 6) gives "$a, $b".
        f.fDef = fCode.mid(t->fPos, close->fPos - t->fPos - 1);
        t = NextSignificant();
        if (t && t->Is(TLumToken::Symbol, u":")) {
            const std::optional<TLumToken> type = NextSignificant(true);
            if (type && type->fType == TLumToken::Word) {
                NextSignificant();
                f.fRet = type->fValue.toString();
            }
        }
    }
    f.fFileName = fFileName;
    if (fInClass) {
        f.fClass = inClassName;
        f.fSpec = spec;
    }
    f.fPos = Keyword.fPos;
    f.fTPos = Keyword.fTPos;
    fListaFunkcji.push_back(std::move(f));
}

void TLumPHPFile::Zmienna(const TLumToken& Variable)
{
    std::optional<TLumToken> t = NextSignificant();
    if (!t || !t->Is(TLumToken::Symbol, u"="))
        return;
    TLumPHPZmienna v;
    const std::optional<TLumToken> u = NextSignificant();
    // "$a = new Foo" gives the type "Foo"; without a word after "new" the type stays empty. A name
    // assigned again gets a further entry, which lets FindZmiennaE pick the one nearest before a
    // position.
    if (u && u->Is(TLumToken::Word, u"new")) {
        const std::optional<TLumToken> type = NextSignificant(true);
        if (type && type->fType == TLumToken::Word) {
            NextSignificant();
            v.fType = type->fValue.toString();
        }
    }
    v.fName = Variable.fValue.toString();
    v.fFileName = fFileName;
    v.fPos = Variable.fPos;
    v.fTPos = Variable.fTPos;
    fListaZmiennych.push_back(std::move(v));
}
