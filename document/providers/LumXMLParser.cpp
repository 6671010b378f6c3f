#include "document/providers/LumXMLParser.h"

#include "document/TextView.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumCSSParser.h"
#include "document/providers/MarkupTags.h"
#include "document/providers/ProviderText.h"

#include <algorithm>
#include <climits>

namespace {

// What may follow "<" for the caret to count as in a tag of the path: as for completion,
// and "/" too, since a caret in a closing tag still names the element it closes.
bool CanFollowPathTagOpen(QChar c) { return c == u'/' || CanFollowTagOpen(c); }

// True when the characters p - n + 1 .. p are Mark.
bool EndsAt(const ProviderText& t, int p, QStringView Mark)
{
    const int n = int(Mark.size());
    if (p - n + 1 < 1)
        return false;
    for (int i = 0; i < n; ++i)
        if (t.At(p - n + 1 + i) != Mark[i])
            return false;
    return true;
}

}  // namespace

void TLumAtrybut::AddValue(const QString& Value)
{
    const QString folded = Value.toCaseFolded();
    if (FFolded.contains(folded))
        return;
    FFolded.insert(folded);
    Values << Value;
}

TLumAtrybut& TLumZnacznik::AddAtribute(const QString& Name)
{
    const auto it = FIndex.constFind(Name);
    if (it != FIndex.cend())
        return Atrybuty[size_t(*it)];
    FIndex.insert(Name, qsizetype(Atrybuty.size()));
    return Atrybuty.emplace_back(Name);
}

TLumAtrybut* TLumZnacznik::FindAtrybut(const QString& Name)
{
    const auto it = FIndex.constFind(Name);
    return it == FIndex.cend() ? nullptr : &Atrybuty[size_t(*it)];
}

TLumXMLParser::TLumXMLParser(CompletionProviders& lOkno) : CompletionProvider(lOkno) {}

void TLumXMLParser::Change(int Pos, int Count, int)
{
    NoteTextChange(Pos, Count, fStartChange, fEndChange);
}

bool TLumXMLParser::InTag(const ITextView& Edytor, QString& Tag, QString& Prop, QString& Val)
{
    Tag.clear();
    Prop.clear();
    Val.clear();
    const ProviderText t(Edytor.Lines());
    const int c = std::clamp(Edytor.CaretStrPos(), 0, t.Length());
    QString tagText;
    return MarkupTagContext(t, c, Tag, Prop, Val, tagText, false);
}

TLumZnacznik* TLumXMLParser::FindTag(const QString& Name)
{
    const auto it = FIndex.constFind(Name);
    return it == FIndex.cend() ? nullptr : &fZnaczniki[size_t(*it)];
}

void TLumXMLParser::CollectTag(QStringView TagText)
{
    TLumZnacznik* tag = nullptr;
    const auto found = [&](QStringView name) {
        const QString key = name.toString();
        tag = FindTag(key);
        if (!tag) {
            FIndex.insert(key, qsizetype(fZnaczniki.size()));
            tag = &fZnaczniki.emplace_back(key);
        }
    };
    SplitTagAttributes(TagText, true, found, [&](QStringView attr, QStringView value) {
        if (attr.isEmpty())
            return;
        TLumAtrybut& a = tag->AddAtribute(attr.toString());
        if (!value.isEmpty())
            a.AddValue(value.toString());
    });
}

void TLumXMLParser::ScanDocument(const ITextView& Edytor)
{
    const ProviderText text(Edytor.Lines());
    int from = 1, to = 0;
    ChangedTagWindow(text, FFirstRun, fStartChange, fEndChange, from, to);
    fStartChange = 999999999;
    fEndChange = 0;
    FFirstRun = false;
    if (from > to)
        return;
    const QString scanned = text.Span(from, to);
    ScanTags(scanned, [this](QStringView tag) { CollectTag(tag); });
}

