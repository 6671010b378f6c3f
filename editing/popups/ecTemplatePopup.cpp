/*
 * Completes the word before the caret into a code template, or lets the user pick one. Execute
 * leaves that word selected, and the selection is what ties the steps together: InsertTemplate
 * clears it before inserting, and CalcPopupSize may read it as the filter of the list.
 * CalcPopupSize rebuilds FEntries and sets the list box to the same count, after which a row
 * number of the list box is an index into FEntries for drawing, searching, the code hint and
 * acceptance. Entries only refer to templates owned elsewhere, so replacing the own collection or
 * losing the outside lexer closes the list and empties FEntries.
 */
#include "editing/popups/ecTemplatePopup.h"

#include "editing/popups/ecTemplateText.h"
#include "editing/popups/ecToolHint.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_chars.h"
#include "engine/ecStringList.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_lexer.h"
#include "platform/ClipboardService.h"

#include <QApplication>
#include <QCollator>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

// The rows a list with a drop-down count of 0 shows.
constexpr int DefaultDropDownRows = 8;
// Room between the name and the description when both are shown.
constexpr int ColumnGap = 15;

// Milliseconds since the first call, which starts the clock. SearchKey uses only the difference
// between two readings, so the starting point doesn't matter.
qint64 SystemTicks()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

QFont BoldOf(QFont Font)
{
    Font.setBold(true);
    return Font;
}

}  // namespace

// The row height is the font's height plus 2, which leaves one pixel above and one below the text
// that DrawEntry places. It is taken from the list's font here, and CalcPopupSize later multiplies
// it by the number of rows.
TTemplatePopup::TTemplatePopup(QObject* Owner)
    : TSyntMemoPopupList(Owner), FTemplates(std::make_unique<TCodeTemplates>()), FTickSource(SystemTicks)
{
    FCommandID = 701;
    ListBox()->SetFixedItemHeight(true);
    ListBox()->SetItemHeight(QFontMetrics(ListBox()->font()).height() + 2);
    ListBox()->OnDrawItem = [this](QPainter& p, const QRect& r, int row, bool selected) {
        DrawEntry(p, r, row, selected);
    };
}

TTemplatePopup::~TTemplatePopup()
{
    // The callback captures this object, while the list box is reached through the base class,
    // whose part is destroyed after FEntries. Without the reset a late repaint could call
    // DrawEntry on members that are gone.
    ListBox()->OnDrawItem = nullptr;
}

// The list is closed and emptied first because its entries may point to templates that Assign or
// Clear replaces. A null Value leaves the own collection empty.
void TTemplatePopup::SetTemplates(const TCodeTemplates* Value)
{
    CloseUp(false);
    FEntries.clear();
    if (Value)
        FTemplates->Assign(Value);
    else
        FTemplates->Clear();
}

void TTemplatePopup::SetExternSource(TSyntAnalyzer* Value)
{
    if (FExternSource == Value)
        return;
    // The old source's destroyed handler has to go: left connected, the end of a lexer no longer
    // in use would close the list and reset FExternSource, which by then names another one.
    if (FExternSource)
        disconnect(FExternSource, nullptr, this, nullptr);
    FExternSource = Value;
    if (Value)
        connect(Value, &QObject::destroyed, this, [this]() {
            // The open list may hold entries of the dying lexer, so it is closed and emptied
            // before anything can draw or accept them.
            CloseUp(false);
            FEntries.clear();
            FExternSource = nullptr;
        });
}

// Null without an editor, without an analysis, or when the analysis names no lexer for the caret's
// position; callers treat that as having no lexer templates.
TSyntAnalyzer* TTemplatePopup::LexerAtCaret() const
{
    TCustomSyntaxMemo* memo = SyntMemo();
    TClientSyntAnalyzer* analysis = memo ? memo->Core()->SyntObj() : nullptr;
    return analysis ? analysis->AnalyzerAtPos(memo->Core()->CaretStrPos()) : nullptr;
}

