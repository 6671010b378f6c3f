// The compiler toolbar's variant box: it follows the current document, a choice made in it
// becomes that document's variant and is kept with the document, and without documents it is
// empty and disabled.

#include "app/MainWindowServices.h"
#include "app/tests/DocumentAreaRig.h"
#include "document/run/WariantyConfigFile.h"
#include "engine/ecSyntAnal_lexer.h"
#include "engine/ecSyntAnal_library.h"
#include "platform/IniFile.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>

namespace {

const QByteArray kVariants = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
<file lexername="Web::PHP">
    <compiler name="PHP 8.3"><field name="compiler" value="php8.3"/></compiler>
    <compiler name="PHP 7.4"><field name="compiler" value="php7.4"/></compiler>
    <compiler name="Serwer lokalny"><field name="compiler" value="php"/></compiler>
</file>
<file lexername="Programming::C">
    <compiler name="gcc"><field name="compiler" value="gcc"/></compiler>
</file>
</root>
)";

struct VariantBox : DocumentAreaRig {
    // The documents reach the box through the window's own services, as in the program.
    std::unique_ptr<MainWindowServices> mainServices;
    TSyntAnalyzer* phpLexer = nullptr;

    void SetUp() override
    {
        DocumentAreaRig::SetUp();
        mainServices = std::make_unique<MainWindowServices>();
        mainServices->SetWindow(window.get());
        window->TrybZakladkowy = true;
        for (const auto& [name, extension] : {std::pair{"Web::PHP", "php"}, {"Programming::C", "c"}}) {
            TSyntAnalyzer* lexer = window->SyntaxManager->AddAnalyzer();
            lexer->SetLexerName(QString::fromLatin1(name));
            lexer->SetExtentions(QString::fromLatin1(extension));
            if (!phpLexer)
                phpLexer = lexer;
        }
        QFile variants(TWariantyConfigFile::FilePath());
        ASSERT_TRUE(variants.open(QIODevice::WriteOnly));
        variants.write(kVariants);
    }
    void TearDown() override
    {
        mainServices.reset();
        DocumentAreaRig::TearDown();
    }

    QComboBox* box() const { return window->Warianty; }
    QStringList items() const
    {
        QStringList names;
        for (int i = 0; i < box()->count(); ++i)
            names << box()->itemText(i);
        return names;
    }
};

const QStringList kPhp{QStringLiteral("PHP 8.3"), QStringLiteral("PHP 7.4"), QStringLiteral("Serwer lokalny")};

TEST_F(VariantBox, SitsOnTheCompilerToolbarAfterTheSlots)
{
    ASSERT_NE(box(), nullptr);
    EXPECT_EQ(box()->parentWidget(), window->toolBarKompilator);
    EXPECT_EQ(window->toolBarKompilator->windowTitle(), QStringLiteral("Pasek narzędzi: Kompilator"));
    EXPECT_EQ(box()->toolTip(), QStringLiteral("Wariant kompilatora"));
    const QList<QToolBar*> bars = window->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(bars.indexOf(window->toolBarKompilator), bars.indexOf(window->toolBarSchowki) + 1);
    EXPECT_EQ(window->toolBarArea(window->toolBarKompilator), Qt::TopToolBarArea);
    EXPECT_FALSE(box()->isEnabled());
}

TEST_F(VariantBox, FollowsTheCurrentDocument)
{
    TfOkno* php = window->OtworzPlik(file(QStringLiteral("sklep.php")));
    TfOkno* c = window->OtworzPlik(file(QStringLiteral("main.c")));
    TfOkno* txt = window->OtworzPlik(file(QStringLiteral("notatki.txt")));
    ASSERT_TRUE(php && c && txt);

    window->SetActiveDocument(php);
    EXPECT_EQ(items(), kPhp);
    EXPECT_EQ(box()->currentIndex(), 0);
    EXPECT_TRUE(box()->isEnabled());

    window->SetActiveDocument(c);
    EXPECT_EQ(items(), QStringList{QStringLiteral("gcc")});
    EXPECT_EQ(box()->currentIndex(), 0);
    EXPECT_TRUE(box()->isEnabled());

    // A document without variants leaves nothing to choose.
    window->SetActiveDocument(txt);
    EXPECT_EQ(box()->count(), 0);
    EXPECT_EQ(box()->currentIndex(), -1);
    EXPECT_FALSE(box()->isEnabled());

    // The lexer menu's choice for the current document brings that lexer's variants at once.
    window->SyntaxManager->SetCurrentLexer(phpLexer);
    window->SetSyntax(nullptr);
    EXPECT_EQ(items(), kPhp);
    EXPECT_TRUE(box()->isEnabled());
}

TEST_F(VariantBox, AChoiceGoesToTheCurrentDocumentAndIsSavedWithIt)
{
    window->resize(1000, 700);
    window->show();
    const QString name = file(QStringLiteral("sklep.php"));
    TfOkno* php = window->OtworzPlik(name);
    TfOkno* other = window->OtworzPlik(file(QStringLiteral("konto.php")));
    window->SetActiveDocument(php);

    // The user steps to the next variant; filling the box for a document chose nothing.
    QSignalSpy chosen(box(), &QComboBox::activated);
    QTest::keyClick(box(), Qt::Key_Down);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(php->fWarianty->Wariant(), 1);
    EXPECT_EQ(php->fWarianty->WariantName(), QStringLiteral("php 7.4"));
    EXPECT_EQ(other->fWarianty->Wariant(), 0);

    window->SetActiveDocument(other);
    EXPECT_EQ(box()->currentIndex(), 0);
    window->SetActiveDocument(php);
    EXPECT_EQ(box()->currentIndex(), 1);

    // Closing keeps the choice beside the document, and opening it again brings it back.
    const QString settings = php->fBackupPath + QStringLiteral("config.ini");
    php->close();
    deleteLater();
    EXPECT_EQ(TMemIniFile(settings).ReadInteger(QStringLiteral("Ustawienia"), QStringLiteral("Compiler"), -9), 1);
    TfOkno* again = window->OtworzPlik(name);
    window->SetActiveDocument(again);
    EXPECT_EQ(again->fWarianty->Wariant(), 1);
    EXPECT_EQ(items(), kPhp);
    EXPECT_EQ(box()->currentIndex(), 1);
}

TEST_F(VariantBox, IsEmptiedAndDisabledWithTheLastDocument)
{
    TfOkno* php = window->OtworzPlik(file(QStringLiteral("sklep.php")));
    TfOkno* c = window->OtworzPlik(file(QStringLiteral("main.c")));
    window->SetActiveDocument(php);
    ASSERT_EQ(items(), kPhp);

    // The document that takes the closed one's place shows its own.
    php->close();
    deleteLater();
    EXPECT_EQ(items(), QStringList{QStringLiteral("gcc")});
    EXPECT_TRUE(box()->isEnabled());

    c->close();
    deleteLater();
    EXPECT_EQ(first()->count(), 0);
    EXPECT_EQ(box()->count(), 0);
    EXPECT_FALSE(box()->isEnabled());
    // A choice in an empty box reaches no document.
    window->WariantyChange();
}

}  // namespace
