#pragma once
// The browser both template windows are built on: a tree of the category folders under one
// root folder, the templates of the chosen category as large icons, and the labels that
// describe the category and the chosen template. Each template is an INI file; which keys
// hold its caption, icon and description differs between the windows, so the window names
// them. An item keeps the path of its template file.
//
// Icons: a number is an index into the built-in pictures (TemplateIcons.h); any other text
// names an icon file in the template's own folder, loaded and appended to the pictures.

#include <QIcon>
#include <QString>
#include <QWidget>

#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QStandardItemModel;
class QTreeView;

class TemplateBrowser : public QWidget {
    Q_OBJECT

public:
    // The INI keys of one kind of template, all in section `Global`.
    struct Keys {
        QString Name;  // caption; default: the template's file name
        QString Icon;  // icon number or file; default "0"
        QString Desc;  // description; default "Brak opisu"
    };

    // The role of a list item's template file.
    static constexpr int PathRole = Qt::UserRole;

    explicit TemplateBrowser(const Keys& Keys, QWidget* parent = nullptr);

    // The folder whose subfolders are the categories, and the caption of its own node.
    // The tree is filled when the browser is shown (and again after a new root).
    void SetRoot(const QString& Folder, const QString& Caption);
    QString Root() const { return FRoot; }

    // Reads the folders anew, expands the whole tree and chooses the root category.
    void Refresh();
    // Makes Folder (the root or a folder below it) the current category.
    bool ChooseCategory(const QString& Folder);
    // The folder of the current category; empty when none is chosen.
    QString CurrentFolder() const { return FFolder; }
    // The template file of the selected item; empty without a selection.
    QString SelectedTemplate() const;

    // The pictures the list draws from: the built-in ones, then the icon files loaded for
    // the current category.
    int ImageCount() const { return int(FImages.size()); }
    QIcon Image(int Index) const;

    QTreeView* tvKategorie = nullptr;
    QListWidget* lvSzablony = nullptr;
    // The category's description, mark-up (hidden until a window sets a text).
    QLabel* lInfo = nullptr;
    // The chosen template's description, plain text.
    QLabel* lOpis = nullptr;

Q_SIGNALS:
    // A category was chosen and its templates listed.
    void CategoryChosen(const QString& Folder);
    // The selection of the list changed: the template file, or empty with none selected.
    void TemplateChosen(const QString& Template);
    // An item was double-clicked.
    void TemplateActivated(const QString& Template);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ListCategory(const QString& Folder);
    int IconIndex(const QString& Value, const QString& Folder);
    void SelectionChanged();

    Keys FKeys;
    QString FRoot;
    QString FCaption;
    QString FFolder;
    bool FFilled = false;
    QStandardItemModel* FModel = nullptr;
    std::vector<QIcon> FImages;
    int FBuiltIn = 0;
};
