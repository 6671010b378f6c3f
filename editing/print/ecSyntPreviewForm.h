#pragma once
// The print preview window: the preview control under a toolbar that turns pages, picks
// the zoom and the number of pages shown, opens the page setup and prints.

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QToolBar;
class QToolButton;
class TecCustomPrinter;
class TecSyntPreview;

class TSyntPreviewForm : public QDialog {
    Q_OBJECT

public:
    explicit TSyntPreviewForm(QWidget* Parent = nullptr);
    ~TSyntPreviewForm() override;

    TecSyntPreview* SyntPreview;
    QToolBar* ToolBar;
    QAction* FirstCmd;
    QAction* PrevCmd;
    QAction* NextCmd;
    QAction* LastCmd;
    QAction* ZoomCmd;
    QAction* PrintCmd;
    QAction* CloseCmd;
    QAction* PageSetupCmd;
    QLineEdit* EditPage;
    QLabel* LabelPageCount;
    QToolButton* ZoomButton;
    QMenu* ZoomMenu;
    QComboBox* ComboPages;

    // Brings the page box and the actions' states in step with the preview.
    void UpdateControls();

protected:
    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // The page actions share one handler; the action's tag (its data) names the target.
    void PageAction();
    // Takes the page number typed into the page box.
    void PageEntered();
    void DoPageSetup();
};

// Paginates Printer and shows its pages in the preview window, modally.
void ExecuteSyntPreviewForm(TecCustomPrinter* Printer);
