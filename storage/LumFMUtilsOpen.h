#pragma once
// What TLumFMUtils::Execute and OpenURL may hand to the desktop: web and mail addresses
// (http, https, ftp, mailto) and existing local files that are no programs (executables and
// desktop launchers are refused). Anything else gives an invalid URL, so text from
// documents can never start a program.

#include <QString>
#include <QUrl>

QUrl OpenableUrl(const QString& S);
