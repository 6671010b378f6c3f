#pragma once
// How a document window's completion list and parameter hint look: the style lists their
// entries' mark-up refers to by number, and the pictures drawn beside list entries and
// around the parameter being typed. The providers' display lines pick these styles by
// number, so their order is part of what the providers rely on.

class TImageList;
class TSyntStyles;

// Every document window draws its list and hint alike and none changes these, so the program
// makes them once, on first use, and keeps them until it ends: each window points at this set.
struct CompletionLook {
    // 0 "Bold", 1 "function", 2 "procedure", 3 "New text", 4 "Readonly", 5 "FileName".
    TSyntStyles* ItemStyles = nullptr;
    // 0 "SelectedParameter", 1..7 "Style 1".."Style 7"; style 6 also draws the token under the
    // mouse while Alt is held.
    TSyntStyles* ParameterStyles = nullptr;
    // Two 16 x 16 pictures: 0 a keyword, tag or function, 1 a variable or property.
    TImageList* ItemImages = nullptr;
    // Six 11 x 14 markers: 0 after and 1 before the selected parameter; 2..5 (a dot, an arrow,
    // a cross, a tick) are there for a declaration's mark-up to name.
    TImageList* MarkerImages = nullptr;
};

const CompletionLook& SharedCompletionLook();
