// The settings store through unit LumConfig: text reads and writes as the store keeps them,
// a script's own store file, and the program's store, which a script can neither free nor
// reach once the program has dropped it.

#include "scripting/testing/FakeScriptHost.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

TEST(LumConfigUnit, ReadsAndWritesTextAsTheStoreKeepsIt)
{
    FakeScriptHost host;
    const struct {
        const char* body;
        const char* output;
    } cases[] = {
        // Section and name ignore their case.
        {"Config.SetValue('Edytor', 'Font', 'Mono'); WriteLn(Config.GetValue('EDYTOR', 'fOnT', 'x'));", "Mono\n"},
        // A missing row gives the default unchanged.
        {"WriteLn(Config.GetValue('nie', 'ma', ' Domyślna '));", " Domyślna \n"},
        // A number goes in as its text and comes back as a string.
        {"Config.SetValue('a', 'n', 42); WriteLn(Config.GetValue('a', 'n', '') + '!');", "42!\n"},
        // Quotes in names are data, never part of a statement.
        {"Config.SetValue('x'');--', 'n\"', 'v'); WriteLn(Config.GetValue('X'');--', 'N\"', ''));", "v\n"},
        {"WriteLn(Config.LumDB <> nil);", "True\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(host.Run(QString::fromUtf8(c.body)), QString::fromUtf8(c.output)) << c.body;
}

TEST(LumConfigUnit, BooleansKeepTheirVariantText)
{
    FakeScriptHost host;
    // A script's Boolean is stored as its text, which the program's own Boolean read does
    // not take for true; the program's Boolean reads back as "1".
    EXPECT_EQ(host.Run(QStringLiteral("Config.SetValue('p', 'b', True); WriteLn(Config.GetValue('p', 'b', ''));")),
              QStringLiteral("True\n"));
    EXPECT_FALSE(host.Config->GetValueBool(QStringLiteral("p"), QStringLiteral("b"), false));
    host.Config->SetValueBool(QStringLiteral("p"), QStringLiteral("c"), true);
    EXPECT_EQ(host.Run(QStringLiteral("WriteLn(Config.GetValue('p', 'c', ''));")), QStringLiteral("1\n"));
}

TEST(LumConfigUnit, LargeValuesPassWhole)
{
    FakeScriptHost host;
    EXPECT_EQ(host.Run(QStringLiteral("var s: string; begin s := StringOfChar('ą', 1048576); "
                                      "Config.SetValue('big', 'v', s); WriteLn(Length(Config.GetValue('big', 'v', ''))); end")),
              QStringLiteral("1048576\n"));
    EXPECT_EQ(host.Config->GetValue(QStringLiteral("big"), QStringLiteral("v"), {}).size(), 1048576);
}

TEST(LumConfigUnit, AScriptOpensAndFreesItsOwnStore)
{
    FakeScriptHost host;
    const QString file = QDir(host.Folder()).filePath(QStringLiteral("own.db"));
    // Free empties the script's value: a later use is an error, never a freed store.
    const QString out = host.Run(QStringLiteral("var c: TLumConfig; begin c := TLumConfig.Create('%1'); "
                                                "c.SetValue('s', 'n', 'v'); WriteLn(c.GetValue('S', 'N', '')); c.Free; "
                                                "c.GetValue('s', 'n', ''); end")
                                     .arg(file));
    EXPECT_TRUE(out.startsWith(u"v\n!")) << out.toStdString();
    TLumConfig check(file, false, TLumConfig::Names::NoAlternatives);
    EXPECT_EQ(check.GetValue(QStringLiteral("s"), QStringLiteral("n"), {}), QStringLiteral("v"));
}

TEST(LumConfigUnit, AStoreThatCannotOpenAnswersDefaults)
{
    FakeScriptHost host;
    // A regular file where the folder should be: no numbered name beside it works either.
    QFile blocker(QDir(host.Folder()).filePath(QStringLiteral("plik")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(host.Run(QStringLiteral("var c: TLumConfig; begin c := TLumConfig.Create('%1/sub/config.db'); "
                                      "WriteLn(c.LumDB = nil); c.SetValue('s', 'n', 'v'); WriteLn(c.GetValue('s', 'n', 'd')); "
                                      "c.Free; end")
                           .arg(blocker.fileName())),
              QStringLiteral("True\nd\n"));
}

TEST(LumConfigUnit, TheProgramsStoreStaysTheProgramsOwn)
{
    FakeScriptHost host;
    EXPECT_TRUE(host.Run(QStringLiteral("Config.Free;")).startsWith(u"!EInvalidOperation"));
    EXPECT_EQ(host.Run(QStringLiteral("WriteLn(Config.GetValue('a', 'b', 'c'));")), QStringLiteral("c\n"));

    // A script keeps the store (and its database) in variables while the program drops it.
    const qint64 start = host.Statements;
    bool dropped = false;
    host.OnStatement = [&](PascalStatementEvent&) {
        if (host.Statements - start > 3 && !dropped) {
            dropped = true;
            host.App.config = nullptr;
            host.Config.reset();
        }
    };
    EXPECT_EQ(host.Run(QStringLiteral("var c, d: TObject; i, j: Integer; begin c := Config; d := c.LumDB; "
                                      "for i := 1 to 5 do j := i; WriteLn(d = nil); c.GetValue('a', 'b', 'c'); end")),
              QStringLiteral("False\n!EInvalidPointer: The TLumConfig object was already freed"));
}

TEST(LumConfigUnit, AnEndlessLoopOfReadsStopsAndLeavesTheStoreWhole)
{
    FakeScriptHost host;
    host.Interp = host.NewInterpreter();
    PascalLimits limits;
    limits.MaxSteps = 20000;
    host.Interp->SetLimits(limits);
    const QString out = host.Run(QStringLiteral("Config.SetValue('s', 'n', 'v'); while True do Config.GetValue('s', 'n', '');"));
    EXPECT_TRUE(out.startsWith(u'!')) << out.toStdString();
    EXPECT_EQ(host.Config->GetValue(QStringLiteral("S"), QStringLiteral("N"), {}), QStringLiteral("v"));
    host.Config->SetValue(QStringLiteral("s"), QStringLiteral("m"), QStringLiteral("w"));
    EXPECT_EQ(host.Config->GetValue(QStringLiteral("s"), QStringLiteral("m"), {}), QStringLiteral("w"));
}

}  // namespace
