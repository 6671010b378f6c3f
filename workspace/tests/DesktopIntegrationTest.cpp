/*
 * Checks how the program enters itself in a user's desktop settings: as default program for file
 * types, with type definitions and icons of its own, and in the list of programs started at login.
 * The fixture tests change these settings through DesktopIntegration inside temporary folders,
 * then compare the written files byte by byte or ask the desktop's own tools. Two promises run
 * through them: removing gives back the user's other bytes, and a failure leaves files as they
 * were. A table covers the order in which the lists are consulted, and the last test exercises
 * MimeAppsList in memory.
 */
#include "workspace/DesktopExec.h"
#include "workspace/DesktopIntegration.h"
#include "workspace/MimeAppsList.h"
#include "workspace/testing/XdgFolders.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/Unprivileged.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral("/opt/Taldrix 3/taldrix");

QString fixture(const char* name)
{
    return QStringLiteral(TALDRIX_SOURCE_DIR "/workspace/tests/data/mimeapps/") + QString::fromLatin1(name);
}

// What a desktop tool answers, or why it could not; null when the tool is not installed.
QString ask(const QString& tool, const QStringList& args)
{
    // A null string compares equal to an empty one, and a clean run of desktop-file-validate
    // prints nothing. A missing tool would therefore pass as success, which is why the tests call
    // REQUIRE_TOOL first.
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return {};
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The C locale keeps the tools' messages untranslated, so the text of gio can be matched on
    // any machine.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(tool, args);
    if (!p.waitForFinished(30000))
        return QStringLiteral("<timeout>");
    // Both output streams are joined, so a complaint is seen whichever of them the tool writes to.
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// GTEST_SKIP returns from the function it stands in, so the macro belongs directly in a test body
// and not in a helper. The name must be a string literal, as it is pasted into the message.
#define REQUIRE_TOOL(tool)                                                                  \
    if (QStandardPaths::findExecutable(QStringLiteral(tool)).isEmpty())                     \
    GTEST_SKIP() << tool " is not installed (scripts/deps/workspace-tests.txt)"

class DesktopIntegrationFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Desktop tools pass over an entry whose program is not there.
        xdg.Put("Taldrix 3/taldrix", "#!/bin/sh\n");
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QByteArray mimeapps() const { return bytesOf(xdg.Path("config/mimeapps.list")); }

    // The order of these members matters: program takes its path from xdg, and desktop is built
    // from program.
    XdgFolders xdg;
    const QString program = xdg.Path("Taldrix 3/taldrix");
    DesktopIntegration desktop{program};
};

TEST_F(DesktopIntegrationFiles, RegisteringPhpMakesItTheDefaultForEveryDesktopTool)
{
    REQUIRE_TOOL("xdg-mime");
    REQUIRE_TOOL("gio");
    REQUIRE_TOOL("desktop-file-validate");
    ASSERT_TRUE(desktop.RegisterType(QStringLiteral("php"))) << qPrintable(desktop.LastError());

    EXPECT_TRUE(desktop.IsRegistered(QStringLiteral("php")));
    // Both extensions belong to application/x-php, so registering one answers for the other.
    EXPECT_TRUE(desktop.IsRegistered(QStringLiteral("php3"))) << "one type, one answer";
    EXPECT_FALSE(desktop.IsRegistered(QStringLiteral("css")));
    EXPECT_EQ(ask(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                               QStringLiteral("application/x-php")}),
              QStringLiteral("taldrix.desktop"));
    const QString gio = ask(QStringLiteral("gio"), {QStringLiteral("mime"), QStringLiteral("application/x-php")});
    // Just the first line of gio's answer names the default; whatever it lists after that is not
    // compared.
    EXPECT_TRUE(gio.section(u'\n', 0, 0).endsWith(QStringLiteral(": taldrix.desktop"))) << qPrintable(gio);

    const QByteArray entry = bytesOf(desktop.DesktopEntryPath());
    // The entry lists text/plain beside the registered type; it stays there when no type is
    // registered, as the removal test shows.
    EXPECT_TRUE(entry.contains("\nMimeType=text/plain;application/x-php;\n")) << entry.constData();
    // The path contains a space, hence the quotes around it. The %f after them is where the
    // desktop puts the file to open.
    EXPECT_TRUE(entry.contains("\nExec=\"" + program.toUtf8() + "\" %f\n")) << entry.constData();
    EXPECT_EQ(ask(QStringLiteral("desktop-file-validate"), {desktop.DesktopEntryPath()}), QString());
    // The whole file is compared, so an extra blank line or a different order of the groups would
    // fail. Our id is entered both as the default and as an added association.
    EXPECT_EQ(mimeapps(), "[Default Applications]\napplication/x-php=taldrix.desktop;\n"
                          "[Added Associations]\napplication/x-php=taldrix.desktop;\n");
    // The pattern asks for at least one character after "mimeapps.list", so it matches temporary
    // files but not the list itself. Hidden files are included.
    EXPECT_TRUE(QDir(xdg.Path("config")).entryList({QStringLiteral("*mimeapps.list?*")}, QDir::Files | QDir::Hidden)
                    .isEmpty())
        << "nothing half-written is left beside the file";
}

