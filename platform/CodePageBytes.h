#pragma once
// What each single byte of a code page is, built once per code page and kept for the life
// of the program, so the character tests on ANSI bytes cost a table look-up. Built with
// the code pages themselves (CodePages.cpp).

#include <QtGlobal>
#include <array>

struct CodePageBytes {
    int codePage = 0;
    bool multiByte = false;
    std::array<bool, 256> lead{};     // first byte of a multi-byte character
    std::array<bool, 256> valid{};    // the byte alone is a character
    std::array<char16_t, 256> wide{}; // that character
    std::array<quint8, 256> upper{};  // the byte of its upper case, the byte itself when none
};

// The table of a code page (0 and 1 resolve to the settings); ECodePageError when unknown.
const CodePageBytes& BytesOfCodePage(int codePage);
// The table of the current system ANSI code page.
const CodePageBytes& AnsiBytes();
