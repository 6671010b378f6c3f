/*
 * Turns the text left of the caret into names of vocabulary sections and lists the entries of
 * those sections. GetData and GetParamsData both run Parse first, which refills fSections when the
 * vocabulary's generation has changed, then ask SectionsAt for the sections and pass each one to
 * AddSectionItems or AddSectionParams. SectionsAt walks the chain of names backwards and uses
 * LookupType to get from one link's type to the next. The entries stay in fSections as raw lines
 * and are taken apart anew at each request.
 */
#include "document/providers/LumJSParser.h"

#include "document/TextView.h"
#include "document/providers/ProviderText.h"
#include "document/providers/WaitCursor.h"
#include "storage/LumInlineUtils.h"

#include <algorithm>

namespace {

bool IsJsNameChar(QChar c) { return c == u'_' || c.isLetterOrNumber(); }
bool IsChainChar(QChar c) { return c == u'$' || c == u'.' || IsJsNameChar(c); }

QString CutAt(QString s, QChar c)
{
    const qsizetype i = s.indexOf(c);
    if (i >= 0)
        s.truncate(i);
    return s;
}

// An entry line without its comment and its one closing ";".
QString EntryBody(const QString& Line, QString* Comment = nullptr)
{
    // The comment goes first, since it may follow the semicolon: "alert(msg); # shows a box"
    // becomes "alert(msg);" and then "alert(msg)", with " shows a box" left in Comment. Without a
    // "#" Comment is not touched.
    QString s = Line;
    const qsizetype hash = s.indexOf(u'#');
    if (hash >= 0) {
        if (Comment)
            *Comment = s.mid(hash + 1);
        s.truncate(hash);
    }
    s = s.trimmed();
    if (s.endsWith(u';'))
        s.chop(1);
    return s.trimmed();
}

QString WithoutNew(const QString& s)
{
    return s.startsWith(QLatin1StringView("new "), Qt::CaseInsensitive) ? s.mid(4) : s;
}

}  // namespace

TLumJSParser::TLumJSParser(CompletionProviders& lOkno, const QString& lFileName)
    : CompletionProvider(lOkno), fFileName(lFileName), fLoadData(lFileName)
{
}

void TLumJSParser::Change(int, int, int) {}

void TLumJSParser::Parse()
{
    const WaitCursor wait;
    const QStringList& lines = fLoadData.Lines();
    if (fLoadData.Generation() == fGeneration)
        return;
    fGeneration = fLoadData.Generation();
    fSections.clear();
    // Points into fSections, whose values may move when a section is inserted. That is harmless
    // because the same section line that inserts also replaces the pointer. While it is null,
    // entry lines are dropped.
    QStringList* current = nullptr;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            QString name = line.mid(1);
            if (name.endsWith(u']'))
                name.chop(1);
            // A name given twice: its later sections are read past.
            current = fSections.contains(name) ? nullptr : &fSections[name];
            continue;
        }
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'/'))
            continue;
        if (current)
            current->append(line);
    }
}

QString TLumJSParser::LookupType(const QString& Section, const QString& Member) const
{
    const auto it = fSections.constFind(Section);
    if (it == fSections.cend())
        return QString();
    for (const QString& line : *it) {
        const qsizetype at = line.indexOf(u'@');
        // Member must equal all the text before the "@", case included, and an entry without a
        // type is passed over. "body@HTMLElement;#page" gives "HTMLElement" for "body".
        if (at < 0 || line.left(at) != Member)
            continue;
        return CutAt(CutAt(CutAt(line.mid(at + 1), u';'), u'#'), u'(');
    }
    return QString();
}

QStringList TLumJSParser::SectionsAt(const ProviderText& t, int p0) const
{
    // Positions count characters from 1. The walk leaves p on the last character before the chain,
    // or at 0 when the chain starts the text.
    p0 = std::clamp(p0, 0, t.Length());
    int p = p0;
    QChar last;
    bool inString = false;
    while (p > 0) {
        // A quote directly before a dot means that the object is a string literal, so there is no
        // need to find where the literal begins.
        if (IsQuote(t.At(p)) && last == u'.') {
            inString = true;
            break;
        }
        if (t.At(p) == u')' && last == u'.') {
            // A call's arguments before a dot, whatever they hold.
            while (p > 0 && t.At(p) != u'(')
                --p;
            if (t.At(p) == u'(')
                --p;
        }
        if (!IsChainChar(t.At(p)))
            break;
        last = t.At(p);
        --p;
    }
    if (inString)
        return {QStringLiteral("@string")};

    const QString chain = t.Span(p + 1, p0);
    // The word before the chain matters only when it is "new": in "x = new Da" the chain is "Da"
    // and previousWord is "new", so constructors are offered instead of the globals.
    int q = p;
    while (q > 0 && IsBlank(t.At(q)))
        --q;
    const int end = q;
    while (q > 0 && IsJsNameChar(t.At(q)))
        --q;
    const QString previousWord = t.Span(q + 1, end);

    QStringList pieces;
    SplitToStrings(pieces, chain, QStringLiteral("."), true);
    // After a dot nothing has been typed yet. The empty piece stands for that member, because the
    // loop below leaves the last piece out.
    if (chain.endsWith(u'.'))
        pieces << QString();
    if (pieces.size() < 2) {
        if (previousWord == u"new")
            return {QStringLiteral("new")};
        return {QStringLiteral("none"), QStringLiteral("window")};
    }

    QString type;
    for (int i = 0; i + 1 < pieces.size(); ++i) {
        const qsizetype bracket = pieces[i].indexOf(u'(');
        const QString link = bracket >= 0 ? pieces[i].left(bracket) : pieces[i];
        if (i == 0) {
            // A chain that starts with "$" keeps one type whatever links follow, so the loop stops
            // here. This also keeps the dots in a selector such as "$('.menu')." from being taken
            // for links, since they were split like any other dot.
            if (link == u"$") {
                type = bracket >= 0 ? QStringLiteral("@jQuery") : QStringLiteral("jQuery");
                break;
            }
            type = LookupType(QStringLiteral("none"), link);
            if (type.isEmpty())
                type = LookupType(QStringLiteral("window"), link);
        } else {
            type = LookupType(type, link);
        }
    }
    // An object the globals do not list may still have a section of its own name.
    if (type.isEmpty() && pieces.size() == 2)
        type = pieces[0];
    if (type.isEmpty())
        return {};
    return {type};
}

