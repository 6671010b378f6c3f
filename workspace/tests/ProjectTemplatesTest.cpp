// Project templates and creating a project from one, on real folders: the template's lines,
// the project rows read back by SQLite, the copies compared byte for byte, and the lines
// that try to write or read outside their places, which must leave nothing behind.

#include "platform/AppFolders.h"
#include "platform/CodePages.h"
#include "platform/testing/FakeAppServices.h"
#include "storage/LumFMIniFiles.h"
#include "storage/database/LumConfig.h"
#include "storage/testing/SqliteProbe.h"
#include "workspace/ProjectTemplates.h"
#include "workspace/testing/FakeWorkspaceHost.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <zip.h>

namespace {

using SqliteProbe::Sql;

QByteArray Bytes(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Write(const QString& file, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Every file and folder below `folder`, relative, sorted.
QStringList Tree(const QString& folder)
{
    QStringList names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        names << QDir(folder).relativeFilePath(it.next());
    names.sort();
    return names;
}

// A ZIP archive of (name, content) pairs; names marked as UTF-8, or with `nameFlags` stored
// as given (ZIP_FL_ENC_GUESS: bytes that are no UTF-8 go in unmarked, as old tools wrote them).
void MakeZip(const QString& file, const std::vector<std::pair<const char*, QByteArray>>& entries,
             zip_flags_t nameFlags = ZIP_FL_ENC_UTF_8)
{
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_TRUE(zip);
    for (const auto& [name, content] : entries) {
        zip_source_t* source = zip_source_buffer(zip, content.constData(), zip_uint64_t(content.size()), 0);
        ASSERT_GE(zip_file_add(zip, name, source, nameFlags), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

// Root passes every file mode; for a read-only folder to mean anything the test thread gives
// up that power for a while.
class WithoutFileModeOverride {
public:
    WithoutFileModeOverride()
    {
        syscall(SYS_capget, &FHeader, FSaved);
        __user_cap_data_struct reduced[2] = {FSaved[0], FSaved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        syscall(SYS_capset, &FHeader, reduced);
    }
    ~WithoutFileModeOverride() { syscall(SYS_capset, &FHeader, FSaved); }

private:
    __user_cap_header_struct FHeader{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct FSaved[2]{};
};

ProjectTemplatePlaces Places()
{
    return {QStringLiteral("/opt/taldrix/data/projects/Web"), QStringLiteral("/opt/taldrix/"),
            QStringLiteral("Strona")};
}

}  // namespace

TEST(ProjectTemplates, P2NKeepsOnlyFileNameLetters)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Mój projekt 1.0", "Moj_projekt_10"},
        {"  ŻÓŁW źdźbło ń  ", "ZOLW_zdzblo_n"},
        {"Ąę.tx3", "Aetx3"},
        {"../x", "x"},
        {"   ", ""},
        {"a\tb/c\\d:e-f_g", "abcde-f_g"},
        {"Страница", ""},
    };
    for (const auto& [name, stem] : cases)
        EXPECT_EQ(P2N(QString::fromUtf8(name)), QString::fromUtf8(stem)) << name;
}

TEST(ProjectTemplates, FilesLinesSplitAtTheFirstTwoColons)
{
    struct Case {
        const char* line;
        const char* flags;
        const char* source;
        const char* target;
    };
    const Case cases[] = {
        {"x", "", "", ""},
        {"hgq:a", "hgq", "", "a"},
        {":a:b", "", "a", "b"},
        {"HX:a:b", "hx", "a", "b"},
        {"e:missing.zip:js", "e", "missing.zip", "js"},
        {"xa:%%PATH%%data\\logo.png:img\\logo.png", "xa", "%%PATH%%data\\logo.png", "img\\logo.png"},
        {"h:a:b:c", "h", "a", "b:c"},
    };
    for (const Case& c : cases) {
        const TemplateFilesLine parts = SplitTemplateFilesLine(QString::fromUtf8(c.line));
        EXPECT_EQ(parts.flags, QString::fromUtf8(c.flags)) << c.line;
        EXPECT_EQ(parts.source, QString::fromUtf8(c.source)) << c.line;
        EXPECT_EQ(parts.target, QString::fromUtf8(c.target)) << c.line;
    }
}

TEST(ProjectTemplates, PlaceholdersAreReplacedOnceEach)
{
    EXPECT_EQ(ReplaceProjectPlaceholders(QStringLiteral("%%PROJECT_NAME%%/%%PATH%%x %%PROJECT_NAME%%"),
                                         QStringLiteral("Mój"), QStringLiteral("/opt/t")),
              QStringLiteral("Mój//opt/t/x Mój"));
    // A name that looks like a placeholder stays as typed.
    EXPECT_EQ(ReplaceProjectPlaceholders(QStringLiteral("<%%PROJECT_NAME%%>"), QStringLiteral("%%PATH%%"),
                                         QStringLiteral("/opt/t/")),
              QStringLiteral("<%%PATH%%>"));
    // Case matters.
    EXPECT_EQ(ReplaceProjectPlaceholders(QStringLiteral("%%project_name%%"), QStringLiteral("X"), QStringLiteral("/")),
              QStringLiteral("%%project_name%%"));
}

TEST(ProjectTemplates, GlobalKeysSectionsAndDefaults)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("web.ini"));
    Write(file, "[global]\r\nNAME = Strona\r\nType=1\r\n[Directories]\r\nimg=\r\n  obrazki:img  \r\n\r\n"
                "[Files]\r\nhg:index.html:index.html\r\n[Run]\r\n%BuildAndroidCreator%\r\n");
    TLumIniFile ini(file, QString());
    const ProjectTemplateInfo info = ReadProjectTemplateInfo(ini, file);
    EXPECT_EQ(info.name, QStringLiteral("Strona"));
    EXPECT_EQ(info.icon, QStringLiteral("0"));
    EXPECT_EQ(info.desc, QStringLiteral("Brak opisu"));
    EXPECT_EQ(info.projectName, QString());
    EXPECT_EQ(info.type, 1);
    EXPECT_EQ(ReadProjectTemplateInfo(dir.filePath(QStringLiteral("brak.ini"))).name, QStringLiteral("brak.ini"));
    EXPECT_EQ(ReadProjectTemplateInfo(dir.filePath(QStringLiteral("brak.ini"))).type, -1);

    const QStringList directories = ProjectTemplateSection(ini, QStringLiteral("directories"));
    EXPECT_EQ(directories, (QStringList{QStringLiteral("img"), QStringLiteral("obrazki:img"), QString()}));
    const ProjectTemplatePlan plan = PlanProjectTemplate(directories, ProjectTemplateSection(ini, QStringLiteral("Files")),
                                                         ProjectTemplateSection(ini, QStringLiteral("Run")), Places());
    EXPECT_EQ(plan.refusal, QString());
    // "img=" names no folder; "obrazki:img" makes img and sets dirs/img.
    ASSERT_EQ(plan.folders.size(), 1u);
    EXPECT_EQ(plan.folders[0].relative, QStringLiteral("img"));
    EXPECT_EQ(plan.folders[0].key, QStringLiteral("img"));
    EXPECT_EQ(plan.folders[0].value, QStringLiteral("obrazki"));
    EXPECT_EQ(plan.androidRuns, 1);
}

TEST(ProjectTemplates, CategoriesListTheirTemplatesAndDescription)
{
    QTemporaryDir dir;
    Write(dir.filePath(QStringLiteral("b.ini")), "[Global]\nName=Druga\n");
    Write(dir.filePath(QStringLiteral("A.INI")), "[Global]\nName=Pierwsza\nIcon=3\n");
    Write(dir.filePath(QStringLiteral(".ukryty.ini")), "[Global]\nName=Ukryty\n");
    Write(dir.filePath(QStringLiteral("info.txt")), "\xEF\xBB\xBF<b>Zażółć</b>");
    const std::vector<ProjectTemplateInfo> templates = CategoryTemplates(dir.path());
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(templates[0].name, QStringLiteral("Pierwsza"));
    EXPECT_EQ(templates[0].icon, QStringLiteral("3"));
    EXPECT_EQ(templates[1].name, QStringLiteral("Druga"));
    EXPECT_EQ(CategoryDescription(dir.path()), QStringLiteral("<b>Zażółć</b>"));
    EXPECT_EQ(CategoryDescription(dir.filePath(QStringLiteral("brak"))), QString());
}

TEST(ProjectTemplates, FlagsPlaceholdersAndSourcesArePlanned)
{
    const QStringList files = {
        QStringLiteral("hx:a.txt:b.txt"),
        QStringLiteral("xa:%%PATH%%data\\logo.png:img\\logo.png"),
        QStringLiteral("HGA:strona.html:%%PROJECT_NAME%%.html"),
        QStringLiteral("e:lib.zip:js\\lib"),
        QStringLiteral("q:a:b"),
        QStringLiteral("x"),
    };
    const ProjectTemplatePlan plan = PlanProjectTemplate({}, files, {}, Places());
    ASSERT_EQ(plan.refusal, QString());
    ASSERT_EQ(plan.files.size(), 4u);
    EXPECT_FALSE(plan.files[0].textCopy);
    EXPECT_TRUE(plan.files[0].byteCopy);
    EXPECT_EQ(plan.files[0].source, QStringLiteral("/opt/taldrix/data/projects/Web/a.txt"));
    EXPECT_EQ(plan.files[1].source, QStringLiteral("/opt/taldrix/data/logo.png"));
    EXPECT_EQ(plan.files[1].target, QStringLiteral("img/logo.png"));
    EXPECT_TRUE(plan.files[1].open);
    EXPECT_TRUE(plan.files[2].textCopy && plan.files[2].home && plan.files[2].open);
    EXPECT_EQ(plan.files[2].target, QStringLiteral("Strona.html"));
    EXPECT_TRUE(plan.files[3].unpack);
    EXPECT_EQ(plan.files[3].target, QStringLiteral("js/lib"));
}

TEST(ProjectTemplates, LinesLeavingTheirPlacesAreRefusedByName)
{
    struct Case {
        const char* directory;
        const char* file;
        bool source;  // refused for its source, not its target
    };
    const Case cases[] = {
        {"a:../b", nullptr, false},
        {"a:/etc/x", nullptr, false},
        {"a:img/../../b", nullptr, false},
        {nullptr, "h:index.html:../index.html", false},
        {nullptr, "h:index.html:/tmp/x", false},
        {nullptr, "x:a.png:img\\..\\..\\a.png", false},
        {nullptr, "h:a:%%PROJECT_NAME%%", false},  // the name is "../x"
        {nullptr, "x:/etc/passwd:passwd", true},
        {nullptr, "e:../../../../etc/a.zip:js", true},
        {nullptr, "x:%%PATH%%../secret:s", true},
        {nullptr, "h:../../../../../etc/passwd:p", true},
    };
    for (const Case& c : cases) {
        ProjectTemplatePlaces places = Places();
        places.projectName = QStringLiteral("../x");
        const QString line = QString::fromUtf8(c.directory ? c.directory : c.file);
        const ProjectTemplatePlan plan = c.directory ? PlanProjectTemplate({line}, {}, {}, places)
                                                     : PlanProjectTemplate({}, {line}, {}, places);
        EXPECT_TRUE(plan.refusal.contains(line)) << plan.refusal.toStdString();
        EXPECT_EQ(plan.refusal.contains(QStringLiteral("poza folderem projektu")), !c.source) << line.toStdString();
    }
    // Sources in the template's folder and in data/ are fine, also through "..".
    const ProjectTemplatePlan fine = PlanProjectTemplate(
        {}, {QStringLiteral("x:../Inne/a.png:a.png"), QStringLiteral("e:%%PATH%%data/lib.zip:")}, {}, Places());
    EXPECT_EQ(fine.refusal, QString());
}

namespace {

class CreateProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = Folders();
        AppFolders folders = saved;
        folders.programFolder = dir.filePath(QStringLiteral("program")) + u'/';
        SetFolders(folders);
        tpl = dir.filePath(QStringLiteral("program/data/projects/Web"));
        QDir().mkpath(tpl);
        project = dir.filePath(QStringLiteral("projekty/Strona"));
        outside = dir.filePath(QStringLiteral("poza"));
        QDir().mkpath(outside);
    }
    void TearDown() override { SetFolders(saved); }

    QString Template(const QByteArray& text)
    {
        const QString file = tpl + QStringLiteral("/web.ini");
        Write(file, text);
        return file;
    }

    QStringList Errors() const
    {
        QStringList errors;
        for (const FakeAppServices::Message& m : app.messages)
            if (m.kind == u"error")
                errors << m.body;
        return errors;
    }

    QTemporaryDir dir;
    AppFolders saved;
    FakeAppServices app;
    FakeWorkspaceHost host;
    QString tpl;
    QString project;
    QString outside;
};

}  // namespace

TEST_F(CreateProjectTest, WritesTheProjectFileFoldersAndFiles)
{
    const int ansi = AnsiCodePage();
    SetAnsiCodePage(1250);
    // index.html in the ANSI code page without a mark, with a byte CP1250 cannot read.
    const QByteArray index = "<title>%%PROJECT_NAME%%</title>\r\n\x81\xB9\n%%PATH%%\r";
    Write(tpl + QStringLiteral("/index.html"), index);
    // notes.txt in UTF-16 with its mark.
    QByteArray notes("\xFF\xFE");
    for (const QChar c : QStringLiteral("N: %%PROJECT_NAME%%\r\n"))
        notes += char(c.unicode() & 0xFF), notes += char(c.unicode() >> 8);
    Write(tpl + QStringLiteral("/notes.txt"), notes);
    Write(tpl + QStringLiteral("/a.txt"), QByteArray("%%PROJECT_NAME%% \x00\xFF", 19));
    Write(dir.filePath(QStringLiteral("program/data/logo.png")), QByteArray("\x89PNG\r\n\x1a\n", 8));
    MakeZip(tpl + QStringLiteral("/lib.zip"), {{"lib.js", "var a;"}, {"sub/b.js", "var b;"}});
    const QString file = Template("[Global]\nType=1\n[Directories]\nobrazki:img\ndokumenty:doc\n:inne\\sub\nimg=\n"
                                  "[Files]\nhg:index.html:index.html\nh:notes.txt:doc\\notes.txt\n"
                                  "hx:a.txt:b.txt\nxa:%%PATH%%data\\logo.png:img\\logo.png\n"
                                  "x:a.txt:img\ne:lib.zip:js\\lib\ne:missing.zip:js2\nx:missing.png:m.png\n"
                                  "hgq:pusty.txt\n[Run]\n%BuildAndroidCreator%\n");

    ASSERT_TRUE(CreateProject(file, QStringLiteral("Zażółć 1.0"), QStringLiteral("  ") + project + u'/'));
    SetAnsiCodePage(ansi);
    EXPECT_EQ(Errors(), QStringList());

    const QString tx3 = project + QStringLiteral("/Zazolc_10.tx3");
    EXPECT_EQ(host.openedFiles, QStringList{tx3});
    EXPECT_TRUE(host.waitShown);  // opening the project closes it
    EXPECT_EQ(Sql(tx3, QStringLiteral("SELECT section,name,value FROM tx_config WHERE section<>'global' ORDER BY 1,2")),
              QStringLiteral("dirs|doc|dokumenty\ndirs|img|obrazki\nfiles|home|pusty.txt\nhome|name|Zażółć 1.0\n"
                             "home|type|1"));
    EXPECT_EQ(Sql(tx3, QStringLiteral("SELECT filename,place FROM tx_last ORDER BY id")),
              project + QStringLiteral("/img/logo.png|0"));

    QByteArray expectedIndex = index;
    expectedIndex.replace("%%PROJECT_NAME%%", UnicodeToAnsiCP(QStringLiteral("Zażółć 1.0"), 1250));
    expectedIndex.replace("%%PATH%%", QFile::encodeName(Folders().programFolder));
    EXPECT_EQ(Bytes(project + QStringLiteral("/index.html")), expectedIndex);
    QByteArray expectedNotes("\xFF\xFE");
    for (const QChar c : QStringLiteral("N: Zażółć 1.0\r\n"))
        expectedNotes += char(c.unicode() & 0xFF), expectedNotes += char(c.unicode() >> 8);
    EXPECT_EQ(Bytes(project + QStringLiteral("/doc/notes.txt")), expectedNotes);
    // hx is a copy byte for byte; a folder target takes the file under its own name.
    EXPECT_EQ(Bytes(project + QStringLiteral("/b.txt")), Bytes(tpl + QStringLiteral("/a.txt")));
    EXPECT_EQ(Bytes(project + QStringLiteral("/img/a.txt")), Bytes(tpl + QStringLiteral("/a.txt")));
    EXPECT_EQ(Bytes(project + QStringLiteral("/img/logo.png")), QByteArray("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(Bytes(project + QStringLiteral("/js/lib/sub/b.js")), QByteArray("var b;"));
    EXPECT_EQ(Bytes(project + QStringLiteral("/pusty.txt")), QByteArray());
    EXPECT_EQ(Tree(project),
              (QStringList{"Zazolc_10.tx3", "b.txt", "doc", "doc/notes.txt", "img", "img/a.txt", "img/logo.png",
                           "index.html", "inne", "inne/sub", "js", "js/lib", "js/lib/lib.js", "js/lib/sub",
                           "js/lib/sub/b.js", "pusty.txt"}));
}

TEST_F(CreateProjectTest, AndroidRunsBeforeOpeningOnlyWithAHandler)
{
    const QString file = Template("[Files]\nhg:a.txt:a.txt\n[Run]\n%BuildAndroidCreator%\nsomething else\n");
    ASSERT_TRUE(CreateProject(file, QStringLiteral("Apka"), project));
    EXPECT_EQ(host.openedFiles.size(), 1);

    const QString second = project + QStringLiteral("2 ");
    QStringList calls;
    ASSERT_TRUE(CreateProject(file, QStringLiteral(" Apka "), second, [&](const QString& name, const QString& folder) {
        calls << name << folder << QString::number(host.openedFiles.size()) << QString::number(host.waitShown);
    }));
    EXPECT_EQ(calls, (QStringList{QStringLiteral(" Apka "), second, QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_EQ(host.openedFiles.last(), project + QStringLiteral("2/Apka.tx3"));
}

TEST_F(CreateProjectTest, RefusedBeforeAnythingIsWritten)
{
    const QString file = Template("[Files]\nh:a:a\n");
    struct Case {
        QString name;
        QString folder;
        QString message;
    };
    QDir().mkpath(project);
    Write(project + QStringLiteral("/Strona.tx3"), "user's");
    const Case cases[] = {
        {QStringLiteral("Strona"), QStringLiteral("  "), QStringLiteral("Katalog projektu nie może być pusty!")},
        {QStringLiteral("Strona"), project, QStringLiteral("Wybranym katalogu znajduje się już plik projektu!")},
        {QStringLiteral("   "), project + u'x', QStringLiteral("Z nazwy projektu nie da się utworzyć nazwy pliku projektu!")},
    };
    for (const Case& c : cases) {
        app.messages.clear();
        EXPECT_FALSE(CreateProject(file, c.name, c.folder));
        EXPECT_EQ(Errors(), QStringList{c.message});
    }
    EXPECT_EQ(Bytes(project + QStringLiteral("/Strona.tx3")), QByteArray("user's"));
    EXPECT_EQ(Tree(project), QStringList{QStringLiteral("Strona.tx3")});
    EXPECT_FALSE(QFileInfo::exists(project + u'x'));
    EXPECT_TRUE(host.openedFiles.isEmpty());
    EXPECT_TRUE(host.waits.empty());

    // Names that are no path of their own: "Ąę.tx3" and "../x" stay in the folder.
    app.answers = {mrYes};  // the folder holds the user's "Strona.tx3"
    ASSERT_TRUE(CreateProject(file, QStringLiteral("Ąę.tx3"), project));
    app.answers = {mrYes};  // the file "a" is there now
    ASSERT_TRUE(CreateProject(file, QStringLiteral("../x"), project));
    EXPECT_EQ(host.openedFiles, (QStringList{project + QStringLiteral("/Aetx3.tx3"), project + QStringLiteral("/x.tx3")}));
}

TEST_F(CreateProjectTest, LinesOutOfTheirPlacesLeaveNothingBehind)
{
    Write(dir.filePath(QStringLiteral("poza/secret.txt")), "secret");
    // Each after a good line, which must not be written either.
    const char* lines[] = {
        "[Directories]\na:../b\n[Files]\nhg:a:ok.txt\n",
        "[Directories]\nok:ok\na:/etc/x\n",
        "[Files]\nhg:a:ok.txt\nh:a:../../poza/h.txt\n",
        "[Files]\nhg:a:ok.txt\nx:../../../../poza/secret.txt:s.txt\n",
        "[Files]\nhg:a:ok.txt\nh:../../../../poza/secret.txt:s.txt\n",
        "[Files]\nhg:a:ok.txt\ne:missing.zip:../js\n",
    };
    for (const char* text : lines) {
        app.messages.clear();
        const QString file = Template(text);
        EXPECT_FALSE(CreateProject(file, QStringLiteral("Strona"), project)) << text;
        ASSERT_EQ(Errors().size(), 1) << text;
        EXPECT_TRUE(Errors()[0].startsWith(QStringLiteral("Wiersz szablonu „"))) << Errors()[0].toStdString();
        EXPECT_EQ(Tree(project), QStringList()) << text;
    }
    EXPECT_EQ(Tree(outside), QStringList{QStringLiteral("secret.txt")});
    EXPECT_TRUE(host.openedFiles.isEmpty());

    // Links in the project folder or the template's folder that lead out are refused where
    // they are met; what was written before stays, the project is not opened.
    ASSERT_TRUE(QFile::link(outside, project + QStringLiteral("/img")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("poza/secret.txt")), tpl + QStringLiteral("/link.txt")));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("poza/nic")), project + QStringLiteral("/dangling")));
    const char* linked[] = {
        "[Files]\nh:a:img/x.txt\n",
        "[Directories]\na:img/sub\n",
        "[Files]\nx:link.txt:s.txt\n",
        "[Files]\nh:link.txt:s.txt\n",
        "[Files]\nh:a:dangling\n",
    };
    for (const char* text : linked) {
        app.messages.clear();
        QFile::remove(project + QStringLiteral("/Strona.tx3"));
        app.answers = {mrYes};  // filling a folder that holds the links was agreed to
        const QString file = Template(text);
        EXPECT_FALSE(CreateProject(file, QStringLiteral("Strona"), project)) << text;
        ASSERT_EQ(Errors().size(), 1) << text;
        EXPECT_TRUE(Errors()[0].startsWith(QStringLiteral("Wiersz szablonu „"))) << Errors()[0].toStdString();
        EXPECT_FALSE(host.waitShown);
    }
    EXPECT_EQ(Tree(outside), QStringList{QStringLiteral("secret.txt")});
    EXPECT_FALSE(QFileInfo::exists(project + QStringLiteral("/s.txt")));
    EXPECT_TRUE(host.openedFiles.isEmpty());
}

TEST_F(CreateProjectTest, FailuresEndTheCreationWithTheirMessage)
{
    // A name the code page of the file cannot hold; a copy whose place is taken by a file;
    // a damaged archive.
    Write(tpl + QStringLiteral("/ansi.txt"), "<%%PROJECT_NAME%%>");
    Write(tpl + QStringLiteral("/a.png"), "png");
    Write(tpl + QStringLiteral("/bad.zip"), "PK\x03\x04 this is no archive");
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"[Files]\nh:ansi.txt:ansi.txt\n", "ansi.txt jest zapisany w kodowaniu"},
        {"[Files]\nh:a:plik\nx:a.png:plik/a.png\n", "Nie udało się zapisać pliku"},
        {"[Files]\ne:bad.zip:js\n", "Nie można rozpakować archiwum"},
    };
    int n = 0;
    for (const Case& c : cases) {
        app.messages.clear();
        host.waits.clear();
        const QString folder = project + QString::number(++n);
        EXPECT_FALSE(CreateProject(Template(c.text), QStringLiteral("Projekt Ω"), folder)) << c.text;
        ASSERT_EQ(Errors().size(), 1) << c.text;
        EXPECT_TRUE(Errors()[0].contains(QString::fromUtf8(c.message))) << Errors()[0].toStdString();
        EXPECT_FALSE(host.waitShown);
        // The project file made before the failure would open as a broken project: it goes,
        // and the message says so.
        const QString projectFile = folder + QStringLiteral("/Projekt_.tx3");
        EXPECT_FALSE(QFileInfo::exists(projectFile));
        EXPECT_TRUE(Errors()[0].endsWith(QStringLiteral("\nNiedokończony plik projektu %1 został usunięty.")
                                             .arg(QDir::toNativeSeparators(projectFile))))
            << Errors()[0].toStdString();
    }
    EXPECT_TRUE(host.openedFiles.isEmpty());
}

