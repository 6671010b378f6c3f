// The main window's editor actions: one of each that its menus and tool bar show and the
// document windows look up by name. They work on the document editor (the focused one, else
// the current document's), never on another editor-like field that has the focus, such as
// the box of a find window; without a document, and while a modal window is open, they are
// disabled. Captions come from the window's Polish table; shortcuts follow the shared key map.

#include "app/CurrentLineAction.h"
#include "app/CommandTags.h"
#include "app/Glowny.h"
#include "app/GlownyDocumentHost.h"
#include "app/MenuCaptions.h"
#include "document/Okno.h"

#include "editing/actions/ecActionsBookmarks.h"
#include "editing/actions/ecActionsCommands.h"
#include "editing/actions/ecActionsCustomize.h"
#include "editing/actions/ecActionsExport.h"
#include "editing/actions/ecActionsFormatting.h"
#include "editing/actions/ecActionsMultiReplace.h"
#include "editing/actions/ecActionsPrint.h"
#include "editing/actions/ecActionsSearch.h"
#include "editing/commands/KeyMapping.h"
#include "editing/search/ecAutoReplace.h"
#include "editing/search/ecMultiReplace.h"
#include "editor/ecSyntMemo.h"
#include "engine/ecEditingServices.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_styles.h"
#include "platform/Action.h"

#include <QApplication>

namespace {

// The name and caption the table gives; numbered actions get their base caption elsewhere.
template <class T>
T* Named(T* Action, const char* Name)
{
    Action->setObjectName(QString::fromLatin1(Name));
    Action->SetCaption(MenuCaptionOf(QString::fromLatin1(Name)));
    return Action;
}

}  // namespace

