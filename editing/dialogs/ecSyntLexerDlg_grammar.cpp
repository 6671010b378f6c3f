// The Grammar page: the grammar text under its own highlighter, its compiling, the tree of
// the compiled rules (invalid ones red), and the completion of rule and token type names.

#include "editing/dialogs/ecSyntLexerDlg.h"

#include "editing/popups/ecAutoCompletePopup.h"
#include "editor/ecSyntMemo.h"
#include "editor/ecSyntMemoCore.h"
#include "editor/ecTabList.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_analysis.h"
#include "engine/ecSyntGramma.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

// Registers the lexer classes before the lexer is created and loaded; keep that order.
// Q_INIT_RESOURCE declares a function where it stands and can't be used inside a namespace, so
// this has to stay a member of a class at global scope.
TSyntAnalyzer* TSyntLexerDlg::LoadGrammaHighlighter(QObject* Owner)
{
    // The lexer file lives in this static library; without this its resource would be
    // dropped by the linker in programs that use nothing else of it.
    Q_INIT_RESOURCE(LexerDialog);
    RegisterLexerClasses();
    auto* lexer = new TSyntAnalyzer(Owner);
    lexer->LoadFromResourceName(QStringLiteral(":/lexerdlg/GrammaHighlighter.lex"));
    lexer->setObjectName(QStringLiteral("SyntAnalyzer2"));
    return lexer;
}

// FSyntAnalyzer2 has to be loaded before this runs, since the memo is given it here.
// ConnectGrammar adds the handlers later and relies on the controls made here.
void TSyntLexerDlg::BuildGrammarPage(QWidget* Page)
{
    auto* layout = new QHBoxLayout(Page);
    mGramma = new TSyntaxMemo(Page);
    mGramma->setObjectName(QStringLiteral("mGramma"));
    mGramma->SetSyntaxAnalyzer(FSyntAnalyzer2);
    mGramma->SetTabMode(tmTabChar);
    mGramma->TabList()->SetAsString(QStringLiteral("4"));
    auto* side = new QVBoxLayout;
    btnCompileGramma = new QPushButton(QStringLiteral("Compile gramma"), Page);
    btnCompileGramma->setObjectName(QStringLiteral("btnCompileGramma"));
    tvGramma = new QTreeWidget(Page);
    tvGramma->setObjectName(QStringLiteral("tvGramma"));
    tvGramma->setHeaderHidden(true);
    side->addWidget(btnCompileGramma);
    side->addWidget(tvGramma, 1);
    layout->addWidget(mGramma, 3);
    layout->addLayout(side, 2);

    GrammaCompletion = new TAutoCompletePopup(this);
    GrammaCompletion->setObjectName(QStringLiteral("GrammaCompletion"));
    GrammaCompletion->SetSyntMemo(mGramma);
    GrammaCompletion->SetStartString(QStringLiteral("<"));
}

void TSyntLexerDlg::ConnectGrammar()
{
    connect(btnCompileGramma, &QPushButton::clicked, this, [this] { CompileGrammaText(); });
    // The signal tells only the new page, so FLastPage remembers the one being left. Going from
    // the Grammar page to another compiles the text; moving between two other pages doesn't.
    // FLastPage must change after the test.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int index) {
        if (FLastPage == pgGrammar && index != pgGrammar)
            CompileGrammaText();
        FLastPage = index;
    });
    // A token type reference is written "<name>": its opening bracket belongs to the word.
    GrammaCompletion->OnCheckChar = [](QObject*, char16_t C, bool& IsWord) {
        // Sets IsWord only to true, so other characters keep the answer they came with.
        if (C == u'<')
            IsWord = true;
    };
    GrammaCompletion->OnGetAutoCompleteList = [this](QObject*, TCaretPos Start, QStringList& Items,
                                                     QStringList& Display) {
        const TSyntMemoCore* core = mGramma->Core();
        // Passes on the line from the start of the word to its end, of which GrammaCompletionList
        // tests only the first character. A caret outside the text gives an empty string and so
        // the rule names.
        const QString line = Start.Y >= 0 && Start.Y < core->LineCount() ? core->Lines()->Strings(Start.Y) : QString();
        GrammaCompletionList(line.mid(Start.X), Items, Display);
    };
}