// The disk fills while the template's files are copied: the user's file the copy was to
// replace is as it was, no part of the copy is left, and neither is the project file.
struct WriteFailures : CreateProjectTest {};

TEST_F(WriteFailures, ProjectCreationOnAFullDiskLeavesTheUsersFilesAndNoProjectFile)
{
    Write(tpl + QStringLiteral("/index.html"), QByteArray(4 << 20, 'x'));
    Write(project + QStringLiteral("/index.html"), "mine");
    app.answers = {mrYes};
    bool created = true;
    {
        const auto signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit small = saved;
        small.rlim_cur = 1 << 20;
        setrlimit(RLIMIT_FSIZE, &small);
        created = CreateProject(Template("[Files]\nx:index.html:index.html\n"), QStringLiteral("Strona"), project);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, signal);
    }
    EXPECT_FALSE(created);
    EXPECT_EQ(Bytes(project + QStringLiteral("/index.html")), QByteArray("mine"));
    EXPECT_EQ(Tree(project), QStringList{QStringLiteral("index.html")});
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].contains(QStringLiteral("plik jest zbyt duży"))) << Errors()[0].toStdString();
    EXPECT_TRUE(Errors()[0].contains(QStringLiteral("Niedokończony plik projektu"))) << Errors()[0].toStdString();
    EXPECT_TRUE(host.openedFiles.isEmpty());
}

