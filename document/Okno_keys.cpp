// The keys of a document window's editor: brackets, quotes and tags closed while typing,
// end tags completed after "</", the block-opening Enter and the placing of "}" in C-like
// code, the keys of the pending region, the shortcuts that insert brackets, quotes and HTML
// entities, the triggers of completion and parameter hints, and the word characters of
// some languages. Every rule follows the language at the caret (fSyntaxLocal).

#include "document/Okno.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumHTMLParser.h"
#include "editing/popups/ecAutoCompletePopup.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/AppServices.h"
#include "platform/ShortCut.h"

#include <QTimer>

#include <algorithm>

namespace {

bool IsCLike(const QString& Key)
{
    return Key == u"php" || Key == u"c" || Key == u"css" || Key == u"c++" || Key == u"javascript" || Key == u"java";
}

bool IsTagLanguage(const QString& Key) { return Key == u"html" || Key == u"xml"; }

bool IsQuote(QChar C) { return C == u'"' || C == u'\''; }

bool IsBlank(QChar C) { return C.unicode() <= 32; }

bool IsLineBreak(QChar C) { return C == u'\r' || C == u'\n'; }

// The character that closes a pair opened by C; a quote closes itself.
QChar ClosingOf(QChar C)
{
    switch (C.unicode()) {
    case u'(':
        return u')';
    case u'[':
        return u']';
    case u'{':
        return u'}';
    case u'<':
        return u'>';
    default:
        return C;
    }
}

bool IsAsciiLetter(QChar C) { return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z'); }

// Clears a flag on every way out of a scope, also when an exception passes.
class FlagGuard {
public:
    explicit FlagGuard(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~FlagGuard() { FFlag = false; }
    FlagGuard(const FlagGuard&) = delete;
    FlagGuard& operator=(const FlagGuard&) = delete;

private:
    bool& FFlag;
};

}  // namespace

void TfOkno::CreateKeyHandlers()
{
    // The form sees every key of the editor first, as a window that embeds the document
    // may want its own keys; what it consumes never reaches the editor's handlers.
    Edytor->OnKeyDown = [this](TCustomSyntaxMemo* sender, quint16& key, Qt::KeyboardModifiers shift) {
        FormKeyDown(this, key, shift);
        if (key != 0)
            EdytorKeyDown(sender, key, shift);
    };
    Edytor->OnKeyPress = [this](TCustomSyntaxMemo* sender, QChar& key) { EdytorKeyPress(sender, key); };
    Edytor->OnKeyUp = [this](TCustomSyntaxMemo* sender, quint16& key, Qt::KeyboardModifiers shift) {
        EdytorKeyUp(sender, key, shift);
    };
    TSyntMemoCore* core = Edytor->Core();
    core->OnCheckChar = [this](TSyntMemoCore* sender, char16_t c, bool& isWord) { EdytorCheckChar(sender, c, isWord); };
    core->OnSelectionChanged = [this](TSyntMemoCore* sender) { EdytorSelectionChanged(sender); };
    FMultiSelection->Bind();
    CreateMouseHandlers();
}

void TfOkno::FormKeyDown(QObject* Sender, quint16& Key, Qt::KeyboardModifiers Shift)
{
    if (onKeyDown)
        onKeyDown(Sender, Key, Shift);
}

void TfOkno::EdytorCheckChar(QObject*, char16_t C, bool& IsWord)
{
    if ((fSyntaxLocal == u"html" && C == u'#') || (fSyntaxLocal == u"php" && C == u'$'))
        IsWord = true;
}

// ---- helpers ----

QChar TfOkno::CharAt(int Offset) const
{
    const QString& text = Lines().GetTextStr();
    return Offset >= 0 && Offset < text.size() ? text.at(Offset) : QChar();
}

void TfOkno::InsertAtCaret(const QString& S)
{
    TSyntMemoCore* core = Edytor->Core();
    core->ReplaceText(core->CaretStrPos(), 0, S);
}

QString TfOkno::TokenRuleAtCaret() const
{
    TClientSyntAnalyzer* analysis = TextSource->SyntObj();
    if (!analysis)
        return {};
    const int index = analysis->TokenAtPos(CaretStrPos());
    if (index < 0 || index >= analysis->TagCount())
        return {};
    const TRuleCollectionItem* rule = analysis->Tags(index).Rule();
    return rule ? rule->GetDisplayName().toLower() : QString();
}

// ---- typed characters ----

void TfOkno::EdytorKeyPress(QObject*, QChar& Key)
{
    if (Key.isNull() || FMultiSelection->KeyPress(Key))
        return;
    TSyntMemoCore* core = Edytor->Core();

    // Wrapping the selection in a pair, unless the selection already is one.
    static const QString wrappers = QStringLiteral("\"'(<[{");
    if (wrappers.contains(Key) && !core->ReadOnly() && core->SelLength() > 0 && core->SelectMode() != ecSyntMemoTypes::msColumn &&
        core->SelText() != QString(Key) && !SystemAutoReplace() && !FPending) {
        const QChar closing = ClosingOf(Key);
        const QString selected = core->SelText();
        if (selected.size() < 2 || (!selected.startsWith(Key) && !selected.endsWith(closing))) {
            const int start = core->SelStart();
            const QString wrapped = Key + selected + closing;
            if (core->ReplaceText(start, int(selected.size()), wrapped)) {
                core->SetCaretStrPos(start + int(wrapped.size()));
                core->SetSelection(start, int(wrapped.size()), true);
            }
            Key = QChar();
            return;
        }
    }

    if (!HasMarkedBlockStyle() || SearchSelCount() > 0 || !(core->SelLength() == 0 || FPending) || core->ReadOnly())
        return;

    // The characters that call for completion or a parameter hint; the key goes on.
    const QChar before = CharAt(CaretStrPos() - 1);
    if (fSyntaxLocal == u"php") {
        if (Key == u'(')
            RunAutoHint->start();
        else if (Key == u'$' || (Key == u'>' && before == u'-'))
            RunAutoComplete->start();
    } else if (IsTagLanguage(fSyntaxLocal)) {
        if (Key == u'<')
            RunAutoComplete->start();
    } else if (fSyntaxLocal == u"javascript") {
        if (Key == u'(')
            RunAutoHint->start();
        else if (Key == u'.')
            RunAutoComplete->start();
    } else if (fSyntaxLocal == u"css") {
        if (Key == u':' || Key == u'{')
            RunAutoComplete->start();
    } else if (fSyntaxLocal == u"latex") {
        if (Key == u'\\')
            RunAutoComplete->start();
    }

    const FlagGuard lock(LockAutoDeselelect);
    PendingKeyPress(Key);
}

bool TfOkno::PendingKeyPress(QChar& Key)
{
    TSyntMemoCore* core = Edytor->Core();
    int L = FPending ? core->SelLength() : 0;

    QString opens;
    if (fopcACB)
        opens = QStringLiteral("([");
    QChar backStop = u';';
    QChar forwardStop = u';';
    bool inString = false;
    const bool cLike = IsCLike(fSyntaxLocal);
    if (cLike && TextSource->SyntObj()) {
        if (fopcACB)
            opens += u'{';
        inString = TokenRuleAtCaret() == u"string";
    }
    const bool tagRules = IsTagLanguage(fSyntaxLocal) || (cLike && inString);
    if (tagRules) {
        if (fopcACB)
            opens += u'<';
        backStop = u'>';
        forwardStop = u'<';
    }

    if (tagRules && Key == u'<' && L > 0) {
        // "<" after a tag whose end is pending leaves that tag first.
        const QString pending = core->SelText();
        const int start = core->SelStart();
        int leaveAt = -1;
        if (pending.endsWith(u'>'))
            leaveAt = start + L;
        else if (pending.size() >= 3 && IsQuote(pending.back()) && pending.at(pending.size() - 2) == u'>')
            leaveAt = start + L - 1;
        if (leaveAt >= 0) {
            EndPending();
            core->ResetSelection();
            core->SetCaretStrPos(leaveAt);
            L = 0;
        }
    }

    const int P = core->CaretStrPos();
    if (tagRules && Key == u'/' && fopcACT && P > 0 && CharAt(P - 1) == u'<') {
        // The end tag of the innermost element still open before the caret.
        const QString& text = Lines().GetTextStr();
        const bool tagEndThere = CharAt(P) == u'>';
        int G = -1;
        int E = -1;
        int depth = 0;
        for (int i = P - 2; i >= 0; --i) {
            const QChar c = text.at(i);
            if (c == u'>') {
                if (CharAt(i - 1) != u'/')
                    G = i;
                E = i;
            } else if (IsBlank(c)) {
                E = i;
            } else if (c == u'<' && G >= 0) {
                const QChar next = CharAt(i + 1);
                if (next == u'/' || next == u':' || IsAsciiLetter(next)) {
                    const QString name = text.mid(i + 1, std::max(0, E - i - 1));
                    depth += name.startsWith(u'/') ? -1 : 1;
                    if (depth == 1) {
                        const QString inserted = u'/' + name + (tagEndThere ? QString() : QStringLiteral(">"));
                        InsertAtCaret(inserted);
                        core->SetCaretStrPos(P + 1);
                        StartPending(P + 1, L + int(inserted.size()) - 1);
                        Key = QChar();
                        return true;
                    }
                    G = -1;
                }
            }
        }
    }

    // Typing into the pending region, or over its first character.
    if (L >= 1 && L <= 19 && !opens.contains(Key) && Key != u'\b' && Key != u'\n' && Key != u'\r' && FPending) {
        const QString pending = core->SelText();
        if (std::none_of(pending.cbegin(), pending.cend(), IsLineBreak)) {
            if (Key == pending.front()) {
                core->SetCaretStrPos(P + 1);
                if (L - 1 < 1) {
                    EndPending();
                    core->ResetSelection();
                } else {
                    StartPending(P + 1, L - 1);
                }
                Key = QChar();
                return true;
            }
            if (!IsQuote(Key)) {
                InsertAtCaret(QString(Key));
                core->SetCaretStrPos(P + 1);
                StartPending(P + 1, L);
                Key = QChar();
                return true;
            }
        }
    }

    QString pairs = opens;
    if (fopcACB)
        pairs += QStringLiteral("\"'");
    if (!pairs.contains(Key))
        return false;
    const QChar closing = ClosingOf(Key);
    const bool quote = IsQuote(Key);
    // A quote is counted on its own line: any line break stops the count, whatever breaks
    // the file uses.
    auto stopsBack = [&](QChar c) { return quote ? IsLineBreak(c) : c == backStop; };
    auto stopsForward = [&](QChar c) { return quote ? IsLineBreak(c) : c == forwardStop; };
    const QString& text = Lines().GetTextStr();
    const int length = int(text.size());
    int count = 0;
    auto tally = [&](QChar c) {
        if (c == Key)
            ++count;
        else if (c == closing)
            --count;
    };
    for (int i = P - 1; i >= 0 && !stopsBack(text.at(i)); --i)
        tally(text.at(i));
    for (int i = P; i < length && !stopsForward(text.at(i)); ++i)
        tally(text.at(i));

    static const QString brackets = QStringLiteral("()<>[]{}");
    const QChar after = CharAt(P);
    const int oldStart = core->SelStart();
    if (count % 2 == 0 && (IsBlank(after) || brackets.contains(after))) {
        InsertAtCaret(QString(Key) + closing);
        core->SetCaretStrPos(P + 1);
        StartPending(P + 1, L + 1);
    } else {
        InsertAtCaret(QString(Key));
        core->SetCaretStrPos(P + 1);
        if (L > 0)
            StartPending(oldStart + 1, L);
    }
    Key = QChar();
    return true;
}

// ---- keys pressed ----

void TfOkno::EdytorKeyDown(QObject*, quint16& Key, Qt::KeyboardModifiers Shift)
{
    LastKeyDown = Key;
    if (FMultiSelection->KeyDown(Key))
        return;
    RunAutoComplete->stop();
    RunAutoHint->stop();
    if (!HasMarkedBlockStyle())
        return;
    if (AutoCompletePopup->Visible() && Key == VirtualKey::Return) {
        AutoCompletePopup->CloseUp(true);
        Key = 0;
        return;
    }
    // A read-only text takes no typing aid: the keys go to the editor, which refuses them.
    if (!Edytor->Core()->ReadOnly() && (SmartKeyDown(Key, Shift) || PendingKeyDown(Key, Shift) || ShortcutKeyDown(Key, Shift)))
        return;
    FMultiSelection->HighlightKeyDown(Key, Shift, FPending);
}

bool TfOkno::SmartKeyDown(quint16& Key, Qt::KeyboardModifiers Shift)
{
    const bool enter = Key == VirtualKey::Return && Shift != Qt::ShiftModifier;
    const bool closingBrace = Key == VirtualKey::OemCloseBracket && Shift == Qt::ShiftModifier;
    if ((!enter && !closingBrace) || AutoCompletePopup->Visible() || SearchSelCount() > 0 || !IsCLike(fSyntaxLocal))
        return false;
    TSyntMemoCore* core = Edytor->Core();
    const QString rule = TokenRuleAtCaret();
    int P = core->CaretStrPos();
    if (rule.startsWith(QStringLiteral("comment")) || rule == u"string")
        return false;
    if (FPending && !(CharAt(P - 1) == u'{' && CharAt(P) == u'}'))
        return false;

    const QString& text = Lines().GetTextStr();
    // The blanks at the start of the line that holds Offset, up to the first other
    // character or Offset itself.
    auto indentOf = [&](int Offset) {
        const int line = core->StrPosToCaretPos(TextPos(Offset)).Y;
        int i = core->CaretPosToStrPos(TCaretPos{0, line}).Value();
        int n = 0;
        for (; i < Offset && IsBlank(text.at(i)); ++i)
            ++n;
        return n;
    };

    if (enter) {
        if (FPending) {
            EndPending();
            core->ResetSelection();
        }
        P = core->CaretStrPos();
        int b = P - 1;
        while (b > 0 && IsBlank(text.at(b)))
            --b;
        if (b < 0 || text.at(b) != u'{')
            return false;
        int f = b + 1;
        while (f < text.size() && text.at(f) == u' ')
            ++f;
        const bool closing = f < text.size() && text.at(f) == u'}' && f - b <= 100;
        const int n = indentOf(b);
        const QString lineBreak = NewLine();
        QString inserted = lineBreak + QString(n + 4, u' ');
        if (closing)
            inserted += lineBreak + QString(n, u' ');
        const int line = core->CaretPos().Y;
        InsertAtCaret(inserted);
        core->SetCaretPos(TCaretPos{n + 4, line + 1});
        Key = 0;
        return true;
    }

    const int line = core->CaretPos().Y;
    if (!Lines().Strings(line).trimmed().isEmpty())
        return false;
    int depth = -1;
    int i = P - 1;
    for (; i >= 0; --i) {
        if (text.at(i) == u'{')
            ++depth;
        else if (text.at(i) == u'}')
            --depth;
        if (depth == 0)
            break;
    }
    if (i < 0 || text.at(i) != u'{')
        return false;
    // The blank line takes the indentation of the line of "{", where the "}" typed next lands.
    const int n = indentOf(i);
    const int lineStart = core->CaretPosToStrPos(TCaretPos{0, line}).Value();
    const int lineLength = int(Lines().Strings(line).size());
    core->ReplaceText(lineStart, lineLength, QString(n, u' '));
    core->SetCaretPos(TCaretPos{n, line});
    Key = 0;
    return true;
}

bool TfOkno::PendingKeyDown(quint16& Key, Qt::KeyboardModifiers Shift)
{
    if ((Key != VirtualKey::Back && Key != VirtualKey::Tab && Key != VirtualKey::Return && Key != VirtualKey::Escape) ||
        Shift == Qt::ShiftModifier || SearchSelCount() > 0 || !FPending)
        return false;
    TSyntMemoCore* core = Edytor->Core();
    const int P = core->CaretStrPos();
    const int L = core->SelLength();
    const quint16 key = Key;
    Key = 0;
    const FlagGuard lock(LockAutoDeselelect);
    if (key == VirtualKey::Escape) {
        EndPending();
        core->ClearSelection();
        return true;
    }
    if (key == VirtualKey::Back) {
        if (P > 0) {
            core->ReplaceText(P - 1, 1, QString());
            core->SetCaretStrPos(P - 1);
        }
        StartPending(core->CaretStrPos(), 1);
        return true;
    }
    // Tab and Enter jump out of the region; after a PHP opening tag the block closes.
    EndPending();
    if (P >= 3 && CharAt(P) == u'>' && Lines().GetTextStr().mid(P - 3, 3) == u"php") {
        core->ResetSelection();
        const QString lineBreak = NewLine();
        core->ReplaceText(P, 1, lineBreak + QStringLiteral("?>"));
        core->SetCaretStrPos(P + int(lineBreak.size()));
        return true;
    }
    core->ResetSelection();
    const int end = P + L;
    core->SetCaretStrPos(end);
    if (Shift == Qt::ControlModifier && CharAt(end - 1) == u'>' && CharAt(end - 2) != u'/') {
        // Ctrl makes the tag just left self-closing.
        core->ReplaceText(end - 1, 0, QStringLiteral("/"));
        core->SetCaretStrPos(end + 1);
    }
    return true;
}

bool TfOkno::ShortcutKeyDown(quint16& Key, Qt::KeyboardModifiers Shift)
{
    struct Row {
        quint8 key;
        Qt::KeyboardModifiers shift;
        bool tagDocuments;
        const char16_t* text;
    };
    constexpr Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    constexpr Qt::KeyboardModifiers alt = Qt::AltModifier;
    constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    // The command row puts the selected text between the two quotation entities.
    static const Row rows[] = {
        {VirtualKey::OemSlash, ctrl, false, u"/"},
        {VirtualKey::OemQuote, ctrl, false, u"'"},
        {VirtualKey::OemQuote, ctrl | shift, false, u"\""},
        {VirtualKey::OemComma, alt, false, u"<"},
        {VirtualKey::OemOpenBracket, alt, false, u"["},
        {VirtualKey::OemOpenBracket, alt | shift, false, u"{"},
        {VirtualKey::OemComma, ctrl, true, u"&lt;"},
        {VirtualKey::OemPeriod, ctrl, true, u"&gt;"},
        {VirtualKey::Space, ctrl, true, u"&nbsp;"},
        {VirtualKey::Return, ctrl, true, u"<br />"},
        {VirtualKey::OemQuote, ctrl | alt, true, nullptr},
        {VirtualKey::OemComma, ctrl | alt, true, u"&laquo;"},
        {VirtualKey::OemPeriod, ctrl | alt, true, u"&raquo;"},
    };
    const Qt::KeyboardModifiers mods = Shift & (ctrl | alt | shift);
    for (const Row& row : rows) {
        if (row.key != Key || row.shift != mods || (row.tagDocuments && !IsTagLanguage(fSyntax)))
            continue;
        Key = 0;
        if (row.text)
            Edytor->Core()->InsertText(QString::fromUtf16(row.text));
        else
            App().RunCommand(QStringLiteral("insert:&bdquo;#_#&rdquo;"));
        return true;
    }
    return false;
}

void TfOkno::EdytorKeyUp(QObject*, quint16& Key, Qt::KeyboardModifiers Shift)
{
    if (Key != VirtualKey::Return || Shift != Qt::ShiftModifier)
        return;
    Key = 0;
    // The list opens on the document as it is now: the HTML provider reads it anew.
    if (fSyntaxLocal == u"html" && Providers)
        Providers->HTMLParser().SetFirstRun(true);
    AutoCompletePopup->Execute();
}
