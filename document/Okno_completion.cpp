// Completion and parameter hints in a document window, the providers kept in step with the
// text, and what the text itself shows: the token under the mouse while Alt is held, and the
// background check's findings as token hints and a red zigzag under their lines.

#include "document/CompletionLook.h"
#include "document/DocumentCheck.h"
#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "document/providers/CompletionProvider.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumJSParser.h"
#include "document/providers/LumPHPParser.h"
#include "editing/popups/ecAutoCompletePopup.h"
#include "editing/popups/ecParamCompletion.h"
#include "editing/popups/ecSelCharPopup.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_rules.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/AppFolders.h"
#include "platform/AppServices.h"
#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/SettingKeys.h"
#include "platform/SettingsStore.h"

#include <QFont>
#include <QPalette>
#include <QPen>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

namespace {

QFont PixelFont(const QString& Family, int Pixels)
{
    QFont font(Family);
    font.setPixelSize(Pixels);
    return font;
}

bool AutomatSetting(const BoolSetting& Key) { return ReadSetting(App().Config(), Key); }

// The completion entries that only stand for a choice made in a window of its own: picking
// one inserts nothing.
bool IsPlaceholder(const QString& Item)
{
    return Item == u"[color]" || Item == u"[font]" || Item == u"[number]" || Item == u"[percent]";
}

bool IsQuote(QChar C) { return C == u'"' || C == u'\''; }

}  // namespace

void TfOkno::CreateCompletion()
{
    const CompletionLook& look = SharedCompletionLook();
    SyntStylesCompletion = look.ItemStyles;
    ImageListCompletion = look.ItemImages;
    ParameterComplStyles = look.ParameterStyles;
    imglGutterGlyphs = look.MarkerImages;

    AutoCompletePopup = new TAutoCompletePopup(this);
    AutoCompletePopup->setObjectName(QStringLiteral("AutoCompletePopup"));
    AutoCompletePopup->SetDelay(1000);
    // The providers put the likeliest entries first; sorting would undo that.
    AutoCompletePopup->SetSortType(asItems);
    AutoCompletePopup->SetOptions(aoFormatted | aoWithColumns | aoExactClose | aoResetOnInput);
    AutoCompletePopup->SetHorzScroll(true);
    AutoCompletePopup->SetAutoSize(true);
    AutoCompletePopup->SetWidth(300);
    AutoCompletePopup->SetHeight(200);
    TPopupConstraints limits = AutoCompletePopup->Constraints();
    limits.MinWidth = 200;
    AutoCompletePopup->SetConstraints(limits);
    AutoCompletePopup->SetItemHeight(18);
    AutoCompletePopup->ListBox()->SetIntegralHeight(true);
    // A single click only moves the selection: typing goes on while the list is open.
    AutoCompletePopup->SetOnlyDblClick(true);
    AutoCompletePopup->SetBgColor(palette().color(QPalette::Base));
    AutoCompletePopup->SetFont(PixelFont(QStringLiteral("Courier New"), 13));
    AutoCompletePopup->SetImages(ImageListCompletion);
    AutoCompletePopup->SetStyles(SyntStylesCompletion);
    AutoCompletePopup->OnGetAutoCompleteList = [this](QObject* s, TCaretPos p, QStringList& l, QStringList& d) {
        AutoCompletePopupGetAutoCompleteList(s, p, l, d);
    };
    AutoCompletePopup->OnBeforeComplete = [this](QObject* s, QString& item) { AutoCompletePopupBeforeComplete(s, item); };
    AutoCompletePopup->OnAfterComplete = [this](QObject* s, const QString& item) {
        AutoCompletePopupAfterComplete(s, item);
    };
    AutoCompletePopup->OnCheckChar = [this](QObject* s, char16_t c, bool& word) { AutoCompletePopupCheckChar(s, c, word); };
    AutoCompletePopup->OnKeyPress = [this](QObject* s, QChar& key) { AutoCompletePopupKeyPress(s, key); };
    AutoCompletePopup->OnShow = [this](QObject* s) { AutoCompletePopupShow(s); };
    AutoCompletePopup->SetSyntMemo(Edytor);

    ParamCompletion = new TParamCompletion(this);
    ParamCompletion->setObjectName(QStringLiteral("ParamCompletion"));
    ParamCompletion->SetColor(ColorToQColor(TColor(0xD7FFFF)));
    ParamCompletion->SetFont(PixelFont(QStringLiteral("Times New Roman"), 13));
    ParamCompletion->SetSeparatorPen(QPen(ColorToQColor(clSilver), 1, Qt::DotLine));
    ParamCompletion->SetUpDownOrientation(udVertical);
    ParamCompletion->SetUpDownWidth(17);
    ParamCompletion->SetFmtEnable(true);
    ParamCompletion->SetFmtStyles(ParameterComplStyles);
    ParamCompletion->SetFmtSelParamStyleIndex(1);
    ParamCompletion->SetFmtImages(imglGutterGlyphs);
    ParamCompletion->SetFmtSelStartImage(1);
    ParamCompletion->SetFmtSelEndImage(0);
    // The declarations come from the document's providers, which know the language at the
    // caret; the lexer's own results know only the document's main language.
    ParamCompletion->SetUseParserResults(false);
    // Typing the bracket opens the hint through the window's own timer, which asks the
    // user's setting first; the popup's own trigger would open it regardless.
    ParamCompletion->SetEnabled(false);
    ParamCompletion->OnGetParams = [this](QObject* s, const QString& name, int pos) {
        ParamCompletionGetParams(s, name, pos);
    };
    ParamCompletion->SetSyntMemo(Edytor);

    ecSelCharPopup = new TecSelCharPopup(this);
    ecSelCharPopup->setObjectName(QStringLiteral("ecSelCharPopup"));
    ecSelCharPopup->SetSyntMemo(Edytor);
}