TEST_F(CreateProjectTest, TemplateCodingsAreReadOrReported)
{
    // CP1250 without a mark is read in the ANSI code page.
    const QString ansi = Template(UnicodeToAnsiCP(QStringLiteral("[Global]\r\nType=2\r\n[Files]\r\nhg:a:źródło.tex\r\n"), 1250));
    ASSERT_TRUE(CreateProject(ansi, QStringLiteral("Praca"), project));
    EXPECT_TRUE(QFileInfo(project + QStringLiteral("/źródło.tex")).isFile());
    EXPECT_EQ(Sql(project + QStringLiteral("/Praca.tx3"), QStringLiteral("SELECT value FROM tx_config WHERE name='home'")),
              QStringLiteral("źródło.tex"));

    // The INI reader knows no UTF-16: such a template is reported, not made into nothing.
    QByteArray utf16("\xFF\xFE");
    for (const QChar c : QStringLiteral("[Files]\r\nhg:a:b.txt\r\n"))
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    const QString wide = Template(utf16);
    EXPECT_FALSE(CreateProject(wide, QStringLiteral("Praca"), project + u'2'));
    EXPECT_EQ(Errors(), QStringList{QStringLiteral("Nie można odczytać szablonu projektu %1.").arg(wide)});
    EXPECT_EQ(Tree(project + u'2'), QStringList());
    EXPECT_EQ(host.openedFiles, QStringList{project + QStringLiteral("/Praca.tx3")});
}

