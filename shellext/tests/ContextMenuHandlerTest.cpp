/*
 * Drives the handler through its public methods, with FakePorts in place of the registry and
 * process calls. Most tests select a file with ShellInit, then query or invoke, and look at the
 * returned code and at the command lines recorded in started. Changing installFolder between calls
 * plays an uninstall that happens while the menu is open.
 */
#include "shellext/ContextMenuHandler.h"
#include "shellext/ShellExtNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace shellext;

namespace {

class FakePorts : public ContextMenuPorts {
public:
    std::optional<std::u16string> installFolder = u"C:\\Program Files\\Taldrix";
    HResult startResult = hr::Ok;
    std::vector<std::u16string> started;

    std::optional<std::u16string> ReadInstallFolder() override { return installFolder; }
    HResult StartProcess(const std::u16string& commandLine) override
    {
        // Recorded before the result is returned, so a start set to fail still counts as an
        // attempt.
        started.push_back(commandLine);
        return startResult;
    }
};

class ContextMenuHandlerTest : public ::testing::Test {
protected:
    // Declared before the handler, which keeps a reference to it: members are built in this order
    // and destroyed in reverse, so the ports outlive the handler.
    FakePorts ports;
    ContextMenuHandler handler{ports};
};

// A verb given as text: the shell passes a pointer, whose high bits are never all zero.
constexpr std::uintptr_t kVerbText = 0x00401000;

}  // namespace

TEST_F(ContextMenuHandlerTest, OffersTheItemOnlyForExactlyOneFile)
{
    struct Case {
        std::size_t count;
        HResult init;
        bool item;
    };
    for (const Case c : {Case{0, hr::Fail, false}, Case{1, hr::Ok, true}, Case{2, hr::Fail, false}}) {
        // A new handler for each case, because a refused ShellInit keeps the earlier file: with a
        // shared one, the case of two files would still offer the file from the case before.
        FakePorts p;
        ContextMenuHandler h(p);
        EXPECT_EQ(h.ShellInit(c.count, u"C:\\a.txt"), c.init) << c.count;
        const MenuOffer offer = h.QueryContextMenu(100, 200, 0);
        EXPECT_EQ(offer.addItem, c.item) << c.count;
        EXPECT_EQ(offer.result, hr::CommandsUsed(c.item ? 1 : 0)) << c.count;
    }
}

TEST_F(ContextMenuHandlerTest, AFailedSelectionKeepsTheLastGoodFile)
{
    ASSERT_EQ(handler.ShellInit(1, u"C:\\pierwszy.txt"), hr::Ok);
    EXPECT_EQ(handler.ShellInit(2, u"C:\\drugi.txt"), hr::Fail);
    EXPECT_EQ(handler.ShellInit(1, u""), hr::Fail);
    EXPECT_EQ(handler.FileName(), u"C:\\pierwszy.txt");
}

TEST_F(ContextMenuHandlerTest, NoItemWithoutAProgramFolderOrForDefaultOnlyMenus)
{
    ASSERT_EQ(handler.ShellInit(1, u"C:\\a.txt"), hr::Ok);
    EXPECT_FALSE(handler.QueryContextMenu(1, 10, cmf::DefaultOnly).addItem);
    EXPECT_EQ(handler.QueryContextMenu(1, 10, cmf::DefaultOnly).result, hr::CommandsUsed(0));
    // The first identifier lies above the last, so the range is empty; in the next check 10 to 10
    // still holds one. The flag 0x10 does not touch the default-only bit.
    EXPECT_FALSE(handler.QueryContextMenu(11, 10, 0).addItem) << "no identifier left in the range";
    EXPECT_TRUE(handler.QueryContextMenu(10, 10, 0x10 /* other flags */).addItem);

    ports.installFolder = std::nullopt;
    EXPECT_FALSE(handler.QueryContextMenu(1, 10, 0).addItem);
    // An empty value is present but just as unusable as a missing one.
    ports.installFolder = u"";
    EXPECT_FALSE(handler.QueryContextMenu(1, 10, 0).addItem);
}

