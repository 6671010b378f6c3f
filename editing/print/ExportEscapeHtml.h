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
// One bit per byte of Bytes, set where the byte passes as it is. Bytes are UTF-16 units
// packed with unsigned saturation: a unit from 128 on becomes a byte with its top bit set
// or, from 0x8000 on, a zero byte, so neither passes.
inline unsigned PlainBytes(__m128i Bytes)
{
    __m128i stop = _mm_cmpeq_epi8(Bytes, _mm_setzero_si128());
    stop = _mm_or_si128(stop, _mm_cmpeq_epi8(Bytes, _mm_set1_epi8('\t')));
    // "<" and ">" differ in one bit only.
    stop = _mm_or_si128(stop, _mm_cmpeq_epi8(_mm_or_si128(Bytes, _mm_set1_epi8(2)), _mm_set1_epi8('>')));
    stop = _mm_or_si128(stop, _mm_cmpeq_epi8(Bytes, _mm_set1_epi8('&')));
    return ~unsigned(_mm_movemask_epi8(_mm_or_si128(stop, Bytes))) & 0xFFFF;
}

// Sixteen units from s as bytes to d; one bit per unit, set where it passes as it is.
inline unsigned PlainLanes16(char* d, const char16_t* s)
{
    const __m128i bytes = _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 8)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), bytes);
    return PlainBytes(bytes);
}

// The same for eight units, eight bytes.
inline unsigned PlainLanes8(char* d, const char16_t* s)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i bytes = _mm_packus_epi16(v, v);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), bytes);
    return PlainBytes(bytes) & 0xFF;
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
// answers how many it copied. May write up to 16 bytes more than it answers (room the
// caller has reserved), never reads before s or past End.
inline qsizetype CopyPlain(char* d, const char16_t* s, const char16_t* End)
{
    const char16_t* const from = s;
#if defined(__SSE2__)
    while (End - s >= 16) {
        const unsigned plain = PlainLanes16(d, s);
        if (plain != 0xFFFF)
            return s - from + std::countr_one(plain);
        s += 16;
        d += 16;
    }
    if (End - s >= 8) {
        const unsigned plain = PlainLanes8(d, s);
        if (plain != 0xFF)
            return s - from + std::countr_one(plain);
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
    // two. The block copy may write 16 bytes past what it keeps.
    char* d = Out.Room(Text.size() * 8 + 16);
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
