// The frames the lexer dialogs are built from, over a working copy of the PHP lexer of the
// shipped library: the token rules in a collection frame (one rule broken, so drawn red),
// the parser states of the selected rule and the style it uses. And the rule import over
// the library, a target of block rules, two rules ticked.

#include "editing/dialogs/ecImportRules.h"
#include "editing/dialogs/ecRuleStatesFrame.h"
#include "editing/dialogs/ecSyntColFrame.h"
#include "editing/dialogs/ecSyntStyleFrame.h"
#include "engine/ecSyntAnal_library.h"
#include "tools/shot/Shots.h"

#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QVBoxLayout>

QString ShippedDataFile(const QString& name)
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/data/") + name;
    return QFile::exists(beside) ? beside : QStringLiteral(TALDRIX_SHOT_DATA "/../../../data/") + name;
}

TSyntaxManager* ShippedLibrary(QObject* owner)
{
    RegisterLexerClasses();
    auto* lib = new TSyntaxManager(owner);
    lib->LoadFromFile(ShippedDataFile(QStringLiteral("LexLib.lxl")));
    return lib;
}

QWidget* StyleFramesShot(const QString&)
{
    auto* window = new QWidget;
    window->setWindowTitle(QStringLiteral("Reguły leksera"));
    auto* libraryOwner = new QObject(window);
    TSyntaxManager* lib = ShippedLibrary(libraryOwner);
    auto* lexer = new TSyntAnalyzer(window);
    if (TSyntAnalyzer* php = lib->FindAnalyzer(QStringLiteral("Embedded::PHP")))
        lexer->Assign(php);
    TTokenRuleCollection* rules = lexer->TokenRules();
    // A rule whose expression does not compile, as a user may leave one while editing.
    if (rules->Count() > 3)
        rules->Items(3)->SetExpression(QStringLiteral("(?<nazwa>[a-z"));

    auto* layout = new QHBoxLayout(window);
    auto* rulesBox = new QGroupBox(QStringLiteral("Reguły tokenów"), window);
    auto* rulesLayout = new QVBoxLayout(rulesBox);
    auto* colFrame = new TSyntColFrame(rulesBox);
    rulesLayout->addWidget(colFrame);
    layout->addWidget(rulesBox, 2);

    auto* right = new QVBoxLayout;
    auto* statesFrame = new TRuleStatesFrame(window);
    right->addWidget(statesFrame);
    auto* styleBox = new QGroupBox(QStringLiteral("Styl"), window);
    auto* styleLayout = new QVBoxLayout(styleBox);
    auto* styleFrame = new TSyntStyleFrame(styleBox);
    styleLayout->addWidget(styleFrame);
    right->addWidget(styleBox);
    right->addStretch(1);
    layout->addLayout(right, 5);

    colFrame->OnChange = [=](QObject*) {
        auto* rule = qobject_cast<TRuleCollectionItem*>(colFrame->Current());
        statesFrame->SetRule(rule);
        styleFrame->SetStyle(rule ? rule->Style() : nullptr);
    };
    colFrame->SetCollection(rules);
    // A rule with a style of its own and parser states to show.
    int shown = 0;
    for (int i = 0; i < rules->Count(); ++i)
        if (rules->Items(i)->Style() && (rules->Items(i)->StatesPresent() || rules->Items(i)->StatesAdd())) {
            shown = i;
            break;
        }
    colFrame->ListBox->setCurrentRow(shown);
    window->resize(1000, 560);
    window->show();
    return window;
}

QWidget* ImportRulesShot(const QString&)
{
    auto* holder = new QObject;
    TSyntaxManager* lib = ShippedLibrary(holder);
    auto* target = new TSyntAnalyzer(holder);
    auto* dlg = new TImportRules;
    holder->setParent(dlg);
    dlg->SetLexOwner(lib->Owner());
    dlg->SetCollection(target->BlockRules());
    const int php = [&] {
        for (int i = 0; i < dlg->lbLexers->count(); ++i)
            if (dlg->lbLexers->item(i)->text() == QStringLiteral("Embedded::PHP"))
                return i;
        return 0;
    }();
    dlg->lbLexers->setCurrentRow(php);
    dlg->show();
    for (int row : {1, 3})
        if (row < dlg->lvItems->count())
            dlg->lvItems->item(row)->setCheckState(Qt::Checked);
    dlg->lvItems->setCurrentRow(3);
    return dlg;
}
