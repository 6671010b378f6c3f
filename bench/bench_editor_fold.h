#pragma once
// The folding and search-mark rows of bench_editor's table.

#include <functional>

// Row(what, our benchmark's name, the peer's) prints one line of the table.
void PrintFoldRows(const std::function<void(const char*, const char*, const char*)>& Row);
