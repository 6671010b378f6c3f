/*
 * Learns tags, attributes and values from the document's own text and offers them back at the
 * caret. A request reads the tag context, scans the text touched by edits since the last scan, and
 * then answers from what was learned, so a tag just completed is already included. Edits only
 * widen one window of positions, which the scan uses and resets. Names are kept in vectors in
 * order of appearance, with hashes holding their indexes, so elements must not be moved or removed
 * without updating the hash.
 */
#include "document/providers/LumXMLParser.h"

#include "document/TextView.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumCSSParser.h"
#include "document/providers/MarkupTags.h"
#include "document/providers/ProviderText.h"
#include "platform/EscapeMarkup.h"

#include <algorithm>
#include <climits>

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
    // The size before the append is the index of the new element, so the insert has to come first.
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
    // Set by found, which runs before the attribute calls; for a skipped name such as ?xml neither
    // runs. The pointer into fZnaczniki stays valid because no tag is added while the attributes
    // of this one are read.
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
        // A piece that begins with an equals sign has no name to learn.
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
    // This makes the window empty: with no further edit the next scan gets a From of 999999989 and
    // a To of at most 9, and stops at the test below.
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
                    Display << DisplayLine(kKindValue, v);
                }
    } else if (!Tag.isEmpty()) {
        if (TLumZnacznik* tag = FindTag(Tag))
            for (const TLumAtrybut& a : tag->Atrybuty) {
                // Val filled while Prop is empty means the caret is in the name of an attribute
                // that already has a value, even an empty one, so no second pair of quotes is
                // added.
                List << (Val.isEmpty() ? a.Name + QStringLiteral("=\"\"") : a.Name);
                Display << DisplayLine(kKindAttribute, a.Name);
            }
    } else {
        for (const TLumZnacznik& t : fZnaczniki) {
            // Inside a tag the opening bracket is already typed, so the name goes in without
            // brackets.
            List << (inTag ? t.Tag : u'<' + t.Tag + u'>');
            Display << DisplayLine(kKindTag, t.Tag);
        }
    }
}

QString TLumXMLParser::GetPath(const ITextView& Edytor) const
{
    const QStringList names = fPath.OpenAt(Edytor.Lines(), Edytor.CaretStrPos());
    QString path;
    for (const QString& name : names) {
        // The separator goes before the second and later names only: a and b show as a :: b, and
        // no open element gives an empty path.
        if (!path.isEmpty())
            path += QStringLiteral(" :: ");
        // A name is the document's text, read as it stands in a broken tag as well: it may
        // hold "&" or quotes, which the label must show and not read as mark-up.
        path += QStringLiteral("<b>") + EscapeMarkup(name) + QStringLiteral("</b>");
    }
    return path;
}
