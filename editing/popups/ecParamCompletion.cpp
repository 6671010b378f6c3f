/*
 * Shows the declarations of the call around the caret and marks the parameter being typed. Editor
 * notifications lead to ExecuteAt, directly or through a timer; it walks left from the caret to
 * the call's opening bracket, counting separators, and has handlers fill in the declarations for
 * the name before it. The popup window then lays these out, either as plain text cut at separators
 * or through a TComplexRender. Measuring and painting share one layout routine, so both give the
 * same rows. FItems and FItemTags run in parallel, and the tags group lines into declarations.
 */
#include "editing/popups/ecParamCompletion.h"

#include "editing/popups/ecComplexRender.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecStrUtils_chars.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_styles.h"
#include "engine/ecSyntGramma.h"
#include "platform/ImageList.h"
#include "platform/MetricsCanvas.h"
#include "platform/PainterCanvas.h"

#include <QApplication>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <exception>

// ---- up-down -----------------------------------------------------------------------------

TecUpDown::TecUpDown(QWidget* Parent) : QWidget(Parent), FUp(new QToolButton(this)), FDown(new QToolButton(this))
{
    for (QToolButton* b : {FUp, FDown}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(true);
    }
    connect(FUp, &QToolButton::clicked, this, [this]() { Step(1); });
    connect(FDown, &QToolButton::clicked, this, [this]() { Step(-1); });
    SetOrientation(udHorizontal);
}

void TecUpDown::SetOrientation(TUDOrientation Value)
{
    FOrientation = Value;
    FUp->setArrowType(Value == udHorizontal ? Qt::RightArrow : Qt::UpArrow);
    FDown->setArrowType(Value == udHorizontal ? Qt::LeftArrow : Qt::DownArrow);
    // Changing the orientation leaves the size as it was, so Qt sends no resize event; calling the
    // handler directly places the buttons anew.
    QResizeEvent e(size(), size());
    resizeEvent(&e);
}

void TecUpDown::resizeEvent(QResizeEvent*)
{
    if (FOrientation == udHorizontal) {
        const int half = width() / 2;
        FDown->setGeometry(0, 0, half, height());
        FUp->setGeometry(half, 0, width() - half, height());
    } else {
        const int half = height() / 2;
        FUp->setGeometry(0, 0, width(), half);
        FDown->setGeometry(0, half, width(), height() - half);
    }
}

// FPosition is left alone here: the handler gets the wanted value, which may be -1 or one past the
// maximum, and LayOut later writes the accepted one back.
void TecUpDown::Step(int Delta)
{
    const int value = FPosition + Delta;
    if (OnChanging)
        OnChanging(value);
}

// ---- hint window -------------------------------------------------------------------------

namespace {

struct Piece {
    int Line;
    QString Text;
};

// The parameters of a plain declaration line: the pieces up to and including each
// separator, and what follows the last one.
void SplitParams(const QString& Line, int LineIndex, QChar Separator, std::vector<Piece>& Out)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < Line.size(); ++i)
        if (Line.at(i) == Separator) {
            Out.push_back({LineIndex, Line.mid(start, i - start + 1)});
            start = i + 1;
        }
    // A line that ends in the separator adds no empty piece: "a,b" gives "a," and "b", while "a,"
    // gives just "a,". An empty line gives no pieces.
    if (start < Line.size())
        Out.push_back({LineIndex, Line.mid(start)});
}

}  // namespace

TParamComplWindow::TParamComplWindow(TParamCompletion* Owner) : FOwner(Owner), FUpDown(new TecUpDown(this))
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(QApplication::font());
    // LayOut moves the buttons sideways but keeps this top offset.
    FUpDown->setGeometry(40, 2, 24, 17);
    FUpDown->hide();
}

TParamComplWindow::~TParamComplWindow() = default;

