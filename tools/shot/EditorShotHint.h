#pragma once
// --hint-fold LINE: the preview hint of the fold starting on LINE (counted from 1), as
// the mouse resting on its fold button shows it, drawn into the picture where it stands
// on screen (the hint's own window lies outside the editor's picture).

class TSyntaxMemo;

void ApplyHintOptions(TSyntaxMemo* memo);
