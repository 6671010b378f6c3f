#pragma once
// The enumerations and flags of text styles: which attributes a style sets, its border
// lines and its vertical alignment. Apart from the styles themselves so that a class
// holding one of these values needs no more than the names. Stored styles name them by
// value, so each is a Q_ENUM or a Q_FLAG.

#include <QFlags>
#include <QObject>

namespace ecStyleTypes {
Q_NAMESPACE

enum TFormatType { ftCustomFont, ftFontAttr, ftColor, ftBackGround };
Q_ENUM_NS(TFormatType)

// Bit n stands for the n-th flag, so a set is its 16-bit mask (all ten: 1023).
enum TFormatFlag {
    ffBold = 0x1,
    ffItalic = 0x2,
    ffUnderline = 0x4,
    ffStrikeOut = 0x8,
    ffReadOnly = 0x10,
    ffHidden = 0x20,
    ffFontName = 0x40,
    ffFontSize = 0x80,
    ffFontCharset = 0x100,
    ffVertAlign = 0x200,
};
Q_DECLARE_FLAGS(TFormatFlags, TFormatFlag)
Q_FLAG_NS(TFormatFlags)

enum TBorderLineType {
    blNone,
    blSolid,
    blDash,
    blDot,
    blDashDot,
    blDashDotDot,
    blSolid2,
    blSolid3,
    blWavyLine,
    blDouble,
};
Q_ENUM_NS(TBorderLineType)

enum TVertAlignment { vaTop, vaCenter, vaBottom };
Q_ENUM_NS(TVertAlignment)

}  // namespace ecStyleTypes

Q_DECLARE_OPERATORS_FOR_FLAGS(ecStyleTypes::TFormatFlags)

using ecStyleTypes::TBorderLineType;
using ecStyleTypes::TFormatFlag;
using ecStyleTypes::TFormatFlags;
using ecStyleTypes::TFormatType;
using ecStyleTypes::TVertAlignment;
using enum ecStyleTypes::TBorderLineType;
using enum ecStyleTypes::TFormatFlag;
using enum ecStyleTypes::TFormatType;
using enum ecStyleTypes::TVertAlignment;
