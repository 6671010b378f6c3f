// The default command table: every editing operation of the editor control with its
// number, category, menu caption, description and default key strokes. The numbers are
// the vocabulary key maps, actions, popups and windows use to ask an editor for an
// operation, so they never change. Key values are registration values (TKeyStrokes::AddDbl):
// the first key in the low 16 bits, a second key of a sequence in the high 16 bits; -1
// marks a command that takes its data from code (a caret position, a character, a string)
// and is neither bound to keys nor shown in the key-map editor.

#include "editing/commands/KeyMapping.h"

namespace {

// A row's category field is a position in this list, counted from 0: the row of command 700 holds
// 17 and so gets "Tools", the last of the eighteen names. List and table are therefore tied
// together. A name inserted in the middle would put the rows of all later categories under the
// wrong heading unless their numbers are raised too, while a name added at the end disturbs no
// row. Items receive the text, not the position.
const char* const kCategories[] = {
    "Navigation, no select",
    "Navigation, normal select",
    "Navigation, columnar select",
    "Scrolling",
    "Standard actions",
    "Deleting text",
    "Inserting text",
    "Indents and Tabs",
    "Selection modes",
    "Change case",
    "Text folding",
    "Bookmarks",
    "Markers",
    "Macros",
    "Miscellaneous",
    "Search & Replace",
    "Block operations",
    "Tools",
};

// One row of the table, which AddDefaultCommands turns into one command item. It holds only
// integers and pointers to string literals, so the whole table can be constexpr and needs no code
// at start-up to fill it. The rows are initialised by position: a change in the order of these
// fields changes the meaning of all rows, and the compiler would not notice command and category
// being swapped, as both are int.
struct DefaultCommand {
    // Moves keep a fixed distance between their three forms: 5 is a word left, 105 the same move
    // with selection and 205 with columnar selection, and so on for 1 to 20, 101 to 120 and 201 to
    // 220. No number occurs twice in the table, so a lookup by number has one answer among the
    // defaults. None is 0 either, because IsHandledCmd returns 0 for "no command matched".
    int command;
    // Must stay within 0 to 17, as it subscripts kCategories without a test. This field alone
    // decides the group, not the range of the command number: 532 belongs to "Text folding" with
    // 10, while its neighbours 531 and 533 carry 14 and appear under "Miscellaneous"; likewise 550
    // sits among the search commands of the 600 range.
    int category;
    // Empty where a command has no menu text, as in all rows of the two selecting navigation
    // groups and of the block operations. An ampersand is not shown but marks the letter after it,
    // so "Cu&t" has T as its accelerator; the plain ampersands of "Block Copy & Paste" stand in
    // descriptions, where they have no such role.
    const char* caption;
    // Filled in every row, so it can name a command whose caption is empty; it becomes the item's
    // display name and is what the duplicate keystroke message quotes. Like the other texts it is
    // read as Latin-1, one character per byte, so a letter beyond ASCII in a UTF-8 source would
    // turn into several wrong ones. The texts here are plain ASCII.
    const char* description;
    // A key code with its modifiers as added bits: 0x2000 is Shift, 0x4000 Ctrl, 0x8000 Alt. So
    // 0xE025 is 0x8000 + 0x4000 + 0x2000 + 0x25, Shift+Ctrl+Alt+Left. The sequence 0x4B404F splits
    // into 0x404F, Ctrl+O, and 0x004B, K without a modifier. The type is signed: Alt on the second
    // key would need the top bit, and such a literal does not compile inside the braces of a row.
    // Rows without a default stroke have 0.
    qint32 key1;
    // An alternative stroke for the same command, not the second key of a sequence, which is
    // packed into key1. Four rows use it, 301 to 304: Copy has 0x4043 and 0x402D, so Ctrl+C and
    // Ctrl+Ins each call it on their own. Add does not look at it when key1 is -1.
    qint32 key2;
};

// In the order the key-map editor lists them: category after category, and within a
// category not always by number.
constexpr DefaultCommand kDefaultCommands[] = {
    // Navigation, no select
    {1, 0, "&Left", "Move cursor left one char", 0x25, 0},  // Left
    {2, 0, "&Right", "Move cursor right one char", 0x27, 0},  // Right
    {3, 0, "&Up", "Move cursor up one line", 0x26, 0},  // Up
    {4, 0, "&Down", "Move cursor down one line", 0x28, 0},  // Down
    {5, 0, "Word Left", "Move cursor left one word", 0x4025, 0},  // Ctrl+Left
    {6, 0, "Word Right", "Move cursor right one word", 0x4027, 0},  // Ctrl+Right
    {7, 0, "Begin of Line", "Move cursor to beginning of line", 0, 0},
    {8, 0, "End of Line", "Move cursor to end of line", 0, 0},
    {9, 0, "Page Up", "Move cursor up one page", 0x21, 0},  // PgUp
    {10, 0, "Page Down", "Move cursor down one page", 0x22, 0},  // PgDn
    {11, 0, "Page Right", "Move cursor right one page", 0, 0},
    {12, 0, "Page Left", "Move cursor left one page", 0, 0},
    {13, 0, "Top of Page", "Move cursor to top of page", 0x4021, 0},  // Ctrl+PgUp
    {14, 0, "Bottom of Page", "Move cursor to bottom of page", 0x4022, 0},  // Ctrl+PgDn
    {15, 0, "Begin of Text", "Move cursor to absolute beginning", 0x4024, 0},  // Ctrl+Home
    {16, 0, "End of Text", "Move cursor to absolute end", 0x4023, 0},  // Ctrl+End
    {18, 0, "First Char", "Move cursor to first char of line", 0x24, 0},  // Home
    {19, 0, "Last Char", "Move cursor to last char of line", 0x23, 0},  // End
    {20, 0, "Left-up", "Move cursor left and up at line start", 0, 0},
    {17, 0, "", "Move cursor to specified position", -1, 0},
    // Navigation, normal select
    {101, 1, "", "Move cursor and select left one char", 0x2025, 0},  // Shift+Left
    {102, 1, "", "Move cursor and select right one char", 0x2027, 0},  // Shift+Right
    {103, 1, "", "Move cursor and select up one line", 0x2026, 0},  // Shift+Up
    {104, 1, "", "Move cursor and select down one line", 0x2028, 0},  // Shift+Down
    {105, 1, "", "Move cursor and select left one word", 0x6025, 0},  // Shift+Ctrl+Left
    {106, 1, "", "Move cursor and select right one word", 0x6027, 0},  // Shift+Ctrl+Right
    {107, 1, "", "Move cursor and select to beginning of line", 0, 0},
    {108, 1, "", "Move cursor and select to end of line", 0, 0},
    {109, 1, "", "Move cursor and select up one page", 0x2021, 0},  // Shift+PgUp
    {110, 1, "", "Move cursor and select down one page", 0x2022, 0},  // Shift+PgDn
    {111, 1, "", "Move cursor and select right one page", 0, 0},
    {112, 1, "", "Move cursor and select left one page", 0, 0},
    {113, 1, "", "Move cursor and select to top of page", 0x6021, 0},  // Shift+Ctrl+PgUp
    {114, 1, "", "Move cursor and select to bottom of page", 0x6022, 0},  // Shift+Ctrl+PgDn
    {115, 1, "", "Move cursor and select to absolute beginning", 0x6024, 0},  // Shift+Ctrl+Home
    {116, 1, "", "Move cursor and select to absolute end", 0x6023, 0},  // Shift+Ctrl+End
    {118, 1, "", "Move cursor and select to first char of line", 0x2024, 0},  // Shift+Home
    {119, 1, "", "Move cursor and select to last char of line", 0x2023, 0},  // Shift+End
    {120, 1, "", "Move cursor and select left and up at line start", 0, 0},
    {117, 1, "", "Move cursor to specified position and select", -1, 0},
    // Navigation, columnar select
    {201, 2, "", "Move cursor and column select left one char", 0xA025, 0},  // Shift+Alt+Left
    {202, 2, "", "Move cursor and column select right one char", 0xA027, 0},  // Shift+Alt+Right
    {203, 2, "", "Move cursor and column select up one line", 0xA026, 0},  // Shift+Alt+Up
    {204, 2, "", "Move cursor and column select down one line", 0xA028, 0},  // Shift+Alt+Down
    {205, 2, "", "Move cursor and column select left one word", 0xE025, 0},  // Shift+Ctrl+Alt+Left
    {206, 2, "", "Move cursor and column select right one word", 0xE027, 0},  // Shift+Ctrl+Alt+Right
    {207, 2, "", "Move cursor and column select to beginning of line", 0, 0},
    {208, 2, "", "Move cursor and column select to end of line", 0, 0},
    {209, 2, "", "Move cursor and column select up one page", 0xA021, 0},  // Shift+Alt+PgUp
    {210, 2, "", "Move cursor and column select down one page", 0xA022, 0},  // Shift+Alt+PgDn
    {211, 2, "", "Move cursor and column select right one page", 0, 0},
    {212, 2, "", "Move cursor and column select left one page", 0, 0},
    {213, 2, "", "Move cursor and column select to top of page", 0xE021, 0},  // Shift+Ctrl+Alt+PgUp
    {214, 2, "", "Move cursor and column select to bottom of page", 0xE022, 0},  // Shift+Ctrl+Alt+PgDn
    {215, 2, "", "Move cursor and column select to absolute beginning", 0xE024, 0},  // Shift+Ctrl+Alt+Home
    {216, 2, "", "Move cursor and column select to absolute end", 0xE023, 0},  // Shift+Ctrl+Alt+End
    {218, 2, "", "Move cursor and column select to first char of line", 0, 0},
    {219, 2, "", "Move cursor and column select to last char of line", 0xA023, 0},  // Shift+Alt+End
    {220, 2, "", "Move cursor and column select left and up at line start", 0, 0},
    {217, 2, "", "Move cursor to specified position and column select", -1, 0},
    // Scrolling
    {311, 3, "Scroll Up", "Scroll up one line leaving cursor position unchanged", 0x4026, 0},  // Ctrl+Up
    {312, 3, "Scroll Down", "Scroll down one line leaving cursor position unchanged", 0x4028, 0},  // Ctrl+Down
    {313, 3, "Scroll Left", "Scroll left one char leaving cursor position unchanged", 0, 0},
    {314, 3, "Scroll Right", "Scroll right one char leaving cursor position unchanged", 0, 0},
    {315, 3, "Scroll Page Up", "Scroll up one page leaving cursor position unchanged", 0, 0},
    {316, 3, "Scroll Page Down", "Scroll down one page leaving cursor position unchanged", 0, 0},
    {317, 3, "Scroll Page Left", "Scroll left one screen leaving cursor position unchanged", 0, 0},
    {318, 3, "Scroll Page Right", "Scroll right one screen leaving cursor position unchanged", 0, 0},
    {319, 3, "Scroll to begin", "Scroll to absolute beginning leaving cursor position unchanged", 0, 0},
    {320, 3, "Scroll to end", "Scroll to absolute end leaving cursor position unchanged", 0, 0},
    {321, 3, "Scroll to left", "Scroll to absolute left leaving cursor position unchanged", 0, 0},
    {322, 3, "Scroll to right", "Scroll to absolute right leaving cursor position unchanged", 0, 0},
    // Standard actions
    {301, 4, "&Copy", "Copy selection to clipboard", 0x4043, 0x402D},  // Ctrl+C or Ctrl+Ins
    {302, 4, "Cu&t", "Cut selection to clipboard", 0x4058, 0x202E},  // Ctrl+X or Shift+Del
    {303, 4, "&Paste", "Paste clipboard to current position", 0x4056, 0x202D},  // Ctrl+V or Shift+Ins
    {304, 4, "&Undo", "Perform undo if available", 0x405A, 0x8008},  // Ctrl+Z or Alt+BkSp
    {305, 4, "&Redo", "Perform redo if available", 0x605A, 0},  // Shift+Ctrl+Z
    {306, 4, "Select &All", "Select entire contents of editor, cursor to end", 0x4041, 0},  // Ctrl+A
    {307, 4, "&Delete", "Delete current selection", 0x402E, 0},  // Ctrl+Del
    {308, 4, "Copy As RTF", "Copy to clipboard in RTF format", 0, 0},
    // Deleting text
    {331, 5, "Back Delete Char", "Delete last char (i.e. backspace key)", 0x8, 0},  // BkSp
    {332, 5, "Delete Char", "Delete char at cursor (i.e. delete key)", 0x2E, 0},  // Del
    {333, 5, "Delete Word", "Delete from cursor to next word", 0x4054, 0},  // Ctrl+T
    {334, 5, "Back Delete Word", "Delete from cursor to start of word", 0x4008, 0},  // Ctrl+BkSp
    {335, 5, "Delete to Line Begin", "Delete from cursor to beginning of line", 0x4042, 0},  // Ctrl+B
    {336, 5, "Delete to Line End", "Delete from cursor to end of line", 0, 0},
    {337, 5, "Delete Line", "Delete current line", 0x4059, 0},  // Ctrl+Y
    {338, 5, "Clear all", "Delete everything", 0, 0},
    // Inserting text
    {339, 6, "New Line", "Break line at current position, move caret to new line", 0xD, 0},  // Enter
    {340, 6, "", "Break line at current position, leave caret", 0x404E, 0},  // Ctrl+N
    {343, 6, "", "Soft break line at current position, move caret to new line", 0, 0},
    {341, 6, "", "Insert a character at current position (Data = PChar)", -1, 0},
    {342, 6, "", "Insert a whole string (Data = PChar)", -1, 0},
    // Indents and Tabs
    {350, 7, "&Indent", "Indent selection", 0x4009, 0},  // Ctrl+Tab
    {351, 7, "&Unindent", "Unindent selection", 0x2009, 0},  // Shift+Tab
    {352, 7, "", "Tab key", 0x9, 0},  // Tab
    {353, 7, "", "Insert Tab char", 0x4049, 0},  // Ctrl+I
    // Selection modes
    {371, 8, "Insert Mode", "Set insert mode", 0, 0},
    {372, 8, "Overwrite Mode", "Set overwrite mode", 0, 0},
    {373, 8, "Toggle Insert Mode", "Toggle insert/overwrite mode", 0x2D, 0},  // Ins
    {374, 8, "Normal Selection", "Normal selection mode", 0x4B404F, 0},  // Ctrl+O then K
    {375, 8, "Column Selection", "Column selection mode", 0x43404F, 0},  // Ctrl+O then C
    {376, 8, "Line Selection", "Line selection mode", 0x4C404F, 0},  // Ctrl+O then L
    {377, 8, "Mark Selection Start", "Marks the beginning of a block", 0x42404B, 0},  // Ctrl+K then B
    {378, 8, "Mark Selection End", "Marks the end of a block", 0x4B404B, 0},  // Ctrl+K then K
    {379, 8, "Reset selection", "Reset selection", 0x1B, 0},  // Esc
    // Change case
    {360, 9, "Word Upper Case", "Upper case to current or previous word", 0, 0},
    {361, 9, "Word Lower Case", "Lower case to current or previous word", 0, 0},
    {362, 9, "Word Toggle Case", "Toggle case to current or previous word", 0, 0},
    {363, 9, "Word Title Case", "Title case to current or previous word", 0, 0},
    {365, 9, "Selection Upper Case", "Upper case to current selection or current char", 0x4E404B, 0},  // Ctrl+K then N
    {366, 9, "Selection Lower Case", "Lower case to current selection or current char", 0x4F404B, 0},  // Ctrl+K then O
    {367, 9, "Selection Toggle Case", "Toggle case to current selection or current char", 0, 0},
    {368, 9, "Selection Title Case", "Title case to current selection", 0, 0},
    // Text folding
    {520, 10, "Toggle Collapse", "Collapse/expand block at current line", 0, 0},
    {521, 10, "Collapse", "Collapse block at current line", 0, 0},
    {522, 10, "Expand", "Expand block at current line", 0, 0},
    {523, 10, "Full Collapse", "Collapse all blocks in the text", 0, 0},
    {524, 10, "Full Expand", "Expand all collapsed blocks in the text", 0, 0},
    {525, 10, "Collapse Selection", "Collapse selected block", 0, 0},
    {526, 10, "Toggle Collapse Nearest", "Collapse/expand nearest block", 0x40BB, 0},  // Ctrl+=
    {527, 10, "Collapse in selection", "Collapse ranges in selection", 0, 0},
    {528, 10, "Expand in selection", "Expand ranges in selection", 0, 0},
    {532, 10, "Toggle Folding", "Toggle Folding", 0, 0},
    // Bookmarks
    {401, 11, "Goto Bookmark 0", "Goto Bookmark 0", 0x4030, 0},  // Ctrl+0
    {402, 11, "Goto Bookmark 1", "Goto Bookmark 1", 0x4031, 0},  // Ctrl+1
    {403, 11, "Goto Bookmark 2", "Goto Bookmark 2", 0x4032, 0},  // Ctrl+2
    {404, 11, "Goto Bookmark 3", "Goto Bookmark 3", 0x4033, 0},  // Ctrl+3
    {405, 11, "Goto Bookmark 4", "Goto Bookmark 4", 0x4034, 0},  // Ctrl+4
    {406, 11, "Goto Bookmark 5", "Goto Bookmark 5", 0x4035, 0},  // Ctrl+5
    {407, 11, "Goto Bookmark 6", "Goto Bookmark 6", 0x4036, 0},  // Ctrl+6
    {408, 11, "Goto Bookmark 7", "Goto Bookmark 7", 0x4037, 0},  // Ctrl+7
    {409, 11, "Goto Bookmark 8", "Goto Bookmark 8", 0x4038, 0},  // Ctrl+8
    {410, 11, "Goto Bookmark 9", "Goto Bookmark 9", 0x4039, 0},  // Ctrl+9
    {411, 11, "Toggle Bookmark 0", "Toggle Bookmark 0", 0x6030, 0},  // Shift+Ctrl+0
    {412, 11, "Toggle Bookmark 1", "Toggle Bookmark 1", 0x6031, 0},  // Shift+Ctrl+1
    {413, 11, "Toggle Bookmark 2", "Toggle Bookmark 2", 0x6032, 0},  // Shift+Ctrl+2
    {414, 11, "Toggle Bookmark 3", "Toggle Bookmark 3", 0x6033, 0},  // Shift+Ctrl+3
    {415, 11, "Toggle Bookmark 4", "Toggle Bookmark 4", 0x6034, 0},  // Shift+Ctrl+4
    {416, 11, "Toggle Bookmark 5", "Toggle Bookmark 5", 0x6035, 0},  // Shift+Ctrl+5
    {417, 11, "Toggle Bookmark 6", "Toggle Bookmark 6", 0x6036, 0},  // Shift+Ctrl+6
    {418, 11, "Toggle Bookmark 7", "Toggle Bookmark 7", 0x6037, 0},  // Shift+Ctrl+7
    {419, 11, "Toggle Bookmark 8", "Toggle Bookmark 8", 0x6038, 0},  // Shift+Ctrl+8
    {420, 11, "Toggle Bookmark 9", "Toggle Bookmark 9", 0x6039, 0},  // Shift+Ctrl+9
    // Markers
    {430, 12, "Drop marker", "Drops marker to the current position", 0x8024, 0},  // Alt+Home
    {431, 12, "Collect marker", "Collect marker (jump back)", 0x8023, 0},  // Alt+End
    {432, 12, "Swap marker", "Swap marker (keep position, jump back)", 0xA024, 0},  // Shift+Alt+Home
    {433, 12, "Jump to matching bracket", "Jump to matching bracket (change range side)", 0x40DB, 0},  // Ctrl+[
    // Macros
    {573, 13, "Play macro", "Play macro", 0, 0},
    {570, 13, "Start macro recording", "Start macro recording", 0, 0},
    {571, 13, "Stop macro recording", "Stop macro recording", 0, 0},
    {572, 13, "Cancel macro recording", "Cancel macro recording", 0, 0},
    // Miscellaneous
    {530, 14, "Show Non Printed", "Show/Hide non printed text/characters", 0, 0},
    {531, 14, "Toggle Word Wrap", "Toggle Word Wrap", 0, 0},
    {533, 14, "Show line numbers", "Show/Hide line numbers", 0, 0},
    {560, 14, "Comment lines", "Comment selected lines", 0, 0},
    {561, 14, "Uncomment lines", "Uncomment selected lines", 0, 0},
    {562, 14, "Ascending sort", "Ascending sort of selected lines", 0, 0},
    {563, 14, "Descending sort", "Descending sort of selected lines", 0, 0},
    {564, 14, "Go to line number", "Go to line number", 0x8047, 0},  // Alt+G
    {565, 14, "Aligns tokens", "Aligns tokens in selected lines", 0, 0},
    {566, 14, "Moves lines up", "Moves selected lines one line up", 0, 0},
    {567, 14, "Moves lines down", "Moves selected lines one line down", 0, 0},
    {568, 14, "Duplicate line", "Duplicate current line", 0, 0},
    {630, 14, "Print all text", "Print all text", 0, 0},
    {631, 14, "Print selected text", "Print selected text", 0, 0},
    {632, 14, "Print preview", "Print preview", 0, 0},
    {633, 14, "Page Setup...", "Page Setup dialog", 0, 0},
    // Search & Replace
    {600, 15, "Find Dialog", "Find Dialog", 0x4046, 0},  // Ctrl+F
    {601, 15, "Find Next", "Find Next", 0, 0},
    {602, 15, "Find Previous", "Find Previous", 0, 0},
    {603, 15, "Find All", "Find All", 0, 0},
    {604, 15, "Find First", "Find First", 0, 0},
    {605, 15, "Find Last", "Find Last", 0, 0},
    {606, 15, "Search Again", "Search Again", 0x72, 0},  // F3
    {607, 15, "Find Current Word Next", "Find Current Word Next", 0x6028, 0},  // Shift+Ctrl+Down
    {608, 15, "Find Current Word Prior", "Find Current Word Prior", 0x6026, 0},  // Shift+Ctrl+Up
    {550, 15, "Incremental Search", "Incremental Search", 0x4045, 0},  // Ctrl+E
    {640, 15, "Reset searches", "Reset search marks", 0, 0},
    {641, 15, "Next search", "Go to next search mark", 0, 0},
    {642, 15, "Previous search", "Go to previous search mark", 0, 0},
    {610, 15, "Replace Dialog", "Replace Dialog", 0x4052, 0},  // Ctrl+R
    {611, 15, "Replace Next", "Replace Next", 0, 0},
    {612, 15, "Replace Previous", "Replace Previous", 0, 0},
    {613, 15, "Replace All", "Replace All", 0, 0},
    {614, 15, "Replace First", "Replace First", 0, 0},
    {615, 15, "Replace Last", "Replace Last", 0, 0},
    {616, 15, "Replace Again", "Replace Again", 0, 0},
    // Block operations
    {620, 16, "", "Block Copy & Paste end of file", 0, 0},
    {621, 16, "", "Block Copy & Paste start of file", 0, 0},
    {622, 16, "", "Block Cut & Paste end of file", 0, 0},
    {623, 16, "", "Block Cut & Paste start of file", 0, 0},
    {624, 16, "", "Block Copy & Paste above selected block", 0, 0},
    {625, 16, "", "Block Copy & Paste below top of file", 0, 0},
    // Tools
    {700, 17, "Auto completion", "Auto completion popup", 0x4020, 0},  // Ctrl+Space
    {701, 17, "Code templates", "Code templates popup", 0x404A, 0},  // Ctrl+J
    {702, 17, "Code parameters", "Code parameters tool tip", 0x6020, 0},  // Shift+Ctrl+Space
    {703, 17, "Select character", "Select character popup", 0x40BE, 0},  // Ctrl+.
    {704, 17, "Auto correct current word", "Auto correct current word", 0, 0},
    {705, 17, "Auto correct all words", "Auto correct all words", 0, 0},
};

}  // namespace

