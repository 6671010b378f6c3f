// The editor settings of a document window with the document's own overrides, the side
// panel and the tools items.

#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "editor/ecDefaultStyles.h"
#include "editor/ecGutter.h"
#include "editor/ecGutterLineNumbers.h"
#include "editor/ecNonPrinted.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntTree.h"
#include "platform/AppServices.h"
#include "platform/SettingKeys.h"
#include "platform/SettingsStore.h"

#include <QAction>
#include <QMenu>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>

using namespace ecSyntMemoTypes;

namespace {

// A store that is not open answers every default; so does a program without one.
bool setting(const BoolSetting& key) { return ReadSetting(App().Config(), key); }

// The document's own value when it has one (the item's tag is 1), else the setting.
bool overridden(const QAction* item, const BoolSetting& key)
{
    if (item->data().toInt() == 1)
        return item->isChecked();
    return setting(key);
}

void setOption(TSyntaxMemoOptions& options, TSyntaxMemoOption option, bool on)
{
    options.setFlag(option, on);
}

}  // namespace

void TfOkno::WprowadzUstawieniaEdytora()
{
    TimerAutoAnalize->stop();
    FCountdownParked = false;
    TimerAutoAnalizeTag = setting(ProgramSettings::PHPDynamicSyntax) ? 0 : -1;

    Edytor->SetWordWrap(overridden(mnZawijanieLinii, ProgramSettings::WordWrap));
    Edytor->SetDisableFolding(!overridden(mnMechanizmFoldow, ProgramSettings::Fold));
    TLineNumbers* numbers = Edytor->Core()->LineNumbers();
    numbers->SetVisible(overridden(mnNumerowanieLinii, ProgramSettings::LineNumbers));
    // Hidden numbers leave no empty band; shown again, they size it anew.
    if (!numbers->Visible() && numbers->Band() >= 0 && numbers->Band() < Edytor->Core()->Gutter()->Bands()->Count())
        Edytor->Core()->Gutter()->Bands()->Items(numbers->Band())->SetWidth(0);
    Edytor->Core()->DefaultStyles()->CurrentLine()->SetEnabled(
        overridden(mnPodswietlanieLinii, ProgramSettings::LightCurrentLine));

    TSyntaxMemoOptions options = Edytor->Options();
    // A free caret may stand past the end of a line: the editor then stops keeping it in the text.
    setOption(options, soKeepCaretInText, !overridden(mnLuznyKursor, ProgramSettings::Caret));
    setOption(options, soVariableHorzScrollBar, setting(ProgramSettings::VariableHorzScrollBar));
    setOption(options, soScrollLastLine, setting(ProgramSettings::ScrollLastLine));
    // "Wyczyść bufor po zapisaniu dokumentu" on: saving empties the undo list.
    setOption(options, soUndoAfterSave, !setting(ProgramSettings::UndoAfterSave));
    setOption(options, soGroupUndo, setting(ProgramSettings::GroupUndo));
    setOption(options, soKeepTrailingBlanks, setting(ProgramSettings::NoTrimWhite));
    Edytor->SetOptions(options);

    if (mnWyswietlanieZnakowSpecjalnych->data().toInt() == 1)
        Edytor->NonPrinted()->SetVisible(mnWyswietlanieZnakowSpecjalnych->isChecked());

    FAssist->fopcACB = setting(ProgramSettings::AutoCloseBrackets);
    FAssist->fopcACT = setting(ProgramSettings::AutoCloseTags);
    fopcVar10 = setting(ProgramSettings::VariableHorBar10);
    fopcAutoSelectN = setting(ProgramSettings::AutoSelectN);
}

void TfOkno::OpcjeEdytora(QAction* Sender)
{
    if (!Sender)
        return;
    // The item is checkable: its trigger has toggled the check mark already.
    Sender->setData(1);
    WprowadzUstawieniaEdytora();
}

void TfOkno::PlaceSidePanel(bool Show, int Width)
{
    panelPC->setVisible(Show);
    // The splitter is shown with the panel: without a panel there is nothing to drag.
    for (int i = 1; i < spRight->count(); ++i)
        spRight->handle(i)->setVisible(Show);
    if (Show && Width >= 0) {
        const int total = std::max(spRight->width(), Width + 100);
        spRight->setSizes({total - Width, Width});
    }
}

void TfOkno::mnPanelNarzedziowyClick(QObject* Sender)
{
    auto* item = qobject_cast<QAction*>(Sender);
    if (!item)
        return;
    const int tag = item->data().toInt();
    // "Pokaż panel" is checkable and its trigger has toggled it; a page item shows the panel.
    if (tag >= 0)
        mnPanelBoczny->setChecked(true);
    panelPCTag = 1;
    PlaceSidePanel(mnPanelBoczny->isChecked(), panelPC->width() > 0 ? -1 : 247);
    ShowSidePage(tag);
    PCChange(nullptr);
}

void TfOkno::mnPanelNarzedziowyClick(int Tag)
{
    for (QAction* a : {mnPanelBoczny, mnStruktura, mnKopie, mnNotatki, mnSkrypt})
        if (a->data().toInt() == Tag) {
            a->trigger();
            return;
        }
}

void TfOkno::SetSettings(int K, int W)
{
    if (K == -1)
        K = setting(ProgramSettings::ShowToolPanel) ? 0 : -1;
    PlaceSidePanel(K >= 0, W < 0 ? 200 : W);
    ShowSidePage(K);
    PCChange(nullptr);
}

void TfOkno::FollowToolPanelSetting()
{
    if (fTypOkna != TypDokument || panelPCTag == 1 || FSidePanelStored)
        return;
    SetSettings(-1, -1);
}

void TfOkno::ShowSidePage(int Index)
{
    if (Index < 0 || Index >= PC->count())
        return;
    const QSignalBlocker block(PC);
    PC->setCurrentIndex(Index);
}

void TfOkno::PCChange(QObject* Sender)
{
    if (Sender)
        panelPCTag = 1;
    // The tree follows the editor only while it can be seen: bound to a page nobody looks
    // at, every pause in typing in a long document would rebuild it for nothing.
    const bool structure =
        fTypOkna == TypDokument && !panelPC->isHidden() && PC->currentWidget() == FStructurePage;
    if (structure)
        StructureTree()->SetSyntaxMemo(Edytor->Core());
    else if (SyntaxTreeView)
        SyntaxTreeView->SetSyntaxMemo(nullptr);
    CreatePageEditors();
}

void TfOkno::NarzedziaClick(QObject* Sender)
{
    auto* item = qobject_cast<QAction*>(Sender);
    if (!item)
        return;
    switch (item->data().toInt()) {
    case 1:
        FormatowanieKodu();
        break;
    case 2:
        FHost.PorownajPliki(QStringLiteral("@"), QString());
        break;
    default:
        break;
    }
}
