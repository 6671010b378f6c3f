#pragma once
// The small enumerations and sets of the editor control. Stored forms and scripts name
// them by value ("tmSpaces", "[soOverwriteBlocks, soDragText]"), so each is a Q_ENUM or a
// Q_FLAG; set elements are the masks 1 << ordinal, so a set's value is its bit mask.

#include <QFlags>
#include <QObject>

namespace ecSyntMemoTypes {
Q_NAMESPACE

// What the Tab command inserts.
enum TTabMode { tmTabChar, tmSpaces, tmDialog, tmSmartTab };
Q_ENUM_NS(TTabMode)

// The kind of the current selection.
enum TSyntSelectionMode { msNone, msNormal, msColumn, msLine };
Q_ENUM_NS(TSyntSelectionMode)

// What a collapsed range shows in its place.
enum TCollapseStyle { csLineSeparator, csRegionName, csNameWhenDefined, csEndEllipsis };
Q_ENUM_NS(TCollapseStyle)

// How the editor decides whether all text is drawn with one cell size.
enum TMonoFontMode { mfAuto, mfFixed, mfVariable };
Q_ENUM_NS(TMonoFontMode)

// Where a line is brought when the editor scrolls to it.
enum TScrollAlignment { saNone, saNearestEdge, saMinEdge, saCenter, saMaxEdge };
Q_ENUM_NS(TScrollAlignment)

// The steps of an incremental search its event reports.
enum TIncSearchState { isStop, isStart, isStrChange };
Q_ENUM_NS(TIncSearchState)

// What one walk over a line's layout is for.
enum TProcessLineOper {
    ptDrawing,
    ptLineHeight,
    ptMouseToText,
    ptTextToMouse,
    ptTestOverCollapsed,
    ptTestOverImage
};
Q_ENUM_NS(TProcessLineOper)

// Editing options. Unsigned: the last element is bit 31, and a stored set with it reads
// back as a negative 32-bit number.
enum TSyntaxMemoOption : unsigned {
    soOverwriteBlocks = 1u << 0,
    soPersistentBlocks = 1u << 1,
    soEnableBlockSel = 1u << 2,
    soDoubleClickLine = 1u << 3,
    soKeepCaretInText = 1u << 4,
    soCopyAsRTF = 1u << 5,
    soHideSelection = 1u << 6,
    soHideDynamic = 1u << 7,
    soAutoIndentMode = 1u << 8,
    soBackUnindent = 1u << 9,
    soGroupUndo = 1u << 10,
    soGroupRedo = 1u << 11,
    soFixedLineHeight = 1u << 12,
    soDragText = 1u << 13,
    soCallapseEmptyLines = 1u << 14,
    soAutoSelect = 1u << 15,
    soKeepTrailingBlanks = 1u << 16,
    soFloatMarkers = 1u << 17,
    soUndoAfterSave = 1u << 18,
    soDisableSelection = 1u << 19,
    soAlwaysShowCaret = 1u << 20,
    soDrawCurLineFocus = 1u << 21,
    soHideCursorOnType = 1u << 22,
    soScrollLastLine = 1u << 23,
    soGreedySelect = 1u << 24,
    soKeepSelMode = 1u << 25,
    soSmartCaret = 1u << 26,
    soBreakOnRightMargin = 1u << 27,
    soOptimalFill = 1u << 28,
    soFixedColumnMove = 1u << 29,
    soVariableHorzScrollBar = 1u << 30,
    soUnindentKeepAlign = 1u << 31,
};
Q_DECLARE_FLAGS(TSyntaxMemoOptions, TSyntaxMemoOption)
Q_FLAG_NS(TSyntaxMemoOptions)

enum TSyntaxMemoOptionEx {
    soSmartPaste = 1 << 0,
    soUseCaseFormat = 1 << 1,
    soAutoFormat = 1 << 2,
    soKeepSearchMarks = 1 << 3,
    soExtractAnsiParts = 1 << 4,
    soCorrectNonPrinted = 1 << 5,
    soVirtualCaretPos = 1 << 6,
    soUnlimitedCaretPos = 1 << 7,
    soNormalSelToLineEnd = 1 << 8,
    soRightClickMoveCaret = 1 << 9,
    soDisableAutoClose = 1 << 10,
    soAllowZeroTab = 1 << 11,
    soNotSuppressAltNNNN = 1 << 12,
    eoShowCaretWhenUnfocused = 1 << 13,
    soKeepCaretPaste = 1 << 14,
    soMultiAutoClose = 1 << 15,
    soMiddleAutoScroll = 1 << 16,
    soWordWrapAtSpace = 1 << 17,
    soNoReadOnly = 1 << 18,
    soNoWMText = 1 << 19,
};
Q_DECLARE_FLAGS(TSyntaxMemoOptionsEx, TSyntaxMemoOptionEx)
Q_FLAG_NS(TSyntaxMemoOptionsEx)

// What the editor state file keeps.
enum TSaveStateOption {
    ssoAutoSave = 1 << 0,
    ssoAutoLoad = 1 << 1,
    ssoCaretPos = 1 << 2,
    ssoSelection = 1 << 3,
    ssoUserRanges = 1 << 4,
    ssoWordWrap = 1 << 5,
    ssoNonPrinted = 1 << 6,
    ssoDisableFolding = 1 << 7,
    ssoScrollPos = 1 << 8,
    ssoMarkers = 1 << 9,
    ssoBookmarks = 1 << 10,
};
Q_DECLARE_FLAGS(TSaveStateOptions, TSaveStateOption)
Q_FLAG_NS(TSaveStateOptions)

// What is reproduced when the editor lays out or paints on a canvas other than its own
// (printing, preview, export).
enum TSyntMemoPrintOption {
    mpWordWrap = 1 << 0,
    mpLineHighlight = 1 << 1,
    mpBlockHighlight = 1 << 2,
    mpBackColor = 1 << 3,
    mpHideCollapsed = 1 << 4,
    mpBlockStaples = 1 << 5,
};
Q_DECLARE_FLAGS(TSyntMemoPrintOptions, TSyntMemoPrintOption)
Q_FLAG_NS(TSyntMemoPrintOptions)

}  // namespace ecSyntMemoTypes

