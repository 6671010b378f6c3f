#pragma once
// The user's copy of a file the program ships: written beside the target and renamed over
// it, so a copy that fails half-way leaves the user's file as it was, or no half file to
// be read as a corrupt one. An existing copy keeps its permissions; a new one gets what
// the user's umask gives, whatever the mode of the installed file.

#include <QString>

// Copies the file `Shipped` to `Target`, whose folder must exist. False when it did not,
// with Reason (when given) the cause ready to complete a message: the source's error or
// the system's reason the target refused.
bool CopyShippedFile(const QString& Shipped, const QString& Target, QString* Reason = nullptr);