// Builds a new render for each sizing, so it picks up the owner's current lines, styles and
// images. With formatting off FRender stays null, which is how LayOut knows to take the plain-text
// path.
void TParamComplWindow::Prepare(int MaxWidth, TCanvas* Canvas)
{
    FMaxWidth = MaxWidth;
    FRender.reset();
    if (!FOwner->FFmtEnable)
        return;
    FRender = std::make_unique<TComplexRender>();
    FRender->SetWithColumns(false);
    FRender->SetStyles(FOwner->FFmtStyles ? FOwner->FFmtStyles->Styles() : nullptr);
    FRender->SetImages(FOwner->FFmtImages);
    FRender->SetFont(font());
    FRender->SetFontColor(palette().color(QPalette::WindowText));
    FRender->SetCanvas(Canvas);
    FRender->SetItems(FOwner->FItems);
    FRender->OnGetCustomElem = [this](int line, int tag, int& image, int& style, QString& text) {
        GetCustomElem(line, tag, image, style, text);
    };
}

void TParamComplWindow::GetCustomElem(int Line, int Tag, int& ImageIndex, int& StyleIndex, QString&)
{
    // Tags count within their line; a parameter's pair may sit on an earlier line of the
    // same declaration, so those lines' tags come first.
    const std::vector<int>& tags = FOwner->FItemTags;
    const int declTag = tags.at(size_t(Line));
    int t = Tag;
    if (declTag != 0)
        for (int k = Line - 1; k >= 0 && tags.at(size_t(k)) == declTag; --k)
            t += FRender->CustomTagCount(k);
    // Two tags enclose one parameter, the even one opening it and the odd one closing it. If the
    // first line of a declaration holds 4 tags, tag 1 of its second line counts as 5: the closing
    // tag of parameter 2, counted from 0.
    if (t / 2 != FOwner->FParamNumber)
        return;
    if (t % 2 == 0) {
        StyleIndex = FOwner->FFmtSelParamStyleIndex;
        ImageIndex = FOwner->FFmtSelStartImage;
    } else {
        StyleIndex = 0;
        ImageIndex = FOwner->FFmtSelEndImage;
    }
}

// Measures by running the paint layout without drawing. paintEvent relies on the render and
// FMaxWidth that Prepare leaves behind, so that it wraps where the measuring did.
QSize TParamComplWindow::CalcPopupSize(int MaxWidth)
{
    MetricsCanvas canvas(font(), this);
    Prepare(MaxWidth, &canvas);
    const QSize size = LayOut(canvas, false);
    // The metrics canvas is local to this call, while the render lives on until the next Prepare.
    if (FRender)
        FRender->SetCanvas(nullptr);
    return size;
}