bool TTemplatePopup::Execute()
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return true;
    TSyntMemoCore* core = memo->Core();
    TSyntAnalyzer* lexer = FOptions.testFlag(ctIncludeLexer) ? LexerAtCaret() : nullptr;
    int available = lexer ? lexer->CodeTemplates()->Count() : 0;
    if (FOptions.testFlag(ctIncludeOwn))
        available += FTemplates->Count();
    // Outside templates alone do not make the command act.
    if (available == 0)
        return true;

    const TCaretPos caret = core->CaretPos();
    if (caret.Y < core->LineCount()) {
        const QString line = core->Lines()->Strings(caret.Y);
        const bool atEnd = caret.X >= line.size();
        // Inside a word nothing expands: the list opens unfiltered.
        if (atEnd || !IsWordChar(line.at(caret.X))) {
            // Walks left over word characters to the start of the word. With "x = for" and the
            // caret at 7, start stops at 4 and the word is "for". A caret beyond the end of the
            // line has no word before it, so start stays at the caret.
            int start = caret.X;
            if (start <= line.size())
                while (start > 0 && IsWordChar(line.at(start - 1)))
                    --start;
            else
                start = caret.X;
            if (start < caret.X) {
                const QString word = line.mid(start, caret.X - start);
                TCodeTemplate* found = nullptr;
                // The first collection that knows the word wins: the popup's own, then the
                // lexer's, then the outside source. An own template therefore hides a lexer
                // template of the same name.
                if (FOptions.testFlag(ctIncludeOwn))
                    found = FTemplates->FindTemplate(word);
                if (!found && lexer)
                    found = lexer->CodeTemplates()->FindTemplate(word);
                if (!found && FExternSource)
                    found = FExternSource->CodeTemplates()->FindTemplate(word);
                const int wordStart = core->CaretPosToStrPos(TCaretPos{start, caret.Y}).Value();
                // The word is selected whether or not a template was found. InsertTemplate needs
                // the selection to replace the word, and the list opened below can use it as its
                // filter.
                core->SetSelection(wordStart, caret.X - start, false);
                if (found) {
                    InsertTemplate(found);
                    return true;
                }
            }
        }
    }

    // With neither the name nor the description shown the rows would be blank, so the list doesn't
    // open.
    if (!FOptions.testFlag(ctDisablePopup) &&
        (FOptions.testFlag(ctDisplayShortCut) || FOptions.testFlag(ctDisplayDesc)) && !Visible())
        ShowPopup(core->CaretPos());
    return true;
}

// Collects the entries in the order own, outside, lexer. The filter is a case-insensitive prefix
// of the name even when Text, which sorting and searching use, holds the description.
void TTemplatePopup::Fill(const QString& Filter)
{
    FEntries.clear();
    auto add = [&](const TCodeTemplates* templates) {
        if (!templates)
            return;
        for (int i = 0; i < templates->Count(); ++i) {
            TCodeTemplate* t = templates->Items(i);
            if (!Filter.isEmpty() && !t->Name().startsWith(Filter, Qt::CaseInsensitive))
                continue;
            FEntries.push_back({FSortType == ctsDescription ? t->Description() : t->Name(), t});
        }
    };
    if (FOptions.testFlag(ctIncludeOwn))
        add(FTemplates.get());
    if (FExternSource)
        add(FExternSource->CodeTemplates());
    if (FOptions.testFlag(ctIncludeLexer))
        if (TSyntAnalyzer* lexer = LexerAtCaret())
            add(lexer->CodeTemplates());
}

QSize TTemplatePopup::CalcPopupSize(int)
{
    TCustomSyntaxMemo* memo = SyntMemo();
    const QString filter = FOptions.testFlag(ctFiltered) && memo ? memo->Core()->SelText() : QString();
    ListBox()->SetFixedItemHeight(true);
    Fill(filter);
    if (FEntries.empty()) {
        // A filter that matches nothing shows every template.
        if (filter.isEmpty())
            return QSize(0, 0);
        Fill(QString());
        if (FEntries.empty())
            return QSize(0, 0);
    }
    // A stable sort keeps entries with equal texts in the order Fill gave them. It has to come
    // before the list gets its count, since rows are looked up by their index in FEntries.
    if (FSortType != ctsNone) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(FEntries.begin(), FEntries.end(),
                         [&](const Entry& a, const Entry& b) { return collator.compare(a.Text, b.Text) < 0; });
    }

    const QFontMetrics regular(ListBox()->font());
    const QFontMetrics bold(BoldOf(ListBox()->font()));
    const bool showDesc = FOptions.testFlag(ctDisplayDesc);
    const bool showName = FOptions.testFlag(ctDisplayShortCut);
    int width = 0;
    for (const Entry& entry : FEntries) {
        int w = 0;
        if (showDesc)
            w += regular.horizontalAdvance(entry.Template->Description());
        if (showName)
            w += bold.horizontalAdvance(entry.Template->Name());
        width = std::max(width, w);
    }
    // The gap is added once to the widest row rather than to each one.
    if (showDesc && showName)
        width += ColumnGap;
    const int rows = FDropDownCount == 0 ? DefaultDropDownRows : FDropDownCount;
    const int count = int(FEntries.size());
    if (count > rows)
        width += ListBox()->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListBox());

    ListBox()->SetCount(0);
    ListBox()->SetCount(count);
    ListBox()->SetItemIndex(0);
    // With 20 entries and a drop-down count of 0 the list is 8 rows high and, as 20 exceeds 8, has
    // had a scroll bar's width added; with 3 entries it is 3 rows high and has not.
    const int height = std::max(1, std::min(count, rows)) * ListBox()->ItemHeight();
    return QSize(width, height);
}

