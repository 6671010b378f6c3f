// A project template from any bytes: read as the wizard reads it, its three sections
// planned with the template's own proposed project name. Whatever the text, a template that
// is not refused writes only below the project folder and reads only from the template's
// folder and the program's data/; a refused one names its line.

#include "storage/LumFMIniFiles.h"
#include "workspace/ProjectTemplates.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The line comes in as an argument because __LINE__ has to expand where the check stands. Aborting
// is what makes the fuzzer keep the input as a failure.
void checkAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "ProjectTemplateFuzzer.cpp:%d: check failed\n", line);
        std::abort();
    }
}
#define check(condition) checkAt((condition), __LINE__)

const QString kRoot = QStringLiteral("/srv/projekty/Strona");
const QString kTemplateFolder = QStringLiteral("/opt/taldrix/data/projects/Web");
const QString kData = QStringLiteral("/opt/taldrix/data");

// Compares text only, so both paths must be cleaned beforehand. The added slash keeps
// "/srv/projekty/Strona2" from counting as below "/srv/projekty/Strona".
bool Below(const QString& path, const QString& root)
{
    return path == root || path.startsWith(root + u'/');
}

// Stricter than the cleaned path alone: "a/../b" stays below the root yet fails, while a name such
// as "a..b" passes. An empty path means the root itself and is accepted.
void CheckRelative(const QString& relative)
{
    check(!relative.startsWith(u'/'));
    check(!relative.split(u'/').contains(QStringLiteral("..")));
    check(Below(QDir::cleanPath(kRoot + u'/' + relative), kRoot));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One folder serves the whole run, and each input overwrites the same file. The block below
    // closes it, so the bytes are written out before the template is read.
    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("szablon.ini"));
    {
        QFile out(file);
        check(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    TLumIniFile ini(file, QString());
    const ProjectTemplateInfo info = ReadProjectTemplateInfo(ini, file);
    ProjectTemplatePlaces places{kTemplateFolder, QStringLiteral("/opt/taldrix/"), info.projectName};

    const QStringList directories = ProjectTemplateSection(ini, QStringLiteral("Directories"));
    const QStringList files = ProjectTemplateSection(ini, QStringLiteral("Files"));
    const QStringList run = ProjectTemplateSection(ini, QStringLiteral("Run"));
    const ProjectTemplatePlan plan = PlanProjectTemplate(directories, files, run, places);
    check(plan.androidRuns >= 0 && plan.androidRuns <= run.size());
    // The refusal must quote a line of Directories or Files; quoting only a Run line does not
    // count. A refused plan is not examined further.
    if (!plan.refusal.isEmpty()) {
        bool named = false;
        for (const QString& line : directories + files)
            named = named || plan.refusal.contains(line);
        check(named);
        return 0;
    }
    for (const PlannedProjectFolder& folder : plan.folders) {
        CheckRelative(folder.relative);
        check(folder.key.isEmpty() || folder.relative == folder.key);
    }
    for (const PlannedProjectFile& f : plan.files) {
        CheckRelative(f.target);
        check(!(f.textCopy && f.byteCopy));
        // A planned file may have no source; there is then no path to hold to the two folders.
        if (!f.source.isEmpty()) {
            // Has to hold before Below is asked, since a ".." left in the path would defeat a
            // comparison by prefix.
            check(QDir::cleanPath(f.source) == f.source);
            check(Below(f.source, kTemplateFolder) || Below(f.source, kData));
        }
    }
    // Whatever the template proposes, P2N may leave only ASCII letters, digits, "-" and "_". An
    // empty result passes.
    for (const QChar c : P2N(info.projectName))
        check(c == u'-' || c == u'_' || (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'));
    return 0;
}
