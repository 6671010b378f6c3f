#pragma once
// Messages of the FTP window.

#include <QString>
#include <QStringList>

// The end report of a walk that met links (paths below where it began): it went through
// none of them, and a delete on the server removed the links themselves only. Mark-up, the
// names escaped.
QString LinksText(const QStringList& links, bool removed);
