#pragma once
// The open project's tree of places on the folders panel's page "Projekt", as the main
// window drives it. The program makes it from the places frame; tests record what the
// window asks of it. The tree's widget lives on the page and goes with this object.

#include <QString>
#include <functional>
#include <memory>

class QWidget;
class TLumConfig;

class ProjectTree {
public:
    virtual ~ProjectTree() = default;

    virtual QWidget* Widget() = 0;
    // The folder P listed as a place captioned C.
    virtual void AddPlace(const QString& C, const QString& P, bool Rcursive) = 0;
    // The places kept in the project file; SaveData raises the store's error.
    virtual void LoadData(TLumConfig* Store) = 0;
    virtual void SaveData(TLumConfig* Store) = 0;
    // The page's toolbar: a place chosen in a folder dialog, every place listed again, a
    // folder made under the selected node (its name asked for).
    virtual void AddPlaceDialog() = 0;
    virtual void RefreshAll() = 0;
    virtual void CreateFolder() = 0;
};

// Makes the tree on Page.
using ProjectTreeFactory = std::function<std::unique_ptr<ProjectTree>(QWidget* Page)>;

// The places frame as the project tree: named "ProjektTree", list type "project".
std::unique_ptr<ProjectTree> MakePlacesProjectTree(QWidget* Page);