// ---- timers ----

void TfOkno::RunAutoCompleteTimer()
{
    RunAutoComplete->stop();
    if (AutomatSetting(ProgramSettings::ShowAutoComplete))
        AutoCompletePopup->Execute();
}

void TfOkno::RunAutoHintTimer()
{
    RunAutoHint->stop();
    if (AutomatSetting(ProgramSettings::ShowAutoHints))
        ParamCompletion->Execute();
}

// ---- the completion list ----

void TfOkno::AutoCompletePopupGetAutoCompleteList(QObject*, TCaretPos aPos, QStringList& List, QStringList& Display)
{
    if (!Providers) {
        List.clear();
        Display.clear();
        return;
    }
    Providers->GetData(fSyntaxLocal, *this, List, Display, aPos);
    // An entry is its text and its line together: a provider that gave one without the
    // other offers the entries both lists have.
    const qsizetype n = std::min(List.size(), Display.size());
    List.resize(n);
    Display.resize(n);
}

void TfOkno::AutoCompletePopupCheckChar(QObject*, char16_t C, bool& IsWord)
{
    if (IsWord)
        return;
    if (fSyntaxLocal == u"css")
        IsWord = C == u'-';
    else if (fSyntaxLocal == u"latex")
        IsWord = C == u'\\';
    else if (fSyntaxLocal == u"php")
        IsWord = C == u'$' || C == u'_';
    else if (fSyntaxLocal == u"javascript")
        IsWord = C == u'_';
}

void TfOkno::AutoCompletePopupKeyPress(QObject*, QChar& Key) { LastAutoCompleteKey = Key; }

void TfOkno::AutoCompletePopupShow(QObject*)
{
    LastAutoCompleteKey = QChar();
    LastAutoCompleteValue.clear();
}

void TfOkno::AutoCompletePopupBeforeComplete(QObject*, QString& Item)
{
    LastAutoCompleteValue = Item;
    if (IsPlaceholder(Item))
        Item.clear();
}