Q_DECLARE_OPERATORS_FOR_FLAGS(ecSyntMemoTypes::TSyntaxMemoOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(ecSyntMemoTypes::TSyntaxMemoOptionsEx)
Q_DECLARE_OPERATORS_FOR_FLAGS(ecSyntMemoTypes::TSaveStateOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(ecSyntMemoTypes::TSyntMemoPrintOptions)

using ecSyntMemoTypes::TTabMode;
using ecSyntMemoTypes::TSyntSelectionMode;
using ecSyntMemoTypes::TCollapseStyle;
using ecSyntMemoTypes::TMonoFontMode;
using ecSyntMemoTypes::TScrollAlignment;
using ecSyntMemoTypes::TIncSearchState;
using ecSyntMemoTypes::TProcessLineOper;
using ecSyntMemoTypes::TSyntaxMemoOption;
using ecSyntMemoTypes::TSyntaxMemoOptionEx;
using ecSyntMemoTypes::TSaveStateOption;
using ecSyntMemoTypes::TSyntMemoPrintOption;
using ecSyntMemoTypes::TSyntaxMemoOptions;
using ecSyntMemoTypes::TSyntaxMemoOptionsEx;
using ecSyntMemoTypes::TSaveStateOptions;
using ecSyntMemoTypes::TSyntMemoPrintOptions;
using enum ecSyntMemoTypes::TTabMode;
using enum ecSyntMemoTypes::TSyntSelectionMode;
using enum ecSyntMemoTypes::TCollapseStyle;
using enum ecSyntMemoTypes::TMonoFontMode;
using enum ecSyntMemoTypes::TScrollAlignment;
using enum ecSyntMemoTypes::TIncSearchState;
using enum ecSyntMemoTypes::TProcessLineOper;
using enum ecSyntMemoTypes::TSyntaxMemoOption;
using enum ecSyntMemoTypes::TSyntaxMemoOptionEx;
using enum ecSyntMemoTypes::TSaveStateOption;
using enum ecSyntMemoTypes::TSyntMemoPrintOption;

// The standard edit actions of the window toolkit the editor answers (cut, copy, ...);
// Other stands for every action the editor does not run itself.
enum class TStandardEditAction { Cut, Copy, Paste, Delete, Undo, SelectAll, Other };
