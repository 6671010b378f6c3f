/*
 * Leaves the escaping to Qt, which also replaces double quotes.
 */
#include "platform/EscapeMarkup.h"

QString EscapeMarkup(const QString& text) { return text.toHtmlEscaped(); }