// Hands the rows to Add in table order. The row of command 301 becomes an item numbered 301 in
// "Standard actions" with the caption "&Copy" and two strokes; the row of 17, with -1 as its key,
// becomes an item without strokes that is not customizable. The order also settles conflicts,
// since IsHandled keeps the first of equally long matches. Items already in the map stay in front
// of the new ones, and a second call would put every number into the map twice.
void TSyntKeyMapping::AddDefaultCommands()
{
    // Keeps the collection's Update silent while 200 items are added and filled, so that the work
    // is reported at the end and not step by step. The number index does not depend on this, as
    // Notify also reacts to joining items inside the bracket. The call stands before the try:
    // should it fail itself, the handler must not run an EndUpdate that has no matching begin.
    FItems->BeginUpdate();
    // Making an item allocates memory, so any row can throw. The handler only closes the update
    // bracket and does not take items back: a failure in row 50 leaves the 49 items before it in
    // the map, possibly followed by an unfinished one.
    try {
        // The category number is replaced by its name here, so the items know nothing of
        // kCategories. The key values go through unchanged, because Add is the place that tells -1
        // from a real stroke.
        for (const DefaultCommand& c : kDefaultCommands)
            Add(c.command, QString::fromLatin1(kCategories[c.category]), QString::fromLatin1(c.caption),
                QString::fromLatin1(c.description), c.key1, c.key2);
    } catch (...) {
        // Pairs with BeginUpdate on the failing path. Without it the collection would stay in its
        // update state, and Update would remain silent for all later changes of this map.
        FItems->EndUpdate();
        // Passes the same exception on with its own type, so the caller learns that the table is
        // incomplete instead of going on with a partly filled map.
        throw;
    }
    // The closing call of the normal path stands outside the try on purpose: if it threw in there,
    // the handler would call EndUpdate a second time for a single BeginUpdate.
    FItems->EndUpdate();
}
