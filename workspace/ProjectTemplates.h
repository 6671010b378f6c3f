#pragma once
// Project templates and creating a project from one, without a window: the wizard window
// gathers the template, the name and the folder and calls CreateProject.
//
// The categories are the folders under data/projects of the program folder; each template
// is an INI file there. Its [Directories] lines ("A:B") name folders to make, its [Files]
// lines ("flags:source:target") the files to produce, and its [Run] lines what runs after.
//
// A template may come from anywhere, so its names are not trusted: every folder and file it
// writes stays inside the project folder ("..", absolute names and links are refused, naming
// the line), and it reads only from its own folder and the program's data/. Before anything
// is written the whole template is planned, so a refused line leaves the project folder as
// it was. Folders are reached from the project folder one name at a time without following
// links, so a link planted while the creation runs leads nothing out either; files are
// written beside their place and renamed over it, and a file the user already has is
// replaced only when the user agrees.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TLumIniFile;

// What a template's [Global] section says about it, with the defaults of missing keys.
struct ProjectTemplateInfo {
    QString fileName;     // the template file
    QString name;         // Name: caption in the list; default the file's name
    QString icon;         // Icon: a built-in picture's number or an icon file; default "0"
    QString desc;         // Desc: default "Brak opisu"
    QString projectName;  // ProjectName: the proposed project name; default empty
    int type = -1;        // Type: written to the project file as home/type
};

ProjectTemplateInfo ReadProjectTemplateInfo(TLumIniFile& ini, const QString& fileName);
ProjectTemplateInfo ReadProjectTemplateInfo(const QString& fileName);

// The templates of a category folder: its *.ini files (names beginning with "." skipped),
// by name.
std::vector<ProjectTemplateInfo> CategoryTemplates(const QString& folder);
// The category's description from its info.txt (UTF-8, mark-up); empty without one.
QString CategoryDescription(const QString& folder);

// The file-name part of a project made from its name: trimmed, blanks as "_", the Polish
// letters without their marks, and every character but "-", digits, ASCII letters and "_"
// left out ("Mój projekt 1.0" gives "Moj_projekt_10").
QString P2N(const QString& name);

// "%%PROJECT_NAME%%" becomes the project name as typed and "%%PATH%%" the program folder
// with a trailing "/", every occurrence, in one pass: a name holding "%%PATH%%" stays as typed.
QString ReplaceProjectPlaceholders(const QString& text, const QString& projectName, const QString& programFolder);

// A section's lines: each trimmed, empty and comment lines included, one trailing "="
// removed (the INI reader keeps a bare line as a key with an empty value).
QStringList ProjectTemplateSection(TLumIniFile& ini, const QString& section);

// A [Files] line cut into lower-cased flags, source and target. Without ":" the flags are
// empty; with one ":" the source is empty.
struct TemplateFilesLine {
    QString flags;
    QString source;
    QString target;
};
TemplateFilesLine SplitTemplateFilesLine(const QString& line);

// Where the template lives and what it makes.
struct ProjectTemplatePlaces {
    QString templateFolder;  // the template file's folder
    QString programFolder;   // the folder whose data/ a template may read from
    QString projectName;     // as typed
};

// A [Directories] line: the folder to make below the project folder ("" for the project
// folder itself), and the project's dirs/<key> = value when the folder is img, zip, doc,
// css or js.
struct PlannedProjectFolder {
    QString line;
    QString relative;
    QString key;
    QString value;
};

// A [Files] line with its flags in the order they run. Paths use "/"; `target` is relative
// to the project folder, `source` absolute (empty where the flag has no source).
struct PlannedProjectFile {
    QString line;
    bool textCopy = false;  // h without x: a copy with the placeholders replaced
    bool home = false;      // g: the target is the project's home file
    bool byteCopy = false;  // x: a copy byte for byte
    bool unpack = false;    // e: the ZIP archive unpacked into the target folder
    bool open = false;      // a: the target is listed among the documents to open
    QString source;
    QString target;
};

struct ProjectTemplatePlan {
    std::vector<PlannedProjectFolder> folders;
    std::vector<PlannedProjectFile> files;
    int androidRuns = 0;  // [Run] lines that start the Android project dialog
    // Why the template is refused (Polish, naming the line); empty when it may run.
    QString refusal;
};

// Plans the lines of a template's three sections (as ProjectTemplateSection gives them).
// Only the names are judged here; links are judged on the disk while the plan runs.
ProjectTemplatePlan PlanProjectTemplate(const QStringList& directories, const QStringList& files,
                                        const QStringList& run, const ProjectTemplatePlaces& places);

// A target as a path below the project folder: "\" and "/" separate, "." and empty parts
// are dropped; false for absolute names, "..", and control characters.
bool ConfineProjectPath(const QString& target, QString& relative);

// Called with the project name and the folder as typed when the template asks for the
// Android project dialog.
using AndroidProjectHandler = std::function<void(const QString& name, const QString& folder)>;

// Creates the project `name` from `templateFile` in `folder` (the folder field's text) and
// hands the project file to the main window to open; true when it was handed over. Every
// failure is shown through the main window's messages; the files written before a failure
// stay, the unfinished project file is removed, and the project is not opened. With `rememberFolder` the folder without the
// project's own part becomes the default projects folder (Program/DefaultProjectsDir).
bool CreateProject(const QString& templateFile, const QString& name, const QString& folder,
                   const AndroidProjectHandler& onAndroid = {}, bool rememberFolder = false);

// Called with each [Directories] and [Files] line once the line has been judged and before
// anything of it is written. Tests change the disk here, as another program could at any
// moment; empty by default.
void SetProjectTemplateWriteHook(std::function<void(const QString& line)> hook);
