#pragma once
// One fuzz input compiled as the program would: the text up to the first line "----" is the
// main source, each later piece a unit U1, U2, … the main source (or the units) may use.
// Aborts when an error message breaks the form the background checker reads.

#include <cstddef>
#include <cstdint>

void PascalCompileOneInput(const uint8_t* data, size_t size);
