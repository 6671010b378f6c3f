/*
 * Opens the settings dialogs of an editor's parts, of the editor itself and of two objects outside
 * any editor, and flips one switch on the syntax tree. The typed properties keep no state of their
 * own: getter and setter both go through the one link object held by the base action. For the
 * lexer, key map and user styles, GetTarget picks the object out of an editor, and DoExecute reads
 * it back through the typed getter, so it need not know where the object came from.
 */
#include "editing/actions/ecActionsCustomize.h"

#include "editing/commands/KeyMapping.h"
#include "editing/search/ecAutoReplace.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecSyntTree.h"
#include "engine/ecEditingServices.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_styles.h"

// ---- the editor's lexer ----

TecBaseLexerCustomize::TecBaseLexerCustomize(QObject* Owner) : TecBaseMemoAction(Owner) {}

// The cast gives null for an empty link and also for a linked object of another class, so callers
// need just one null test.
TSyntAnalyzer* TecBaseLexerCustomize::SyntAnalyzer() const { return qobject_cast<TSyntAnalyzer*>(LinkComponent()); }

void TecBaseLexerCustomize::SetSyntAnalyzer(TSyntAnalyzer* Value) { SetLinkComponent(Value); }

QObject* TecBaseLexerCustomize::GetTarget(TCustomSyntaxMemo* Memo)
{
    // The lexer that analyses what the editor shows, also when the analysis comes with a
    // shared text source rather than the editor's own lexer.
    if (!Memo)
        return nullptr;
    // The core can be without an analysis, so this is tested before its owner is read. The owner
    // is the lexer that the link and the dialog work with.
    const TClientSyntAnalyzer* analysis = Memo->Core()->SyntObj();
    return analysis ? analysis->Owner() : nullptr;
}

// Shared run of both lexer actions. The null test here is what lets Customize take a reference, so
// an override never has to test its lexer.
void TecBaseLexerCustomize::DoExecute()
{
    TSyntAnalyzer* lexer = SyntAnalyzer();
    if (lexer && Customize(*lexer))
        ExecuteOK();
}

TecCustomizeSyntaxHighlightingAction::TecCustomizeSyntaxHighlightingAction(QObject* Owner)
    : TecBaseLexerCustomize(Owner)
{
}

// TSyntAnalyzer has two dialog calls with similar names: Customize() for the styles, and
// CustomizeLexer(), used by the next action, for the whole lexer. Swapping them would still
// compile.
bool TecCustomizeSyntaxHighlightingAction::Customize(TSyntAnalyzer& Lexer) { return Lexer.Customize(); }

TecCustomizeLexerPropertiesAction::TecCustomizeLexerPropertiesAction(QObject* Owner) : TecBaseLexerCustomize(Owner) {}

bool TecCustomizeLexerPropertiesAction::Customize(TSyntAnalyzer& Lexer) { return Lexer.CustomizeLexer(); }

// ---- the editor's key map ----

TecBaseKeyMappingCustomize::TecBaseKeyMappingCustomize(QObject* Owner) : TecBaseMemoAction(Owner) {}

TSyntKeyMapping* TecBaseKeyMappingCustomize::KeyMapping() const
{
    return qobject_cast<TSyntKeyMapping*>(LinkComponent());
}

void TecBaseKeyMappingCustomize::SetKeyMapping(TSyntKeyMapping* Value) { SetLinkComponent(Value); }

// Both a missing editor and an editor whose KeyMapping() is null come out as no target.
QObject* TecBaseKeyMappingCustomize::GetTarget(TCustomSyntaxMemo* Memo) { return Memo ? Memo->KeyMapping() : nullptr; }

TecCustomizeKeyMappingAction::TecCustomizeKeyMappingAction(QObject* Owner) : TecBaseKeyMappingCustomize(Owner) {}

void TecCustomizeKeyMappingAction::DoExecute()
{
    TSyntKeyMapping* map = KeyMapping();
    if (map && map->Customize())
        ExecuteOK();
}

// ---- the editor's user styles ----

TecBaseUserStylesCustomize::TecBaseUserStylesCustomize(QObject* Owner) : TecBaseMemoAction(Owner) {}

TSyntStyles* TecBaseUserStylesCustomize::UserStyles() const { return qobject_cast<TSyntStyles*>(LinkComponent()); }

