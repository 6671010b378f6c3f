// The typing aids of a document window's editor: brackets, quotes and tags closed while
// typing, end tags completed after "</", the block-opening Enter and the placing of "}" in
// C-like code, the keys of the pending region, the shortcuts that insert brackets, quotes and
// HTML entities, the triggers of completion and parameter hints, and the word characters of
// some languages. Every rule follows the language at the caret.
//
// The pending region: the closing characters the aids put after the caret for the user, kept
// selected and drawn on red until the user types over them, jumps out of them or moves
// elsewhere. The mark belongs to this document alone: the lexer's own marked-block style,
// which every document of that language shares and the analysis reads while it runs, is
// never changed for it.

#include "document/DocumentAssist.h"
#include "document/FlagScope.h"
#include "document/MultiSelection.h"
#include "editing/popups/ecAutoCompletePopup.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_styles.h"
#include "engine/ecSyntAnal_textsource.h"
#include "platform/AppServices.h"
#include "platform/ShortCut.h"

#include <QTimer>

#include <algorithm>
#include <utility>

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

}  // namespace

TDocumentAssist::TDocumentAssist(TSyntMemoCore& Editor, Window Owner) : FEditor(Editor), FWindow(std::move(Owner)) {}

const TSyntMemoStrings& TDocumentAssist::Lines() const { return *FWindow.TextSource.Lines(); }

int TDocumentAssist::CaretOffset() const { return FEditor.CaretPosToStrPos(FEditor.CaretPos()).Value(); }

void TDocumentAssist::EdytorCheckChar(char16_t C, bool& IsWord)
{
    if ((FWindow.Language == u"html" && C == u'#') || (FWindow.Language == u"php" && C == u'$'))
        IsWord = true;
}

// ---- helpers ----

QChar TDocumentAssist::CharAt(int Offset) const
{
    const QString& text = Lines().GetTextStr();
    return Offset >= 0 && Offset < text.size() ? text.at(Offset) : QChar();
}

void TDocumentAssist::InsertAtCaret(const QString& S)
{
    TSyntMemoCore* core = &FEditor;
    core->ReplaceText(core->CaretStrPos(), 0, S);
}

QString TDocumentAssist::TokenRuleAtCaret() const
{
    TClientSyntAnalyzer* analysis = FWindow.TextSource.SyntObj();
    if (!analysis)
        return {};
    const int index = analysis->TokenAtPos(CaretOffset());
    if (index < 0 || index >= analysis->TagCount())
        return {};
    const TRuleCollectionItem* rule = analysis->Tags(index).Rule();
    return rule ? rule->GetDisplayName().toLower() : QString();
}

// ---- typed characters ----

