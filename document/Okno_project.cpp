// What a document window asks of the open project: its home file, compiled as the
// project's main file with the project's own variants.

#include "document/Okno.h"

#include "document/DocumentHost.h"

#include "storage/database/LumConfig.h"

#include <QFileInfo>

bool TfOkno::ProjectCompilesHome() const
{
    const TLumConfig* project = FHost.Projekt();
    return project && FHost.ProjektWariant() && project->Check1();
}

bool TfOkno::IsProjectHome(const QString& Name) const
{
    if (!ProjectCompilesHome())
        return false;
    // Names compare exactly, as the file system tells "Index.php" from "index.php"; a home
    // file on a server is known by its address, its window by its private copy.
    const QString& home = FHost.Projekt()->Value1();
    const QString& name = Name.isEmpty() ? fFileName : Name;
    return !home.isEmpty() && (name == home || fShowName == home);
}

QString TfOkno::ProjectHome() const
{
    const TLumConfig* project = FHost.Projekt();
    return project && project->Check1() ? project->Value1() : QString();
}

QString TfOkno::ProjectFolder() const
{
    const TLumConfig* project = FHost.Projekt();
    if (!project || project->Value2().startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive))
        return {};
    return QFileInfo(project->Value2()).absolutePath();
}
