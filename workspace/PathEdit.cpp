/*
 * Adds a browse action to a line edit and puts the chosen path into it. Browse asks for a folder
 * or a file according to the kind given at construction; both dialogs start where StartOfBrowse
 * says. Title, Filter and StartFolder are read on each call, so they may be set at any time before
 * it.
 */
#include "workspace/PathEdit.h"

#include "platform/DialogFilter.h"
#include "platform/FolderPrompt.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStyle>

TPathEdit::TPathEdit(Kind kind, QWidget* parent) : QLineEdit(parent), FKind(kind)
{
    QAction* browse = addAction(style()->standardIcon(kind == Folder ? QStyle::SP_DirOpenIcon : QStyle::SP_FileIcon),
                                QLineEdit::TrailingPosition);
    browse->setObjectName(QStringLiteral("browse"));
    browse->setToolTip(kind == Folder ? QStringLiteral("Wybierz katalog") : QStringLiteral("Wybierz plik"));
    connect(browse, &QAction::triggered, this, &TPathEdit::Browse);
}

QStringList TPathEdit::NameFilters() const
{
    QStringList filters = DialogNameFilters(Filter);
    if (filters.isEmpty())
        filters << QStringLiteral("Wszystkie pliki (*)");
    return filters;
}

// Tries the typed folder itself, then the folder around the typed path, then StartFolder, then
// home. A folder box holding "/a/new" starts in "/a" when only that exists.
QString TPathEdit::StartOfBrowse() const
{
    const QString current = text().trimmed();
    if (!current.isEmpty()) {
        const QFileInfo info(current);
        if (FKind == Folder && info.isDir())
            return info.absoluteFilePath();
        if (info.absoluteDir().exists())
            return info.absolutePath();
    }
    return StartFolder.isEmpty() ? QDir::homePath() : StartFolder;
}

void TPathEdit::Browse()
{
    QString chosen;
    if (FKind == Folder) {
        const std::optional<QString> folder = ChooseFolder(Title, StartOfBrowse());
        if (folder)
            chosen = *folder;
    } else {
        QFileDialog dialog(window(), Title);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setNameFilters(NameFilters());
        dialog.setDirectory(StartOfBrowse());
        const QString current = text().trimmed();
        if (!current.isEmpty())
            dialog.selectFile(QFileInfo(current).fileName());
        // The dialog is fully set up by now, so a replacement sees the same filters, folder and
        // preselected name.
        if (RunFileDialog)
            chosen = RunFileDialog(dialog);
        else if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            chosen = dialog.selectedFiles().constFirst();
    }
    // An empty choice means cancelled, and the old text stays.
    if (!chosen.isEmpty())
        setText(QDir::toNativeSeparators(chosen));
}