void TfOkno::AutoCompletePopupAfterComplete(QObject*, const QString&)
{
    TSyntMemoCore* core = Edytor->Core();
    if (LastAutoCompleteKey == u' ')
        core->InsertText(QStringLiteral(" "));
    const int q = CaretStrPos();
    const TSyntMemoStrings& text = Lines();
    const int length = text.TextLength();
    // Characters by offset; outside the text a null character, which matches nothing.
    auto at = [&](int offset) { return offset >= 0 && offset < length ? text.Chars(offset + 1) : QChar(); };
    const QChar before = at(q - 1);
    const QChar after = at(q);
    auto moveCaret = [&](int delta) { core->SetCaretStrPos(std::clamp(CaretStrPos() + delta, 0, length)); };

    if (LastAutoCompleteValue == u"[color]")
        FHost.ShowPaletaKolorow(this);
    else if (LastAutoCompleteValue == u"[font]")
        FHost.ShowCzcionka(this);

    if (fSyntaxLocal == u"css") {
        // Inside a block just closed the next property follows; after a name or a value its
        // values, or the next property, follow.
        if (before == u'}') {
            moveCaret(-1);
            RunAutoComplete->start();
        }
        if (before == u':' || before == u';')
            RunAutoComplete->start();
    } else if (fSyntaxLocal == u"php" || fSyntaxLocal == u"javascript") {
        if (before == u')') {
            moveCaret(-1);
            RunAutoHint->start();
        }
    } else if (fSyntaxLocal == u"html" || fSyntaxLocal == u"xml") {
        if (after == u'=') {
            moveCaret(IsQuote(at(q + 1)) ? 2 : 1);
            RunAutoComplete->start();
        } else if (IsQuote(before)) {
            moveCaret(-1);
            RunAutoComplete->start();
        }
    }
}

// ---- parameter hints ----

void TfOkno::ParamCompletionGetParams(QObject*, const QString& FuncName, int aPos)
{
    if (!Providers)
        return;
    QStringList items;
    if (fSyntaxLocal == u"php") {
        if (TLumPHPParser* php = Providers->PHPParser())
            php->GetParamsData(*this, items, FuncName, aPos);
    } else if (fSyntaxLocal == u"javascript") {
        if (TLumJSParser* js = Providers->JSParser())
            js->GetParamsData(*this, items, FuncName, aPos);
    }
    // Each line a provider gives is one declaration of the function.
    for (const QString& item : items)
        ParamCompletion->AddItem(item);
}

void TfOkno::ParamCompletionGetParamsEx(QObject*, const std::vector<TFuncName>&) {}

// ---- the editor's events ----

bool TfOkno::HaveFindings() const { return XParser && !XParser->Active() && !XParser->Messages().isEmpty(); }

void TfOkno::EdytorTextChanged(QObject*, int Pos, int Count, int LineChange)
{
    if (Providers) {
        for (CompletionProvider* provider : Providers->ChangeTargets(fSyntaxLocal)) {
            if (TellProvider)
                TellProvider(*provider, Pos, Count, LineChange);
            else
                provider->Change(Pos, Count, LineChange);
        }
    }
    const int lines = Lines().Count();
    if (lines != LastLinesCount && HaveFindings()) {
        // The line numbers of the findings no longer name the lines they were found on.
        XParser->ClearFindings();
        Edytor->viewport()->update();
    }
    LastLinesCount = lines;
    // Every change restarts the countdown to the next background check, unless automatic
    // checks are off.
    if (TimerAutoAnalizeTag >= 0) {
        TimerAutoAnalizeTag = 0;
        TimerAutoAnalize->start();
    }
    FMultiSelection->RemoveArea();
}

void TfOkno::EdytorCaretPosChanged(QObject*)
{
    TimerRefreshTag = 20;
    // The refresh timer rests while it has nothing to count down.
    if (!fClosing && !TimerRefresh->isActive())
        TimerRefresh->start();
    TSyntMemoCore* core = Edytor->Core();
    if (fopcVar10 && !core->WordWrap() && !isMouseDown) {
        // Ten columns stay in sight right of the caret, so that what is typed next shows.
        const TCaretPos caret = core->CaretPos();
        const int room = core->VisibleCols() - 10;
        if (caret.X > room && core->ScrollPosX() < caret.X - room) {
            {
                // Placed at the first step too, the bottom bar would repaint for a place that
                // is never shown.
                const QScopedValueRollback hold(FHoldBars, true);
                core->SetScrollPosX(caret.X - room);
                // Text drawn in its fonts drifts from whole columns, on a line of millions of
                // characters by more than the window is wide: where the column would put the
                // caret out of sight, the view goes by where the caret is drawn.
                const int cell = std::max(1, core->DefTextExt().width());
                const QRect area = core->TextArea();
                const int x = core->CaretToMouse(caret.X, caret.Y).x() - area.left();
                if (x < 0 || x >= area.width()) {
                    const int shift = x - room * cell;
                    const int columns = shift >= 0 ? (shift + cell - 1) / cell : -((-shift) / cell);
                    core->SetScrollPosX(std::max(0, core->ScrollPosX() + columns));
                }
            }
            EdytorScroll(Edytor);
        }
    }
    // A caret move would clear the search highlights here once the window keeps any.
}

