#pragma once
// Resources the editing dialogs share: two small lexers that colour a regular expression
// and a replacement template while the user types them, the key map of the single-line
// text boxes of the search dialogs, and the glyphs of the integer-type selector. One
// module serves the whole program; it is made on first use and lives to the end.

#include "platform/Component.h"

class TImageList;
class TSyntAnalyzer;
class TSyntKeyMapping;

class TSyntaxEditsRes : public TComponent {
    Q_OBJECT

public:
    explicit TSyntaxEditsRes(QObject* AOwner = nullptr);
    ~TSyntaxEditsRes() override;

    // The radix selector's glyphs: decimal, hexadecimal, binary.
    TImageList* IntTypesImages() const { return FIntTypesImages; }
    TSyntAnalyzer* Lex_RegExpressions() const { return FLex_RegExpressions; }
    TSyntAnalyzer* Lex_SubstituteTempl() const { return FLex_SubstituteTempl; }
    // The default table without the commands a one-line search box must leave to its
    // dialog or cannot use (folding, bookmarks, markers, macros, search, tools, go to
    // line, printing), so those keys reach the dialog's own actions.
    TSyntKeyMapping* CtrlKeyMapping() const { return FCtrlKeyMapping; }

private:
    TImageList* FIntTypesImages;
    TSyntAnalyzer* FLex_RegExpressions;
    TSyntAnalyzer* FLex_SubstituteTempl;
    TSyntKeyMapping* FCtrlKeyMapping;
};

// The shared module, made on the first call and freed when the program ends.
TSyntaxEditsRes* GetSyntaxEditsRes();
