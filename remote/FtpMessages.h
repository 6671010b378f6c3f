#pragma once
// A server's reply shown in a message of the program. A message holding both "<" and ">"
// is read as mark-up; a reply is text from outside and must show as it was sent, so such
// a reply is escaped and marked as mark-up on purpose. Any other reply stays as it is.

#include <QString>

QString ServerMessage(const QString& reply);