// Walks the declarations from top to bottom, with x and y as the pen position and w as the widest
// row so far. The pass without drawing has to advance them exactly as the drawing pass does, or
// the window would not fit its contents.
QSize TParamComplWindow::LayOut(TCanvas& Canvas, bool Draw)
{
    // Rebuilt on every pass and filled on the plain-text path alone.
    FPlaced.clear();
    const QFont regular = font();
    QFont bold = regular;
    bold.setBold(true);
    Canvas.SetFont(regular);
    const int lineH = Canvas.TextExtent(u"W").height();
    int x = 2;
    int y = 1;
    int w = 2;
    bool anyShown = false;
    const int count = FOwner->ItemCount();
    const bool upDown = FOwner->FUpDownSwitch;
    for (int j = 0; j < count; ++j) {
        const std::vector<int> lines = FOwner->DeclLines(j);
        int params = 0;
        std::vector<Piece> pieces;
        if (FRender) {
            for (int line : lines)
                params += FRender->CustomTagCount(line) / 2;
        } else {
            for (int line : lines)
                SplitParams(FOwner->FItems.at(line), line, FOwner->FDeclSeparator, pieces);
            params = int(pieces.size());
        }
        // With the up-down switch just the selected declaration appears. Otherwise filtering drops
        // those with too few parameters: one with 2 parameters is shown for numbers 0 and 1 and
        // hidden from number 2 on.
        const bool shown = upDown ? j == FOwner->FSelected : !(FOwner->FFilterItems && FOwner->FParamNumber >= params);
        if (!shown)
            continue;
        // The line goes between shown declarations, so the first gets none. It spans the window's
        // present width, which is known when painting but not yet while measuring.
        if (anyShown && Draw) {
            Canvas.Save();
            Canvas.SetPen(FOwner->FSeparatorPen);
            Canvas.DrawLine(QPoint(1, y), QPoint(width() - 3, y));
            Canvas.Restore();
        }
        anyShown = true;
        x = 2;
        if (upDown) {
            const QString text = QStringLiteral("%1 from %2").arg(FOwner->FSelected + 1).arg(count);
            const int textW = Canvas.TextExtent(text).width();
            if (Draw) {
                const QPen pen = Canvas.Pen();
                Canvas.SetPen(QPen(Qt::blue));
                Canvas.TextOut(x, y + 1, text);
                Canvas.SetPen(pen);
            }
            // Done on measuring passes too. Max gives UpDownChanging the count it wraps by, and
            // Position is the value Step starts from.
            FUpDown->SetMax(count - 1);
            FUpDown->SetPosition(FOwner->FSelected);
            FUpDown->move(x + textW + 1, FUpDown->y());
            x += textW + FUpDown->width() + 3;
        }
        if (FRender) {
            for (int k : lines) {
                // Each line takes a row of its own and is cut off at the maximum width rather than
                // wrapped; max with 0 covers a counter that has already used up the room.
                const int width = std::max(0, std::min(FRender->ItemWidth(k), FMaxWidth - x));
                int height = FRender->ItemHeight(k);
                // An item without height still takes up a row of ordinary text.
                if (height == 0)
                    height = lineH;
                if (Draw)
                    FRender->DrawItem(k, QRect(x, y + 1, width, height), false);
                x += width;
                w = std::max(w, x);
                y += height + 2;
                x = 2;
            }
        } else {
            int previousLine = -1;
            for (size_t n = 0; n < pieces.size(); ++n) {
                const Piece& piece = pieces[n];
                // n runs on over all lines of the declaration, so the number matches even when the
                // parameters are spread over several lines.
                const bool isBold = int(n) == FOwner->FParamNumber;
                Canvas.SetFont(isBold ? bold : regular);
                const int pieceW = Canvas.TextExtent(piece.Text).width();
                // Pieces move to the next row whole. With a maximum of 100, a piece 30 wide at x =
                // 80 would reach 110 and wraps; one wider than the window stays where it is if the
                // row is still empty, since a new row would not help.
                const bool overflows = x + pieceW > FMaxWidth && x > 2;
                if (overflows || (previousLine >= 0 && piece.Line != previousLine)) {
                    w = std::max(w, std::min(x, FMaxWidth));
                    x = 2;
                    y += lineH + 1;
                }
                if (Draw)
                    Canvas.TextOut(x, y + 1, piece.Text);
                FPlaced.push_back({j, piece.Line, int(n), piece.Text, QRect(x, y + 1, pieceW, lineH), isBold});
                x += pieceW;
                previousLine = piece.Line;
            }
            Canvas.SetFont(regular);
            w = std::max(w, std::min(x, FMaxWidth));
            y += lineH + 2;
        }
    }
    // Any shown declaration adds at least a text height plus 2 to the starting 1, so a y below 4
    // means that nothing was shown and the size is empty.
    if (y < 4)
        return QSize(0, 0);
    return QSize(w + 5, y + 1);
}

void TParamComplWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PainterCanvas canvas(painter);
    const QColor background = palette().color(QPalette::Window);
    canvas.SetPen(QPen(QColor(128, 128, 128), 1));
    canvas.SetBrush(background);
    // WA_OpaquePaintEvent stops Qt from clearing the window first, so the whole area has to be
    // filled here.
    canvas.FillRect(rect(), background);
    canvas.Save();
    canvas.SetBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    canvas.Restore();
    canvas.SetPen(QPen(palette().color(QPalette::WindowText)));
    if (FRender)
        FRender->SetCanvas(&canvas);
    LayOut(canvas, true);
    if (FRender)
        FRender->SetCanvas(nullptr);
}

// ---- parameter completion ----------------------------------------------------------------

