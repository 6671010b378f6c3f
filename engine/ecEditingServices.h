#pragma once
// The lexer, style and editor option dialogs that the editor core and the editor actions
// open but the editing layer above them implements. The editing layer registers its
// implementation at start-up; until then (and in tests that register none) nothing is
// shown and every dialog answers as cancelled.
// Tests record the calls with engine/testing/FakeEditingServices.h.

#include <QList>

class QObject;
class TStylesCollection;
class TSyntAnalyzer;
class TSyntaxManager;

// The dialogs of the services, one each, for asking which of them a program has.
enum class EditingDialog { CustomSynt, SyntLexer, LexerLibrary, StylesColEdit, CustSyntMemo };

class EditingServices {
public:
    virtual ~EditingServices() = default;

    // Whether the dialog is there to be shown. Menus keep the commands that open a missing
    // one disabled instead of offering a choice that answers "cancelled" at once. Services
    // that implement only some dialogs say which; the quiet default has none.
    virtual bool Offers(EditingDialog) const { return true; }

    // The modal style dialog on a copy of the lexer; on OK the lexer takes the copy
    // (Assign) and the answer is true, otherwise the lexer is unchanged.
    virtual bool ExecuteCustomSyntDlg(TSyntAnalyzer* Lexer) = 0;
    // The same with the full lexer dialog.
    virtual bool ExecuteSyntLexerDlg(TSyntAnalyzer* Lexer) = 0;
    // The lexer library dialog, working on the library itself; answers true.
    virtual bool ExecuteLexerLibraryDlg(TSyntaxManager* Library) = 0;
    // The style collection dialog on a copy of `Styles` (adding and removing styles only
    // with AllowListOper); on OK the collection takes the edited copy and the answer is
    // true, otherwise it is unchanged.
    virtual bool ExecuteStylesColEdit(TStylesCollection* Styles, bool AllowListOper) = 0;
    // The editor options dialog for the editor control `SyntMemo`; on OK the editor takes
    // the edited options and the answer is true, otherwise it is unchanged. Each of `Others`
    // takes the values the user changed in the dialog and keeps the rest of its own.
    virtual bool ExecuteCustSyntMemoDlg(QObject* SyntMemo, const QList<QObject*>& Others) = 0;
};

// The registered services, or the quiet default.
EditingServices& Editing();
// Registers `services` (not owned; null restores the default).
void RegisterEditingServices(EditingServices* services);

// The names the editor core calls them by.
inline bool ExecuteCustomSyntDlg(TSyntAnalyzer* Lexer) { return Editing().ExecuteCustomSyntDlg(Lexer); }
inline bool ExecuteSyntLexerDlg(TSyntAnalyzer* Lexer) { return Editing().ExecuteSyntLexerDlg(Lexer); }
inline bool ExecuteLexerLibraryDlg(TSyntaxManager* Library) { return Editing().ExecuteLexerLibraryDlg(Library); }
inline bool ExecuteStylesColEdit(TStylesCollection* Styles, bool AllowListOper)
{
    return Editing().ExecuteStylesColEdit(Styles, AllowListOper);
}
inline bool ExecuteCustSyntMemoDlg(QObject* SyntMemo, const QList<QObject*>& Others = {})
{
    return Editing().ExecuteCustSyntMemoDlg(SyntMemo, Others);
}

// The auto-replace settings dialog the editor actions open: shows the dialog for the
// add-on `AutoReplace` and applies the answers on OK; true when confirmed. The editing
// layer registers it at start-up; until then the answer is false and nothing is shown.
using TCustomizeAutoReplace = bool (*)(QObject* AutoReplace);
// Registers `customize` (null restores the quiet default); returns the one it replaces.
TCustomizeAutoReplace RegisterCustomizeAutoReplace(TCustomizeAutoReplace customize);
bool CustomizeAutoReplace(QObject* AutoReplace);