void TTemplatePopup::DrawEntry(QPainter& Painter, const QRect& Rect, int Row, bool Selected)
{
    // An entry's template pointer turns null when the template is destroyed, so the row is skipped
    // instead of read.
    if (Row < 0 || Row >= int(FEntries.size()) || !FEntries.at(size_t(Row)).Template)
        return;
    const TCodeTemplate* t = FEntries.at(size_t(Row)).Template;
    const QPalette& pal = ListBox()->palette();
    Painter.fillRect(Rect, Selected ? pal.color(QPalette::Active, QPalette::Highlight) : ListBox()->Color());
    Painter.setPen(Selected ? pal.color(QPalette::Active, QPalette::HighlightedText) : pal.color(QPalette::Text));
    const bool rightDesc = FOptions.testFlag(ctRightDesc);
    // Text is drawn from its top, one pixel inside; right-aligned text ends 3 pixels
    // before the edge.
    auto draw = [&](const QFont& font, const QString& text, bool right) {
        Painter.setFont(font);
        const QFontMetrics metrics(font);
        // QRect's right() is the last pixel inside, hence the 1 added. In a row from 0 to 199 a
        // text 50 wide starts at 200 - 50 - 3 = 147.
        const int x = right ? Rect.right() + 1 - metrics.horizontalAdvance(text) - 3 : Rect.left() + 1;
        Painter.drawText(x, Rect.top() + 1 + metrics.ascent(), text);
    };
    // The two columns take opposite edges: the description is on the left and the bold name on the
    // right, or the reverse with ctRightDesc.
    if (FOptions.testFlag(ctDisplayDesc))
        draw(ListBox()->font(), t->Description(), rightDesc);
    if (FOptions.testFlag(ctDisplayShortCut))
        draw(BoldOf(ListBox()->font()), t->Name(), !rightDesc);
}

TCodeTemplate* TTemplatePopup::CurrentTemplate() const
{
    if (!Visible())
        return nullptr;
    const int row = ListBox()->ItemIndex();
    return row >= 0 && row < int(FEntries.size()) ? FEntries.at(size_t(row)).Template.data() : nullptr;
}

// Without a current template the code stays empty, and passing that to an active hint hides it.
// FCodeHint and OnCodeHint get the text even if no hint window is active.
void TTemplatePopup::DoChange()
{
    TSyntMemoPopupList::DoChange();
    if (!FOptions.testFlag(ctShowCodeHint))
        return;
    QString code;
    if (const TCodeTemplate* t = CurrentTemplate())
        for (const QString& line : t->Code()->Strings())
            code += line + QLatin1String("\r\n");
    FCodeHint = code;
    if (TecToolHint* hint = ToolHint(); hint && hint->Active())
        hint->SetText(code);
    if (OnCodeHint)
        OnCodeHint(code);
}

void TTemplatePopup::AcceptItem()
{
    const int row = ListBox()->ItemIndex();
    if (row >= 0 && row < int(FEntries.size()))
        InsertTemplate(FEntries.at(size_t(row)).Template);
}

