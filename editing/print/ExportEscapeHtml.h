#pragma once
// The body of ExportEscape::AppendHtmlUpToTab, for the HTML writer to have it inline: it
// runs once per piece of text, and most pieces are a few characters long.

#include "editing/print/ExportBuffer.h"

#include <QChar>
#include <QStringView>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ExportEscape::Html {

// ASCII characters element content takes as they are: all but NUL, the tab (which ends a
// stretch) and "<", ">", "&".
constexpr std::array<bool, 128> PlainTable()
{
    std::array<bool, 128> t{};
    for (int c = 1; c < 128; ++c)
        t[size_t(c)] = c != '\t' && c != '<' && c != '>' && c != '&';
    return t;
}
inline constexpr auto kPlain = PlainTable();

#if defined(__SSE2__)
// One bit pair per lane of eight units: set where the unit passes as it is (below 128 and
// none of the five characters that do not); the bytes of the lanes stored to d.
inline unsigned PlainLanes(char* d, const char16_t* s)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i zero = _mm_setzero_si128();
    __m128i stop = _mm_cmpeq_epi16(v, zero);
    stop = _mm_or_si128(stop, _mm_cmpeq_epi16(v, _mm_set1_epi16('\t')));
    // "<" and ">" differ in one bit only.
    stop = _mm_or_si128(stop, _mm_cmpeq_epi16(_mm_or_si128(v, _mm_set1_epi16(2)), _mm_set1_epi16('>')));
    stop = _mm_or_si128(stop, _mm_cmpeq_epi16(v, _mm_set1_epi16('&')));
    const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(short(0xFF80))), zero);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(v, v));
    return unsigned(_mm_movemask_epi8(_mm_andnot_si128(stop, ascii)));
}
#endif

// Four units that all pass as they are, as bytes to d; false (d unchanged) otherwise. The
// units are read as one 64-bit word in the order a little-endian machine stores them.
inline bool CopyPlain4(char* d, const char16_t* s)
{
    quint64 w;
    std::memcpy(&w, s, sizeof w);
    if (w & 0xFF80FF80FF80FF80ull)
        return false;
    const unsigned a = unsigned(w) & 0x7F, b = unsigned(w >> 16) & 0x7F, c = unsigned(w >> 32) & 0x7F,
                   e = unsigned(w >> 48);
    if (!(kPlain[a] & kPlain[b] & kPlain[c] & kPlain[e]))
        return false;
    d[0] = char(a);
    d[1] = char(b);
    d[2] = char(c);
    d[3] = char(e);
    return true;
}

// Copies the units from s on that pass as they are, as bytes to d, a block at a time;
// answers how many it copied. May write up to 8 bytes more than it answers (room the
// caller has reserved), never reads before s or past End.
inline qsizetype CopyPlain(char* d, const char16_t* s, const char16_t* End)
{
    const char16_t* const from = s;
#if defined(__SSE2__)
    while (End - s >= 8) {
        const unsigned plain = PlainLanes(d, s);
        if (plain != 0xFFFF)
            return s - from + std::countr_one(plain) / 2;
        s += 8;
        d += 8;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        while (End - s >= 4) {
            if (!CopyPlain4(d, s))
                return s - from;
            d += 4;
            s += 4;
        }
    }
    return s - from;
}

Q_ALWAYS_INLINE qsizetype AppendUpToTab(TExportBuffer& Out, QStringView Text)
{
    // Worst case per UTF-16 unit: "&#65533;" (8 bytes); a pair's reference is shorter than
    // two. The block copy may write 8 bytes past what it keeps.
    char* d = Out.Room(Text.size() * 8 + 8);
    const char16_t* const begin = Text.utf16();
    const char16_t* s = begin;
    const char16_t* const end = s + Text.size();
    while (s < end) {
        if (end - s >= 4) {
            const qsizetype plain = CopyPlain(d, s, end);
            d += plain;
            s += plain;
            if (s >= end)
                break;
        }
        const char16_t u = *s++;
        if (u < 128) {
            if (kPlain[u]) {
                *d++ = char(u);
                continue;
            }
            if (u == u'\t') {
                --s;
                break;
            }
            const char* entity;
            size_t n;
            switch (u) {
            case u'<': entity = "&lt;"; n = 4; break;
            case u'>': entity = "&gt;"; n = 4; break;
            case u'&': entity = "&amp;"; n = 5; break;
            default: entity = "&#65533;"; n = 8;
            }
            std::memcpy(d, entity, n);
            d += n;
        } else if (u < 256) {
            *d++ = char(0xC0 | (u >> 6));
            *d++ = char(0x80 | (u & 0x3F));
        } else {
            // One reference per code point; a lone surrogate is U+FFFD, since no document
            // can hold half a character.
            char32_t c = u;
            if (QChar::isHighSurrogate(u) && s < end && QChar::isLowSurrogate(*s))
                c = QChar::surrogateToUcs4(u, *s++);
            else if (QChar::isSurrogate(u))
                c = 0xFFFD;
            *d++ = '&';
            *d++ = '#';
            d = std::to_chars(d, d + 24, quint32(c)).ptr;
            *d++ = ';';
        }
    }
    Out.Commit(d);
    return s - begin;
}

}  // namespace ExportEscape::Html
