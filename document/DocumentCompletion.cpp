// The completion list, the parameter hint and the character picker of a document window, and
// the language services kept in step with its text.

#include "document/DocumentCompletion.h"

#include "document/CompletionLook.h"
#include "document/DocumentHost.h"
#include "document/TextView.h"
#include "document/providers/CompletionProvider.h"
#include "document/providers/CompletionProviders.h"
#include "document/providers/LumJSParser.h"
#include "document/providers/LumPHPParser.h"
#include "editing/popups/ecAutoCompletePopup.h"
#include "editing/popups/ecParamCompletion.h"
#include "editing/popups/ecSelCharPopup.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "engine/CaretPos.h"
#include "engine/ecMemoStrings.h"
#include "platform/AppServices.h"
#include "platform/Color.h"
#include "platform/SettingKeys.h"
#include "platform/SettingsStore.h"

#include <QFont>
#include <QPalette>
#include <QPen>
#include <QTimer>
#include <QWidget>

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

TDocumentCompletion::TDocumentCompletion(TCustomSyntaxMemo& Editor, Window Owner)
    : FEditor(Editor), FWindow(Owner)
{
    const CompletionLook& look = SharedCompletionLook();
    QWidget* parent = &FWindow.Owner;

    FList = new TAutoCompletePopup(parent);
    FList->setObjectName(QStringLiteral("AutoCompletePopup"));
    FList->SetDelay(1000);
    // The services put the likeliest entries first; sorting would undo that.
    FList->SetSortType(asItems);
    FList->SetOptions(aoFormatted | aoWithColumns | aoExactClose | aoResetOnInput);
    FList->SetHorzScroll(true);
    FList->SetAutoSize(true);
    FList->SetWidth(300);
    FList->SetHeight(200);
    TPopupConstraints limits = FList->Constraints();
    limits.MinWidth = 200;
    FList->SetConstraints(limits);
    FList->SetItemHeight(18);
    FList->ListBox()->SetIntegralHeight(true);
    // A single click only moves the selection: typing goes on while the list is open.
    FList->SetOnlyDblClick(true);
    FList->SetBgColor(parent->palette().color(QPalette::Base));
    FList->SetFont(PixelFont(QStringLiteral("Courier New"), 13));
    FList->SetImages(look.ItemImages);
    FList->SetStyles(look.ItemStyles);
    FList->OnGetAutoCompleteList = [this](QObject*, TCaretPos p, QStringList& l, QStringList& d) {
        AutoCompletePopupGetAutoCompleteList(p, l, d);
    };
    FList->OnBeforeComplete = [this](QObject*, QString& item) { AutoCompletePopupBeforeComplete(item); };
    FList->OnAfterComplete = [this](QObject*, const QString&) { AutoCompletePopupAfterComplete(); };
    FList->OnCheckChar = [this](QObject*, char16_t c, bool& word) { AutoCompletePopupCheckChar(c, word); };
    FList->OnKeyPress = [this](QObject*, QChar& key) { AutoCompletePopupKeyPress(key); };
    FList->OnShow = [this](QObject*) { AutoCompletePopupShow(); };
    FList->SetSyntMemo(&FEditor);

    FHint = new TParamCompletion(parent);
    FHint->setObjectName(QStringLiteral("ParamCompletion"));
    FHint->SetColor(ColorToQColor(TColor(0xD7FFFF)));
    FHint->SetFont(PixelFont(QStringLiteral("Times New Roman"), 13));
    FHint->SetSeparatorPen(QPen(ColorToQColor(clSilver), 1, Qt::DotLine));
    FHint->SetUpDownOrientation(udVertical);
    FHint->SetUpDownWidth(17);
    FHint->SetFmtEnable(true);
    FHint->SetFmtStyles(look.ParameterStyles);
    FHint->SetFmtSelParamStyleIndex(1);
    FHint->SetFmtImages(look.MarkerImages);
    FHint->SetFmtSelStartImage(1);
    FHint->SetFmtSelEndImage(0);
    // The declarations come from the document's services, which know the language at the
    // caret; the lexer's own results know only the document's main language.
    FHint->SetUseParserResults(false);
    // Typing the bracket opens the hint through the window's own countdown, which asks the
    // user's setting first; the popup's own trigger would open it regardless.
    FHint->SetEnabled(false);
    FHint->OnGetParams = [this](QObject*, const QString& name, int pos) { ParamCompletionGetParams(name, pos); };
    FHint->SetSyntMemo(&FEditor);

    FCharPicker = new TecSelCharPopup(parent);
    FCharPicker->setObjectName(QStringLiteral("ecSelCharPopup"));
    FCharPicker->SetSyntMemo(&FEditor);
}

TDocumentCompletion::~TDocumentCompletion()
{
    delete FList;
    delete FHint;
    delete FCharPicker;
}