// Items holds the text to insert and Display the text to show, entry for entry. After "<" a type
// named Number is inserted as "<Number>" and shown as "Number"; otherwise the rule names found in
// the memo are offered, compiled or not.
void TSyntLexerDlg::GrammaCompletionList(const QString& Start, QStringList& Items, QStringList& Display) const
{
    Items.clear();
    Display.clear();
    if (Start.startsWith(QLatin1Char('<'))) {
        for (const QString& name : FSynt->TokenTypeNames()->Strings()) {
            Items << QLatin1Char('<') + name + QLatin1Char('>');
            Display << name;
        }
        return;
    }
    // The rule names where they are defined, as the highlighter's detector marks them.
    TClientSyntAnalyzer* analysis = mGramma->Core()->SyntObj();
    if (!analysis)
        return;
    // The tags are read right after this, so the analysis has to reach the end of the text first,
    // or rules defined further down would be missing.
    analysis->CompleteAnalysis();
    const QString text = mGramma->Text();
    for (int i = 0; i < analysis->TagCount(); ++i) {
        const TSyntToken& token = analysis->Tags(i);
        const auto* rule = qobject_cast<const TTagBlockCondition*>(token.Rule());
        if (rule && rule->BlockType() == btTagDetect) {
            Items << token.GetStr(text);
            Display << Items.last();
        }
    }
}

// The text goes to the working copy only if it was edited, and lowering the flag keeps the next
// page change from compiling it again. The rule list and the tree are rebuilt either way.
void TSyntLexerDlg::CompileGrammaText()
{
    if (mGramma->Modified()) {
        FSynt->Gramma()->SetGramma(mGramma->Text());
        mGramma->SetModified(false);
    }
    FillGrammaRuleList();
    RebuildGrammaTree();
}

namespace {

// A null Parent makes a top-level node. The tree owns the nodes, so clear() deletes them.
QTreeWidgetItem* AddNode(QTreeWidget* Tree, QTreeWidgetItem* Parent, const QString& Caption, bool Valid)
{
    auto* node = Parent ? new QTreeWidgetItem(Parent, {Caption}) : new QTreeWidgetItem(Tree, {Caption});
    if (!Valid)
        node->setForeground(0, Qt::red);
    return node;
}

// Adds a node for each branch, numbered from 1, and under it one for each item with its repeat
// limits: a terminal Name with limits 0 and 1 reads "Name (0; 1)". Calls itself for sub rules,
// whose branches hang below their item.
void AddBranches(QTreeWidget* Tree, QTreeWidgetItem* Parent, const TParserRule* Rule)
{
    for (int b = 0; b < Rule->Count(); ++b) {
        const TParserRuleBranch* branch = Rule->Branches(b);
        QTreeWidgetItem* branchNode =
            AddNode(Tree, Parent, QStringLiteral("Branch #") + QString::number(b + 1), branch->IsValid());
        for (int i = 0; i < branch->Count(); ++i) {
            const TParserRuleItem* item = branch->Items(i);
            QTreeWidgetItem* itemNode = AddNode(
                Tree, branchNode,
                QStringLiteral("%1 (%2; %3)").arg(item->Terminal()).arg(item->RepMin()).arg(item->RepMax()),
                item->IsValid());
            // An item not marked as a sub rule stays a leaf, even if it has a parser rule.
            if (item->IsSubRule() && item->ParserRule())
                AddBranches(Tree, itemNode, item->ParserRule());
        }
    }
}

}  // namespace

void TSyntLexerDlg::RebuildGrammaTree()
{
    // Repainting is held back until the tree is complete, so it isn't drawn node by node.
    tvGramma->setUpdatesEnabled(false);
    tvGramma->clear();
    const TGrammaAnalyzer* gramma = FSynt->Gramma();
    for (int r = 0; r < gramma->GrammaCount(); ++r) {
        const TParserRule* rule = gramma->GrammaRules(r);
        AddBranches(tvGramma, AddNode(tvGramma, nullptr, rule->Name(), rule->IsValid()), rule);
    }
    tvGramma->setUpdatesEnabled(true);
}