// Adds a character to the search text and selects the first entry whose Text starts with it,
// ignoring case; if none does, the selection stays. Characters typed at 1000 and 4500 ms belong to
// one search, while one at 9000 ms starts a new one because 4500 exceeds SearchPause.
void TTemplatePopup::SearchKey(QChar Key)
{
    const ushort code = Key.unicode();
    if (code == 8 || code == 27) {
        FSearchText.clear();
        return;
    }
    if (code < 32 || code > 729)
        return;
    const qint64 now = FTickSource();
    if (now - FSearchTickCount > SearchPause)
        FSearchText.clear();
    // The time is noted even when the text is full or nothing matches, so the pause is measured
    // from the last accepted character.
    FSearchTickCount = now;
    if (FSearchText.size() < SearchLimit)
        FSearchText += Key;
    for (int i = 0; i < int(FEntries.size()); ++i)
        if (FEntries.at(size_t(i)).Text.startsWith(FSearchText, Qt::CaseInsensitive)) {
            ListBox()->SetItemIndex(i);
            break;
        }
}

bool TTemplatePopup::WantsKey(int) const
{
    // Every key goes to the open list, none to a window shortcut.
    return true;
}

bool TTemplatePopup::ParentKeyDown(QKeyEvent* Event)
{
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        CloseUp(true);
        return true;
    case Qt::Key_Escape:
        if (FOptions.testFlag(ctEnableSearch))
            FSearchText.clear();
        CloseUp(false);
        return true;
    case Qt::Key_Backspace:
        if (FOptions.testFlag(ctEnableSearch))
            FSearchText.clear();
        return true;
    case Qt::Key_Insert:
        return true;
    default:
        break;
    }
    const QString text = Event->text();
    // Printable text, including a space, feeds the search. Combinations with Ctrl or Alt go on to
    // the list box.
    if (FOptions.testFlag(ctEnableSearch) && text.size() == 1 && text.at(0).isPrint() &&
        !(Event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        SearchKey(text.at(0));
        return true;
    }
    // Navigation keys are passed to the list box as a copy, so its accepting or ignoring the key
    // doesn't alter the event being handled here.
    QKeyEvent copy(Event->type(), Event->key(), Event->modifiers(), Event->text());
    QApplication::sendEvent(ListBox(), &copy);
    return true;
}

void TTemplatePopup::InsertTemplate(TCodeTemplate* Templ)
{
    TCustomSyntaxMemo* memo = SyntMemo();
    FInsertedMarkers.clear();
    if (!Templ || !memo)
        return;
    TSyntMemoCore* core = memo->Core();
    TSyntMemoStrings* lines = core->Lines();
    core->ClearSelection();

    // Read after the selection is cleared, because that can move the caret. Its column becomes the
    // indent of the template's later lines.
    const TCaretPos caret = core->CaretPos();
    QString clipboard;
    if (Templ->Advanced())
        if (const QMimeData* data = Clipboard().Data())
            clipboard = data->text();
    TTemplateText expanded = ExpandTemplateText(Templ->Code()->Strings(), Templ->Advanced(), caret.X, clipboard,
                                                   core->StoreLineBreak());

    const int base = core->CaretStrPos();
    int extra = 0;
    // Counts the spaces that padding puts before the text: a caret at column 10 on a line of 4
    // characters gives 6. Caret and marker offsets are shifted by that much.
    if (caret.Y < core->LineCount())
        extra = std::max(0, caret.X - lines->LineLength(caret.Y));
    int caretPos = expanded.CaretOffset >= 0 ? base + expanded.CaretOffset + extra : -1;
    QString text = expanded.Text;
    if (OnBeforeInsertTemplate)
        OnBeforeInsertTemplate(this, text, caretPos);
    // A caret in the virtual space has the editor pad the line up to it first.
    const int before = core->TextLength();
    core->InsertText(text);
    // A refused insertion (a read-only editor or place) leaves the caret and makes no markers.
    if (!text.isEmpty() && core->TextLength() == before)
        return;
    if (caretPos >= 0)
        core->SetCaretStrPos(caretPos);

    // Created from the last to the first, so the template's first marker is the newest one
    // and the first that collecting markers returns to.
    for (auto it = expanded.Markers.rbegin(); it != expanded.Markers.rend(); ++it) {
        const int pos = base + *it + extra;
        // Inserting at the front undoes the backward loop: with base 100 and markers at 2 and 9,
        // 109 is made first, then 102, and the list reads 102, 109.
        FInsertedMarkers.insert(FInsertedMarkers.begin(), pos);
        core->CreateMarker(core->StrPosToCaretPos(TextPos(pos)));
    }
    if (!FInsertedMarkers.empty())
        core->Invalidate();
}