TParamCompletion::TParamCompletion(QObject* Owner)
    : TSyntMemoPopup(Owner), FTimer(new QTimer(this)), FWindow(new TParamComplWindow(this))
{
    SetCommandID(702);
    SetLayoutSide(lsTop);
    FTimer->setInterval(500);
    connect(FTimer, &QTimer::timeout, this, [this]() { TimerExpired(); });
    FSeparatorPen = QPen(QColor(128, 128, 128), 1);
    // The window draws its own border.
    Container()->SetSingleBorder(false);
    SetPopup(FWindow);
    QPalette pal = FWindow->palette();
    pal.setColor(QPalette::Window, QToolTip::palette().color(QPalette::ToolTipBase));
    pal.setColor(QPalette::WindowText, QToolTip::palette().color(QPalette::ToolTipText));
    FWindow->setPalette(pal);
    // The buttons report the wanted value here, and the selection changes through SetSelected,
    // which lays the window out again.
    FWindow->UpDown()->OnChanging = [this](int value) { UpDownChanging(value); };
}

TParamCompletion::~TParamCompletion() = default;

// ---- declarations

void TParamCompletion::SetItems(const QStringList& Lines, const std::vector<int>& Tags)
{
    CloseUp(false);
    FItems = Lines;
    // Missing tags become 0 and surplus ones are dropped, so both lists keep the same length;
    // GetCustomElem and DeclLines index one by positions in the other.
    FItemTags.assign(size_t(Lines.size()), 0);
    for (size_t i = 0; i < Tags.size() && i < FItemTags.size(); ++i)
        FItemTags[i] = Tags[i];
}

// Unlike SetItems this leaves the popup open, as GetParams clears the list while a hint may be
// showing.
void TParamCompletion::ClearItems()
{
    FItems.clear();
    FItemTags.clear();
}

// Appends one declaration, whose lines all share a tag one above the last. After a last tag of 3,
// "int a,\nint b" adds two lines tagged 4.
void TParamCompletion::AddItem(const QString& Item)
{
    const int tag = FItemTags.empty() ? 1 : FItemTags.back() + 1;
    QString text = Item;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& line : text.split(u'\n')) {
        FItems.append(line);
        FItemTags.push_back(tag);
    }
}

int TParamCompletion::ItemCount() const
{
    int count = 0;
    // A line tagged 0 is a declaration by itself; other neighbouring lines with equal tags form
    // one. Tags 0, 0, 1, 1, 2 make 4 declarations.
    for (size_t i = 0; i < FItemTags.size(); ++i)
        if (FItemTags[i] == 0 || i == 0 || FItemTags[i] != FItemTags[i - 1])
            ++count;
    return count;
}

std::vector<int> TParamCompletion::DeclLines(int Index) const
{
    std::vector<int> lines;
    int decl = -1;
    for (size_t i = 0; i < FItemTags.size(); ++i) {
        if (FItemTags[i] == 0 || i == 0 || FItemTags[i] != FItemTags[i - 1])
            ++decl;
        if (decl == Index)
            lines.push_back(int(i));
        else if (decl > Index)
            break;
    }
    return lines;
}

// ---- properties

void TParamCompletion::SetOpenChar(QChar Value)
{
    // An open hint was found with the old character, so it is closed before the change.
    CloseUp(false);
    FOpenChar = Value;
}

void TParamCompletion::SetSeparator(QChar Value)
{
    CloseUp(false);
    FSeparator = Value;
}

void TParamCompletion::SetCloseChar(QChar Value)
{
    CloseUp(false);
    FCloseChar = Value;
}

void TParamCompletion::SetDeclSeparator(QChar Value)
{
    CloseUp(false);
    FDeclSeparator = Value;
}

void TParamCompletion::SetTerminateChar(QChar Value)
{
    CloseUp(false);
    FTerminateChar = Value;
}

void TParamCompletion::SetParamNumber(int Value)
{
    if (Value < 0 || Value == FParamNumber)
        return;
    FParamNumber = Value;
    DoChange();
}

// The value is taken as it comes; UpDownChanging wraps it into the range of declarations before
// calling.
void TParamCompletion::SetSelected(int Value)
{
    if (Value == FSelected)
        return;
    FSelected = Value;
    DoChange();
}

int TParamCompletion::Delay() const
{
    return FTimer->interval();
}

void TParamCompletion::SetDelay(int Value)
{
    // An interval of 0 makes TextChanged show the hint at once instead of starting the timer;
    // negative values are raised to 0.
    FTimer->setInterval(std::max(0, Value));
}