void TDocumentCompletion::ReadProviders(const QString& ProgramFolder)
{
    FProviders = std::make_unique<CompletionProviders>(ProgramFolder);
}

// ---- the countdowns ----

void TDocumentCompletion::RunAutoCompleteTimer()
{
    FWindow.CompletionTimer.stop();
    if (AutomatSetting(ProgramSettings::ShowAutoComplete))
        FList->Execute();
}

void TDocumentCompletion::RunAutoHintTimer()
{
    FWindow.HintTimer.stop();
    if (AutomatSetting(ProgramSettings::ShowAutoHints))
        FHint->Execute();
}

// ---- the completion list ----

void TDocumentCompletion::AutoCompletePopupGetAutoCompleteList(TCaretPos aPos, QStringList& List, QStringList& Display)
{
    if (!FProviders) {
        List.clear();
        Display.clear();
        return;
    }
    FProviders->GetData(FWindow.Language, FWindow.View, List, Display, aPos);
    // An entry is its text and its line together: a service that gave one without the
    // other offers the entries both lists have.
    const qsizetype n = std::min(List.size(), Display.size());
    List.resize(n);
    Display.resize(n);
}

void TDocumentCompletion::AutoCompletePopupCheckChar(char16_t C, bool& IsWord)
{
    if (IsWord)
        return;
    const QString& language = FWindow.Language;
    if (language == u"css")
        IsWord = C == u'-';
    else if (language == u"latex")
        IsWord = C == u'\\';
    else if (language == u"php")
        IsWord = C == u'$' || C == u'_';
    else if (language == u"javascript")
        IsWord = C == u'_';
}

void TDocumentCompletion::AutoCompletePopupShow()
{
    LastAutoCompleteKey = QChar();
    LastAutoCompleteValue.clear();
}

void TDocumentCompletion::AutoCompletePopupBeforeComplete(QString& Item)
{
    LastAutoCompleteValue = Item;
    if (IsPlaceholder(Item))
        Item.clear();
}

void TDocumentCompletion::AutoCompletePopupAfterComplete()
{
    TSyntMemoCore* core = FEditor.Core();
    if (LastAutoCompleteKey == u' ')
        core->InsertText(QStringLiteral(" "));
    const ITextView& view = FWindow.View;
    const int q = view.CaretStrPos();
    const TSyntMemoStrings& text = view.Lines();
    const int length = text.TextLength();
    // Characters by offset; outside the text a null character, which matches nothing.
    auto at = [&](int offset) { return offset >= 0 && offset < length ? text.Chars(offset + 1) : QChar(); };
    const QChar before = at(q - 1);
    const QChar after = at(q);
    auto moveCaret = [&](int delta) { core->SetCaretStrPos(std::clamp(view.CaretStrPos() + delta, 0, length)); };

    if (LastAutoCompleteValue == u"[color]")
        FWindow.Host.ShowPaletaKolorow(&FWindow.Owner);
    else if (LastAutoCompleteValue == u"[font]")
        FWindow.Host.ShowCzcionka(&FWindow.Owner);

    const QString& language = FWindow.Language;
    if (language == u"css") {
        // Inside a block just closed the next property follows; after a name or a value its
        // values, or the next property, follow.
        if (before == u'}') {
            moveCaret(-1);
            FWindow.CompletionTimer.start();
        }
        if (before == u':' || before == u';')
            FWindow.CompletionTimer.start();
    } else if (language == u"php" || language == u"javascript") {
        if (before == u')') {
            moveCaret(-1);
            FWindow.HintTimer.start();
        }
    } else if (language == u"html" || language == u"xml") {
        if (after == u'=') {
            moveCaret(IsQuote(at(q + 1)) ? 2 : 1);
            FWindow.CompletionTimer.start();
        } else if (IsQuote(before)) {
            moveCaret(-1);
            FWindow.CompletionTimer.start();
        }
    }
}

// ---- the parameter hint ----

void TDocumentCompletion::ParamCompletionGetParams(const QString& FuncName, int aPos)
{
    if (!FProviders)
        return;
    QStringList items;
    const QString& language = FWindow.Language;
    if (language == u"php") {
        if (TLumPHPParser* php = FProviders->PHPParser())
            php->GetParamsData(FWindow.View, items, FuncName, aPos);
    } else if (language == u"javascript") {
        if (TLumJSParser* js = FProviders->JSParser())
            js->GetParamsData(FWindow.View, items, FuncName, aPos);
    }
    // Each line a service gives is one declaration of the function.
    for (const QString& item : items)
        FHint->AddItem(item);
}

// ---- the text ----

void TDocumentCompletion::TellTextChange(int Pos, int Count, int LineChange)
{
    if (!FProviders)
        return;
    for (CompletionProvider* provider : FProviders->ChangeTargets(FWindow.Language)) {
        if (TellProvider)
            TellProvider(*provider, Pos, Count, LineChange);
        else
            provider->Change(Pos, Count, LineChange);
    }
}
