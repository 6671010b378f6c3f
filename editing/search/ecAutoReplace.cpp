#include "editing/search/ecAutoReplace.h"

#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_chars.h"

#include <QScopedValueRollback>
#include <algorithm>

namespace {

// The characters that start a line break typed with Enter (a form feed or a vertical tab
// does not count: it is typed as one character and then has to be white space).
bool StartsLineBreak(QChar C)
{
    const char16_t c = C.unicode();
    return c == u'\r' || c == u'\n' || c == 0x0085 || c == 0x2028 || c == 0x2029;
}

QString KeyOfLine(const QString& Line, QChar Separator)
{
    const qsizetype at = Line.indexOf(Separator);
    return (at < 0 ? Line : Line.left(at)).trimmed();
}

// Holds the editor's update for a scope; released with a refresh however the scope ends.
class UpdateGuard {
public:
    explicit UpdateGuard(TSyntMemoCore* Memo) : FMemo(Memo) { FMemo->BeginUpdate(); }
    ~UpdateGuard() { FMemo->EndUpdate(true); }
    UpdateGuard(const UpdateGuard&) = delete;
    UpdateGuard& operator=(const UpdateGuard&) = delete;

private:
    TSyntMemoCore* FMemo;
};

}  // namespace

TSyntAutoReplace::TSyntAutoReplace(QObject* AOwner) : TSyntMemoPlugin(AOwner) {}

TSyntAutoReplace::~TSyntAutoReplace()
{
    Destroying();
    SetSyntMemo(nullptr);
}

QObject* TSyntAutoReplace::SyntMemoObject() const { return SyntMemo(); }

void TSyntAutoReplace::SetSyntMemoObject(QObject* Value)
{
    if (auto* control = qobject_cast<TCustomSyntaxMemo*>(Value))
        SetSyntMemo(control->Core());
    else
        SetSyntMemo(qobject_cast<TSyntMemoCore*>(Value));
}

// ---- options and the key index ----------------------------------------------------------

void TSyntAutoReplace::SetItems(const QStringList& Value)
{
    FItems = Value;
    RebuildIndex();
}

void TSyntAutoReplace::SetSeparator(QChar Value)
{
    if (Value == FSeparator)
        return;
    // A stored form sets the separator the lines were written with: nothing to convert.
    if (!ComponentState().testFlag(csLoading))
        for (QString& line : FItems) {
            const qsizetype at = line.indexOf(FSeparator);
            if (at >= 0)
                line[at] = Value;
        }
    FSeparator = Value;
    RebuildIndex();
}

void TSyntAutoReplace::SetSeparatorText(const QString& Value)
{
    if (!Value.isEmpty())
        SetSeparator(Value.at(0));
}

void TSyntAutoReplace::SetIgnoreCase(bool Value)
{
    if (Value == FIgnoreCase)
        return;
    FIgnoreCase = Value;
    RebuildIndex();
}

void TSyntAutoReplace::SetActivateExpression(const QString& Value)
{
    FActivateExpression = Value;
    if (Value.isEmpty()) {
        FRegExpr.reset();
        return;
    }
    if (!FRegExpr)
        FRegExpr = std::make_unique<TecRegExpr>();
    FRegExpr->SetExpression(Value);
}

void TSyntAutoReplace::RebuildIndex()
{
    const Qt::CaseSensitivity cs = FIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    FIndex.clear();
    FIndex.reserve(size_t(FItems.size()));
    FMaxKeyLength = 0;
    for (qsizetype i = 0; i < FItems.size(); ++i) {
        QString key = KeyOfLine(FItems[i], FSeparator);
        // No word is empty: an empty key could never be looked up.
        if (key.isEmpty())
            continue;
        FMaxKeyLength = std::max(FMaxKeyLength, int(key.size()));
        FIndex.emplace_back(std::move(key), int(i));
    }
    // Stable, so of equal keys the earliest line comes first and alone survives.
    std::stable_sort(FIndex.begin(), FIndex.end(), [cs](const auto& a, const auto& b) {
        return QString::compare(a.first, b.first, cs) < 0;
    });
    FIndex.erase(std::unique(FIndex.begin(), FIndex.end(),
                             [cs](const auto& a, const auto& b) {
                                 return QString::compare(a.first, b.first, cs) == 0;
                             }),
                 FIndex.end());
}

int TSyntAutoReplace::FindKey(const QString& Key) const
{
    const Qt::CaseSensitivity cs = FIgnoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const auto it = std::lower_bound(FIndex.begin(), FIndex.end(), Key, [cs](const auto& entry, const QString& key) {
        return QString::compare(entry.first, key, cs) < 0;
    });
    if (it == FIndex.end() || QString::compare(it->first, Key, cs) != 0)
        return -1;
    return it->second;
}

// ---- look-up and replacing ----------------------------------------------------------------

bool TSyntAutoReplace::CheckChar(QChar C)
{
    bool isWord = ::IsWordChar(C);
    if (OnCheckChar)
        OnCheckChar(this, C.unicode(), isWord);
    return isWord;
}

std::optional<QString> TSyntAutoReplace::Lookup(const QString& Word) const
{
    if (Word.isEmpty() || Word.size() > FMaxKeyLength)
        return std::nullopt;
    const int line = FindKey(Word);
    if (line < 0)
        return std::nullopt;
    const QString& entry = FItems.at(line);
    const qsizetype at = entry.indexOf(FSeparator);
    if (at < 0) {
        if (FCaseConsistancy)
            return entry.trimmed();
        return std::nullopt;
    }
    QString replace = entry.mid(at + 1).trimmed();
    if (FMaintainCase && !replace.isEmpty()) {
        // Every letter, not only the Latin ones: "ŁÓDŹ" must not come out half lowered.
        replace = replace.toLower();
        const QChar first = Word.at(0);
        if (UpCaseChar(first) == first)
            replace[0] = UpCaseChar(replace.at(0));
    }
    return replace;
}

