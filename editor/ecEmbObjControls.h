#pragma once
// Live controls embedded in the text: widgets placed on the editor's text area at the
// caret column of their text position. The object owns its widget; a widget destroyed
// elsewhere leaves the object in the text without one, drawing nothing and measuring 0.

#include "editor/ecEmbObj.h"

#include <QPointer>
#include <QWidget>

class TecEmbeddedControl : public TecCustomEmbeddedObject {
public:
    // Takes the widget over.
    explicit TecEmbeddedControl(QWidget* AControl);
    ~TecEmbeddedControl() override;

    QWidget* Control() const { return FControl.data(); }

    // Moves the widget into its cell when it stands elsewhere, and refreshes it.
    void Draw(TSyntMemoCore* Target, TCanvas& Canvas, const QRect& R) override;
    // The widget's size when Target's text area holds it; else (0, 0).
    QSize GetSize(TSyntMemoCore* Target, TCanvas* Canvas) const override;
    void AttachToSite(TSyntMemoCore* Site) override;
    void ShowAt(const QRect& R) override;
    void HideControl() override;

    // The editor widget's text area that shows Core, or none.
    static QWidget* SiteWidget(const TSyntMemoCore* Core);

private:
    QPointer<QWidget> FControl;
};

// Adds the control kind to the paste registry (it takes no clipboard format); once.
void RegisterEmbeddedControlKind();
