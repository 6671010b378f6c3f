#pragma once
// A mouse drag in an editor picture, made of the window's own mouse events:
// --drag COL,LINE-COL,LINE presses at the first caret point, moves to the second and lets
// go there; --drag-mods alt, ctrl+alt or shift holds those keys throughout. Lines are
// counted as the gutter numbers them, from 1; columns from 0.

class TCustomSyntaxMemo;

void ApplyMouseDrag(TCustomSyntaxMemo* memo);