bool TSyntAutoReplace::ApplyReplace(int Pos, int Count, QString Replace)
{
    TSyntMemoCore* memo = SyntMemo();
    bool accept = true;
    if (OnAutoReplace)
        OnAutoReplace(this, Pos, memo->Lines()->GetTextStr().mid(Pos, Count), Replace, accept);
    if (!accept)
        return false;
    const QScopedValueRollback correcting(FCorrecting, true);
    // A read-only editor or protected text refuses the edit: nothing was replaced then.
    return memo->ReplaceText(Pos, Count, Replace);
}

bool TSyntAutoReplace::CorrectAt(int C, int& Delta)
{
    Delta = 0;
    TSyntMemoCore* memo = SyntMemo();
    if (!memo)
        return false;
    const QString& text = memo->Lines()->GetTextStr();
    const int n = int(text.size());
    if (C < 0 || C > n)
        return false;
    int s = C;
    int e = C;
    while (s > 0 && CheckChar(text[s - 1]))
        --s;
    while (e < n && CheckChar(text[e]))
        ++e;
    if (s == e)
        return false;

    std::optional<QString> replace;
    if (!FSmartReplace) {
        if (e - s <= FMaxKeyLength)
            replace = Lookup(text.mid(s, e - s));
    } else {
        // Tails longer than the longest key cannot match: a long word costs no more than
        // a short one.
        for (int t = std::max(s, e - FMaxKeyLength); t < e && !replace; ++t) {
            replace = Lookup(text.mid(t, e - t));
            if (replace)
                s = t;
        }
    }
    if (!replace)
        return false;
    // The handler may change the text it is given: the length gained is measured.
    const int before = memo->TextLength();
    if (!ApplyReplace(s, e - s, *replace))
        return false;
    Delta = memo->TextLength() - before;
    return true;
}

bool TSyntAutoReplace::CorrectCur()
{
    TSyntMemoCore* memo = SyntMemo();
    if (!memo)
        return false;
    int delta = 0;
    return CorrectAt(memo->CaretStrPos(), delta);
}

int TSyntAutoReplace::CorrectAll()
{
    TSyntMemoCore* memo = SyntMemo();
    if (!memo)
        return 0;
    // A copy: the live text changes behind the walk, but only after the position reached,
    // so every offset still to visit holds the same character in both.
    const QString text = memo->Lines()->GetTextStr();
    int count = 0;
    const UpdateGuard update(memo);
    auto handle = [&](int start, int end) {
        if (end - start > FMaxKeyLength)
            return;
        if (std::optional<QString> replace = Lookup(text.mid(start, end - start)))
            if (ApplyReplace(start, end - start, *replace))
                ++count;
    };
    int end = -1;
    for (int i = int(text.size()) - 1; i >= 0; --i) {
        if (CheckChar(text[i])) {
            if (end < 0)
                end = i + 1;
        } else if (end >= 0) {
            handle(i + 1, end);
            end = -1;
        }
    }
    if (end >= 0)
        handle(0, end);
    return count;
}

// ---- the editor's calls -------------------------------------------------------------------

bool TSyntAutoReplace::Activates(QStringView Inserted)
{
    if (!FActivateExpression.isEmpty()) {
        if (Inserted.isEmpty() || !FRegExpr)
            return false;
        // An expression that does not compile, or runs out of its step budget, matches
        // nothing: typing goes on uncorrected.
        int pos = 1;
        return FRegExpr->Match(Inserted, pos);
    }
    if (Inserted.size() == 1)
        return IsSpaceChar(Inserted[0]);
    if (Inserted.size() < 2 || !StartsLineBreak(Inserted[0]))
        return false;
    return std::all_of(Inserted.begin(), Inserted.end(), [](QChar c) { return IsSpaceChar(c); });
}

void TSyntAutoReplace::TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int LineChange)
{
    Q_UNUSED(Sender)
    Q_UNUSED(LineChange)
    if (FCorrecting || !FEnabled || Pos <= 0 || Count <= 0)
        return;
    TSyntMemoCore* memo = SyntMemo();
    if (!memo || memo->IsDestroying())
        return;
    const QString& text = memo->Lines()->GetTextStr();
    if (qsizetype(Pos) + Count > text.size())
        return;
    if (!CheckChar(text[Pos - 1]) || !Activates(QStringView(text).mid(Pos, Count)))
        return;
    int delta = 0;
    if (CorrectAt(Pos, delta))
        // After what was typed: the editor leaves a caret placed during its edit alone.
        memo->SetCaretStrPos(Pos + Count + delta);
}

void TSyntAutoReplace::BeforeExecute(int Command, void* Data, bool& Handled)
{
    Q_UNUSED(Data)
    if (Command == FCorrCurCmd)
        Handled = CorrectCur();
    else if (Command == FCorrAllCmd)
        Handled = CorrectAll() > 0;
}

void TSyntAutoReplace::AfterExecute(int Command, void* Data, bool& Handled)
{
    Q_UNUSED(Command)
    Q_UNUSED(Data)
    Q_UNUSED(Handled)
}

void TSyntAutoReplace::QueryEnabled(int Command, void* Data, bool& Enabled)
{
    Q_UNUSED(Data)
    if (Command == FCorrCurCmd || Command == FCorrAllCmd)
        Enabled = true;
}
