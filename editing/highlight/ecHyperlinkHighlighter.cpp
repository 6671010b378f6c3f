/*
 * Finds links in the editor's text by a list of regular-expression rules and opens them on a click
 * with Ctrl held. The base class's pass calls CheckRange, which tries the rules through ScanAt and
 * stores each match in FRanges together with its rule and its finished command. A click looks up
 * the range at the caret and gives it to OpenRange, which works from that stored command. Changing
 * the rules discards the ranges found so far, as they came from the former rules.
 */
#include "editing/highlight/ecHyperlinkHighlighter.h"

#include "editor/ecSyntMemoCore.h"
#include "engine/ecZRegExpr.h"
#include "platform/AppServices.h"
#include "platform/Font.h"
#include "storage/LumFMUtilsOpen.h"

#include <QDesktopServices>

// ---- THyperlinkRule ----

THyperlinkRule::THyperlinkRule() : FRegExpr(std::make_unique<TecRegExpr>())
{
    // Letters in any case; blanks in the expression only lay it out.
    FRegExpr->SetModifierMask(TecRegExpr::mfI | TecRegExpr::mfG | TecRegExpr::mfM | TecRegExpr::mfX);
}

THyperlinkRule::~THyperlinkRule() = default;

QString THyperlinkRule::Expression() const { return FRegExpr->Expression(); }

void THyperlinkRule::SetExpression(const QString& Value)
{
    FRegExpr->SetExpression(Value);
    // A faulty expression is shown to the user and not thrown further, so loading a set of rules
    // goes on with the next one.
    try {
        FRegExpr->Compile(Value);
    } catch (const ERegExprError& e) {
        App().ShowMessageError(e.Message());
    }
    Changed(false);
}

void THyperlinkRule::SetShellCommand(const QString& Value)
{
    FShellCommand = Value;
    Changed(false);
}

// ScanAt copies the index into each range it adds, and GetStyleList uses it to pick a shared
// style.
void THyperlinkRule::SetStyleIndex(int Value)
{
    FStyleIndex = Value;
    Changed(false);
}

// Goes through the setters, so the copied expression is compiled here too.
void THyperlinkRule::Assign(const TPersistent* Source)
{
    if (const auto* rule = qobject_cast<const THyperlinkRule*>(Source)) {
        SetExpression(rule->Expression());
        SetShellCommand(rule->ShellCommand());
        return;
    }
    TSyntCollectionItem::Assign(Source);
}

// ---- THyperlinkRuleCollection ----

THyperlinkRuleCollection::THyperlinkRuleCollection(THyperlinkHighlighter* Owner)
    : TSyntCollection(TCollectionItemClass::Of<THyperlinkRule>(), Owner), FHighlighter(Owner)
{
}

// Clear schedules no pass, so after a change of rules the links return with the next edit or an
// explicit run.
void THyperlinkRuleCollection::Update(TCollectionItem* Item)
{
    TSyntCollection::Update(Item);
    if (FHighlighter)
        FHighlighter->Clear();
}

// ---- THyperlinkHighlighter ----

THyperlinkHighlighter::THyperlinkHighlighter(QObject* AOwner)
    : TCustomHighlighter(AOwner), FRules(std::make_unique<THyperlinkRuleCollection>(this))
{
    FStyle->SetFormatType(ftFontAttr);
    FStyle->SetBgColor(clNone);
    FStyle->Font()->SetColor(clBlue);
    FStyle->Font()->SetStyle(TFont::TFontStyles(fsUnderline));
}

THyperlinkHighlighter::~THyperlinkHighlighter() = default;

void THyperlinkHighlighter::SetRules(const THyperlinkRuleCollection* Value)
{
    if (Value)
        FRules->Assign(Value);
}

namespace {

struct RuleText {
    const char16_t* name;
    const char16_t* command;
    const char16_t* expression;
};

void AddRules(THyperlinkRuleCollection& rules, const RuleText (&texts)[4])
{
    // Groups the setters' changes into one update for the whole set.
    rules.BeginUpdate();
    for (const RuleText& t : texts) {
        THyperlinkRule* rule = rules.Add();
        rule->SetDisplayName(QString::fromUtf16(t.name));
        rule->SetShellCommand(QString::fromUtf16(t.command));
        rule->SetExpression(QString::fromUtf16(t.expression));
    }
    rules.EndUpdate();
}

// The host needs at least one dot, so a name at a bare host is no match. Unlike the rule below,
// this one takes in the mailto: prefix and any blanks after it.
const char16_t* const MailtoExpression = uR"(mailto:\s*[_a-z\d\-\.]+@[_a-z\d\-]+(\.[_a-z\d\-]+)+)";
const char16_t* const MailExpression = uR"(\b[_a-z\d\-\.]+@[_a-z\d\-]+(\.[_a-z\d\-]+)+)";

}  // namespace

