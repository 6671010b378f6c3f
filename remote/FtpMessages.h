#pragma once
// A server's reply shown in a message of the program. A message holding both "<" and ">"
// is read as mark-up; a reply is text from outside and must show as it was sent, so such
// a reply is escaped and marked as mark-up on purpose. Any other reply stays as it is.

#include <QString>

QString ServerMessage(const QString& reply);

// The end report of a walk that met links (paths below where it began): it went through
// none of them, and a delete on the server removed the links themselves only.
QString LinksText(const QStringList& links, bool removed);
