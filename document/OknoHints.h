#pragma once
// What the hints panel shows for a document window's caret, worked out once the caret has
// rested long enough (the window's refresh timer calls it): nothing while the panel is not
// shown.

class TfOkno;

void UpdateHints(TfOkno& Okno);
