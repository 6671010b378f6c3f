#pragma once
// The conditions under which a menu entry, button or toolbar of a definition file is shown
// or enabled: words separated by ";". "editor" asks for a current document; "@key" asks for
// the current document's language, and several such words are alternatives (the first
// that matches decides); other words are ignored, and an empty list always holds.

#include <QString>

// Condition is compared as stored: in lower case. Syntax is the current document's language key.
bool MenuConditionHolds(const QString& Condition, bool HasDocument, const QString& Syntax);
