#pragma once
// The colour a colour attribute of a tag names, as the hints panel shows it: "#rgb" and
// "#rrggbb", the user-interface library's colour names (written without their "cl"), the
// desktop's system colours and "orange".

#include <QColor>
#include <QString>

struct HintColor {
    QColor Color;   // the swatch's fill; transparent for "none" and "default"
    QString Label;  // "#rrggbb" in lower case, or the special name itself
};

// False when Text (already trimmed) names no colour.
bool ParseHintColor(const QString& Text, HintColor& Result);
