/*
 * Answers completion requests for web pages and keeps the document's id and class lists. GetData
 * asks InTag for the caret's context, brings the lists up to date with Parse, and then either
 * hands over to the JavaScript, PHP or CSS provider or fills the lists from the vocabulary. Change
 * only records which stretch of text was touched; the scan waits for the next Parse. Found ids and
 * classes are added but not removed one by one, so values deleted from the text stay listed until
 * FirstRun is set and a full scan starts over.
 */
#include "document/providers/LumHTMLParser.h"

#include "document/TextView.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumCSSParser.h"
#include "document/providers/LumJSParser.h"
#include "document/providers/LumPHPParser.h"
#include "document/providers/MarkupTags.h"
#include "document/providers/ProviderText.h"
#include "storage/LumInlineUtils.h"

#include <algorithm>
#include <climits>

TLumHTMLParser::TLumHTMLParser(CompletionProviders& lOkno, const QString& lFileName)
    : CompletionProvider(lOkno), fFileName(lFileName), fVocabulary(lFileName)
{
}

void TLumHTMLParser::Change(int Pos, int Count, int /*LineChange*/)
{
    NoteTextChange(Pos, Count, fStartChange, fEndChange);
}

bool TLumHTMLParser::InTag(const ITextView& Edytor, QString& Tag, QString& Prop, QString& Val)
{
    Tag.clear();
    Prop.clear();
    Val.clear();
    flastTag.clear();
    const ProviderText t(Edytor.Lines());
    const int L = t.Length();
    const int c = std::clamp(Edytor.CaretStrPos(), 0, L);

    // Embedded code is recognised by the language at the caret before any tag search, so a "<" in
    // a script is not taken for markup. The stored last tag stays empty in these cases.
    const QString key = Edytor.LanguageKeyAt(c);
    if (key == u"php") {
        Tag = QStringLiteral("<?php");
        return false;
    }
    if (key == u"javascript") {
        Tag = QStringLiteral("<javascript>");
        return false;
    }
    return MarkupTagContext(t, c, Tag, Prop, Val, flastTag, true);
}

QString TLumHTMLParser::getProp(const QString& Tag, const QString& Prop)
{
    QStringView t = TrimBlanks(Tag);
    while (!t.isEmpty() && (IsBlank(t.front()) || t.front() == u'<'))
        t = t.mid(1);
    while (!t.isEmpty() && (IsBlank(t.back()) || t.back() == u'/' || t.back() == u'>'))
        t.chop(1);
    if (Prop.isEmpty())
        return QString();

    // Walk the attributes as names and values, so a name only matches a whole attribute
    // name: "color" is neither found in "bgcolor" nor in a value that mentions it.
    qsizetype p = FindBlank(t);  // past the tag's own name
    // Without a blank the text is a bare tag name and has no attributes.
    if (p < 0)
        return QString();
    qsizetype match = -1;
    while (p < t.size()) {
        while (p < t.size() && IsBlank(t[p]))
            ++p;
        const qsizetype nameStart = p;
        while (p < t.size() && !IsBlank(t[p]) && t[p] != u'=')
            ++p;
        if (p > nameStart && t.mid(nameStart, p - nameStart).compare(Prop, Qt::CaseInsensitive) == 0) {
            match = p;
            break;
        }
        qsizetype q = p;
        while (q < t.size() && IsBlank(t[q]))
            ++q;
        if (q < t.size() && t[q] == u'=') {
            ++q;
            while (q < t.size() && IsBlank(t[q]))
                ++q;
            // A quoted value is skipped whole, blanks included, and an unclosed quote takes the
            // rest of the text. Looking for src in <img alt="src=1" src=a.png> therefore passes
            // over the alt value and returns "a.png".
            if (q < t.size() && IsQuote(t[q])) {
                const qsizetype close = t.indexOf(t[q], q + 1);
                q = close < 0 ? t.size() : close + 1;
            } else {
                while (q < t.size() && !IsBlank(t[q]))
                    ++q;
            }
        }
        // The position moves forward even when no name was read, as at a stray "=", so the loop
        // ends.
        p = std::max(q, p == nameStart ? p + 1 : p);
    }
    if (match < 0)
        return QString();

    // The name stays the result when no "=" follows or nothing comes after it, so <input checked>
    // gives "checked". An empty quoted value gives an empty text, which a caller can't tell from a
    // missing attribute by its content.
    QString result = Prop;
    QStringView rest = TrimBlanks(t.mid(match));
    if (rest.startsWith(u'=')) {
        rest = TrimBlanks(rest.mid(1));
        if (!rest.isEmpty()) {
            QChar stop = u' ';
            if (IsQuote(rest.front())) {
                stop = rest.front();
                rest = rest.mid(1);
            }
            const qsizetype at = rest.indexOf(stop);
            QStringView value = TrimBlanks(at < 0 ? rest : rest.left(at + 1));
            if (value.endsWith(stop))
                value.chop(1);
            result = value.toString();
        }
    }
    return result;
}