void TLumXMLParser::GetData(const ITextView& Edytor, QStringList& List, QStringList& Display, TCaretPos aPos)
{
    List.clear();
    Display.clear();
    QString Tag, Prop, Val;
    const bool inTag = InTag(Edytor, Tag, Prop, Val);
    ScanDocument(Edytor);

    if (!Tag.isEmpty() && Prop == u"style") {
        fOkno.CSSParser().GetData(Edytor, List, Display, aPos, true);
        return;
    }
    if (!Tag.isEmpty() && !Prop.isEmpty()) {
        if (TLumZnacznik* tag = FindTag(Tag))
            if (TLumAtrybut* attr = tag->FindAtrybut(Prop))
                for (const QString& v : attr->Values) {
                    List << v;
                    Display << DisplayLine(QLatin1StringView("value"), v);
                }
    } else if (!Tag.isEmpty()) {
        if (TLumZnacznik* tag = FindTag(Tag))
            for (const TLumAtrybut& a : tag->Atrybuty) {
                List << (Val.isEmpty() ? a.Name + QStringLiteral("=\"\"") : a.Name);
                Display << DisplayLine(QLatin1StringView("properties"), a.Name);
            }
    } else {
        for (const TLumZnacznik& t : fZnaczniki) {
            List << (inTag ? t.Tag : u'<' + t.Tag + u'>');
            Display << DisplayLine(QLatin1StringView("tag"), t.Tag);
        }
    }
}

QString TLumXMLParser::GetPath(const ITextView& Edytor) const
{
    const ProviderText t(Edytor.Lines());
    const int L = t.Length();
    const int c = std::clamp(Edytor.CaretStrPos(), 0, L);

    int s = c;
    while (s >= 1 && t.At(s) != u'<' && t.At(s) != u'>')
        --s;
    int p = c;
    bool inTagEnd = false;
    bool selfClosing = false;
    int nameEnd = 0;
    if (t.At(s) == u'<' && CanFollowPathTagOpen(t.At(s + 1))) {
        p = s + 1;
        if (t.At(p) == u'/') {
            p -= 2;  // in a closing tag: the path is that before it
        } else {
            // At the text's end the name runs to its last character.
            while (p <= L && !IsBlank(t.At(p)) && t.At(p) != u'>')
                ++p;
            if (t.At(p) == u'>' && t.At(p - 1) == u'/')
                --p;
            inTagEnd = true;
            nameEnd = p;
        }
    }

    int depth = 0;
    int cdata = 0;
    int comment = 0;
    QStringList names;  // innermost first
    // A comment's or CDATA section's marks are recognised at their last character, the
    // first one met going left, so a caret just after "-->" or "]]>" is outside, and the
    // character after such an end is still read as markup.
    for (; p > 1; --p) {
        if (EndsAt(t, p, u"]]>")) {
            ++cdata;
        } else if (EndsAt(t, p, u"<![CDATA[")) {
            if (cdata <= 0)
                return QString();  // the caret is in a CDATA section
            --cdata;
        }
        if (cdata <= 0) {
            if (EndsAt(t, p, u"-->")) {
                ++comment;
            } else if (EndsAt(t, p, u"<!--")) {
                if (comment <= 0)
                    return QString();  // the caret is in a comment
                --comment;
            }
        }
        if (cdata > 0 || comment > 0)
            continue;
        const QChar ch = t.At(p);
        if (inTagEnd && IsBlank(ch))
            nameEnd = p;
        if (ch == u'>' && !inTagEnd) {
            inTagEnd = true;
            nameEnd = p;
            if (t.At(p - 1) == u'/') {
                nameEnd = p - 1;
                selfClosing = true;
            }
        }
        if (ch == u'<' && inTagEnd) {
            if (nameEnd - p >= 2 && !selfClosing) {
                if (t.At(p + 1) == u'/')
                    ++depth;
                else if (depth <= 0)
                    names << t.Span(p + 1, std::min(nameEnd - 1, p + 999));
                else
                    --depth;
            }
            inTagEnd = false;
            selfClosing = false;
        }
    }

    QString path;
    for (qsizetype i = names.size() - 1; i >= 0; --i) {
        if (!path.isEmpty())
            path += QStringLiteral(" :: ");
        path += QStringLiteral("<b>") + names[i] + QStringLiteral("</b>");
    }
    return path;
}