TEST_F(DesktopIntegrationFiles, RemovingGivesBackEveryOtherByte)
{
    // Each user's file goes through registering two types and removing them again.
    for (const char* name : {"mixed.list", "crlf.list", "odd.list"}) {
        SCOPED_TRACE(name);
        const QByteArray original = bytesOf(fixture(name));
        // The same fixture serves all three files: each round overwrites the list, and by then the
        // previous round has removed both types.
        xdg.Put("config/mimeapps.list", original);
        // Both types go in through one Apply but come out one by one, so the first removal has to
        // leave the other type's lines usable.
        ASSERT_TRUE(desktop.Apply({QStringLiteral("php"), QStringLiteral("css")}, {})) << qPrintable(desktop.LastError());
        EXPECT_TRUE(desktop.IsRegistered(QStringLiteral("php")));
        EXPECT_TRUE(desktop.IsRegistered(QStringLiteral("css")));
        ASSERT_TRUE(desktop.UnregisterType(QStringLiteral("php")));
        ASSERT_TRUE(desktop.UnregisterType(QStringLiteral("css")));
        // The comparison covers the whole file, so line ends, comments and odd spacing must
        // survive as well as the entries.
        EXPECT_EQ(mimeapps(), original);
        EXPECT_FALSE(desktop.IsRegistered(QStringLiteral("php")));
        EXPECT_TRUE(bytesOf(desktop.DesktopEntryPath()).contains("\nMimeType=text/plain;\n"));
    }
}

TEST_F(DesktopIntegrationFiles, AnEntryTheUserRemovedComesBackOnlyForThatType)
{
    // The file names us among its removed associations and ends without a break.
    const QByteArray original = bytesOf(fixture("no-final-break.list"));
    xdg.Put("config/mimeapps.list", original);
    // Being listed as removed means not registered, even before anything has been written.
    EXPECT_FALSE(desktop.IsRegistered(QStringLiteral("php")));
    ASSERT_TRUE(desktop.RegisterType(QStringLiteral("php"))) << qPrintable(desktop.LastError());
    EXPECT_TRUE(desktop.IsRegistered(QStringLiteral("php")));
    // Our id leaves the removed associations, where other.desktop stays. The new group is added at
    // the end, and the file still ends without a break, as it did before.
    EXPECT_EQ(mimeapps(), "[Default Applications]\ntext/plain=gedit.desktop;\n"
                          "application/x-php=taldrix.desktop;\n"
                          "[Removed Associations]\napplication/x-php=other.desktop;\n"
                          "[Added Associations]\napplication/x-php=taldrix.desktop;");
    ASSERT_TRUE(desktop.UnregisterType(QStringLiteral("php")));
    // This is not the original file: unregistering takes out the default and the added association
    // but does not put our id back among the removed ones.
    EXPECT_EQ(mimeapps(), "[Default Applications]\ntext/plain=gedit.desktop;\n"
                          "[Removed Associations]\napplication/x-php=other.desktop;");
}