void TLumHTMLParser::LoadTags()
{
    fLoaded = true;
    fListaZnacznikow = fVocabulary.Sections();
}

void TLumHTMLParser::GetData(const ITextView& Edytor, QStringList& List, QStringList& Display, TCaretPos aPos)
{
    if (!fLoaded)
        LoadTags();
    List.clear();
    Display.clear();
    QString Tag, Prop, Val;
    const bool inTag = InTag(Edytor, Tag, Prop, Val);
    // Runs before any handover, so the id and class lists follow the text even when another
    // provider answers the request.
    Parse(Edytor);

    if (Tag == u"<javascript>") {
        fOkno.JSParser()->GetData(Edytor, List, Display, aPos);
        return;
    }
    if (Tag == u"<?php") {
        fOkno.PHPParser()->GetData(Edytor, List, Display, aPos);
        return;
    }
    // A style value holds CSS declarations, so the CSS provider treats the text between the quotes
    // as a block.
    if (!Tag.isEmpty() && Prop == u"style") {
        fOkno.CSSParser().GetData(Edytor, List, Display, aPos, true);
        return;
    }
    if (!Tag.isEmpty() && !Prop.isEmpty()) {
        QStringList values;
        SplitToStrings(values, fVocabulary.Value(Tag, Prop), QStringLiteral(";"), false);
        for (const QString& v : values) {
            List << v;
            Display << DisplayLine(kKindValue, v);
        }
    } else if (!Tag.isEmpty()) {
        for (const QString& n : fVocabulary.Keys(Tag)) {
            // An attribute that already has a value gets only its name replaced; otherwise an
            // empty pair of quotes is added.
            List << (Val.isEmpty() ? n + QStringLiteral("=\"\"") : n);
            Display << DisplayLine(kKindAttribute, n);
        }
    } else {
        for (const QString& tag : fListaZnacznikow) {
            // Inside a tag the "<" is already typed, so "b" is inserted there and "<b>" elsewhere.
            List << (inTag ? tag : u'<' + tag + u'>');
            Display << DisplayLine(kKindTag, tag);
        }
    }
}

void TLumHTMLParser::Parse(const ITextView& Edytor)
{
    const ProviderText text(Edytor.Lines());
    if (fFirstRun) {
        // The lists and their sets must be emptied together: a value left in a set would be
        // refused by AddOnce and never return to its list.
        fListaID.clear();
        fListaCLASS.clear();
        fSeenID.clear();
        fSeenCLASS.clear();
    }
    int from = 1, to = 0;
    ChangedTagWindow(text, fFirstRun, fStartChange, fEndChange, from, to);
    // The window is reset before the early return, so changes already handled don't widen the next
    // scan.
    fStartChange = 999999999;
    fEndChange = 0;
    fFirstRun = false;
    if (from > to)
        return;
    // The scan works on views into this string, so it has to outlive the ScanTags call; values
    // that are kept are copied with toString.
    const QString scanned = text.Span(from, to);
    ScanTags(scanned, [this](QStringView tag) { CollectAttributes(tag); });
}

void TLumHTMLParser::AddOnce(QStringList& List, QSet<QString>& Seen, const QString& Value)
{
    // An empty value names nothing a selector could use.
    if (Value.isEmpty())
        return;
    // Values that differ only in case count as one, and the first spelling wins: after "Main", a
    // later "main" is dropped.
    const QString folded = Value.toCaseFolded();
    if (Seen.contains(folded))
        return;
    Seen.insert(folded);
    List << Value;
}

void TLumHTMLParser::CollectAttributes(QStringView TagText)
{
    SplitTagAttributes(TagText, false, nullptr, [this](QStringView attr, QStringView value) {
        if (attr == u"id")
            AddOnce(fListaID, fSeenID, value.toString());
        else if (attr == u"class")
            AddOnce(fListaCLASS, fSeenCLASS, value.toString());
    });
}
