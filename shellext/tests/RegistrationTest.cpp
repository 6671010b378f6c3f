/*
 * Runs ClassIdText and UpdateRegistry against a fake registry, so no test touches the real one.
 * The fixture first lays down entries that belong to other software, then the tests register,
 * unregister or lock a root and look at what is left. Some tests read single values; others
 * compare whole dumps, which also catches stray keys and damage to the foreign entries.
 */
#include "shellext/Registration.h"
#include "shellext/ShellExtNames.h"

#include "FakeRegistry.h"

#include <gtest/gtest.h>

using namespace shellext;

namespace {

constexpr auto HKCR = RegistryRoot::ClassesRoot;
constexpr auto HKLM = RegistryRoot::LocalMachine;
const std::u16string kClsid = u"{BF2E41D0-055F-4167-98CD-D39DD59FD245}";
const std::u16string kClassKey = u"CLSID\\" + kClsid;
const std::u16string kAllFilesHandler = u"*\\shellex\\ContextMenuHandlers\\Taldrix 2013 32bit";
// The full and short paths differ, so a test can tell which of the two ended up in InprocServer32.
const ModulePaths kModule{u"C:\\Program Files\\Taldrix\\TaldrixSE32.dll", u"C:\\PROGRA~1\\Taldrix\\TALDRI~1.DLL"};

class RegistrationTest : public ::testing::Test {
protected:
    FakeRegistry reg;

    void SetUp() override
    {
        // What a Windows installation has before the extension comes.
        reg.AddKey(HKCR, u"CLSID\\{00000000-0000-0000-0000-000000000001}");
        reg.AddKey(HKCR, u"*\\shellex\\ContextMenuHandlers\\Inny");
        reg.SetString(HKLM, kApprovedKey, u"{00000000-0000-0000-0000-000000000001}", u"Inne rozszerzenie");
    }
};

}  // namespace

TEST(ClassIdText, UpperCaseGroupsInBraces)
{
    EXPECT_EQ(ClassIdText(CLSID_TaldrixContextMenu), kClsid);
    // Small numbers prove the zero padding: 0x1 becomes 00000001 and 0xa becomes 000A. The first
    // two bytes of the last field, 0 and 0xb, form the group 000B, and the other six form the
    // final group.
    EXPECT_EQ(ClassIdText({0x1, 0x2, 0xa, {0, 0xb, 1, 2, 3, 4, 5, 0xfe}}), u"{00000001-0002-000A-000B-0102030405FE}");
}

TEST_F(RegistrationTest, RegisteringWritesTheHandlerEntries)
{
    ASSERT_EQ(UpdateRegistry(reg, true, kModule), hr::Ok);
    struct Expected {
        RegistryRoot root;
        std::u16string key, name, data;
    };
    // An empty name means the key's default value. The rows with empty data expect the key to be
    // there with an empty default.
    const Expected expected[] = {
        {HKCR, kClassKey, u"", u"Taldrix Context Menu Shell Extension"},
        // The loader's full path wins over the short form the standard step writes.
        {HKCR, kClassKey + u"\\InprocServer32", u"", kModule.full},
        {HKCR, kClassKey + u"\\InprocServer32", u"ThreadingModel", u"Apartment"},
        {HKCR, kAllFilesHandler, u"", kClsid},
        {HKCR, u"TaldrixSE\\shellex", u"", u""},
        {HKCR, u"TaldrixSE\\shellex\\ContextMenuHandlers", u"", u""},
        {HKCR, u"TaldrixSE\\shellex\\ContextMenuHandlers\\ContMenu", u"", kClsid},
        {HKLM, kApprovedKey, kClsid, u"Taldrix 2013 32bit"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(reg.Value(e.root, e.key, e.name), e.data) << ::testing::PrintToString(e.key) << " / " << ::testing::PrintToString(e.name);
}

TEST_F(RegistrationTest, RegisteringTwiceLeavesTheSameEntries)
{
    ASSERT_EQ(UpdateRegistry(reg, true, kModule), hr::Ok);
    const FakeRegistry::State once = reg.Dump();
    ASSERT_EQ(UpdateRegistry(reg, true, kModule), hr::Ok);
    EXPECT_EQ(reg.Dump(), once);
}

TEST_F(RegistrationTest, WithoutRightsToTheMachineKeyRegistrationFailsAfterTheClassEntries)
{
    // Only the machine root is locked, so the class entries succeed and the approval fails.
    // Nothing is rolled back: the entries written before the failure stay.
    reg.readOnly.insert(HKLM);
    EXPECT_EQ(UpdateRegistry(reg, true, kModule), hr::Fail);
    EXPECT_EQ(reg.Value(HKCR, kClassKey), u"Taldrix Context Menu Shell Extension");
    EXPECT_EQ(reg.Value(HKCR, u"TaldrixSE\\shellex\\ContextMenuHandlers\\ContMenu"), kClsid);
    EXPECT_EQ(reg.Value(HKLM, kApprovedKey, kClsid), u"<no value>");
}

TEST_F(RegistrationTest, AFailedWriteSkipsTheRemainingSteps)
{
    // The machine root stays writable here, so the absent approval shows that the run stopped
    // early, not that this write was refused.
    reg.readOnly.insert(HKCR);
    EXPECT_EQ(UpdateRegistry(reg, true, kModule), hr::Fail);
    EXPECT_EQ(reg.Value(HKLM, kApprovedKey, kClsid), u"<no value>");
}

TEST_F(RegistrationTest, UnregisteringLeavesOnlyTheEmptyOwnFileClass)
{
    const FakeRegistry::State before = reg.Dump();
    ASSERT_EQ(UpdateRegistry(reg, true, kModule), hr::Ok);
    ASSERT_EQ(UpdateRegistry(reg, false, kModule), hr::Ok);

    FakeRegistry::State expected = before;
    // The bare subscript inserts an empty entry for the key. It is spelled in lower case to match
    // the dump, though registration writes TaldrixSE.
    expected[{HKCR, u"taldrixse"}];
    EXPECT_EQ(reg.Dump(), expected);
}

TEST_F(RegistrationTest, UnregisteringPassesOverWhatIsMissingOrLocked)
{
    const FakeRegistry::State before = reg.Dump();
    EXPECT_EQ(UpdateRegistry(reg, false, kModule), hr::Ok);
    EXPECT_EQ(reg.Dump(), before);

    ASSERT_EQ(UpdateRegistry(reg, true, kModule), hr::Ok);
    // Locked only after registering, because registration itself fails without this root.
    reg.readOnly.insert(HKLM);
    // Someone else's subkey under the class key keeps that key; everything else still goes.
    reg.AddKey(HKCR, kClassKey + u"\\Obcy");
    EXPECT_EQ(UpdateRegistry(reg, false, kModule), hr::Ok);
    EXPECT_EQ(reg.Value(HKLM, kApprovedKey, kClsid), u"Taldrix 2013 32bit");
    EXPECT_FALSE(reg.HasKey(HKCR, kAllFilesHandler));
    EXPECT_FALSE(reg.HasKey(HKCR, u"TaldrixSE\\shellex"));
    EXPECT_FALSE(reg.HasKey(HKCR, kClassKey + u"\\InprocServer32"));
    EXPECT_TRUE(reg.HasKey(HKCR, kClassKey));
}
