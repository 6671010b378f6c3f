#pragma once
// How a document window's completion list and parameter hint look: the style lists their
// entries' mark-up refers to by number, and the pictures drawn beside list entries and
// around the parameter being typed. The providers' display lines pick these styles by
// number, so their order is part of what the providers rely on.

class QObject;
class TImageList;
class TSyntStyles;

// 0 "Bold", 1 "function", 2 "procedure", 3 "New text", 4 "Readonly", 5 "FileName".
TSyntStyles* CompletionItemStyles(QObject* Owner);
// 0 "SelectedParameter", 1..7 "Style 1".."Style 7"; style 6 also draws the token under the
// mouse while Alt is held.
TSyntStyles* ParameterHintStyles(QObject* Owner);
// Two 16 x 16 pictures: 0 a keyword, tag or function, 1 a variable or property.
TImageList* CompletionItemImages(QObject* Owner);
// Six 11 x 14 markers: 0 after and 1 before the selected parameter; 2..5 (a dot, an arrow,
// a cross, a tick) are there for a declaration's mark-up to name.
TImageList* ParameterMarkerImages(QObject* Owner);