void TDocumentAssist::EdytorKeyPress(QChar& Key)
{
    if (Key.isNull() || FWindow.Ranges.KeyPress(Key))
        return;
    TSyntMemoCore* core = &FEditor;

    // Wrapping the selection in a pair, unless the selection already is one.
    static const QString wrappers = QStringLiteral("\"'(<[{");
    if (wrappers.contains(Key) && !core->ReadOnly() && core->SelLength() > 0 && core->SelectMode() != ecSyntMemoTypes::msColumn &&
        core->SelText() != QString(Key) && !FWindow.Ranges.SystemAutoReplace() && !FPending) {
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

    if (!HasMarkedBlockStyle() || !FWindow.Ranges.MemSearchSel.empty() || !(core->SelLength() == 0 || FPending) ||
        core->ReadOnly())
        return;

    // The characters that call for completion or a parameter hint; the key goes on.
    const QChar before = CharAt(CaretOffset() - 1);
    if (FWindow.Language == u"php") {
        if (Key == u'(')
            FWindow.HintTimer.start();
        else if (Key == u'$' || (Key == u'>' && before == u'-'))
            FWindow.CompletionTimer.start();
    } else if (IsTagLanguage(FWindow.Language)) {
        if (Key == u'<')
            FWindow.CompletionTimer.start();
    } else if (FWindow.Language == u"javascript") {
        if (Key == u'(')
            FWindow.HintTimer.start();
        else if (Key == u'.')
            FWindow.CompletionTimer.start();
    } else if (FWindow.Language == u"css") {
        if (Key == u':' || Key == u'{')
            FWindow.CompletionTimer.start();
    } else if (FWindow.Language == u"latex") {
        if (Key == u'\\')
            FWindow.CompletionTimer.start();
    }

    const FlagScope lock(FWindow.SelectionLock);
    PendingKeyPress(Key);
}

bool TDocumentAssist::PendingKeyPress(QChar& Key)
{
    TSyntMemoCore* core = &FEditor;
    int L = FPending ? core->SelLength() : 0;

    QString opens;
    if (fopcACB)
        opens = QStringLiteral("([");
    QChar backStop = u';';
    QChar forwardStop = u';';
    bool inString = false;
    const bool cLike = IsCLike(FWindow.Language);
    if (cLike && FWindow.TextSource.SyntObj()) {
        if (fopcACB)
            opens += u'{';
        inString = TokenRuleAtCaret() == u"string";
    }
    const bool tagRules = IsTagLanguage(FWindow.Language) || (cLike && inString);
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

void TDocumentAssist::EdytorKeyDown(quint16& Key, Qt::KeyboardModifiers Shift)
{
    FWindow.LastKeyDown = Key;
    if (FWindow.Ranges.KeyDown(Key))
        return;
    FWindow.CompletionTimer.stop();
    FWindow.HintTimer.stop();
    if (!HasMarkedBlockStyle())
        return;
    if (FWindow.CompletionList.Visible() && Key == VirtualKey::Return) {
        FWindow.CompletionList.CloseUp(true);
        Key = 0;
        return;
    }
    // A read-only text takes no typing aid: the keys go to the editor, which refuses them.
    if (!FEditor.ReadOnly() && (SmartKeyDown(Key, Shift) || PendingKeyDown(Key, Shift) || ShortcutKeyDown(Key, Shift)))
        return;
    FWindow.Ranges.HighlightKeyDown(Key, Shift, FPending);
}

bool TDocumentAssist::SmartKeyDown(quint16& Key, Qt::KeyboardModifiers Shift)
{
    const bool enter = Key == VirtualKey::Return && Shift != Qt::ShiftModifier;
    const bool closingBrace = Key == VirtualKey::OemCloseBracket && Shift == Qt::ShiftModifier;
    if ((!enter && !closingBrace) || FWindow.CompletionList.Visible() || !FWindow.Ranges.MemSearchSel.empty() ||
        !IsCLike(FWindow.Language))
        return false;
    TSyntMemoCore* core = &FEditor;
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
        const QString lineBreak = Lines().NewLineBreak();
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

bool TDocumentAssist::PendingKeyDown(quint16& Key, Qt::KeyboardModifiers Shift)
{
    if ((Key != VirtualKey::Back && Key != VirtualKey::Tab && Key != VirtualKey::Return && Key != VirtualKey::Escape) ||
        Shift == Qt::ShiftModifier || !FWindow.Ranges.MemSearchSel.empty() || !FPending)
        return false;
    TSyntMemoCore* core = &FEditor;
    const int P = core->CaretStrPos();
    const int L = core->SelLength();
    const quint16 key = Key;
    Key = 0;
    const FlagScope lock(FWindow.SelectionLock);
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
        const QString lineBreak = Lines().NewLineBreak();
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

bool TDocumentAssist::ShortcutKeyDown(quint16& Key, Qt::KeyboardModifiers Shift)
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
        if (row.key != Key || row.shift != mods || (row.tagDocuments && !IsTagLanguage(FWindow.Syntax)))
            continue;
        Key = 0;
        if (row.text)
            FEditor.InsertText(QString::fromUtf16(row.text));
        else
            App().RunCommand(QStringLiteral("insert:&bdquo;#_#&rdquo;"));
        return true;
    }
    return false;
}

void TDocumentAssist::EdytorKeyUp(quint16& Key, Qt::KeyboardModifiers Shift)
{
    if (Key != VirtualKey::Return || Shift != Qt::ShiftModifier)
        return;
    Key = 0;
    // The list opens on the document as it is now: the HTML provider reads it anew.
    if (FWindow.Language == u"html" && FWindow.ReadDocumentAnew)
        FWindow.ReadDocumentAnew();
    FWindow.CompletionList.Execute();
}

// ---- the pending region ----

bool TDocumentAssist::HasMarkedBlockStyle() const
{
    const TSyntAnalyzer* lexer = FWindow.TextSource.SyntaxAnalyzer();
    return lexer && lexer->MarkedBlock();
}

void TDocumentAssist::StartPending(int Start, int Length)
{
    TSyntMemoCore* core = &FEditor;
    const TSyntAnalyzer* lexer = FWindow.TextSource.SyntaxAnalyzer();
    if (!lexer || !lexer->MarkedBlock() || Length <= 0) {
        EndPending();
        core->SetSelection(Start, 0, true);
        return;
    }
    if (!FPendingStyle) {
        FPendingStyle = new TSyntaxFormat;
        FPendingStyle->setParent(FWindow.StyleOwner);
        FPendingStyle->setObjectName(QStringLiteral("PendingStyle"));
    }
    // The selection's own look, taken afresh (the user may have changed the style), on red.
    FPendingStyle->Assign(lexer->MarkedBlock());
    FPendingStyle->SetBgColorNoChange(kPendingColor);
    FPending = true;
    core->SetSelection(Start, Length, true);
    core->SetSelectionStyleOverride(FPendingStyle);
    core->Invalidate();
}

void TDocumentAssist::EndPending()
{
    if (!FPending)
        return;
    FPending = false;
    FEditor.SetSelectionStyleOverride(nullptr);
    FEditor.Invalidate();
}

void TDocumentAssist::EdytorSelectionChanged()
{
    // A click, an arrow key or a command moved the selection: what was pending is plain
    // text now. The aids themselves move the selection with the lock set.
    if (FPending && !FWindow.SelectionLock)
        EndPending();
}