void TLumJSParser::AddSectionItems(const QString& Section, QStringList& List, QStringList& Display) const
{
    const auto it = fSections.constFind(Section);
    if (it == fSections.cend())
        return;
    const bool constructors = Section == u"new";
    for (const QString& entry : *it) {
        QString line = EntryBody(entry);
        QString type = Section == u"@jQuery" ? QStringLiteral("jQuery") : QString();
        QLatin1StringView kind("property");
        QString insert;
        if (constructors) {
            line = WithoutNew(line);
            kind = QLatin1StringView("class");
            insert = CutAt(line, u'(');
            if (insert.isEmpty())
                continue;
            insert += QStringLiteral("()");
        } else {
            const qsizetype at = line.indexOf(u'@');
            if (at >= 0) {
                type = CutAt(CutAt(line.mid(at + 1), u'#'), u';');
                line.truncate(at);
            }
            // "getElementById(id)@Element;" has lost its semicolon in EntryBody and its type
            // above, so List gets "getElementById()" while the display line keeps
            // "getElementById(id)" and shows "Element".
            insert = CutAt(line, u'(');
            // Parse keeps lines that begin with "#", and EntryBody makes them empty; they are
            // dropped here.
            if (insert.isEmpty())
                continue;
            if (line.contains(u'(')) {
                kind = QLatin1StringView("function");
                insert += QStringLiteral("()");
            }
        }
        List << insert;
        Display << DisplayLine(kind, line) + QStringLiteral("\\tl\\\\s3\\") + type;
    }
}

void TLumJSParser::AddSectionParams(const QString& Section, QStringList& Items, const QString& FuncName) const
{
    const auto it = fSections.constFind(Section);
    if (it == fSections.cend())
        return;
    for (const QString& entry : *it) {
        QString comment;
        QString line = EntryBody(entry, &comment);
        if (Section == u"new")
            line = WithoutNew(line);
        line = CutAt(line, u'@');
        const qsizetype bracket = line.indexOf(u'(');
        if (bracket < 0 || line.left(bracket).trimmed() != FuncName)
            continue;
        QString params = line.mid(bracket + 1).trimmed();
        if (params.endsWith(u')'))
            params.chop(1);
        params = params.trimmed();
        QStringList pieces;
        SplitToStrings(pieces, params, QStringLiteral(","), false);
        QString hint = QStringLiteral("\\s1\\function \\s2\\") + FuncName;
        if (pieces.isEmpty()) {
            hint += QStringLiteral("\\s5\\()");
        } else {
            hint += QStringLiteral("\\s5\\(");
            for (int i = 0; i < pieces.size(); ++i) {
                hint += QStringLiteral("\\s3\\\\x\\") + pieces[i].trimmed() + QStringLiteral("\\s5\\");
                hint += i + 1 < pieces.size() ? QStringLiteral(",\\x\\ ") : QStringLiteral("\\x\\ ");
            }
            hint += u')';
        }
        if (!comment.isEmpty())
            hint += QStringLiteral(" \\s6\\ //") + comment;
        Items << hint;
    }
}

void TLumJSParser::GetData(const ITextView& Edytor, QStringList& List, QStringList& Display, TCaretPos)
{
    Parse();
    List.clear();
    Display.clear();
    const ProviderText text(Edytor.Lines());
    for (const QString& section : SectionsAt(text, Edytor.CaretStrPos()))
        AddSectionItems(section, List, Display);
}

void TLumJSParser::GetParamsData(const ITextView& Edytor, QStringList& Items, const QString& FuncName, int aPos)
{
    Parse();
    const ProviderText text(Edytor.Lines());
    // The name at aPos is the last piece of the chain, so SectionsAt leaves it out and returns the
    // section in which FuncName has to be found.
    for (const QString& section : SectionsAt(text, aPos))
        AddSectionParams(section, Items, FuncName);
}