TEST_F(DesktopIntegrationFiles, RemovingWhatIsGoneSucceedsAndWritesNothing)
{
    // Nothing was registered, so there is nothing to take out. That counts as success and must not
    // create any folder.
    ASSERT_TRUE(desktop.UnregisterType(QStringLiteral("php"))) << qPrintable(desktop.LastError());
    EXPECT_FALSE(QFileInfo::exists(xdg.Path("config"))) << "no folder made for nothing";
    EXPECT_FALSE(QFileInfo::exists(xdg.Path("data")));

    // The desktop entry went away by hand: the user's list still loses our id.
    ASSERT_TRUE(desktop.RegisterType(QStringLiteral("php")));
    ASSERT_TRUE(QFile::remove(desktop.DesktopEntryPath()));
    EXPECT_FALSE(desktop.IsRegistered(QStringLiteral("php"))) << "an id without its entry opens nothing";
    ASSERT_TRUE(desktop.UnregisterType(QStringLiteral("php"))) << qPrintable(desktop.LastError());
    // The list held nothing but our lines, so it ends up without a single byte, its group headings
    // gone too.
    EXPECT_EQ(mimeapps(), QByteArray());
    EXPECT_FALSE(QFileInfo::exists(desktop.DesktopEntryPath())) << "removing does not bring the entry back";
}

TEST_F(DesktopIntegrationFiles, OwnTypesGetTheirDefinitionAndIcon)
{
    REQUIRE_TOOL("xdg-mime");
    REQUIRE_TOOL("update-mime-database");
    // Two of these types are the program's own and need a definition; html is a type the desktop
    // already has, so it gets no package file.
    ASSERT_TRUE(desktop.Apply({QStringLiteral("tx3"), QStringLiteral("asm"), QStringLiteral("html")}, {}))
        << qPrintable(desktop.LastError());
    const QByteArray package = bytesOf(xdg.Path("data/mime/packages/taldrix-tx3.xml"));
    EXPECT_TRUE(package.contains("<comment>Dokument TX3</comment>")) << package.constData();
    EXPECT_TRUE(package.contains("<glob pattern=\"*.tx3\"/>"));
    EXPECT_TRUE(QFileInfo::exists(xdg.Path("data/icons/hicolor/scalable/mimetypes/text-x-taldrix-asm.svg")));
    EXPECT_FALSE(QFileInfo::exists(xdg.Path("data/mime/packages/taldrix-html.xml"))) << "the system knows HTML";

    // The database was rebuilt: the desktop recognises the file and opens it with us.
    xdg.Put("doc.tx3", "zawartość\n");
    // The file is recognised by its extension, which the tool knows from the pattern in the new
    // package.
    EXPECT_EQ(ask(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), xdg.Path("doc.tx3")}),
              QStringLiteral("text/x-taldrix-tx3"));
    EXPECT_EQ(ask(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                               QStringLiteral("text/x-taldrix-tx3")}),
              QStringLiteral("taldrix.desktop"));

    // Removing one type takes its definition and icon away, while the definition of asm remains.
    ASSERT_TRUE(desktop.UnregisterType(QStringLiteral("tx3")));
    EXPECT_FALSE(QFileInfo::exists(xdg.Path("data/mime/packages/taldrix-tx3.xml")));
    EXPECT_FALSE(QFileInfo::exists(xdg.Path("data/icons/hicolor/scalable/mimetypes/text-x-taldrix-tx3.svg")));
    EXPECT_TRUE(QFileInfo::exists(xdg.Path("data/mime/packages/taldrix-asm.xml")));
}

