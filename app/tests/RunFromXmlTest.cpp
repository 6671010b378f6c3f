// Plug-in functions and snippets run by command strings on the real main window, over the
// fixture plug-in in app/tests/data/commands: its script found beside its definition file,
// compiled once for several calls, and every failure shown instead of passed on.

#include "app/tests/CommandsRig.h"
#include "scripting/pascal/PascalInterpreter.h"

#include <QDir>
#include <QFile>

namespace {

const QString kFixtures = QStringLiteral(TALDRIX_SOURCE_DIR "/app/tests/data/commands/");

struct RunFromXml : CommandsRig {
    QString plugin = kFixtures + QStringLiteral("plugin/plugin.xml");
    QString call(const QString& code) { return u'[' + plugin + QStringLiteral("][]") + code; }
};

TEST_F(RunFromXml, AFunctionOfThePluginGetsItsTwoArgumentsAsStrings)
{
    run(call(QStringLiteral("%Polacz:ala:ma kota")));
    EXPECT_EQ(window->BufTemp[1], QStringLiteral("ala|ma kota|1"));
    EXPECT_EQ(window->SelfPasFile, kFixtures + QStringLiteral("plugin/plugin.pas"));
    // A second call keeps the compiled script and its globals.
    run(call(QStringLiteral("%Polacz:1:2")));
    EXPECT_EQ(window->BufTemp[1], QStringLiteral("1|2|2"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(RunFromXml, ASnippetReplacesThePluginsSourceUntilItsNextCall)
{
    run(call(QStringLiteral("%Polacz:a:b")));
    run(call(QStringLiteral("SetBuffer('z fragmentu', 2)")));
    EXPECT_EQ(window->BufTemp[2], QStringLiteral("z fragmentu"));
    EXPECT_TRUE(window->PAS->Source().startsWith(QStringLiteral("unit automodule;")));
    run(call(QStringLiteral("%Polacz:c:d")));
    EXPECT_EQ(window->BufTemp[1], QStringLiteral("c|d|1"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(RunFromXml, AnalisexmlWithoutADocumentIsAFunctionOfThePlugin)
{
    run(call(QStringLiteral("analisexml")));
    EXPECT_EQ(window->BufTemp[3], QStringLiteral("analisexml"));
    // Without a script anywhere the word does nothing at all.
    run(QStringLiteral("analisexml"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(RunFromXml, FailuresAreShownAndGoNoFurther)
{
    // A snippet that does not compile inside a plug-in: no such function.
    run(call(QStringLiteral("nieznane(")));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Nie odnaleziono funkcji:unit automodule;")))
        << qPrintable(shown[0].text);
    EXPECT_TRUE(shown[0].text.contains(QStringLiteral(", Msg: ")));

    // A function that raises, and a snippet of an empty script that fails: each one message.
    run(call(QStringLiteral("%Blad")));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].text.contains(QStringLiteral("Zepsuta wtyczka"))) << qPrintable(shown[1].text);
    run(u'[' + kFixtures + QStringLiteral("empty/plugin.xml][]nieznane("));
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(window->SelfPasFile, kFixtures + QStringLiteral("empty/plugin.pas"));
}

TEST_F(RunFromXml, ScriptsAreLookedForByTheDefinitionsNameAndInTheProgramFolder)
{
    // menu.xml without a plugin.pas beside it: its own menu.pas, then the program's.
    const QString folder = dir.filePath(QStringLiteral("menus/"));
    QDir().mkpath(folder);
    QFile::copy(kFixtures + QStringLiteral("plugin/plugin.pas"), Folders().programFolder + QStringLiteral("menu.pas"));
    run(u'[' + folder + QStringLiteral("menu.xml][]%Polacz:x:y"));
    EXPECT_EQ(window->SelfPasFile, Folders().programFolder + QStringLiteral("menu.pas"));
    EXPECT_EQ(window->BufTemp[1], QStringLiteral("x|y|1"));

    QFile::copy(kFixtures + QStringLiteral("plugin/plugin.pas"), folder + QStringLiteral("menu.pas"));
    run(u'[' + folder + QStringLiteral("menu.xml][]%Polacz:v:w"));
    EXPECT_EQ(window->SelfPasFile, folder + QStringLiteral("menu.pas"));

    // No script found: nothing happens, nothing is shown.
    window->SelfPasFile.clear();
    run(u'[' + dir.filePath(QStringLiteral("nic/x.xml")) + QStringLiteral("][brak.pas]%Polacz:a:b"));
    EXPECT_TRUE(window->SelfPasFile.isEmpty());
    EXPECT_TRUE(shown.empty());
}

}  // namespace
