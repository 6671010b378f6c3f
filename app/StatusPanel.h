#pragma once
// One panel of the main window's status bar: a sunken frame with a line of text. The bar
// gives each panel the width it asks for while there is room; on a narrower window the
// panels shrink together and each cuts its text with "…" inside its own frame, so no text
// is ever drawn over a neighbour; a cut text shows whole as the panel's tool tip.

#include "platform/ElidedLabel.h"

class StatusPanel : public ElidedLabel {
    Q_OBJECT

public:
    // Width: what the panel asks for when the bar has room; Least: what it keeps when the
    // bar has none.
    StatusPanel(const QString& Text, int Width, QWidget* Parent, int Least = 24);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int FWidth;
    int FLeast;
};
