#pragma once
// Text from outside (file names, search texts, document contents) placed into message
// mark-up: escaped so that a name holding "<", ">" or "&" is shown as it is, not read as
// tags that hide or reshape the rest of the message.

#include <QString>

QString EscapeMarkup(const QString& text);
