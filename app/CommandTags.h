#pragma once
// The command numbers of the main window's shared handler (TfGlowny::SystemRun): each action,
// menu item and tool button that runs through it carries its number as its tag. The numbers
// never change: scripts and the definition files' menus run these commands by number.

namespace CommandTag {

// On the current document.
inline constexpr int CollapseAll = 113;
inline constexpr int ExpandAll = 114;
inline constexpr int CutAndAppend = 115;
inline constexpr int CopyAndAppend = 116;
inline constexpr int DuplicateLine = 117;
inline constexpr int SwapLines = 118;
inline constexpr int JoinLines = 119;
inline constexpr int SplitLines = 120;
inline constexpr int MoveLinesUp = 121;
inline constexpr int MoveLinesDown = 122;
inline constexpr int SortAscending = 123;
inline constexpr int SortDescending = 124;
// Selects a unit of the text: SelectLine + the document's selection kind (TfOkno::Select).
inline constexpr int SelectLine = 126;
inline constexpr int SelectWord = 127;
inline constexpr int SelectSentence = 128;
inline constexpr int SelectTag = 129;
inline constexpr int SelectTagBlock = 130;
inline constexpr int SelectBetweenBrackets = 131;
inline constexpr int RenameFile = 132;
inline constexpr int CopyPath = 133;
inline constexpr int TextColor = 134;
inline constexpr int BackgroundColor = 135;
inline constexpr int FileProperties = 136;
inline constexpr int CopyName = 137;
inline constexpr int CopyFolder = 138;
inline constexpr int CodeCompletion = 139;
inline constexpr int CodeTemplates = 140;
inline constexpr int CopyAsRtf = 141;
inline constexpr int MultiReplace = 142;
inline constexpr int FormatCode = 143;
inline constexpr int DuplicateDocument = 144;
inline constexpr int DeleteFromDisk = 145;
inline constexpr int ParameterHints = 146;
inline constexpr int MoveToOtherTabSet = 147;
inline constexpr int CheckSyntax = 148;
inline constexpr int LargerFont = 150;
inline constexpr int SmallerFont = 151;

// The program's own, with or without a document.
inline constexpr int NextWindow = 504;
inline constexpr int PreviousWindow = 505;
inline constexpr int Help = 600;
inline constexpr int About = 602;
inline constexpr int Settings = 603;
inline constexpr int NewDocument = 604;
inline constexpr int FileSettings = 605;
inline constexpr int Tips = 606;
inline constexpr int StartWindow = 607;
inline constexpr int ColorPalette = 608;

// The clipboard slots' buttons: the first slot's number + the slot.
inline constexpr int FirstClipboardSlot = 1070;
inline constexpr int LastClipboardSlot = 1079;

}  // namespace CommandTag
