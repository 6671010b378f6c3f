#pragma once
// A text box that holds the path of a file or a folder, with a browse button inside it at
// the right. A file box offers the file kinds of its filter, kept in the program's
// "caption|masks|caption|masks" form so that it can be stored and written back as it came.
// The text is never cut: a long path stays whole.

#include <QLineEdit>
#include <QString>
#include <functional>

class QFileDialog;

class TPathEdit : public QLineEdit {
    Q_OBJECT

public:
    enum Kind { FileName, Folder };

    TPathEdit(Kind kind, QWidget* parent = nullptr);

    Kind PathKind() const { return FKind; }
    // The title of the browse dialog.
    QString Title;
    // "caption|masks|..." ("Programy|*|Wszystkie pliki|*"); a filter that gives no file kind
    // (empty, "*.*", no "|") offers every file.
    QString Filter;
    // Where a folder box browses from while it is empty; the home folder unless set.
    QString StartFolder;

    // The file dialog's name filters for Filter.
    QStringList NameFilters() const;

    // Asks for a file or a folder and puts the choice into the box; a cancelled dialog
    // changes nothing.
    void Browse();
    // Runs the file dialog of a file box and gives the chosen file, empty when cancelled;
    // tests answer instead of a user. Folders are asked through platform/FolderPrompt.h.
    std::function<QString(QFileDialog&)> RunFileDialog;

private:
    QString StartOfBrowse() const;

    Kind FKind;
};
