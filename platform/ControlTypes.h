#pragma once
// Small enumerations that controls publish and stored forms name by value ("ssBoth",
// "taRightJustify"), so reflection reads and writes them by those names.

#include <QObject>

namespace ecControlTypes {
Q_NAMESPACE

// Which scroll bars a window has.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
Q_ENUM_NS(TScrollStyle)

// The frame of a control: none, or a single sunken panel frame.
enum TBorderStyle { bsNone, bsSingle };
Q_ENUM_NS(TBorderStyle)

// Horizontal alignment of text in its box.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

// Letter case forced on the text an edit control shows.
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
Q_ENUM_NS(TEditCharCase)

}  // namespace ecControlTypes

using ecControlTypes::TAlignment;
using ecControlTypes::TBorderStyle;
using ecControlTypes::TEditCharCase;
using ecControlTypes::TScrollStyle;
using enum ecControlTypes::TAlignment;
using enum ecControlTypes::TBorderStyle;
using enum ecControlTypes::TEditCharCase;
using enum ecControlTypes::TScrollStyle;
