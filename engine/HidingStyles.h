#pragma once
// How many styles (TSyntaxFormat) of the process have their hidden field set, whatever
// their flags. With none, no text anywhere is hidden by a style: a layout may then place a
// position of a long line by its column alone, without walking the styled text before it.
// Counted as styles are made, changed and freed, from any thread.
int HidingStyleCount();
