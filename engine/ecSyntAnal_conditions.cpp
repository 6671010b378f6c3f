#include "engine/ecSyntAnal_lexer.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <climits>

namespace {

int CompareTags(QStringView a, QStringView b, bool ignoreCase)
{
    return a.compare(b, ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

// A group of four characters read as a hexadecimal number; 0 when any is not a digit.
quint32 HexGroup(QStringView text)
{
    bool ok = false;
    const uint value = text.toUInt(&ok, 16);
    return ok && text.size() == 4 ? value : 0;
}

// One UTF-16 unit as a case-insensitive comparison of tags sees it (simple case folding);
// ASCII without a table.
char16_t FoldUnit(char16_t c)
{
    if (c < 128)
        return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c;
    return char16_t(QChar::toCaseFolded(char32_t(c)));
}

// The key of a tag in the set of tags: the tag itself, or its folded form where case is
// ignored. False for a tag with surrogates where case is ignored: that comparison works
// on whole code points.
bool FoldTag(const QString& tag, bool ignoreCase, std::u16string& key)
{
    key.assign(reinterpret_cast<const char16_t*>(tag.utf16()), size_t(tag.size()));
    if (!ignoreCase)
        return true;
    for (char16_t& c : key) {
        if (QChar::isSurrogate(c))
            return false;
        c = FoldUnit(c);
    }
    return true;
}

// The longest token text looked up in the set; longer ones (and texts with surrogates)
// go through the sorted list.
constexpr qsizetype kFoldedKeyLength = 64;

bool FoldText(QStringView text, char16_t* key)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isSurrogate(c))
            return false;
        key[i] = FoldUnit(c);
    }
    return true;
}

// The longest token text whose mask answer is kept, and how many answers are kept.
constexpr qsizetype kMaskAnswerLength = 64;
constexpr size_t kMaskAnswers = 4096;

}  // namespace

// ---- TSingleTagCondition ----

TSingleTagCondition::TSingleTagCondition() : FTagList(std::make_unique<TStringList>())
{
    // A file sets the lines of the list directly ("TagList.Strings"): they are brought
    // into the list's shape whichever way they arrive.
    connect(FTagList.get(), &TStringList::Changed, this, [this] {
        if (FNormalizing)
            return;
        NormalizeTags();
        ReportChange();
    });
}

TSingleTagCondition::~TSingleTagCondition() = default;

void TSingleTagCondition::DropRulePlan() const
{
    if (auto* coll = qobject_cast<TConditionCollection*>(Collection()))
        if (TTagBlockCondition* rule = coll->Rule())
            rule->DropConditionPlan();
}

void TSingleTagCondition::Changing() const
{
    DropRulePlan();
    if (auto* coll = qobject_cast<TConditionCollection*>(Collection()))
        if (TTagBlockCondition* rule = coll->Rule())
            if (TSyntAnalyzer* lexer = rule->SyntOwner())
                lexer->StopClientsFinishing();
}

void TSingleTagCondition::ReportChange()
{
    DropRulePlan();
    FMasks.clear();
    FMaskTexts.Clear();
    FMaskAnswers.clear();
    FTagFirstReady = false;
    Changed(false);
}

void TSingleTagCondition::NormalizeTags()
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList words;
    for (const QString& line : FTagList->Strings())
        words += line.split(blanks, Qt::SkipEmptyParts);
    std::stable_sort(words.begin(), words.end(),
                     [this](const QString& a, const QString& b) { return CompareTags(a, b, FIgnoreCase) < 0; });
    QStringList unique;
    for (const QString& w : words)
        if (unique.isEmpty() || CompareTags(unique.last(), w, FIgnoreCase) != 0)
            unique << w;
    FNormalizing = true;
    FTagList->SetStrings(unique);
    FNormalizing = false;
}

void TSingleTagCondition::SetTagList(TStringList* Value) { SetTags(Value ? Value->Strings() : QStringList()); }

void TSingleTagCondition::SetTags(const QStringList& Lines)
{
    Changing();
    FNormalizing = true;
    FTagList->SetStrings(Lines);
    FNormalizing = false;
    NormalizeTags();
    ReportChange();
}

void TSingleTagCondition::MakeTagTables() const
{
    const QStringList& tags = FTagList->Strings();
    FTagFirst = {};
    FTagSet.Clear();
    FTagsHashable = true;
    std::u16string folded;
    QSet<char32_t> firstFolds;
    for (const QString& tag : tags) {
        if (!FoldTag(tag, FIgnoreCase, folded)) {
            FTagsHashable = false;
            continue;
        }
        if (folded.empty())
            continue;
        FTagSet.Add(folded);
        if (!FIgnoreCase) {
            if (folded[0] < 256)
                FTagFirst[folded[0] >> 6] |= quint64(1) << (folded[0] & 63);
        } else {
            firstFolds.insert(folded[0]);
        }
    }
    // Where case is ignored, a character passes when it folds as some tag's first one.
    if (FIgnoreCase)
        for (char16_t c = 0; c < 256; ++c)
            if (firstFolds.contains(FoldUnit(c)))
                FTagFirst[c >> 6] |= quint64(1) << (c & 63);
    if (!FTagsHashable)
        FTagSet.Clear();
    // Where case is ignored the table holds a character when its fold is a tag's first
    // unit, which for tags of one unit is the tag itself.
    FTagsSingleUnit = FTagsHashable && FTagSet.MaxLength() == 1;
    FTagFirstReady = true;
}

