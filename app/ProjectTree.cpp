/*
 * Adapts the places list view to the ProjectTree interface: the constructor puts a view on the
 * page, and the methods pass their calls on to it.
 */
#include "app/ProjectTree.h"

#include "workspace/mLumListView.h"

#include <QLayout>
#include <QPointer>

namespace {

class PlacesProjectTree final : public ProjectTree {
public:
    explicit PlacesProjectTree(QWidget* Page) : FView(new TfLumListView(Page))
    {
        FView->setObjectName(QStringLiteral("ProjektTree"));
        FView->fListType = QStringLiteral("project");
        if (QLayout* layout = Page->layout())
            layout->addWidget(FView);
        FView->show();
    }
    // The page may have deleted the view already, as a parent does with its children; the guarded
    // pointer is then null and delete does nothing.
    ~PlacesProjectTree() override { delete FView.data(); }

    QWidget* Widget() override { return FView; }
    void AddPlace(const QString& C, const QString& P, bool Rcursive) override { FView->AddPlace(C, P, Rcursive); }
    void LoadData(TLumConfig* Store) override { FView->LoadData(Store); }
    void SaveData(TLumConfig* Store) override { FView->SaveData(Store); }
    void AddPlaceDialog() override { FView->AddPlaceDialog(); }
    void RefreshAll() override { FView->RefreshAll(); }
    void CreateFolder() override { FView->CreateFolder(); }

private:
    QPointer<TfLumListView> FView;
};

}  // namespace

std::unique_ptr<ProjectTree> MakePlacesProjectTree(QWidget* Page) { return std::make_unique<PlacesProjectTree>(Page); }