void TfGlowny::CreateEditorActions()
{
    // Each of these works on the document editor and takes its shortcut from the key map the
    // document editors use, so a key shown on a menu is the key the editor knows.
    auto follow = [this](auto* action, int dialog = -1) {
        action->SetKeyMappingSync(true);
        action->OnExecute = [this](TAction* a) { RunEditorAction(a); };
        FEditorActionRoles.insert(action, {true, dialog});
        // The first state (disabled, the key map's shortcut) before any idle pass.
        action->UpdateTarget(nullptr);
        return action;
    };
    auto document = [&](auto* action, const char* name, int dialog = -1) { return follow(Named(action, name), dialog); };
    auto program = [this](auto* action, const char* name, int dialog = -1) {
        FEditorActionRoles.insert(Named(action, name), {false, dialog});
        return action;
    };

    // Edycja.
    document(new TecUndo(ActionList), "ecUndo");
    document(new TecRedo(ActionList), "ecRedo");
    document(new TecCut(ActionList), "ecCut");
    document(new TecCopy(ActionList), "ecCopy");
    document(new TecPaste(ActionList), "ecPaste");
    document(new TecClear(ActionList), "ecClear");
    document(new TecSelectAll(ActionList), "ecSelectAll");
    const QString line = MenuCaptionOf(u"ecBookmarkLine");
    auto bookmark = [&](TecBaseBookmarkAction* action, const QString& name, int nr) {
        action->setObjectName(name + QString::number(nr));
        action->SetBaseCaption(MenuCaptionOf(name));
        action->SetBookmarkNr(nr);
        action->SetLineColumnFormat(line);
        follow(action);
    };
    for (int nr = 0; nr <= 9; ++nr) {
        // Setting a bookmark where one is takes it away, as the keys of the key map do.
        bookmark(new TecBookmarkToggleAction(ActionList), QStringLiteral("ecBookmarkToggle"), nr);
        bookmark(new TecBookmarkGotoAction(ActionList), QStringLiteral("ecBookmarkGoto"), nr);
    }
    document(new TecFormattingBold(ActionList), "ecFormattingBold");
    document(new TecFormattingItalic(ActionList), "ecFormattingItalic");
    document(new TecFormattingUnderline(ActionList), "ecFormattingUnderline");
    document(new TecFormattingStrikeout(ActionList), "ecFormattingStrikeout");
    document(new TecFormattingReadOnly(ActionList), "ecFormattingReadOnly");
    document(new TecFormattingHidden(ActionList), "ecFormattingHidden");
    document(new TecFormattingClearSel(ActionList), "ecFormattingClearSel");
    ecFormattingClearAll = document(new TecFormattingClearAll(ActionList), "ecFormattingClearAll");

    // Szukaj. The find action keeps the window's own find dialog: it searches for the text
    // a caller has just set, from the caret of the editor the dialog works on.
    ecSearch = document(new TecSearch(ActionList), "ecSearch");
    ecSearch->SetDialog(qobject_cast<TSyntFindDialog*>(SyntFindDialog.data()));
    // The others reach the window's dialogs through the commands of the editor they are
    // attached to, so they are enabled exactly when there is something to do.
    document(new TecReplace(ActionList), "ecReplace");
    document(new TecSearchNext(ActionList), "ecSearchNext");
    document(new TecSearchPrior(ActionList), "ecSearchPrior");
    document(new TecSearchAgain(ActionList), "ecSearchAgain");
    document(new TecIncrementalSearch(ActionList), "ecIncrementalSearch");
    document(new TecFindCurrentWordNextAction(ActionList), "ecFindCurrentWordNext");
    document(new TecFindCurrentWordPriorAction(ActionList), "ecFindCurrentWordPrior");
    document(new TecGotoLine(ActionList), "ecGotoLine");

    // Widok.
    document(new TecToggleWordWrap(ActionList), "ecToggleWordWrap");
    document(new TecToggleLineNumbersVisible(ActionList), "ecToggleLineNumbersVisible");
    document(new TecToggleNonPrinted(ActionList), "ecToggleNonPrinted");
    document(new TecToggleCurrentLine(ActionList), "ecToggleCurrentLine");
    document(new TecToggleCollapse(ActionList), "ecToggleCollapse");
    document(new TecFullCollapse(ActionList), "ecFullCollapse");
    document(new TecFullExpand(ActionList), "ecFullExpand");

    // Plik. The print actions use the window's printer, which the current document has
    // handed its editor, so the print window asks for pages and copies first.
    const std::pair<TecBasePrintAction*, const char*> prints[] = {
        {new TecPrintAction(ActionList), "ecPrint"},
        {new TecPreviewAction(ActionList), "ecPrintPreview"},
        {new TecPageSetupAction(ActionList), "ecPageSetup"},
    };
    for (const auto& [print, name] : prints) {
        document(print, name);
        print->SetSyntPrinter(qobject_cast<TecCustomPrinter*>(ecSyntPrinter.data()));
    }
    // The save window asks before it replaces a file: an export must never overwrite a
    // user's page unasked.
    auto* html = document(new TecExportHTMLAction(ActionList), "ecExportHTML");
    html->SetDefaultExt(QStringLiteral("html"));
    html->SetFilter(QStringLiteral("Pliki HTML (*.html, *.htm)|*.html;*.htm|Wszystkie pliki (*)|*"));
    auto* rtf = document(new TecExportRTFAction(ActionList), "ecExportRTF");
    rtf->SetDefaultExt(QStringLiteral("rtf"));
    rtf->SetFilter(QStringLiteral("Pliki RTF (*.rtf)|*.rtf|Wszystkie pliki (*)|*"));
    for (TecBaseExportAction* exporter : std::initializer_list<TecBaseExportAction*>{html, rtf})
        exporter->SetOptions(exporter->Options() | ofOverwritePrompt);

    // Narzędzia: the multi-replace selection on the window's set; the set's own window is
    // the dispatcher's command, which needs a document as well.
    document(new TecMultiReplaceSelectExecuteAction(ActionList), "ecMultiReplaceSelectExecute")
        ->SetMultiReplace(FMultiReplace->Set());
    auto* multiReplace = Named(new TAction(ActionList), "acUstawieniaMultiReplace");
    multiReplace->SetTag(CommandTag::MultiReplace);
    multiReplace->OnExecute = [this](TAction* a) { SystemRun(a); };
    FEditorActionRoles.insert(multiReplace, {true, -1});

    // Opcje. The dialogs of the lexers, the styles and the editor options are offered once
    // the program has them.
    document(new TecCustomizeSyntaxHighlightingAction(ActionList), "ecCustomizeSyntaxHighlighting",
             int(EditingDialog::CustomSynt));
    document(new TecCustomizeLexerPropertiesAction(ActionList), "ecCustomizeLexerProperties",
             int(EditingDialog::SyntLexer));
    program(new TecCustomizeLexerLib(ActionList), "ecCustomizeLexerLib", int(EditingDialog::LexerLibrary))
        ->SetSyntaxManager(SyntaxManager);
    program(new TecCustomizeUserStylesAction(ActionList), "ecCustomizeUserStyles", int(EditingDialog::StylesColEdit))
        ->SetUserStyles(SyntStyles);
    // Every document editor keys through the shared map: that is the map to edit.
    program(new TecCustomizeKeyMappingAction(ActionList), "ecCustomizeKeyMapping")->SetKeyMapping(DefaultKeyMapping());
    // What the user changes there is a setting of the program: every open document takes it.
    document(new TecCustomizeEditorOptionsAction(ActionList), "ecCustomizeEditorOptions",
             int(EditingDialog::CustSyntMemo))
        ->OtherEditors = [this] {
        QList<TCustomSyntaxMemo*> editors;
        if (FDocumentHost)
            for (TfOkno* okno : FDocumentHost->Windows())
                if (okno && okno->fTypOkna == TfOkno::TypDokument && !okno->fClosing && okno->Edytor)
                    editors << okno->Edytor;
        return editors;
    };
    program(new TecCustomizeAutoReplace(ActionList), "ecCustomizeAutoReplace")
        ->SetAutoReplace(qobject_cast<TSyntAutoReplace*>(SyntAutoReplace.data()));

    ActionList->OnUpdated = [this](TAction* a) { NarrowEditorAction(a); };
}

