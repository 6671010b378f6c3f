#include "editor/ecEditsRes.h"

#include "editing/commands/KeyMapping.h"
#include "engine/ecSyntAnal.h"
#include "platform/ImageList.h"

#include <QImage>

#include <QSet>

#include <memory>

namespace {

// Kept by a search box's own dialog or meaningless in a single line of text.
bool LeftOutOfSearchBoxes(const TecCommandItem* item)
{
    static const QSet<QString> categories = {
        QStringLiteral("Text folding"), QStringLiteral("Bookmarks"),        QStringLiteral("Markers"),
        QStringLiteral("Macros"),       QStringLiteral("Search & Replace"), QStringLiteral("Tools"),
    };
    const int command = item->Command();
    return categories.contains(item->Category()) || command == 564 || (command >= 630 && command <= 633);
}

TSyntAnalyzer* LoadLexer(QObject* owner, const QString& name, const QString& resource)
{
    auto* lexer = new TSyntAnalyzer(owner);
    lexer->SetName(name);
    lexer->LoadFromResourceName(resource);
    return lexer;
}

}  // namespace

TSyntaxEditsRes::TSyntaxEditsRes(QObject* AOwner) : TComponent(AOwner)
{
    // The lexer files live in this static library; without this their resources would be
    // dropped by the linker in programs that use nothing else of it.
    Q_INIT_RESOURCE(ecEditsRes);
    FIntTypesImages = new TImageList(this);
    FIntTypesImages->SetName(QStringLiteral("IntTypesImages"));
    FIntTypesImages->Add(QImage(QStringLiteral(":/editsres/IntTypes.xpm")));

    RegisterLexerClasses();
    FLex_RegExpressions =
        LoadLexer(this, QStringLiteral("Lex_RegExpressions"), QStringLiteral(":/editsres/RegExpressions.lex"));
    FLex_SubstituteTempl =
        LoadLexer(this, QStringLiteral("Lex_SubstituteTempl"), QStringLiteral(":/editsres/SubstituteTempl.lex"));

    FCtrlKeyMapping = new TSyntKeyMapping(this);
    FCtrlKeyMapping->SetName(QStringLiteral("CtrlKeyMapping"));
    FCtrlKeyMapping->AddDefaultCommands();
    TecCommandItems* items = FCtrlKeyMapping->Items();
    items->BeginUpdate();
    for (int i = items->Count() - 1; i >= 0; --i)
        if (LeftOutOfSearchBoxes(items->Items(i)))
            items->Delete(i);
    items->EndUpdate();
}

TSyntaxEditsRes::~TSyntaxEditsRes() = default;

TSyntaxEditsRes* GetSyntaxEditsRes()
{
    static std::unique_ptr<TSyntaxEditsRes> module;
    if (!module)
        module = std::make_unique<TSyntaxEditsRes>();
    return module.get();
}
