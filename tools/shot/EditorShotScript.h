#pragma once
// The editor picture's "--script FILE": a Pascal script run over the program's units with
// ActiveEditor (and ActiveHomeEditor) being the shown control, before the picture is taken.
// What it writes goes to standard output, an error that ends it to standard error.

class TCustomSyntaxMemo;
void ApplyScript(TCustomSyntaxMemo* memo);