// Adds to the rules already present. The blanks in the first expression are layout only, as the
// rules are compiled with mfX; its optional group before the host accepts a name and password.
void THyperlinkHighlighter::AddStandardRules()
{
    static const RuleText texts[4] = {
        {u"http & ftp", u"\\0",
         uR"((https?|ftp):// (\w+\:\w+@)? [\w\d\-]+(\.[\w\d\-]+)+(:\d\d?\d?\d?\d?)?(((/~?[%+\w\d\-\\\.,=]*)+)*))"
         uR"((\?[^\s="']+=[^\s=&"']+(&[^\s=&"']+ =?([^\s=&"']+)? )*)?((\#|=)[\w\d\-=,%+]+)?)"},
        {u"http (www)", u"http://\\0",
         uR"(www(\.[\w\d\-]+)+(:\d\d?\d?\d?\d?)?(((/~?[%+\w\d\-\\\.]*)+)*)(\?[^\s=&"]+=[^\s=&"']+(&[^\s=&"']+=[^\s=&"']+)*)?)"
         uR"((\#[\w\d\-=,%+]+)?)"},
        {u"e-mail (mailto)", u"\\0", MailtoExpression},
        {u"e-mail", u"mailto:\\0", MailExpression},
    };
    AddRules(*FRules, texts);
}

void THyperlinkHighlighter::SetDocumentWindowRules()
{
    static const RuleText texts[4] = {
        {u"http & ftp", u"\\0",
         uR"((https?|ftp)://[\w\d\-]+(\.[\w\d\-]+)+(:\d\d?\d?\d?\d?)?(((/~?[%+\w\d\-\\\.]*)+)*))"
         uR"((\?[^\s=&"']+=[^\s=&"']+(&[^\s=&"']+=[^\s=&"']+)*)?(\#[\w\d\-%+]+)?)"},
        {u"http (www)", u"http://\\0",
         uR"(www(\.[\w\d\-]+)+(:\d\d?\d?\d?\d?)?(((/~?[%+\w\d\-\\\.]*)+)*)(\?[^\s=&"]+=[^\s=&"']+(&[^\s=&"']+=[^\s=&"']+)*)?)"
         uR"((\#[\w\d\-%+]+)?)"},
        {u"e-mail (mailto)", u"\\0", MailtoExpression},
        {u"e-mail", u"mailto:\\0", MailExpression},
    };
    // Unlike AddStandardRules, this replaces the rules, so calling it again gives the same four.
    FRules->Clear();
    AddRules(*FRules, texts);
    FStyle->Font()->SetColor(clBlue);
    FStyle->Font()->SetStyle(TFont::TFontStyles(fsUnderline));
}

// P is 1-based and must lie within the text. Returns how far to move on: the length of the match,
// or 1 if no rule fits. The first enabled rule that matches wins, even if a later one would match
// more.
int THyperlinkHighlighter::ScanAt(const QString& Text, int P)
{
    const QChar first = Text.at(P - 1);
    for (int i = 0; i < FRules->Count(); ++i) {
        THyperlinkRule* rule = FRules->Items(i);
        if (!rule->Enabled())
            continue;
        TecRegExpr* re = rule->RegExpr();
        // A cheap test of the first character spares most positions the full match.
        if (!re->CanStartWith(first))
            continue;
        const int len = re->MatchLength(Text, P);
        // An empty match would not move the scan forward, so it counts as none.
        if (len <= 0)
            continue;
        QString command;
        if (!rule->ShellCommand().isEmpty())
            command = re->Substitute(Text, rule->ShellCommand());
        FRanges->Add(std::make_unique<THyperlinkRange>(P - 1, P - 1 + len, rule->StyleIndex(), rule, command));
        // Moving past the whole match keeps the www inside an http link from being found as a
        // second link.
        return len;
    }
    return 1;
}

// A match must begin before EndPos but may run past it. For positions 1 to 201, a match of 20
// characters at 195 moves p to 215, and the result is offset 214, where the next step begins.
int THyperlinkHighlighter::CheckRange(const QString& Text, int StartPos, int EndPos)
{
    int p = StartPos;
    // Positions are 1-based, so the text's length plus one is the first position past its end.
    const int last = std::min(EndPos, int(Text.size()) + 1);
    while (p < last)
        p += ScanAt(Text, p);
    return std::max(p - 1, EndPos - 1);
}

bool THyperlinkHighlighter::HandleMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    Q_UNUSED(Button) Q_UNUSED(X) Q_UNUSED(Y)
    TSyntMemoCore* editor = Editor();
    if (!FActive || !Shift.testFlag(Qt::ControlModifier) || !editor)
        return false;
    // The range is looked up at the caret and not at X and Y, so the caret must already be where
    // the click was.
    auto* range = dynamic_cast<THyperlinkRange*>(HltRangeObjAt(editor->CaretPosToStrPos(editor->CaretPos()).Value()));
    return range ? OpenRange(range) : false;
}

bool THyperlinkHighlighter::OpenRange(THyperlinkRange* Range)
{
    bool handled = false;
    if (OnExecute)
        OnExecute(this, Range, handled);
    // Without a rule or a command there is nothing to open, and the click is left to the editor.
    if (!Range->FRule || Range->FRule->ShellCommand().isEmpty())
        return false;
    // Document text decides what opens: only web and mail addresses and existing local
    // files reach the desktop, so a link can never start a program.
    const QUrl url = OpenableUrl(Range->FShellCommand);
    // An address that is refused opens nothing, yet the click still counts as handled.
    if (url.isValid())
        QDesktopServices::openUrl(url);
    return true;
}