bool TSingleTagCondition::TagTextFilter(TTagTextFilter& Filter) const
{
    if (FCondType != tcEqual || FTagList->Strings().isEmpty())
        return false;
    if (!FTagFirstReady)
        MakeTagTables();
    if (!FTagsHashable || FTagSet.IsEmpty())
        return false;
    // Folding keeps every unit in place, so a text of another length is no tag with or
    // without case.
    Filter.First = FTagFirst;
    Filter.MinLength = FTagSet.MinLength();
    Filter.MaxLength = FTagSet.MaxLength();
    return true;
}

// Asked for most tokens a block rule reads: the tests that turn most of them down are
// made in the caller.
Q_ALWAYS_INLINE bool TSingleTagCondition::HasTag(QStringView Text) const
{
    // Most tokens a condition sees start with a character no tag starts with, or are
    // longer or shorter than every tag: told by the first characters and the lengths;
    // the rest are looked up in the table of the tags (of their folded forms where case
    // is ignored). Both are kept while the list stands.
    if (!FTagFirstReady)
        MakeTagTables();
    if (Text.isEmpty())
        return false;
    const char16_t c = Text[0].unicode();
    if (c < 256 && !((FTagFirst[c >> 6] >> (c & 63)) & 1))
        return false;
    if (!FTagsHashable)
        return SearchTags(Text);
    // Folding keeps the length, and an empty tag is none.
    if (FTagSet.IsEmpty() || Text.size() < FTagSet.MinLength() || Text.size() > FTagSet.MaxLength())
        return false;
    if (FTagsSingleUnit && c < 256)
        return true;
    return HasFoldedTag(Text);
}

bool TSingleTagCondition::HasFoldedTag(QStringView Text) const
{
    if (!FIgnoreCase)
        return FTagSet.Contains(std::u16string_view(reinterpret_cast<const char16_t*>(Text.utf16()), size_t(Text.size())));
    if (Text.size() <= kFoldedKeyLength) {
        char16_t key[kFoldedKeyLength];
        if (FoldText(Text, key))
            return FTagSet.Contains(std::u16string_view(key, size_t(Text.size())));
    }
    return SearchTags(Text);
}

bool TSingleTagCondition::SearchTags(QStringView Text) const
{
    const QStringList& tags = FTagList->Strings();
    int index = -1;
    return ListBinarySearchBy(
        int(tags.size()), [&](int i) { return CompareTags(tags[i], Text, FIgnoreCase); }, index);
}

void TSingleTagCondition::SetCondType(TTagConditionType Value)
{
    Changing();
    FCondType = Value;
    ReportChange();
}

void TSingleTagCondition::SetTokenTypes(uint Value)
{
    Changing();
    FTokenTypes[0] = Value;
    ReportChange();
}

QString TSingleTagCondition::TokenTypesEx() const
{
    QString text;
    for (auto it = FTokenTypes.rbegin(); it != FTokenTypes.rend(); ++it)
        text += QStringLiteral("%1").arg(*it, 8, 16, QLatin1Char('0')).toUpper();
    return text;
}

void TSingleTagCondition::SetTokenTypesEx(const QString& Value)
{
    Changing();
    // No change notice goes out, but the lexer's type tests of its block rules read the set.
    if (auto* coll = qobject_cast<TConditionCollection*>(Collection()))
        if (TTagBlockCondition* rule = coll->Rule())
            if (TSyntAnalyzer* lexer = rule->SyntOwner())
                lexer->ResetBlockGates();
    const qsizetype words = Value.size() / 8;
    if (words == 0) {
        FTokenTypes.assign(1, 0);
        return;
    }
    std::vector<quint32> set(size_t(words), 0);
    const QStringView text(Value);
    for (qsizetype i = 0; i < words; ++i) {
        const QStringView word = text.mid(text.size() - 8 * (i + 1), 8);
        set[size_t(i)] = HexGroup(word.left(4)) << 16 | HexGroup(word.mid(4));
    }
    FTokenTypes = std::move(set);
}

void TSingleTagCondition::SetIgnoreCase(bool Value)
{
    if (FIgnoreCase == Value)
        return;
    Changing();
    FIgnoreCase = Value;
    // The order (and which words count as the same) follows the case sensitivity.
    NormalizeTags();
    ReportChange();
}

bool TSingleTagCondition::MaskRanAway() const
{
    return std::any_of(FMasks.begin(), FMasks.end(), [](const TMask& m) { return m.RanAway; });
}

