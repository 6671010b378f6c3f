#pragma once
// The entry names of a ZIP archive exactly as its central directory stores them.
//
// The archive library hands names out as C strings and turns a NUL inside a name into a
// blank; an extractor that must refuse such names reads the stored bytes here. Only the
// structure needed to find the names is read, with every length checked against the file.

#include <QByteArray>
#include <QIODevice>

#include <optional>
#include <vector>

// The names in the central directory's order; nothing when the end record, the central
// directory or one of its records is missing or runs past the file.
std::optional<std::vector<QByteArray>> ReadZipCentralNames(QIODevice& archive);
