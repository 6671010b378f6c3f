// The registry through unit Registry, over a registry file in the fake host's folders:
// typed values round-trip and refuse other types, keys open relative to the open key,
// read-only keys and bad roots refuse writes, binary data never reaches past the script's
// variable, and wrong list or stream arguments fail before the file changes.

#include "platform/Registry.h"
#include "scripting/testing/FakeScriptHost.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class RegistryUnit : public ::testing::Test {
protected:
    FakeScriptHost host;

    QString StorePath() const { return QDir(host.Folder()).filePath(QStringLiteral("config/registry.ini")); }
    QByteArray StoreBytes() const
    {
        QFile f(StorePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Runs `body` with r: TRegistry open on HKCU\Software\Test (made when missing).
    QString WithKey(const QString& body)
    {
        return host.Run(QStringLiteral("var r: TRegistry; s, t: string; d, e: Double; n, i: Integer; l: TStringList;\n"
                                       "begin r := TRegistry.Create; r.OpenKey('Software\\Test', True);\n%1\nend")
                            .arg(body));
    }
};

TEST_F(RegistryUnit, ReadWritePairsRoundTripTheirType)
{
    EXPECT_EQ(WithKey(QStringLiteral(
                  "r.WriteString('s', 'Zażółć'); r.WriteExpandString('e', '%HOME%\\x'); r.WriteInteger('i', -5);\n"
                  "r.WriteBool('b', True); r.WriteFloat('f', 2.5); r.WriteCurrency('c', 12.3456);\n"
                  "r.WriteDate('d', 40000); r.WriteDateTime('dt', 40000.5); r.WriteTime('t', 0.25);\n"
                  "WriteLn(r.ReadString('s'), '|', r.ReadString('e'), '|', r.ReadInteger('i'), '|', r.ReadBool('b'));\n"
                  "WriteLn(r.ReadFloat('f') = 2.5, r.ReadCurrency('c') = 12.3456, r.ReadDate('d') = 40000,\n"
                  "  r.ReadDateTime('dt') = 40000.5, r.ReadTime('t') = 0.25);\n"
                  "WriteLn(r.GetDataType('s'), r.GetDataType('e'), r.GetDataType('i'), r.GetDataType('f'), "
                  "r.GetDataType('nie'));\n"
                  "WriteLn(r.GetDataSize('i'), ' ', r.GetDataSize('c'), ' ', r.GetDataSize('nie'));")),
              QStringLiteral("Zażółć|%HOME%\\x|-5|True\nTrueTrueTrueTrueTrue\n12340\n4 8 -1\n"));
    // Floats, dates and currency are 8-byte binary values of the store, as other readers see them.
    Registry store(StorePath());
    EXPECT_EQ(store.ReadFloat(QStringLiteral("Software\\Test"), QStringLiteral("f"), 0), 2.5);
    EXPECT_EQ(store.ReadBinary(QStringLiteral("Software\\Test"), QStringLiteral("c")).size(), 8);
}

TEST_F(RegistryUnit, ReadsOfAnotherTypeOrAMissingValueRaiseNamingTheValue)
{
    ASSERT_EQ(WithKey(QStringLiteral("r.WriteString('s', '12'); r.WriteInteger('i', 1); r.WriteFloat('f', 1);")),
              QString());
    const struct {
        const char* read;
        const char* error;
    } cases[] = {
        {"r.ReadInteger('s')", "!ERegistryException: Invalid data type for 's'"},
        {"r.ReadBool('f')", "!ERegistryException: Invalid data type for 'f'"},
        {"r.ReadString('i')", "!ERegistryException: Invalid data type for 'i'"},
        {"r.ReadFloat('i')", "!ERegistryException: Invalid data type for 'i'"},
        {"r.ReadCurrency('s')", "!ERegistryException: Invalid data type for 's'"},
        {"r.ReadDate('s')", "!ERegistryException: Invalid data type for 's'"},
        {"r.ReadInteger('nie ma')", "!ERegistryException: Failed to get data for 'nie ma'"},
        {"r.ReadFloat('nie ma')", "!ERegistryException: Failed to get data for 'nie ma'"},
        // Text of a missing value is empty; nothing raised.
        {"WriteLn('[' + r.ReadString('nie ma') + ']')", "[]\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithKey(QString::fromUtf8(c.read) + u';'), QString::fromUtf8(c.error)) << c.read;
    // The class is known to handlers.
    EXPECT_EQ(WithKey(QStringLiteral("try r.ReadInteger('s'); except on E: ERegistryException do WriteLn('złapany: ', "
                                     "E.Message); end;")),
              QStringLiteral("złapany: Invalid data type for 's'\n"));
}

TEST_F(RegistryUnit, KeysOpenBelowTheOpenKeyOrFromTheRoot)
{
    EXPECT_EQ(host.Run(QStringLiteral(
                  "var r: TRegistry; h: Int64; begin r := TRegistry.Create('ignored');\n"
                  "WriteLn(r.RootKey = HKEY_CURRENT_USER, r.CurrentKey = 0, r.CurrentPath = '');\n"
                  "WriteLn(r.OpenKey('A', True), r.OpenKey('B\\C', True), ' ', r.CurrentPath); h := r.CurrentKey;\n"
                  "WriteLn(r.KeyExists('D'), r.KeyExists('\\A\\B'), r.CreateKey('D'), r.KeyExists('D'), ' ', r.CurrentPath);\n"
                  "WriteLn(r.OpenKey('\\A', False), ' ', r.CurrentPath, ' ', r.CurrentKey <> h, r.HasSubKeys);\n"
                  "WriteLn(r.OpenKey('\\', False), '[', r.CurrentPath, ']', r.KeyExists('\\'), r.OpenKey('Nie\\Ma', False));\n"
                  "r.CloseKey; WriteLn(r.CurrentKey = 0, r.OpenKey('\\\\A\\\\B\\\\', False), ' ', r.CurrentPath);\n"
                  "WriteLn(r.LoadKey('A', 'f'), r.SaveKey('A', 'f'), r.RestoreKey('A', 'f'), r.ReplaceKey('A', 'f', 'g'),\n"
                  "  r.UnLoadKey('A'), r.RegistryConnect('host'));\n"
                  "r.LazyWrite := False; r.Access := $20019; WriteLn(r.LazyWrite, ' ', r.Access);\n"
                  "end")),
              QStringLiteral("TrueTrueTrue\nTrueTrue A\\B\\C\nFalseTrueTrueTrue A\\B\\C\nTrue A TrueTrue\n"
                             "True[]TrueFalse\nTrueTrue A\\B\nFalseFalseFalseFalseFalseFalse\nFalse 131097\n"));
}

TEST_F(RegistryUnit, RootsAreKeptAsGivenAndAllLiveInTheUsersStore)
{
    EXPECT_EQ(host.Run(QStringLiteral(
                  "var r: TRegistry; begin r := TRegistry.Create; r.RootKey := HKEY_LOCAL_MACHINE;\n"
                  "WriteLn(r.RootKey = HKEY_LOCAL_MACHINE, ' ', r.RootKey);\n"
                  "r.OpenKey('Software\\Maszyna', True); r.WriteInteger('n', 1);\n"
                  "r.RootKey := HKEY_CLASSES_ROOT; WriteLn(r.CurrentKey, r.KeyExists('\\Software\\Maszyna'));\n"
                  "r.RootKey := $DEAD; WriteLn(r.RootKey, r.OpenKey('X', True), r.KeyExists('\\'));\n"
                  "r.CreateKey('X'); end")),
              QStringLiteral("True 2147483650\n0False\n57005FalseFalse\n!ERegistryException: Failed to create key X"));
    Registry store(StorePath());
    EXPECT_EQ(store.ReadInteger(QStringLiteral("HKLM\\Software\\Maszyna"), QStringLiteral("n"), 0), 1);
    EXPECT_FALSE(store.KeyExists(QStringLiteral("HKCU\\X")));
}

TEST_F(RegistryUnit, DeepOrLongPathsAreRefusedWithoutTouchingTheStore)
{
    ASSERT_EQ(WithKey(QStringLiteral("r.WriteInteger('n', 1);")), QString());
    const QByteArray before = StoreBytes();
    const struct {
        const char* body;
        const char* output;
    } cases[] = {
        {"s := ''; for i := 1 to 10000 do s := s + 'a\\'; WriteLn(r.OpenKey(s, True), r.KeyExists(s), r.DeleteKey(s));",
         "FalseFalseFalse\n"},
        {"s := StringOfChar('k', 256); WriteLn(r.OpenKey(s, True)); r.CreateKey(s);",
         "False\n!ERegistryException: Failed to create key "},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(WithKey(QString::fromUtf8(c.body)).startsWith(QString::fromUtf8(c.output))) << c.body;
    EXPECT_EQ(StoreBytes(), before);
    // A part of 255 characters and 512 levels below the root are still keys.
    EXPECT_EQ(WithKey(QStringLiteral("s := StringOfChar('k', 255); for i := 1 to 509 do s := s + '\\b';\n"
                                     "WriteLn(r.OpenKey(s, True), r.KeyExists('\\Software\\Test\\' + s));")),
              QStringLiteral("TrueTrue\n"));
}

TEST_F(RegistryUnit, ReadOnlyKeysRefuseWritesAndLeaveTheFile)
{
    ASSERT_EQ(WithKey(QStringLiteral("r.WriteString('s', 'v'); r.CreateKey('Sub');")), QString());
    const QByteArray before = StoreBytes();
    const char* const writes[] = {
        "r.WriteString('s', 'x')", "r.WriteInteger('n', 1)", "r.WriteBinaryData('b', s, 0)", "r.RenameValue('s', 't')",
        "r.WriteFloat('f', 1)",
    };
    for (const char* w : writes) {
        const QString out = host.Run(QStringLiteral("var r: TRegistry; s: string; begin r := TRegistry.Create;\n"
                                                    "WriteLn(r.OpenKeyReadOnly('Software\\Test'), r.ReadString('s'));\n%1; end")
                                         .arg(QLatin1String(w)));
        EXPECT_EQ(out, QStringLiteral("Truev\n!ERegistryException: Failed to set data for '%1' (the key is open for "
                                      "reading only)")
                           .arg(QString::fromLatin1(w).section(u'\'', 1, 1)))
            << w;
    }
    // With read access only, keys open read-only, nothing is made and nothing deleted.
    EXPECT_EQ(host.Run(QStringLiteral("var r: TRegistry; begin r := TRegistry.Create; r.Access := $20019;\n"
                                      "WriteLn(r.OpenKey('Software\\Test\\Nowy', True), r.DeleteKey('Software\\Test\\Sub'),\n"
                                      "  r.OpenKey('Software\\Test', True), r.DeleteValue('s'));\n"
                                      "r.MoveKey('Sub', 'Gdzie', True); end")),
              QStringLiteral("FalseFalseTrueFalse\n!ERegistryException: Failed to move key Sub"));
    EXPECT_EQ(StoreBytes(), before);
    // Writes with no key open fail the same way.
    EXPECT_TRUE(host.Run(QStringLiteral("var r: TRegistry; begin r := TRegistry.Create; r.WriteString('a', 'b'); end"))
                    .startsWith(u"!ERegistryException: Failed to set data for 'a'"));
}

TEST_F(RegistryUnit, BinaryDataExchangesBytesWithTheVariableOnly)
{
    const struct {
        const char* body;
        const char* output;
    } cases[] = {
        // A text lends one byte per character, at most its length.
        {"s := Chr(0) + Chr(1) + Chr(255) + 'abc'; r.WriteBinaryData('b', s, 6); t := 'x';\n"
         "n := r.ReadBinaryData('b', t, 100); WriteLn(n, ' ', t = s, ' ', r.GetDataSize('b'), r.GetDataType('b'));",
         "6 True 64\n"},
        {"s := 'abcdef'; r.WriteBinaryData('b', s, 3); WriteLn(r.ReadBinaryData('b', t, 3), t);", "3abc\n"},
        {"s := 'ab'; r.WriteBinaryData('b', s, 3);", "!ERegistryException: Failed to set data for 'b' (3 bytes asked of a text of 2)"},
        {"s := 'ą'; r.WriteBinaryData('b', s, 1);", "!ERegistryException: Failed to set data for 'b' (character 1 is no byte)"},
        {"s := 'abcd'; r.WriteBinaryData('b', s, 4); r.ReadBinaryData('b', t, 3);",
         "!ERegistryException: Invalid data type for 'b'"},
        {"r.WriteInteger('i', 1); r.ReadBinaryData('i', t, 8);", "!ERegistryException: Invalid data type for 'i'"},
        // A missing value gives 0 and leaves the variable.
        {"t := 'bez zmian'; WriteLn(r.ReadBinaryData('nie ma', t, 10), t);", "0bez zmian\n"},
        // A number lends its 8 bytes and stays a number.
        {"d := 2.5; r.WriteBinaryData('n', d, 8); e := 0; WriteLn(r.ReadBinaryData('n', e, 8), e = 2.5, d + 1 = 3.5, "
         "r.ReadFloat('n') = 2.5);",
         "8TrueTrueTrue\n"},
        {"d := 1; r.WriteBinaryData('n', d, 9);",
         "!ERegistryException: Failed to set data for 'n' (9 bytes asked of an 8-byte number)"},
        {"n := 258; r.WriteBinaryData('n', n, 2); s := ''; WriteLn(r.ReadBinaryData('n', s, 8), Ord(s[1]), Ord(s[2]));",
         "221\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithKey(QString::fromUtf8(c.body)), QString::fromUtf8(c.output)) << c.body;
}

TEST_F(RegistryUnit, AMegabyteOfBinaryRoundTrips)
{
    EXPECT_EQ(WithKey(QStringLiteral("s := StringOfChar(Chr(200), 1048576); s[7] := Chr(0);\n"
                                     "r.WriteBinaryData('big', s, Length(s)); t := '';\n"
                                     "WriteLn(r.ReadBinaryData('big', t, 2000000), ' ', t = s, ' ', r.GetDataSize('big'));")),
              QStringLiteral("1048576 True 1048576\n"));
}

TEST_F(RegistryUnit, ValuesAndKeysMoveAndRenameWithOddNames)
{
    EXPECT_EQ(WithKey(QStringLiteral(
                  "s := 'a=b[c]' + #10 + 'd'; r.WriteString(s, 'x=' + #13#10 + '[y]'); r.RenameValue(s, 'nowa');\n"
                  "WriteLn(r.ValueExists(s), r.ReadString('nowa') = 'x=' + #13#10 + '[y]');\n"
                  "r.WriteString(s, '1'); r.RenameValue(s, 'nowa'); WriteLn(r.ValueExists(s), r.ReadString('nowa') <> '1');\n"
                  "r.CreateKey('Z\\Pod'); r.OpenKey('Z', False); r.WriteInteger('n', 7); r.CloseKey;\n"
                  "r.OpenKey('Software\\Test', False); r.MoveKey('Z', 'Y', True); r.MoveKey('Nie ma', 'W', True);\n"
                  "WriteLn(r.KeyExists('Z'), r.KeyExists('Y\\Pod'), r.KeyExists('W'));\n"
                  "r.MoveKey('Y', 'Y\\Pod\\Głębiej', False);")),
              QStringLiteral("FalseTrue\nTrueTrue\nFalseTrueFalse\n!ERegistryException: Failed to move key Y "
                             "(cannot move a key into itself)"));
    Registry store(StorePath());
    EXPECT_EQ(store.ReadInteger(QStringLiteral("Software\\Test\\Y"), QStringLiteral("n"), 0), 7);
}

TEST_F(RegistryUnit, WrongListsAndStreamsFailBeforeTheStoreIsTouched)
{
    ASSERT_EQ(WithKey(QStringLiteral("r.CreateKey('K1'); r.CreateKey('K2'); r.WriteInteger('v', 1);")), QString());
    const QByteArray before = StoreBytes();
    const char* const calls[] = {
        "r.GetKeyNames(TList.Create)",
        "r.GetValueNames('lista')",
        "r.GetKeyNames(nil)",
        "TRegistryIniFile.Create('Software\\Test').ReadSections('a', 'b')",
        "TRegistryIniFile.Create('Software\\Test').WriteBinaryStream('K1', 'x', TStringList.Create)",
        "TRegistryIniFile.Create('Software\\Test').ReadBinaryStream('K1', 'x', 5)",
        "TRegIniFile.Create('Software\\Test').ReadSectionValues('K1', TMemoryStream.Create)",
    };
    for (const char* call : calls)
        EXPECT_TRUE(WithKey(QString::fromLatin1(call) + u';').startsWith(u"!EInvalidCast")) << call;
    EXPECT_EQ(StoreBytes(), before);
    EXPECT_EQ(WithKey(QStringLiteral("l := TStringList.Create; l.Add('stare'); r.GetKeyNames(l); WriteLn(l.CommaText);\n"
                                     "r.GetValueNames(l); WriteLn(l.CommaText);\n"
                                     "TRegistryIniFile.Create('Software\\Test').ReadSections('cokolwiek', l); "
                                     "WriteLn(l.CommaText);")),
              QStringLiteral("K1,K2\nv\nK1,K2\n"));
}

TEST_F(RegistryUnit, IniViewsSeeSubkeysAsSections)
{
    EXPECT_EQ(host.Run(QStringLiteral(
                  "var f: TRegIniFile; g: TRegistryIniFile; l: TStringList; m: TMemoryStream; s: string;\n"
                  "begin f := TRegIniFile.Create('Software\\Ini', 0); l := TStringList.Create;\n"
                  "f.WriteString('Sek', 'a', 'x'); f.WriteInteger('Sek', 'n', 5); f.WriteBool('Sek', 'b', True);\n"
                  "WriteLn(f.FileName, ' ', f.ReadInteger('Sek', 'n', 0), f.ReadBool('Sek', 'b', False),\n"
                  "  f.ReadString('Sek', 'brak', 'dom'), f.ReadInteger('Brak', 'n', -1));\n"
                  // The INI view is a registry too: numbers are kept as text.
                  "WriteLn(f.OpenKey('Sek', False), f.GetDataType('n'), f.ReadString('n'));\n"
                  "f.CloseKey; f.OpenKey('\\Software\\Ini', False);\n"
                  "f.ReadSections(l); WriteLn(l.CommaText); f.ReadSectionValues('Sek', l); WriteLn(l.CommaText);\n"
                  "f.DeleteKey('Sek', 'a'); f.ReadSection('Sek', l); WriteLn(l.CommaText);\n"
                  "f.EraseSection('Sek'); f.ReadSections(l); WriteLn('[', l.CommaText, ']');\n"
                  "g := TRegistryIniFile.Create('Software\\Ini2');\n"
                  "g.WriteDate('D', 'd', 40000.25); g.WriteInteger('D', 'i', 9); g.WriteFloat('D', 'f', 0.5);\n"
                  "g.WriteString('D', 'k=[1]', 'w' + #10 + 'x');\n"
                  "WriteLn(g.ReadDate('D', 'd', 0) = 40000.25, g.ReadTime('D', 'nie', 0.5) = 0.5, g.ReadInteger('D', 'i', 0),\n"
                  "  g.ReadFloat('D', 'f', 0) = 0.5, g.ReadString('D', 'k=[1]', '') = 'w' + #10 + 'x',\n"
                  "  g.ReadInteger('D', 'f', -3));\n"
                  "WriteLn(g.RegIniFile.OpenKey('D', False), g.RegIniFile.GetDataType('i'), g.RegIniFile.GetDataType('d'));\n"
                  "m := TMemoryStream.Create; s := 'bajty'; l.Text := s; l.SaveToStream(m);\n"
                  "g.WriteBinaryStream('D', 'bin', m); m.Free; m := TMemoryStream.Create;\n"
                  "WriteLn(g.ReadBinaryStream('D', 'bin', m), m.Size, g.ReadBinaryStream('D', 'nie', m));\n"
                  "g.UpdateFile; g.EraseSection('D'); WriteLn(g.ReadInteger('D', 'i', 0));\n"
                  "end")),
              QStringLiteral("Software\\Ini 5Truedom-1\nTrue15\nSek\na=x,n=5,b=1\nn,b\n[]\n"
                             "TrueTrue9TrueTrue-3\nTrue34\n770\n0\n"));
}

TEST_F(RegistryUnit, TheIniViewOfAFreedOwnerIsGone)
{
    const QString out = host.Run(QStringLiteral("var g: TRegistryIniFile; f: TRegIniFile; begin\n"
                                                "g := TRegistryIniFile.Create('Software\\Ini'); f := g.RegIniFile;\n"
                                                "WriteLn(f.FileName); f.Free; end"));
    EXPECT_TRUE(out.startsWith(u"Software\\Ini\n!EInvalidOperation")) << out.toStdString();
    const QString after = host.Run(QStringLiteral("var g: TRegistryIniFile; f: TRegIniFile; begin\n"
                                                  "g := TRegistryIniFile.Create('Software\\Ini'); f := g.RegIniFile;\n"
                                                  "g.Free; f.FileName; end"));
    EXPECT_TRUE(after.startsWith(u"!EInvalidPointer")) << after.toStdString();
}

TEST_F(RegistryUnit, TwoWritersSeeEachOthersValuesAndLoseNone)
{
    // Each object keeps its own view of the file, as another process would.
    EXPECT_EQ(host.Run(QStringLiteral("var a, b: TRegistry; begin a := TRegistry.Create; b := TRegistry.Create;\n"
                                      "a.OpenKey('Wspólny', True); b.OpenKey('Wspólny', True);\n"
                                      "a.WriteString('x', '1'); WriteLn(b.ReadString('x')); b.WriteString('y', '2');\n"
                                      "a.WriteString('z', '3'); b.DeleteKey('\\Wspólny');\n"
                                      "WriteLn(a.ValueExists('x'), '[', a.ReadString('y'), ']'); end")),
              QStringLiteral("1\nFalse[]\n"));
}

}  // namespace