TEST(DesktopIntegrationLookup, TheDefaultFollowsTheFilesInTheirOrder)
{
    // Each case starts from empty folders; "other.desktop" is installed, "gone.desktop" not.
    struct Case {
        const char* what;
        const char* desktop;
        QList<std::pair<const char*, QByteArray>> files;
        bool registered;
    };
    // These two lists differ in nothing but the program they name, so the result of a row depends
    // on which file is consulted first.
    const QByteArray ours = "[Default Applications]\napplication/x-php=taldrix.desktop;\n";
    const QByteArray other = "[Default Applications]\napplication/x-php=other.desktop;\n";
    // A row gives true when taldrix.desktop is the first usable id. With
    // "gone.desktop;taldrix.desktop;" the first id has no entry and is skipped, so we win; with
    // other.desktop in front we lose. XDG_CURRENT_DESKTOP may hold several names split by colons,
    // so "X-Test:GNOME" still brings in gnome-mimeapps.list.
    const QList<Case> cases = {
        {"the user's own choice", nullptr, {{"config/mimeapps.list", ours}}, true},
        {"another program first", nullptr,
         {{"config/mimeapps.list", "[Default Applications]\napplication/x-php=other.desktop;taldrix.desktop;\n"}}, false},
        {"an uninstalled program is passed over", nullptr,
         {{"config/mimeapps.list", "[Default Applications]\napplication/x-php=gone.desktop;taldrix.desktop;\n"}}, true},
        {"the desktop's own file wins", "X-Test:GNOME",
         {{"config/mimeapps.list", ours}, {"config/gnome-mimeapps.list", other}}, false},
        {"another desktop's file is not read", "KDE",
         {{"config/mimeapps.list", ours}, {"config/gnome-mimeapps.list", other}}, true},
        {"the user's file before the administrator's", nullptr,
         {{"config/mimeapps.list", ours}, {"etc/mimeapps.list", other}}, true},
        {"the administrator's when the user chose nothing", nullptr, {{"etc/mimeapps.list", ours}}, true},
        {"removed by a more important file", nullptr,
         {{"config/mimeapps.list", "[Removed Associations]\napplication/x-php=taldrix.desktop;\n"},
          {"share/applications/mimeapps.list", ours}},
         false},
        {"an added association when no file names a default", nullptr,
         {{"etc/mimeapps.list", "[Added Associations]\napplication/x-php=taldrix.desktop;other.desktop;\n"}}, true},
        {"any default before any added association", nullptr,
         {{"config/mimeapps.list", "[Added Associations]\napplication/x-php=taldrix.desktop;\n"},
          {"share/applications/mimeapps.list", other}},
         false},
        {"the last line of a key counts", nullptr,
         {{"config/mimeapps.list", ours + "[Default Applications]\napplication/x-php=other.desktop;\n"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XdgFolders folders;
        if (c.desktop)
            qputenv("XDG_CURRENT_DESKTOP", c.desktop);
        // Both programs are installed in every round, so an id is skipped for want of an entry
        // just in the row that names gone.desktop.
        folders.InstallApp("other.desktop", "application/x-php;");
        folders.InstallApp("taldrix.desktop", "application/x-php;");
        for (const auto& [file, bytes] : c.files)
            folders.Put(file, bytes);
        EXPECT_EQ(DesktopIntegration(kProgram).IsRegistered(QStringLiteral("php")), c.registered);
    }
}

TEST_F(DesktopIntegrationFiles, ADesktopsOwnChoiceIsReportedNotHidden)
{
    // With this desktop name the GNOME list outranks the one the program writes, so registering
    // cannot take effect and has to be reported as a failure.
    qputenv("XDG_CURRENT_DESKTOP", "GNOME");
    xdg.InstallApp("other.desktop", "application/x-php;");
    const QByteArray gnome = "[Default Applications]\napplication/x-php=other.desktop;\n";
    xdg.Put("config/gnome-mimeapps.list", gnome);
    EXPECT_FALSE(desktop.RegisterType(QStringLiteral("php")));
    // The message must name both the file that decides and the program it chooses, so the user can
    // tell where to change it.
    EXPECT_TRUE(desktop.LastError().contains(QDir::toNativeSeparators(xdg.Path("config/gnome-mimeapps.list"))))
        << qPrintable(desktop.LastError());
    EXPECT_TRUE(desktop.LastError().contains(QStringLiteral("other.desktop")));
    EXPECT_EQ(bytesOf(xdg.Path("config/gnome-mimeapps.list")), gnome) << "a desktop's own file is its own";
    EXPECT_FALSE(desktop.IsRegistered(QStringLiteral("php")));
}

TEST_F(DesktopIntegrationFiles, FailuresLeaveEveryFileWholeAndSaySo)
{
    // A list that cannot be read is not replaced, and the entry written for it goes back.
    QDir().mkpath(xdg.Path("config/mimeapps.list"));
    // A folder standing at the list's own path makes reading it fail for root as well, which
    // permission bits would not do.
    EXPECT_FALSE(desktop.RegisterType(QStringLiteral("php")));
    EXPECT_TRUE(desktop.LastError().startsWith(QStringLiteral("Nie można odczytać pliku"))) << qPrintable(desktop.LastError());
    // The desktop entry is written before the list is dealt with, so a failure there has to take
    // it away again.
    EXPECT_FALSE(QFileInfo::exists(desktop.DesktopEntryPath()));
    QDir().rmdir(xdg.Path("config/mimeapps.list"));

    // A configuration folder that cannot be made: one message names each failure.
    xdg.Put("blocked", "a file where a folder should be\n");
    // A plain file stands where a parent folder is needed, so the folder cannot be made. The
    // desktop object was built earlier, so this works because the variable is looked up at each
    // call.
    qputenv("XDG_CONFIG_HOME", xdg.Path("blocked/config").toUtf8());
    EXPECT_FALSE(desktop.Apply({QStringLiteral("php"), QStringLiteral("x/y")}, {}));
    // Messages are joined by line breaks, one for each failure. The bad extension comes first
    // although it was passed second, and the valid type is still tried.
    const QStringList errors = desktop.LastError().split(u'\n');
    ASSERT_EQ(errors.size(), 2) << qPrintable(desktop.LastError());
    EXPECT_EQ(errors[0], QStringLiteral("Nieprawidłowe rozszerzenie pliku: „x/y”."));
    EXPECT_TRUE(errors[1].startsWith(QStringLiteral("Nie można utworzyć folderu"))) << qPrintable(errors[1]);
    EXPECT_FALSE(QFileInfo::exists(desktop.DesktopEntryPath()));
    EXPECT_FALSE(desktop.SetAutostart(true));
    EXPECT_FALSE(desktop.AutostartEnabled());
}

TEST_F(DesktopIntegrationFiles, ReadOnlyConfigurationFolder)
{
    // Root may write regardless of permission bits, so the test would fail for the wrong reason
    // there.
    TALDRIX_UNPRIVILEGED_ONLY();
    const QByteArray original = bytesOf(fixture("mixed.list"));
    xdg.Put("config/mimeapps.list", original);
    // The folder can be listed and entered but takes no new files. The list can therefore still be
    // read, and the failure comes at the saving step.
    QFile::setPermissions(xdg.Path("config"), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_FALSE(desktop.RegisterType(QStringLiteral("php")));
    EXPECT_TRUE(desktop.LastError().startsWith(QStringLiteral("Nie udało się zapisać pliku"))) << qPrintable(desktop.LastError());
    EXPECT_EQ(mimeapps(), original);
    EXPECT_FALSE(QFileInfo::exists(desktop.DesktopEntryPath()));
    // Write permission comes back so that the temporary folder can be emptied and deleted.
    QFile::setPermissions(xdg.Path("config"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(DesktopIntegrationEntry, HostilePathsGiveTheBuildsOwnEntry)
{
    // The build writes its entry with the CMake script; the program must write the same
    // command for the same path, whatever the path holds.
    const QStringList paths = {
        QStringLiteral("/usr/bin/taldrix"),
        QStringLiteral("/opt/My Apps/taldrix"),
        QStringLiteral("/home/a\"b/taldrix"),
        QStringLiteral("/home/$HOME/`id`/taldrix"),
        QStringLiteral("/home/back\\slash/taldrix"),
        QStringLiteral("/home/100%/%f/taldrix"),
        QStringLiteral("/home/x;y&z|(w)/it's/taldrix"),
        QStringLiteral("/home/zażółć gęślą/taldrix"),
        QStringLiteral("/home/tab\there/taldrix"),
    };
    QTemporaryDir dir;
    for (const QString& path : paths) {
        SCOPED_TRACE(qPrintable(path));
        const QString out = dir.filePath(QStringLiteral("taldrix.desktop"));
        QProcess cmake;
        // QProcess hands over the arguments without a shell, so quotes, backquotes and dollar
        // signs reach the CMake script exactly as they stand in the list.
        cmake.start(QStringLiteral(TALDRIX_CMAKE_COMMAND),
                    {QStringLiteral("-DTEMPLATE=" TALDRIX_SOURCE_DIR "/shellext/linux/taldrix.desktop.in"),
                     QStringLiteral("-DPROGRAM=") + path, QStringLiteral("-DOUTPUT=") + out,
                     QStringLiteral("-P"), QStringLiteral(TALDRIX_SOURCE_DIR "/shellext/linux/MakeDesktopEntry.cmake")});
        ASSERT_TRUE(cmake.waitForFinished(30000));
        ASSERT_EQ(cmake.exitCode(), 0) << cmake.readAllStandardError().constData();
        // The entry is compared in full, so a change to the template or to the program's own text
        // has to be made on both sides.
        EXPECT_EQ(DesktopIntegration(path).DesktopEntry({QStringLiteral("text/plain")}), bytesOf(out));
    }
    // Two layers of escaping add up. Inside the quotes a dollar sign, backquote, quote and
    // backslash each get a backslash, and then each backslash is doubled for the file's string
    // format. The input's backslash and backquote thus give three backslashes after the first
    // layer and six after the second. The percent sign is doubled so that it is not read as a
    // field code.
    EXPECT_EQ(DesktopExecProgram(QStringLiteral("/a b/$x\\`\"%")), QStringLiteral("\"/a b/\\\\$x\\\\\\\\\\\\`\\\\\"%%\""));
}

TEST_F(DesktopIntegrationFiles, AutostartStartsTheProgramWithoutArguments)
{
    REQUIRE_TOOL("desktop-file-validate");
    EXPECT_FALSE(desktop.AutostartEnabled());
    ASSERT_TRUE(desktop.SetAutostart(false));
    EXPECT_FALSE(QFileInfo::exists(xdg.Path("config"))) << "off and absent: nothing written";

    ASSERT_TRUE(desktop.SetAutostart(true)) << qPrintable(desktop.LastError());
    EXPECT_TRUE(desktop.AutostartEnabled());
    const QByteArray entry = bytesOf(desktop.AutostartPath());
    // The line ends right after the quoted path: at login there is no file to open, so there is no
    // %f.
    EXPECT_TRUE(entry.contains("\nExec=\"" + program.toUtf8() + "\"\n")) << entry.constData();
    EXPECT_EQ(ask(QStringLiteral("desktop-file-validate"), {desktop.AutostartPath()}), QString());

    // On with the same command: the user's own additions stay.
    xdg.Put("config/autostart/taldrix.desktop", entry + "X-GNOME-Autostart-Delay=5\n");
    // Switching on again with an unchanged command must not rewrite the file, or the line added by
    // the user would be lost.
    ASSERT_TRUE(desktop.SetAutostart(true));
    EXPECT_TRUE(bytesOf(desktop.AutostartPath()).endsWith("X-GNOME-Autostart-Delay=5\n"));

    // The program moved: its new place is written.
    DesktopIntegration moved(QStringLiteral("/usr/bin/taldrix"));
    // Both objects use the same autostart file, since its place does not depend on the program's
    // path. This path needs no quotes, so it is written bare.
    ASSERT_TRUE(moved.SetAutostart(true));
    EXPECT_TRUE(bytesOf(desktop.AutostartPath()).contains("\nExec=/usr/bin/taldrix\n"));

    // Hidden by the session's settings: off, and switching on shows it again.
    xdg.Put("config/autostart/taldrix.desktop", "[Desktop Entry]\nExec=/usr/bin/taldrix\nHidden=true\n");
    // The command matches and the file exists, but Hidden=true is enough to count as off.
    EXPECT_FALSE(moved.AutostartEnabled());
    ASSERT_TRUE(moved.SetAutostart(true));
    EXPECT_TRUE(moved.AutostartEnabled());

    // Switching off deletes the file and does not mark it hidden.
    ASSERT_TRUE(moved.SetAutostart(false));
    EXPECT_FALSE(QFileInfo::exists(desktop.AutostartPath()));
    EXPECT_FALSE(moved.AutostartEnabled());
}

}  // namespace

namespace {

TEST(DesktopIntegrationMimeAppsList, PuttingInAndTakingOutGivesBackTheBytes)
{
    // Each file gets our id for one type in two groups and loses it again, rereading the
    // file in between as two runs of the program would.
    const QList<QByteArray> files = {
        "",
        "[Default Applications]\n# nothing chosen yet",
        "x",
        "a=b\r\n[Added Associations]\r\napplication/x-php=a.desktop",
        "# ends in a lone carriage return\n[Removed Associations]\r",
        "[Default Applications]\n application/x-php = a.desktop ; b.desktop\n\n# next\n[Other]\nk=v\n",
        "[Added Associations]\napplication/x-php=a.desktop;\n[Added Associations]\napplication/x-php=b.desktop;\n",
    };
    // The samples include an empty file, a line outside any group, CR LF breaks, a lone carriage
    // return, missing final breaks, spaces around keys and a group that appears twice. Whatever is
    // added must go again completely: the empty file gains two groups and must end empty.
    for (const QByteArray& original : files) {
        SCOPED_TRACE(original.constData());
        MimeAppsList in(original);
        // Reading and writing without a change has to reproduce the bytes, or the later
        // comparisons would mean nothing.
        EXPECT_EQ(in.Bytes(), original);
        ASSERT_TRUE(in.Prepend("Default Applications", "application/x-php", "taldrix.desktop"));
        ASSERT_TRUE(in.Prepend("Added Associations", "application/x-php", "taldrix.desktop"));
        // False means that nothing changed, which lets a caller see that there is nothing to
        // write.
        EXPECT_FALSE(in.Prepend("Added Associations", "application/x-php", "taldrix.desktop")) << "already first";
        MimeAppsList reread(in.Bytes());
        // Asking with value(0) gives an empty id when the list has none, so a missing entry fails
        // the check without reading past the end.
        EXPECT_EQ(reread.Ids("Default Applications", "application/x-php").value(0), "taldrix.desktop");
        EXPECT_EQ(reread.Ids("Added Associations", "application/x-php").value(0), "taldrix.desktop");
        // The groups are cleared in the opposite order to the one they were added in, and from a
        // fresh parse, so no memory of what was inserted can help.
        ASSERT_TRUE(reread.Remove("Added Associations", "application/x-php", "taldrix.desktop"));
        ASSERT_TRUE(reread.Remove("Default Applications", "application/x-php", "taldrix.desktop"));
        EXPECT_FALSE(reread.Remove("Default Applications", "application/x-php", "taldrix.desktop"));
        // The result is parsed once more to show that what is left is also stable under another
        // read and write.
        EXPECT_EQ(MimeAppsList(reread.Bytes()).Bytes(), original);
        EXPECT_EQ(reread.Bytes(), original);
    }
}

}  // namespace