void TSingleTagCondition::ToggleTokenType(int TokenType)
{
    if (TokenType < 0)
        return;
    Changing();
    const size_t word = size_t(TokenType) / 32;
    const quint32 bit = 1u << (TokenType % 32);
    if (HasTokenType(TokenType)) {
        FTokenTypes[word] &= ~bit;
        while (FTokenTypes.size() > 1 && FTokenTypes.back() == 0)
            FTokenTypes.pop_back();
    } else {
        if (FTokenTypes.size() <= word)
            FTokenTypes.resize(word + 1, 0);
        FTokenTypes[word] |= bit;
    }
    ReportChange();
}

bool TSingleTagCondition::IsSingleTokenType() const
{
    for (size_t i = 0; i + 1 < FTokenTypes.size(); ++i)
        if (FTokenTypes[i] != 0)
            return false;
    const quint32 top = FTokenTypes.back();
    return top != 0 && (top & (top - 1)) == 0;
}

bool TSingleTagCondition::CheckToken(QStringView Source, const TSyntToken& Token)
{
    bool result = false;
    if (!IsTokenSetEmpty()) {
        result = HasTokenType(Token.TokenType());
        if (FCondType == tcSkip)
            return result;
        if (!result)
            return FCondType == tcNotEqual;
    }
    const QStringList& tags = FTagList->Strings();
    if (tags.isEmpty())
        return FCondType != tcNotEqual;
    const QStringView text = Token.TextIn(Source);
    switch (FCondType) {
    case tcMask:
    case tcStrictMask: return CheckMasks(text, result);
    case tcNotEqual: return !HasTag(text);
    case tcEqual:
    case tcSkip: return HasTag(text);
    }
    return false;
}

bool TSingleTagCondition::CheckMasks(QStringView Text, bool TypeResult)
{
    const QStringList& tags = FTagList->Strings();
    if (FMasks.size() != size_t(tags.size())) {
        FMasks.clear();
        for (const QString& tag : tags) {
            TMask mask{std::make_unique<TecRegExpr>()};
            SetDefaultModifiers(mask.Expression.get());
            mask.Expression->SetExpression(tag);
            FMasks.push_back(std::move(mask));
        }
    }
    const std::u16string_view key(reinterpret_cast<const char16_t*>(Text.utf16()), size_t(Text.size()));
    // Long texts (comments) seldom come again: they are not kept.
    bool keep = Text.size() <= kMaskAnswerLength;
    if (keep) {
        const int known = FMaskTexts.Find(key);
        if (known >= 0)
            return FMaskAnswers[size_t(known)];
    }
    bool answer = false;
    for (size_t i = 0; i < FMasks.size(); ++i) {
        TMask& mask = FMasks[i];
        if (mask.Expression->IsInvalid())
            return i == 0 ? TypeResult : false;
        // A mask that ran out of its budget once matches nothing until the condition
        // changes: it would cost the whole budget on every token it is tried on.
        if (mask.RanAway)
            continue;
        const int length = mask.Expression->MatchLength(Text, 1);
        if (mask.Expression->BudgetExceeded()) {
            // The answers kept so far may have come from this mask.
            mask.RanAway = true;
            FMaskTexts.Clear();
            FMaskAnswers.clear();
            keep = false;
        }
        if (FCondType == tcMask ? length > 0 : length > 0 && length == Text.size()) {
            answer = true;
            break;
        }
    }
    if (keep) {
        if (FMaskAnswers.size() >= kMaskAnswers) {
            FMaskTexts.Clear();
            FMaskAnswers.clear();
        }
        FMaskTexts.Add(key);
        FMaskAnswers.push_back(answer);
    }
    return answer;
}

void TSingleTagCondition::AssignTo(TPersistent* Dest) const
{
    auto* dest = qobject_cast<TSingleTagCondition*>(Dest);
    if (!dest) {
        TCollectionItem::AssignTo(Dest);
        return;
    }
    dest->SetCondType(FCondType);
    dest->SetTokenTypesEx(TokenTypesEx());
    dest->SetTags(FTagList->Strings());
    dest->SetIgnoreCase(FIgnoreCase);
}

// ---- TConditionCollection ----

TConditionCollection::TConditionCollection(TTagBlockCondition* AOwner)
    : TCollection(TCollectionItemClass::Of<TSingleTagCondition>(), AOwner), FRule(AOwner)
{
}

TSingleTagCondition* TConditionCollection::Add()
{
    if (FRule)
        if (TSyntAnalyzer* lexer = FRule->SyntOwner())
            lexer->StopClientsFinishing();
    return static_cast<TSingleTagCondition*>(TCollection::Add());
}

void TConditionCollection::Update(TCollectionItem* Item)
{
    if (FRule)
        FRule->DropConditionPlan();
    TCollection::Update(Item);
    if (OnChange)
        OnChange(this);
}

void TConditionCollection::Notify(TCollectionItem* Item, TCollectionNotification Action)
{
    TCollection::Notify(Item, Action);
    if (FRule)
        FRule->DropConditionPlan();
    if (Action != cnAdded && FRule)
        if (TSyntAnalyzer* lexer = FRule->SyntOwner())
            lexer->StopClientsFinishing();
}