void TecBaseUserStylesCustomize::SetUserStyles(TSyntStyles* Value) { SetLinkComponent(Value); }

QObject* TecBaseUserStylesCustomize::GetTarget(TCustomSyntaxMemo* Memo) { return Memo ? Memo->UserStyles() : nullptr; }

TecCustomizeUserStylesAction::TecCustomizeUserStylesAction(QObject* Owner) : TecBaseUserStylesCustomize(Owner) {}

void TecCustomizeUserStylesAction::DoExecute()
{
    // The user's own styles: adding and removing them is part of editing them.
    TSyntStyles* styles = UserStyles();
    if (styles && styles->Customize(true))
        ExecuteOK();
}

// ---- the editor itself ----

TecCustomizeEditorOptionsAction::TecCustomizeEditorOptionsAction(QObject* Owner) : TecBaseMemoAction(Owner) {}

// Unlike the actions above, this one needs the editor itself, so it has no GetTarget of its own
// and takes SyntMemo() directly.
void TecCustomizeEditorOptionsAction::DoExecute()
{
    TCustomSyntaxMemo* memo = SyntMemo();
    if (!memo)
        return;
    // The dialog takes the main editor and the others separately, so the list must leave the main
    // one out. If OtherEditors returns A, B and C while B is the action's editor, the list becomes
    // A, C.
    QList<QObject*> others;
    // The callback is optional, and calling an empty std::function throws. Without one the list
    // stays empty and the dialog gets this editor alone.
    if (OtherEditors)
        for (TCustomSyntaxMemo* other : OtherEditors())
            if (other != memo)
                others << other;
    if (ExecuteCustSyntMemoDlg(memo, others))
        ExecuteOK();
}

// ---- objects no editor holds ----

TecCustomizeLexerLib::TecCustomizeLexerLib(QObject* Owner) : TecBaseCompAction(Owner) {}

TSyntaxManager* TecCustomizeLexerLib::SyntaxManager() const { return qobject_cast<TSyntaxManager*>(LinkComponent()); }

void TecCustomizeLexerLib::SetSyntaxManager(TSyntaxManager* Value) { SetLinkComponent(Value); }

// The base here is TecBaseCompAction, so no editor is asked for the library; it comes from the
// link alone.
void TecCustomizeLexerLib::DoExecute()
{
    TSyntaxManager* library = SyntaxManager();
    if (library && library->Customize())
        ExecuteOK();
}

TecCustomizeAutoReplace::TecCustomizeAutoReplace(QObject* Owner) : TecBaseCompAction(Owner) {}

TSyntAutoReplace* TecCustomizeAutoReplace::AutoReplace() const
{
    return qobject_cast<TSyntAutoReplace*>(LinkComponent());
}

void TecCustomizeAutoReplace::SetAutoReplace(TSyntAutoReplace* Value) { SetLinkComponent(Value); }

void TecCustomizeAutoReplace::DoExecute()
{
    TSyntAutoReplace* autoReplace = AutoReplace();
    // This dialog is a free function that receives the list as a plain QObject.
    if (autoReplace && CustomizeAutoReplace(static_cast<QObject*>(autoReplace)))
        ExecuteOK();
}

TecToggleSyntTreeSync::TecToggleSyntTreeSync(QObject* Owner) : TecBaseCompAction(Owner) {}

TSyntaxTreeView* TecToggleSyntTreeSync::SyntaxTree() const { return qobject_cast<TSyntaxTreeView*>(LinkComponent()); }

void TecToggleSyntTreeSync::SetSyntaxTree(TSyntaxTreeView* Value) { SetLinkComponent(Value); }

bool TecToggleSyntTreeSync::Update()
{
    // The base update has to come first, because Enabled() is read below and must already reflect
    // the current link.
    TecBaseCompAction::Update();
    TSyntaxTreeView* tree = SyntaxTree();
    // All three conditions must hold. A tree that synchronizes still shows as unchecked while the
    // action is disabled.
    SetCheckedIfChanged(Enabled() && tree && tree->AutoSynchronize());
    return true;
}

// The tree holds the only copy of the flag. The run flips it there and leaves the check mark to
// Update(), which reads it back from the tree.
void TecToggleSyntTreeSync::DoExecute()
{
    TSyntaxTreeView* tree = SyntaxTree();
    if (!tree)
        return;
    tree->SetAutoSynchronize(!tree->AutoSynchronize());
    ExecuteOK();
}
