#pragma once
// --edits: the single-line edits in one window: a regular-expression edit coloured by the
// shared lexer, an edit with an ellipsis button, a hexadecimal spin edit with its radix
// selector button, and (once the combo box exists) an open combo box.

class QWidget;

QWidget* EditsShot();