void TfOkno::SetHltToken(int Value)
{
    TSyntMemoCore* core = Edytor->Core();
    TClientSyntAnalyzer* analysis = core->SyntObj();
    if (!analysis)
        return;
    const int count = analysis->TagCount();
    auto valid = [count](int index) { return index >= 0 && index < count; };
    if (Value != -1 && (!valid(Value) || analysis->Tags(Value).TokenType() != 2))
        Value = -1;
    if (Value == FHltToken)
        return;
    int start = -1;
    int end = -1;
    auto cover = [&](int index) {
        if (!valid(index))
            return;
        const TSyntToken& token = analysis->Tags(index);
        start = start < 0 ? token.StartPos() : std::min(start, token.StartPos());
        end = std::max(end, token.EndPos());
    };
    cover(FHltToken);
    FHltToken = Value;
    cover(FHltToken);
    if (start >= 0)
        core->InvalidateTextRange(start, end, false);
}

void TfOkno::EdytorGetStyleEntry(QObject*, int CurPos, TStyleEntries& StyleList, int& NextPos)
{
    TClientSyntAnalyzer* analysis = Edytor->Core()->SyntObj();
    if (!analysis)
        return;
    NextPos = -1;
    if (FHltToken < 0 || FHltToken >= analysis->TagCount() || ParameterComplStyles->Styles()->Count() <= 6)
        return;
    const TSyntToken& token = analysis->Tags(FHltToken);
    if (CurPos >= token.StartPos() && CurPos < token.EndPos()) {
        StyleList.Add(ParameterComplStyles->Styles()->Items(6), token.StartPos(), token.EndPos());
        NextPos = token.EndPos();
    } else if (CurPos < token.StartPos()) {
        NextPos = token.StartPos();
    }
}

void TfOkno::EdytorGetTokenHint(QObject*, int TokenIndex, QString& HintText)
{
    TSyntMemoCore* core = Edytor->Core();
    TClientSyntAnalyzer* analysis = core->SyntObj();
    if (!analysis || !HaveFindings() || TokenIndex < 0 || TokenIndex >= analysis->TagCount())
        return;
    const int line = core->StrPosToCaretPos(TextPos(analysis->Tags(TokenIndex).StartPos())).Y;
    const int index = int(XParser->LineNumbers().indexOf(QString::number(line + 1)));
    if (index >= 0 && index < XParser->Messages().size())
        HintText = XParser->Messages().at(index);
}

void TfOkno::EdytorAfterLineDraw(QObject*, const QRect& Rect, int Line)
{
    if (!HaveFindings() || !XParser->LineNumbers().contains(QString::number(Line + 1)))
        return;
    TSyntMemoCore* core = Edytor->Core();
    TCanvas* canvas = core->Canvas();
    if (!canvas)
        return;
    // A finding on an empty line is usually about what follows: the zigzag is as long as
    // the next line with text.
    const TSyntMemoStrings& lines = Lines();
    const int last = lines.Count() - 1;
    int shown = std::min(Line, std::max(last, 0));
    while (shown < last && lines.Strings(shown).isEmpty())
        ++shown;
    int endX = core->CaretToMouse(int(lines.Strings(shown).size()), shown).x();
    if (endX < Rect.left() + 15)
        endX = Rect.left() + 50;

    // Three pixels above the line's lower edge, clear of the next line's text.
    const int base = Rect.y() + Rect.height() - 3;
    canvas->Save();
    canvas->SetPen(QPen(Qt::red, 1));
    QPoint from(Rect.left(), base);
    bool below = true;
    for (int x = Rect.left() + 2; from.x() < endX; x += 2) {
        const QPoint to(x, below ? base + 1 : base - 1);
        canvas->DrawLine(from, to);
        from = to;
        below = !below;
    }
    canvas->Restore();
}