TEST_F(ContextMenuHandlerTest, PickingTheItemStartsTheEditorWithTheWholeFile)
{
    // Longer than the shell's old 260-character buffer: the editor must get this file, not a cut one.
    const std::u16string file = u"C:\\Moje dokumenty\\" + std::u16string(300, u'ą') + u" końcówka.txt";
    ASSERT_EQ(handler.ShellInit(1, file), hr::Ok);
    ASSERT_TRUE(handler.QueryContextMenu(0, 0, 0).addItem);
    EXPECT_EQ(handler.InvokeCommand(0), hr::Ok);
    // Comparing the whole list also shows that the process was started exactly once.
    EXPECT_EQ(ports.started,
              std::vector<std::u16string>{u"\"C:\\Program Files\\Taldrix\\Taldrix.exe\" \"" + file + u"\""});
}

TEST_F(ContextMenuHandlerTest, InvokeRefusesVerbTextsOtherOffsetsAndAVanishedFolder)
{
    ASSERT_EQ(handler.ShellInit(1, u"C:\\a.txt"), hr::Ok);
    // The two refusals differ: 0x00401000 shifted right by 16 is 0x40, so it counts as text and
    // gives hr::Fail, while 1 is an offset without an item and gives hr::InvalidArg.
    EXPECT_EQ(handler.InvokeCommand(kVerbText), hr::Fail);
    EXPECT_EQ(handler.InvokeCommand(1), hr::InvalidArg);
    ports.installFolder = std::nullopt;  // uninstalled while the menu was open
    EXPECT_EQ(handler.InvokeCommand(0), hr::Fail);
    EXPECT_TRUE(ports.started.empty());

    // The folder is usable again here, so only the empty file name can cause the refusal.
    ContextMenuHandler fresh(ports);
    ports.installFolder = u"C:\\T";
    EXPECT_EQ(fresh.InvokeCommand(0), hr::Fail) << "no file was ever selected";
    EXPECT_TRUE(ports.started.empty());
}

TEST_F(ContextMenuHandlerTest, AFailedStartIsReported)
{
    ASSERT_EQ(handler.ShellInit(1, u"C:\\a.txt"), hr::Ok);
    // A code the handler never produces itself, which shows that the port's result comes back
    // unchanged.
    ports.startResult = static_cast<HResult>(0x80070002u);  // file not found
    EXPECT_EQ(handler.InvokeCommand(0), static_cast<HResult>(0x80070002u));
    EXPECT_EQ(ports.started.size(), 1u);
}

TEST_F(ContextMenuHandlerTest, HelpTextOnlyForOffsetZeroAndTheWideRequest)
{
    const std::u16string help = kHelpText;
    // The filler makes each position the handler did not write visible.
    std::u16string buffer(64, u'#');
    EXPECT_EQ(handler.GetCommandString(0, gcs::HelpTextW, buffer.data(), 64), hr::Ok);
    EXPECT_EQ(std::u16string(buffer.c_str()), help);

    // Cut to the caller's size, terminator included.
    buffer.assign(64, u'#');
    EXPECT_EQ(handler.GetCommandString(0, gcs::HelpTextW, buffer.data(), 6), hr::Ok);
    // A size of 6 leaves room for five letters and the terminator at index 5; the # at index 6
    // must survive. The explicit length 7 keeps the NUL inside the expected string.
    EXPECT_EQ(buffer.substr(0, 7), std::u16string(u"Edytu\0#", 7));

    // These requests succeed without writing, so the answer alone does not tell whether text was
    // supplied.
    for (std::uint32_t request : {gcs::VerbW, gcs::VerbA, gcs::HelpTextA}) {
        buffer.assign(64, u'#');
        EXPECT_EQ(handler.GetCommandString(0, request, buffer.data(), 64), hr::Ok) << request;
        EXPECT_EQ(buffer, std::u16string(64, u'#')) << request;
    }
    // The offset is checked before the buffer is touched, so the filler from the last loop pass is
    // still whole.
    EXPECT_EQ(handler.GetCommandString(1, gcs::HelpTextW, buffer.data(), 64), hr::InvalidArg);
    EXPECT_EQ(buffer, std::u16string(64, u'#'));
    // A null buffer skips the copy and still answers hr::Ok.
    EXPECT_EQ(handler.GetCommandString(0, gcs::HelpTextW, nullptr, 64), hr::Ok);
}