TEST_F(CreateProjectTest, ReadOnlyFolderIsReported)
{
    QDir().mkpath(project);
    QFile::setPermissions(project, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    {
        WithoutFileModeOverride unprivileged;
        EXPECT_FALSE(CreateProject(Template("[Files]\nh:a:a\n"), QStringLiteral("Strona"), project));
    }
    QFile::setPermissions(project, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors()[0].startsWith(QStringLiteral("Nie udało się otworzyć pliku projektu."))) << Errors()[0].toStdString();
    EXPECT_EQ(Tree(project), QStringList());
    EXPECT_TRUE(host.openedFiles.isEmpty());
}

TEST_F(CreateProjectTest, UserFilesAreReplacedOnlyWhenTheUserAgrees)
{
    Write(tpl + QStringLiteral("/index.html"), "template");
    MakeZip(tpl + QStringLiteral("/lib.zip"), {{"lib.js", "new"}});
    Write(project + QStringLiteral("/index.html"), "mine");
    Write(project + QStringLiteral("/js/lib.js"), "my lib");
    const QString file = Template("[Files]\nh:index.html:index.html\ne:lib.zip:js\n");

    app.answers = {mrNo};
    EXPECT_FALSE(CreateProject(file, QStringLiteral("Strona"), project));
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].kind, QStringLiteral("box"));
    EXPECT_TRUE(app.messages[0].body.contains(project + QStringLiteral("/index.html")));
    EXPECT_TRUE(app.messages[0].body.contains(project + QStringLiteral("/js/lib.js")));
    EXPECT_EQ(Tree(project), (QStringList{"index.html", "js", "js/lib.js"}));
    EXPECT_EQ(Bytes(project + QStringLiteral("/index.html")), QByteArray("mine"));

    app.answers = {mrYes};
    EXPECT_TRUE(CreateProject(file, QStringLiteral("Strona"), project));
    EXPECT_EQ(Bytes(project + QStringLiteral("/index.html")), QByteArray("template"));
    EXPECT_EQ(Bytes(project + QStringLiteral("/js/lib.js")), QByteArray("new"));
}

