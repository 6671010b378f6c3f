// The "Dokument" menus of the main window: coding, line breaks, character set, code page
// and lexer change the current document, and the menus' check marks follow it.

#include "app/Glowny.h"
#include "app/tests/MainWindowRig.h"
#include "document/DocumentHost.h"
#include "document/Okno.h"
#include "engine/ecMemoStrings.h"
#include "engine/ecSyntAnal.h"
#include "engine/ecSyntAnal_library.h"
#include "engine/ecSyntAnal_textsource.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

struct DocumentMenus : MainWindowRig {
    void SetUp() override
    {
        MainWindowRig::SetUp();
        window->TrybZakladkowy = true;
    }

    static QAction* item(QMenu* menu, int value)
    {
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && a->data().toInt() == value)
                return a;
        return nullptr;
    }

    // The values of the checked items of a menu.
    static QList<int> checked(QMenu* menu)
    {
        QList<int> values;
        for (QAction* a : menu->actions())
            if (a->isChecked())
                values << a->data().toInt();
        return values;
    }
};

TEST_F(DocumentMenus, HandlersChangeTheCurrentDocumentAndItsCheckMarks)
{
    const QString path = dir.filePath(QStringLiteral("pl.txt"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Za\xbf\xf3\xb3\xe6\r\ng\xea\x9cl\xb9");
    }
    TfOkno* other = open();
    TfOkno* okno = open();
    okno->OpenFile(path);
    window->Documents().MDITabSet()->setCurrentIndex(1);
    ASSERT_EQ(window->GetActiveEditor(), okno);
    EXPECT_EQ(checked(window->mnStronaKodowa), QList<int>{1250});
    EXPECT_EQ(checked(window->mnFormatPliku), QList<int>{int(tfCR_NL)});
    EXPECT_EQ(window->StatusPanels[3]->text(), QStringLiteral("ANSI (Europa Środkowa (Windows))"));

    item(window->mnKodowaniePliku, 4)->trigger();
    EXPECT_EQ(okno->Lines().TextCoding, tcUTF8);
    EXPECT_FALSE(okno->Lines().SkipSignature);
    EXPECT_EQ(checked(window->mnKodowaniePliku), QList<int>{4});

    item(window->mnFormatPliku, int(tfNL))->trigger();
    EXPECT_EQ(okno->Lines().TextFormat, tfNL);
    // Choosing the format the document has keeps its mark.
    item(window->mnFormatPliku, int(tfNL))->trigger();
    EXPECT_EQ(checked(window->mnFormatPliku), QList<int>{int(tfNL)});

    item(window->mnZbiorZnakow, 238)->trigger();
    EXPECT_EQ(okno->Lines().CharSet, 238);
    EXPECT_EQ(checked(window->mnZbiorZnakow), QList<int>{238});

    // A UTF-8 document is not asked about a reload.
    item(window->mnStronaKodowa, 1252)->trigger();
    EXPECT_EQ(okno->Lines().CodePage, 1252);
    EXPECT_EQ(checked(window->mnStronaKodowa), QList<int>{1252});
    EXPECT_TRUE(services.messages.empty());

    // The lexer library's choice goes to the current document.
    TSyntAnalyzer* c = window->SyntaxManager->AddAnalyzer();
    c->SetLexerName(QStringLiteral("Programming::C"));
    window->SyntaxManager->SetCurrentLexer(c);
    window->SyntaxManager->OnLexerChanged(window->SyntaxManager);
    EXPECT_EQ(okno->TextSource->SyntaxAnalyzer(), c);
    EXPECT_EQ(okno->fSyntax, QStringLiteral("c"));

    // The other document kept its own values.
    EXPECT_EQ(other->Lines().CodePage, 0);
    EXPECT_EQ(other->Lines().CharSet, 1);
    EXPECT_EQ(other->TextSource->SyntaxAnalyzer(), nullptr);
}

TEST_F(DocumentMenus, WithoutDocumentNothingChanges)
{
    QAction* utf8 = item(window->mnKodowaniePliku, 3);
    utf8->trigger();
    EXPECT_FALSE(utf8->isChecked());
    item(window->mnStronaKodowa, 1250)->trigger();
    EXPECT_TRUE(checked(window->mnStronaKodowa).isEmpty());
    window->SetSyntax(nullptr);
}

}  // namespace
