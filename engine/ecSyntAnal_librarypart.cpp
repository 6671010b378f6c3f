#include "engine/ecSyntAnal_librarypart.h"

#include "engine/ecSyntAnal_filechoice.h"

#include <QSet>

#include <optional>

namespace {

// The value the reader ends with (the last one given); `unsure` when a name differing
// only in letter case leaves it open which one the reader takes.
const TFormProperty* FindProp(const TFormObject& lexer, QLatin1StringView name, bool& unsure)
{
    const TFormProperty* found = nullptr;
    for (const TFormProperty& p : lexer.Props)
        if (p.Name == name)
            found = &p;
        else if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            unsure = true;
    return found;
}

// Whether the library offers the lexer and with which extensions, read from its entry as
// the reader would set them; none when the entry holds what the reader might take
// otherwise.
struct Offer {
    bool Offered = false;
    QString Extensions;
};

std::optional<Offer> OfferOf(const TFormObject& lexer)
{
    if (lexer.ClassName != QLatin1StringView("TLibSyntAnalyzer"))
        return std::nullopt;
    bool unsure = false;
    const TFormProperty* internalProp = FindProp(lexer, QLatin1StringView("Internal"), unsure);
    const TFormProperty* extensionsProp = FindProp(lexer, QLatin1StringView("Extentions"), unsure);
    if (unsure)
        return std::nullopt;
    bool internal = false;
    if (const TFormProperty* p = internalProp) {
        if (p->Value.Type != TFormValueType::Ident)
            return std::nullopt;
        if (p->Value.Text.compare(QLatin1StringView("True"), Qt::CaseInsensitive) == 0)
            internal = true;
        else if (p->Value.Text.compare(QLatin1StringView("False"), Qt::CaseInsensitive) != 0)
            return std::nullopt;
    }
    Offer offer;
    if (const TFormProperty* p = extensionsProp) {
        if (p->Value.Type != TFormValueType::String)
            return std::nullopt;
        offer.Extensions = p->Value.Text;
    }
    offer.Offered = LexerOffered(internal, offer.Extensions);
    return offer;
}

// Every name a value mentions: references are written as plain names, and taking every
// name (an enumeration's value among them) can only keep a lexer too many.
void CollectNames(const TFormValue& value, QSet<QString>& names)
{
    if (value.Type == TFormValueType::Ident)
        names.insert(value.Text.toCaseFolded());
    for (const TFormValue& v : value.List)
        CollectNames(v, names);
    for (const TFormItem& item : value.Items)
        for (const TFormProperty& p : item.Props)
            CollectNames(p.Value, names);
}

void CollectNames(const TFormObject& object, QSet<QString>& names)
{
    for (const TFormProperty& p : object.Props)
        CollectNames(p.Value, names);
    for (const TFormObject& child : object.Children)
        CollectNames(child, names);
}

}  // namespace

void KeepLexersForFile(TFormObject& Library, const QString& FileName)
{
    std::vector<TFormObject>& lexers = Library.Children;
    const QString ext = LexerChoiceExtension(FileName);
    qsizetype chosen = -1;
    // Every entry is judged, also after the chosen one: an entry the reader refuses makes
    // the whole read fail, and so must it here.
    for (qsizetype i = 0; i < qsizetype(lexers.size()); ++i) {
        const std::optional<Offer> offer = OfferOf(lexers[size_t(i)]);
        if (!offer)
            return;
        if (chosen < 0 && !ext.isEmpty() && offer->Offered && ExtensionsTake(offer->Extensions, ext))
            chosen = i;
    }
    std::vector<bool> keep(lexers.size(), false);
    if (chosen >= 0) {
        // The lexers reached, followed until no new one turns up.
        std::vector<qsizetype> todo{chosen};
        keep[size_t(chosen)] = true;
        while (!todo.empty()) {
            QSet<QString> names;
            CollectNames(lexers[size_t(todo.back())], names);
            todo.pop_back();
            for (qsizetype i = 0; i < qsizetype(lexers.size()); ++i)
                if (!keep[size_t(i)] && !lexers[size_t(i)].Name.isEmpty() &&
                    names.contains(lexers[size_t(i)].Name.toCaseFolded())) {
                    keep[size_t(i)] = true;
                    todo.push_back(i);
                }
        }
    }
    std::vector<TFormObject> kept;
    for (size_t i = 0; i < lexers.size(); ++i)
        if (keep[i])
            kept.push_back(std::move(lexers[i]));
    lexers = std::move(kept);
}