// A folder of the project swapped for a link to a folder outside it once the line that
// writes there has been judged, as another program could do at any moment: nothing may be
// written through it.
using TemplateLinkRace = CreateProjectTest;

TEST_F(TemplateLinkRace, LinksPlantedAfterTheChecksAreNotWrittenThrough)
{
    Write(dir.filePath(QStringLiteral("poza/secret.txt")), "secret");
    Write(tpl + QStringLiteral("/a.txt"), "%%PROJECT_NAME%%");
    Write(tpl + QStringLiteral("/b.png"), "png");
    MakeZip(tpl + QStringLiteral("/lib.zip"), {{"lib.js", "var a;"}});
    const struct {
        const char* text;
        const char* line;
    } cases[] = {
        {"[Files]\nh:a.txt:sub/a.txt\n", "h:a.txt:sub/a.txt"},
        {"[Files]\nx:b.png:sub/b.png\n", "x:b.png:sub/b.png"},
        {"[Files]\nx:b.png:sub\n", "x:b.png:sub"},
        {"[Files]\ne:lib.zip:sub/lib\n", "e:lib.zip:sub/lib"},
        {"[Directories]\na:sub/deeper\n", "a:sub/deeper"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        app.messages.clear();
        const QString folder = project + QString::number(++n);
        QDir().mkpath(folder + QStringLiteral("/sub"));
        int planted = 0;
        SetProjectTemplateWriteHook([&](const QString& line) {
            if (line != QLatin1String(c.line))
                return;
            ++planted;
            QDir(folder + QStringLiteral("/sub")).removeRecursively();
            ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/sub")));
        });
        app.answers = {mrYes};  // the folder holds "sub"
        EXPECT_FALSE(CreateProject(Template(c.text), QStringLiteral("Strona"), folder));
        SetProjectTemplateWriteHook({});
        EXPECT_EQ(planted, 1);
        ASSERT_EQ(Errors().size(), 1);
        EXPECT_TRUE(Errors()[0].startsWith(QStringLiteral("Wiersz szablonu „%1”").arg(QLatin1String(c.line))))
            << Errors()[0].toStdString();
        EXPECT_EQ(Tree(outside), QStringList{QStringLiteral("secret.txt")});
        EXPECT_EQ(Bytes(dir.filePath(QStringLiteral("poza/secret.txt"))), QByteArray("secret"));
    }
    EXPECT_TRUE(host.openedFiles.isEmpty());
}

// An archive name stored in code page 437 without the UTF-8 mark, as older archivers write
// it: the question names the user's file the extraction would replace, and "Nie" keeps it.
using TemplateNames437 = CreateProjectTest;

TEST_F(TemplateNames437, FilesTheArchiveReplacesAreNamedAsTheExtractionDecodesThem)
{
    MakeZip(tpl + QStringLiteral("/lib.zip"), {{"caf\x82.txt", "template"}, {"na\x8bve/x.txt", "x"}}, ZIP_FL_ENC_GUESS);
    Write(project + QStringLiteral("/café.txt"), "mine");
    Write(project + QStringLiteral("/naïve/x.txt"), "my x");
    const QString file = Template("[Files]\ne:lib.zip:\n");

    app.answers = {mrNo};
    EXPECT_FALSE(CreateProject(file, QStringLiteral("Strona"), project));
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_TRUE(app.messages[0].body.contains(QStringLiteral("zastąpi"))) << app.messages[0].body.toStdString();
    EXPECT_TRUE(app.messages[0].body.contains(project + QStringLiteral("/café.txt"))) << app.messages[0].body.toStdString();
    EXPECT_TRUE(app.messages[0].body.contains(project + QStringLiteral("/naïve/x.txt")));
    EXPECT_EQ(Bytes(project + QStringLiteral("/café.txt")), QByteArray("mine"));
    EXPECT_EQ(Tree(project), (QStringList{QStringLiteral("café.txt"), QStringLiteral("naïve"), QStringLiteral("naïve/x.txt")}));

    app.answers = {mrYes};
    EXPECT_TRUE(CreateProject(file, QStringLiteral("Strona"), project));
    EXPECT_EQ(Bytes(project + QStringLiteral("/café.txt")), QByteArray("template"));
    EXPECT_EQ(Bytes(project + QStringLiteral("/naïve/x.txt")), QByteArray("x"));
}

TEST_F(CreateProjectTest, RememberedFolderIsTheBaseFolder)
{
    TLumConfig config(dir.filePath(QStringLiteral("config.db")));
    app.config = &config;
    ASSERT_TRUE(CreateProject(Template("[Files]\nh:a:a\n"), QStringLiteral("Strona"), project, {}, true));
    EXPECT_EQ(config.GetValue(QStringLiteral("Program"), QStringLiteral("DefaultProjectsDir"), QString()),
              dir.filePath(QStringLiteral("projekty/")));
    app.config = nullptr;
}

TEST_F(CreateProjectTest, EveryShippedTemplateMakesAProjectWithItsHomeFile)
{
    AppFolders folders = Folders();
    folders.programFolder = QStringLiteral(TALDRIX_SOURCE_DIR "/");
    SetFolders(folders);
    const QString root = QStringLiteral(TALDRIX_SOURCE_DIR "/data/projects");
    int count = 0;
    for (const QString& category : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        EXPECT_FALSE(CategoryDescription(root + u'/' + category).isEmpty()) << category.toStdString();
        for (const ProjectTemplateInfo& info : CategoryTemplates(root + u'/' + category)) {
            ++count;
            app.messages.clear();
            const QString folder = dir.filePath(QStringLiteral("shipped/%1").arg(count));
            const QString name = info.projectName + QStringLiteral(" Zażółć");
            ASSERT_TRUE(CreateProject(info.fileName, name, folder)) << info.fileName.toStdString();
            EXPECT_TRUE(app.messages.empty()) << info.fileName.toStdString();
            const QString tx3 = folder + u'/' + P2N(name) + QStringLiteral(".tx3");
            const QString home = Sql(tx3, QStringLiteral("SELECT value FROM tx_config WHERE section='files' AND name='home'"));
            ASSERT_FALSE(home.isEmpty()) << info.fileName.toStdString();
            EXPECT_TRUE(QFileInfo(folder + u'/' + home).isFile()) << home.toStdString();
            EXPECT_TRUE(Bytes(folder + u'/' + home).contains(name.toUtf8()) || info.fileName.endsWith(u"php.ini"))
                << home.toStdString();
            EXPECT_NE(Sql(tx3, QStringLiteral("SELECT value FROM tx_config WHERE section='home' AND name='type'")),
                      QStringLiteral("-1"));
            // The page's scripts come from the archive the build packs.
            if (info.fileName.endsWith(u"/html5.ini")) {
                EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/js/narzedzia/dom.js")).isFile());
            }
        }
    }
    EXPECT_GE(count, 5);
}
