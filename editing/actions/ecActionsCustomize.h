#pragma once
// Actions that open the settings dialog of something an editor uses: its lexer (styles or
// the whole lexer), its key map, its user styles, the editor's own options, the lexer
// library, the auto-replace list, and the switch that makes the syntax tree follow the
// caret. OnExecuteOK fires only when the dialog reports a confirmed change, so a handler
// that saves the changed object never writes after a cancel.
//
// The object can be fixed (the published property, which is the action's link: the action
// is then enabled while it exists) or, without one, taken from the focused editor for the
// length of the run. The link is a weak reference, so an object freed between the idle
// update and the click is never reached.

#include "editing/actions/ecActionsBase.h"

class TSyntAnalyzer;
class TSyntAutoReplace;
class TSyntKeyMapping;
class TSyntStyles;
class TSyntaxManager;
class TSyntaxTreeView;
Q_MOC_INCLUDE("engine/ecSyntAnal_lexer.h")
Q_MOC_INCLUDE("engine/ecSyntAnal_library.h")
Q_MOC_INCLUDE("engine/ecSyntAnal_styles.h")
Q_MOC_INCLUDE("editing/commands/KeyMapping.h")
Q_MOC_INCLUDE("editing/search/ecAutoReplace.h")
Q_MOC_INCLUDE("editor/ecSyntTree.h")

// ---- the editor's lexer ----

// Works on the lexer of the editor's analysis (none while the editor has no lexer), or on
// the fixed SyntAnalyzer.
class TecBaseLexerCustomize : public TecBaseMemoAction {
    Q_OBJECT
    Q_PROPERTY(TSyntAnalyzer* SyntAnalyzer READ SyntAnalyzer WRITE SetSyntAnalyzer)

public:
    explicit TecBaseLexerCustomize(QObject* Owner = nullptr);

    TSyntAnalyzer* SyntAnalyzer() const;
    void SetSyntAnalyzer(TSyntAnalyzer* Value);

protected:
    QObject* GetTarget(TCustomSyntaxMemo* Memo) override;
    void DoExecute() override;
    // The dialog on `Lexer`; true when the user confirmed.
    virtual bool Customize(TSyntAnalyzer& Lexer) = 0;
};

// The lexer's styles.
class TecCustomizeSyntaxHighlightingAction : public TecBaseLexerCustomize {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecCustomizeSyntaxHighlightingAction(QObject* Owner = nullptr);

protected:
    bool Customize(TSyntAnalyzer& Lexer) override;
};

// The whole lexer: rules, blocks and styles.
class TecCustomizeLexerPropertiesAction : public TecBaseLexerCustomize {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecCustomizeLexerPropertiesAction(QObject* Owner = nullptr);

protected:
    bool Customize(TSyntAnalyzer& Lexer) override;
};

// ---- the editor's key map ----

// Works on the editor's own key map (an editor on the default map has none to change), or
// on the fixed KeyMapping.
class TecBaseKeyMappingCustomize : public TecBaseMemoAction {
    Q_OBJECT
    Q_PROPERTY(TSyntKeyMapping* KeyMapping READ KeyMapping WRITE SetKeyMapping)

public:
    explicit TecBaseKeyMappingCustomize(QObject* Owner = nullptr);

    TSyntKeyMapping* KeyMapping() const;
    void SetKeyMapping(TSyntKeyMapping* Value);

protected:
    QObject* GetTarget(TCustomSyntaxMemo* Memo) override;
};

// The key-map editor.
class TecCustomizeKeyMappingAction : public TecBaseKeyMappingCustomize {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecCustomizeKeyMappingAction(QObject* Owner = nullptr);

protected:
    void DoExecute() override;
};

// ---- the editor's user styles ----

// Works on the editor's user styles, or on the fixed UserStyles.
class TecBaseUserStylesCustomize : public TecBaseMemoAction {
    Q_OBJECT
    Q_PROPERTY(TSyntStyles* UserStyles READ UserStyles WRITE SetUserStyles)

public:
    explicit TecBaseUserStylesCustomize(QObject* Owner = nullptr);

    TSyntStyles* UserStyles() const;
    void SetUserStyles(TSyntStyles* Value);

protected:
    QObject* GetTarget(TCustomSyntaxMemo* Memo) override;
};

// The style collection dialog, where styles may be added and removed.
class TecCustomizeUserStylesAction : public TecBaseUserStylesCustomize {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecCustomizeUserStylesAction(QObject* Owner = nullptr);

protected:
    void DoExecute() override;
};

// ---- the editor itself ----

// The editor options dialog for the action's editor. The editors OtherEditors names (the
// program's other open documents) take what the user changed there as well.
class TecCustomizeEditorOptionsAction : public TecBaseMemoAction {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TecCustomizeEditorOptionsAction(QObject* Owner = nullptr);

    std::function<QList<TCustomSyntaxMemo*>()> OtherEditors;

protected:
    void DoExecute() override;
};

// ---- objects no editor holds: enabled while the object is set ----

// The lexer library dialog.
class TecCustomizeLexerLib : public TecBaseCompAction {
    Q_OBJECT
    Q_PROPERTY(TSyntaxManager* SyntaxManager READ SyntaxManager WRITE SetSyntaxManager)

public:
    Q_INVOKABLE explicit TecCustomizeLexerLib(QObject* Owner = nullptr);

    TSyntaxManager* SyntaxManager() const;
    void SetSyntaxManager(TSyntaxManager* Value);

protected:
    void DoExecute() override;
};

// The auto-replace settings dialog.
class TecCustomizeAutoReplace : public TecBaseCompAction {
    Q_OBJECT
    Q_PROPERTY(TSyntAutoReplace* AutoReplace READ AutoReplace WRITE SetAutoReplace)

public:
    Q_INVOKABLE explicit TecCustomizeAutoReplace(QObject* Owner = nullptr);

    TSyntAutoReplace* AutoReplace() const;
    void SetAutoReplace(TSyntAutoReplace* Value);

protected:
    void DoExecute() override;
};

// Switches whether the syntax tree selects the node at the caret as the caret moves;
// checked while it does.
class TecToggleSyntTreeSync : public TecBaseCompAction {
    Q_OBJECT
    Q_PROPERTY(TSyntaxTreeView* SyntaxTree READ SyntaxTree WRITE SetSyntaxTree)

public:
    Q_INVOKABLE explicit TecToggleSyntTreeSync(QObject* Owner = nullptr);

    TSyntaxTreeView* SyntaxTree() const;
    void SetSyntaxTree(TSyntaxTreeView* Value);

    bool Update() override;

protected:
    void DoExecute() override;
};