void TParamCompletion::SetUpDownSwitch(bool Value)
{
    CloseUp(false);
    FUpDownSwitch = Value;
    FWindow->UpDown()->setVisible(Value);
}

int TParamCompletion::UpDownWidth() const
{
    return FWindow->UpDown()->width();
}

void TParamCompletion::SetUpDownWidth(int Value)
{
    FWindow->UpDown()->resize(Value, FWindow->UpDown()->height());
}

TUDOrientation TParamCompletion::UpDownOrientation() const
{
    return FWindow->UpDown()->Orientation();
}

void TParamCompletion::SetUpDownOrientation(TUDOrientation Value)
{
    FWindow->UpDown()->SetOrientation(Value);
}

QColor TParamCompletion::Color() const
{
    return FWindow->palette().color(QPalette::Window);
}

void TParamCompletion::SetColor(const QColor& Value)
{
    QPalette pal = FWindow->palette();
    pal.setColor(QPalette::Window, Value);
    FWindow->setPalette(pal);
    FWindow->update();
}

QFont TParamCompletion::Font() const
{
    return FWindow->font();
}

void TParamCompletion::SetFont(const QFont& Value)
{
    FWindow->setFont(Value);
    // The new font changes the measured size, so an open hint is shown again at the same bracket.
    if (Visible() && FParamStart >= 0)
        ShowAt(FParamStart);
}

void TParamCompletion::SetFmtEnable(bool Value)
{
    CloseUp(false);
    FFmtEnable = Value;
}

void TParamCompletion::SetFmtStyles(TSyntStyles* Value)
{
    CloseUp(false);
    FFmtStyles = Value;
}

void TParamCompletion::SetFmtImages(TImageList* Value)
{
    CloseUp(false);
    FFmtImages = Value;
}

void TParamCompletion::SetFmtSelParamStyleIndex(int Value)
{
    // GetCustomElem reads this index whenever the render asks, so the popup can stay open.
    FFmtSelParamStyleIndex = Value;
    UpdatePopup();
}

// ---- finding the call

QString TParamCompletion::EditorText() const
{
    TCustomSyntaxMemo* memo = SyntMemo();
    return memo ? memo->Core()->Lines()->Text() : QString();
}

// Walks left from Pos to the opening bracket of the innermost call that GetParams knows. ParamNum
// counts the separators passed at that call's own level: at the end of "f(a, g(b, c), " it is 2,
// because the comma inside g's brackets lies at depth 1. A successful search leaves the found
// declarations in FItems as a side effect.
int TParamCompletion::FindFuncStart(int Pos, int& ParamNum)
{
    ParamNum = 0;
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return -1;
    const QString text = EditorText();
    int depth = 0;
    // One character of the walk; true ends it, Result then holding the bracket or -1.
    int result = -1;
    auto examine = [&](QChar c, int at) -> bool {
        if (c == FOpenChar) {
            // This bracket belongs to a nested call whose closing bracket has already been passed.
            if (depth > 0) {
                --depth;
                return false;
            }
            // Reaching the bracket of the shown hint ends the walk without asking the handlers
            // again, so its declarations stay as they are.
            if (Visible() && at == FParamStart) {
                result = at;
                return true;
            }
            // Asking about an inner call must not wipe the declarations of the call the
            // hint shows: the walk may still end at that one.
            const QStringList shownItems = FItems;
            const std::vector<int> shownTags = FItemTags;
            if (GetParams(at)) {
                result = at;
                return true;
            }
            FItems = shownItems;
            FItemTags = shownTags;
            // A call nobody knows: the separators seen so far were its own, and the walk
            // goes on in the enclosing argument list.
            ParamNum = 0;
            return false;
        }
        if (c == FCloseChar) {
            ++depth;
            return false;
        }
        // A terminator ends the search at any depth, with -1 as the result.
        if (c == FTerminateChar)
            return true;
        if (c == FSeparator && depth == 0)
            ++ParamNum;
        return false;
    };

    TClientSyntAnalyzer* analysis = memo->Core()->SyntObj();
    if (FUseParserResults && analysis && analysis->Owner()) {
        analysis->AppendToPos(Pos);
        int index = analysis->NextTokenAt(Pos);
        if (index < 0)
            index = analysis->TagCount() - 1;
        // A token that starts at or after Pos lies to the right of it, so the walk begins one
        // token earlier.
        if (index > 0 && analysis->Tags(index).StartPos() >= Pos)
            --index;
        for (; index >= 0; --index) {
            const TSyntToken& token = analysis->Tags(index);
            // Just tokens of one character are examined, so a bracket or separator inside a longer
            // token does not count.
            if (token.Size() != 1 || token.StartPos() >= text.size())
                continue;
            if (examine(text.at(token.StartPos()), token.StartPos()))
                break;
        }
        return result;
    }
    // Without parser results every character to the left of Pos is examined. Position 0 is left
    // out, as a bracket there has no name before it.
    for (int i = std::min(Pos, int(text.size())) - 1; i >= 1; --i)
        if (examine(text.at(i), i))
            break;
    return result;
}