TAction* TfGlowny::EditorAction(const QString& Name) const
{
    for (auto role = FEditorActionRoles.cbegin(); role != FEditorActionRoles.cend(); ++role)
        if (role.key()->objectName() == Name)
            return const_cast<TAction*>(role.key());
    return FCommandActions.value(Name);
}

void TfGlowny::UpdateEditorAction(TAction* Action, bool& Handled)
{
    const auto role = FEditorActionRoles.constFind(Action);
    if (role == FEditorActionRoles.cend() || !role->document)
        return;
    // Actions with a fixed object decide by themselves (and never come here); the others
    // would follow whatever editor has the focus.
    if (auto* memoAction = qobject_cast<TecBaseMemoAction*>(Action)) {
        memoAction->UpdateTarget(DocumentEditor());
        Handled = true;
    }
}

void TfGlowny::NarrowEditorAction(TAction* Action)
{
    const auto role = FEditorActionRoles.constFind(Action);
    if (role == FEditorActionRoles.cend())
        return;
    const bool hasDocument = DocumentEditor() != nullptr;
    bool allowed = !QApplication::activeModalWidget();
    if (role->document && !hasDocument)
        allowed = false;
    if (role->dialog >= 0 && !Editing().Offers(EditingDialog(role->dialog)))
        allowed = false;
    if (!allowed) {
        Action->SetEnabled(false);
        if (role->document && !hasDocument)
            Action->SetChecked(false);
    } else if (!qobject_cast<TecBaseAction*>(Action)) {
        // A plain command has no rule of its own to enable it again.
        Action->SetEnabled(true);
    }
}

void TfGlowny::RunEditorAction(TAction* Action)
{
    auto* memoAction = qobject_cast<TecBaseMemoAction*>(Action);
    const QPointer<TCustomSyntaxMemo> memo = DocumentEditor();
    if (!memoAction || !memo)
        return;
    memoAction->ExecuteTarget(memo);
    // A command chosen while the focus was elsewhere in the window (a tab, a panel) leaves
    // the editor ready for typing: an incremental search or a jump is followed by keys.
    QWidget* focus = QApplication::focusWidget();
    if (memo && memo->isVisible() && !QApplication::activeModalWidget() &&
        !(focus && (focus == memo || memo->isAncestorOf(focus))) && (!focus || focus->window() == window()))
        memo->setFocus();
}

void TfGlowny::FormattingClearAll(TCustomSyntaxMemo* Edytor)
{
    if (!ecFormattingClearAll)
        return;
    if (Edytor)
        ecFormattingClearAll->ExecuteTarget(Edytor);
    else
        ecFormattingClearAll->Execute();
}
