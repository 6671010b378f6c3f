#pragma once
// The MD5 digest of a file's bytes, read in pieces so a file of any size costs a small
// buffer, never a copy of the whole file in memory.

#include <QString>
#include <optional>

// 32 lower-case hexadecimal digits; nothing when the file cannot be opened or read to its end.
std::optional<QString> FileMd5(const QString& Path);
