#pragma once
// The start window "Rozpocznij pracę...": the recent files, the kinds of new document, a new
// project or a document from a template, and web links. A click on a link hides the window,
// does what the link's tag says and closes the window; closing keeps the check box in
// Program/StartForm, which decides whether the program shows the window at its next start.

#include <QDialog>
#include <QList>
#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QScrollArea;
class StartLink;
class WorkspaceHost;

class TfStartForum : public QDialog {
    Q_OBJECT

public:
    // What a link's tag does.
    enum LinkTag {
        RecentFile = -1,
        OpenFile = -2,
        NewFromMenu = -3,
        WebLink = -5,
        NewProject = -6,
        NewFromTemplate = -7,
    };

    // Host: the main window's recent files, new-document entries, actions and documents.
    // Version: the program's short version, shown in the header.
    TfStartForum(WorkspaceHost& Host, const QString& Version, QWidget* owner = nullptr);

    QLabel* Naglowek = nullptr;
    QScrollArea* ps1 = nullptr;
    QScrollArea* ps2 = nullptr;
    QScrollArea* ps3 = nullptr;
    QWidget* WebStrip = nullptr;
    QCheckBox* cbNiePokazuj = nullptr;

    // The links of a column (or of the web strip), top to bottom.
    QList<StartLink*> Links(QWidget* Column) const;
    // The group lines of the "Nowy" column, top to bottom.
    QList<QFrame*> Bevels() const;

    void LinkClick(StartLink* Link);

    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QScrollArea* column(const QString& Name, const QString& Caption, int Left, int Width);
    StartLink* link(QWidget* Column, int Top, const QString& Caption, const QIcon& Icon, int Tag,
                    const QString& Hint);
    void buildRecent(QWidget* Column);
    void buildNew(QWidget* Column);
    void buildOther(QWidget* Column);
    void finish(QWidget* Column, int Bottom);

    WorkspaceHost& FHost;
    QList<QFrame*> FBevels;
    bool FStored = false;
};
