#pragma once
// The editor picture's "--drag-over COL,LINE": the selection dragged within the editor, the
// mouse over that place.
class TCustomSyntaxMemo;
void ApplyDragOver(TCustomSyntaxMemo* memo);
