#pragma once
// Small enumerations of the editor control that its companions and its layout share:
// selection kinds, what a folded range shows, the jobs of the line walk and the option
// sets. Stored forms and scripts name them by these names, and the sets by their bit
// values (bit n = element n).

#include <QFlags>
#include <QObject>

namespace ecSyntMemoTypes {
Q_NAMESPACE

enum TSyntSelectionMode { msNone, msNormal, msColumn, msLine };
Q_ENUM_NS(TSyntSelectionMode)

// What a folded range shows in place of its hidden lines.
enum TCollapseStyle { csLineSeparator, csRegionName, csNameWhenDefined, csEndEllipsis };
Q_ENUM_NS(TCollapseStyle)

enum TMonoFontMode { mfAuto, mfFixed, mfVariable };
Q_ENUM_NS(TMonoFontMode)

// The six jobs of the one walk over a line.
enum TProcessLineOper { ptDrawing, ptLineHeight, ptMouseToText, ptTextToMouse, ptTestOverCollapsed, ptTestOverImage };
Q_ENUM_NS(TProcessLineOper)

enum TSyntaxMemoOption : quint32 {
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

enum TSyntaxMemoOptionEx : quint32 {
    soSmartPaste = 1u << 0,
    soUseCaseFormat = 1u << 1,
    soAutoFormat = 1u << 2,
    soKeepSearchMarks = 1u << 3,
    soExtractAnsiParts = 1u << 4,
    soCorrectNonPrinted = 1u << 5,
    soVirtualCaretPos = 1u << 6,
    soUnlimitedCaretPos = 1u << 7,
    soNormalSelToLineEnd = 1u << 8,
    soRightClickMoveCaret = 1u << 9,
    soDisableAutoClose = 1u << 10,
    soAllowZeroTab = 1u << 11,
    soNotSuppressAltNNNN = 1u << 12,
    eoShowCaretWhenUnfocused = 1u << 13,
    soKeepCaretPaste = 1u << 14,
    soMultiAutoClose = 1u << 15,
    soMiddleAutoScroll = 1u << 16,
    soWordWrapAtSpace = 1u << 17,
    soNoReadOnly = 1u << 18,
    soNoWMText = 1u << 19,
};
Q_DECLARE_FLAGS(TSyntaxMemoOptionsEx, TSyntaxMemoOptionEx)
Q_FLAG_NS(TSyntaxMemoOptionsEx)

// What is reproduced when the control lays out or paints on a canvas other than its own.
enum TSyntMemoPrintOption : quint32 {
    mpWordWrap = 1u << 0,
    mpLineHighlight = 1u << 1,
    mpBlockHighlight = 1u << 2,
    mpBackColor = 1u << 3,
    mpHideCollapsed = 1u << 4,
    mpBlockStaples = 1u << 5,
};
Q_DECLARE_FLAGS(TSyntMemoPrintOptions, TSyntMemoPrintOption)
Q_FLAG_NS(TSyntMemoPrintOptions)

}  // namespace ecSyntMemoTypes

Q_DECLARE_OPERATORS_FOR_FLAGS(ecSyntMemoTypes::TSyntaxMemoOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(ecSyntMemoTypes::TSyntaxMemoOptionsEx)
Q_DECLARE_OPERATORS_FOR_FLAGS(ecSyntMemoTypes::TSyntMemoPrintOptions)

using ecSyntMemoTypes::TCollapseStyle;
using ecSyntMemoTypes::TMonoFontMode;
using ecSyntMemoTypes::TProcessLineOper;
using ecSyntMemoTypes::TSyntaxMemoOption;
using ecSyntMemoTypes::TSyntaxMemoOptionEx;
using ecSyntMemoTypes::TSyntaxMemoOptions;
using ecSyntMemoTypes::TSyntaxMemoOptionsEx;
using ecSyntMemoTypes::TSyntMemoPrintOption;
using ecSyntMemoTypes::TSyntMemoPrintOptions;
using ecSyntMemoTypes::TSyntSelectionMode;
using enum ecSyntMemoTypes::TCollapseStyle;
using enum ecSyntMemoTypes::TMonoFontMode;
using enum ecSyntMemoTypes::TProcessLineOper;
using enum ecSyntMemoTypes::TSyntaxMemoOption;
using enum ecSyntMemoTypes::TSyntaxMemoOptionEx;
using enum ecSyntMemoTypes::TSyntMemoPrintOption;
using enum ecSyntMemoTypes::TSyntSelectionMode;
