#pragma once

// Finding the ends of lines in the bytes of a file: sixteen bytes at a time where the processor can.

#include <bit>
#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace wl {

// The first CR or LF from at on; end when there is none.
inline const char* nextLineBreak(const char* at, const char* end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    while (end - at >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
        const auto breaks = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf))));
        if (breaks != 0)
            return at + std::countr_zero(breaks);
        at += 16;
    }
#endif
    for (; at < end; ++at) {
        if (*at == '\r' || *at == '\n')
            break;
    }
    return at;
}

// Where the line after the break at brk (a CR, an LF or a CR LF) begins.
inline const char* afterLineBreak(const char* brk, const char* end)
{
    return brk + (brk[0] == '\r' && end - brk > 1 && brk[1] == '\n' ? 2 : 1);
}

} // namespace wl
