#pragma once
// "Nowy projekt": the user picks a project template in the category folders under
// data/projects, types the project's name and folder, and the project is created from the
// template (ProjectTemplates.h) and handed to the main window to open.
//
// The folder field follows the name: the window keeps a base folder, and after every change
// of the template, the name or the browsed folder the field shows the base folder followed
// by the name's file-name part (P2N). Folders keep "/" as their separator ("\" is a legal
// character of a file name here).

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class QTreeView;
class TemplateBrowser;

class TfProjekt : public QDialog {
    Q_OBJECT

public:
    // Root: the template store; empty takes data/projects of the program folder. The folder
    // field starts with the remembered default projects folder, else the user's documents.
    explicit TfProjekt(QWidget* owner = nullptr, const QString& Root = {});

    // Creates the project from the selected template; nothing without one. A failure is
    // reported by the creation and keeps the window open.
    void btnUtworzClick();
    // Asks for the folder the project folder is made in.
    void btnKatalogClick();

    // The folder in which the project folder is proposed ("" until it is first known).
    QString BaseFolder() const { return FBase; }

    TemplateBrowser* Browser = nullptr;
    QTreeView* WyborKatalogow2 = nullptr;  // the category tree, the browser's
    QListWidget* Lista2 = nullptr;         // the template list, the browser's
    QLabel* lOpis = nullptr;               // the category's description (mark-up)
    QLabel* lOpis2 = nullptr;              // the chosen template's description
    QLineEdit* eNazwa = nullptr;
    QLineEdit* eKatalog = nullptr;
    QToolButton* btnKatalog = nullptr;
    QCheckBox* cbDefault = nullptr;
    QPushButton* btnUtworz = nullptr;
    QPushButton* btnZamknij = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CategoryChosen(const QString& Folder);
    void TemplateChosen(const QString& Template);
    void NameEntered();
    void ShowFolder();

    QString FBase;
};
