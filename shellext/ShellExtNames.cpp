/*
 * Turns a class id into its registry text by writing each field as fixed-width hexadecimal.
 */
#include "shellext/ShellExtNames.h"

namespace shellext {

namespace {
void appendHex(std::u16string& out, std::uint64_t value, int digits)
{
    static constexpr char16_t hex[] = u"0123456789ABCDEF";
    // Goes from the highest digit down, so leading zeros stay: 0x055F with 4 digits starts at
    // shift 12 and gives 055F.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += hex[(value >> shift) & 0xF];
}
}  // namespace

std::u16string ClassIdText(const ClassId& id)
{
    std::u16string s;
    // 32 digits, four dashes and two braces.
    s.reserve(38);
    s += u'{';
    appendHex(s, id.data1, 8);
    s += u'-';
    appendHex(s, id.data2, 4);
    s += u'-';
    appendHex(s, id.data3, 4);
    s += u'-';
    for (int i = 0; i < 8; ++i) {
        if (i == 2)
            s += u'-';
        appendHex(s, id.data4[i], 2);
    }
    s += u'}';
    return s;
}

}  // namespace shellext