namespace {

// The names a name rule produced inside a match, earliest first.
void CollectNames(const TParserNode* Node, const TParserRule* NameRule, const TLexerClient& Tokens,
                  const QString& Text, std::vector<TFuncName>& Out)
{
    if (auto* branch = dynamic_cast<const TParserBranchNode*>(Node)) {
        // A matching node is taken whole and its children are not searched, so a name nested in it
        // adds no second entry.
        if (branch->Rule() && branch->Rule()->Rule() == NameRule) {
            const int first = branch->FirstToken();
            const int last = branch->LastToken();
            if (first >= 0 && last >= 0) {
                const int start = Tokens.Tags(first).StartPos();
                const int end = Tokens.Tags(last).EndPos();
                Out.push_back({Text.mid(start, end - start), end});
            }
            return;
        }
    }
    for (int i = Node->Count() - 1; i >= 0; --i)
        CollectNames(Node->Nodes(i), NameRule, Tokens, Text, Out);
}

}  // namespace

// Looks up the function name before Bracket and lets the handlers supply declarations. Success
// means that FItems is no longer empty afterwards, so without a handler the answer is false. The
// old items are gone in either case; FindFuncStart saves and restores them.
bool TParamCompletion::GetParams(int Bracket)
{
    ClearItems();
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return false;
    const QString text = EditorText();
    TClientSyntAnalyzer* analysis = memo->Core()->SyntObj();
    // Once a path rule is set and an analysis exists, this branch decides alone: when the rule is
    // missing or does not match, there is no falling back to the word scan below.
    if (!FFuncPathRule.isEmpty() && analysis && analysis->Owner()) {
        // The rule belongs to the lexer of the code around the bracket; a lexer embedding
        // others may keep it for all of them.
        TSyntAnalyzer* lexer = analysis->AnalyzerAtPos(Bracket);
        TParserRule* pathRule = lexer ? lexer->Gramma()->ParserRuleByName(FFuncPathRule) : nullptr;
        if (!pathRule) {
            lexer = analysis->Owner();
            pathRule = lexer->Gramma()->ParserRuleByName(FFuncPathRule);
        }
        // Matching starts from the token before the bracket, not from the bracket itself.
        const int from = analysis->PriorTokenAt(Bracket - 1);
        if (!pathRule || from < 0)
            return false;
        std::unique_ptr<TParserNode> match;
        try {
            match = lexer->Gramma()->ParseRule(from, pathRule, analysis);
        } catch (const std::exception&) {
            // A grammar that loops on itself finds no function.
            return false;
        }
        if (!match)
            return false;
        TParserRule* nameRule = FFuncNameRule.isEmpty() ? nullptr : lexer->Gramma()->ParserRuleByName(FFuncNameRule);
        if (nameRule) {
            std::vector<TFuncName> names;
            CollectNames(match.get(), nameRule, *analysis, text, names);
            // OnGetParamsEx takes precedence and receives the full list, even an empty one.
            // OnGetParams gets just the last name collected.
            if (OnGetParamsEx)
                OnGetParamsEx(this, names);
            else if (!names.empty() && OnGetParams)
                OnGetParams(this, names.back().Name, names.back().EndPos);
        } else if (match->FirstToken() >= 0 && match->LastToken() >= 0) {
            // Without a name rule the text of the whole match serves as the name.
            const int start = analysis->Tags(match->FirstToken()).StartPos();
            const int end = analysis->Tags(match->LastToken()).EndPos();
            if (OnGetParams)
                OnGetParams(this, text.mid(start, end - start), end);
        }
        return !FItems.isEmpty();
    }
    // Takes the word before the bracket, skipping spaces between them: for "max (" with the
    // bracket at 4, end goes back to 3 and start to 0. No word there means a mere grouping
    // bracket, and no handler is called.
    int end = std::min(Bracket, int(text.size()));
    while (end > 0 && IsSpaceChar(text.at(end - 1)))
        --end;
    int start = end;
    while (start > 0 && IsWordChar(text.at(start - 1)))
        --start;
    if (start == end)
        return false;
    if (OnGetParams)
        OnGetParams(this, text.mid(start, end - start), Bracket);
    return !FItems.isEmpty();
}

