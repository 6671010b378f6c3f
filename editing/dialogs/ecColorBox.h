#pragma once
// A drop-down list of colours as styles keep them (platform/Color.h): a custom entry first,
// then optionally "None" (clNone: the style sets no colour), the named standard colours and
// the desktop's system colours by their names (swatches in the application's palette).
// Choosing the custom entry opens the colour dialog; a colour the list does not hold is
// shown as the custom entry.

#include "platform/Color.h"

#include <QComboBox>

class TColorBox : public QComboBox {
    Q_OBJECT

public:
    static constexpr int CustomIndex = 0;

    explicit TColorBox(bool WithNone, QWidget* Parent = nullptr);

    bool WithNone() const { return FWithNone; }
    // The colour of the selected entry; clNone when nothing is selected.
    TColor Selected() const;
    // Resets the custom entry, then selects Value: its own entry when listed, else the
    // custom entry showing it. Reports nothing.
    void SetSelected(TColor Value);
    // The colour the custom entry stands for.
    TColor CustomColor() const;
    // The entry of a colour; -1 when the list holds none (the custom entry never counts).
    int IndexOfColor(TColor Value) const;

Q_SIGNALS:
    // The user chose a colour (a custom colour only once the dialog was confirmed).
    void ColorChosen(TColor Value);

private:
    void SetCustomColor(TColor Value);
    void EntryActivated(int Index);

    bool FWithNone;
    int FLastIndex = -1;
};