// ---- showing

bool TParamCompletion::Execute()
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo || !FAutomatic || memo->Core()->TextLength() == 0)
        return false;
    return ExecuteAt(memo->Core()->CaretStrPos());
}

// Shows, updates or closes the hint for Pos, and returns whether a call was found. Any pending
// timer is stopped first, as its work is being done now.
bool TParamCompletion::ExecuteAt(int Pos)
{
    FTimer->stop();
    int number = 0;
    const int bracket = FindFuncStart(Pos, number);
    if (bracket < 0) {
        CloseUp(false);
        return false;
    }
    // Still the same call: the selected declaration is kept and just the parameter number moves.
    if (Visible() && bracket == FParamStart) {
        SetParamNumber(number);
        return true;
    }
    // The fields are set directly, not through their setters, so that DoChange does not run for
    // the new call before ShowAt places the popup.
    FParamStart = bracket;
    FParamNumber = number;
    FSelected = 0;
    ShowAt(bracket);
    return true;
}

void TParamCompletion::ShowAt(int Pos)
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return;
    ShowPopup(memo->Core()->StrPosToCaretPos(TextPos(Pos)));
}

QSize TParamCompletion::CalcPopupSize(int MaxWidth)
{
    return FWindow->CalcPopupSize(MaxWidth);
}

void TParamCompletion::DoChange()
{
    UpdatePopup();
    TSyntMemoPopup::DoChange();
}

void TParamCompletion::UpDownChanging(int NewValue)
{
    const int count = FWindow->UpDown()->Max() + 1;
    if (count <= 0)
        return;
    // Wraps around at both ends: with 3 declarations, -1 becomes 2 and 3 becomes 0.
    SetSelected(NewValue < 0 ? NewValue + count : NewValue % count);
}

void TParamCompletion::TimerExpired()
{
    // A QTimer repeats by default, so it is stopped here to fire once per start.
    FTimer->stop();
    if (!Visible())
        Execute();
}

// ---- editor client

void TParamCompletion::TextChanged(TSyntMemoStrings* Sender, int Pos, int Count, int)
{
    if (Pos < 0)
        return;
    // The position just after the inserted text, where the caret is expected. It is noted before
    // the tests below, so that typing on after the bracket does not make CaretPosChanged cancel
    // the timer.
    FInputPos = Pos + Count;
    // A change counting other than one character, such as a longer paste, does not bring up the
    // hint.
    if (!FAutomatic || !FEnabled || Count != 1)
        return;
    const QString& text = Sender ? Sender->Text() : EditorText();
    if (Pos >= text.size() || text.at(Pos) != FOpenChar)
        return;
    if (Delay() > 0)
        FTimer->start();
    else
        ExecuteAt(Pos + Count);
}

bool TParamCompletion::CaretPosChanged()
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return false;
    const int caret = memo->Core()->CaretStrPos();
    if (Visible()) {
        // Each caret move searches again, which moves the marked parameter, switches to another
        // call or closes the hint once the caret has left the brackets.
        if (FAutomatic)
            ExecuteAt(caret);
    } else if (FTimer->isActive() && caret != FInputPos) {
        // The caret went somewhere other than the end of the input, so the pending hint is
        // dropped. With "(" typed at 7, caret position 8 keeps the timer and 3 stops it.
        FTimer->stop();
    }
    return false;
}
