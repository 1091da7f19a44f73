// Stepping through CP932 (Shift-JIS) text by whole characters. The platform and
// the game share this one routine; a trail byte may be '@' (0x40) or '\' (0x5C).
#pragma once

#include <cstddef>

// True for the first byte of a double-byte character.
constexpr bool cp932_is_lead(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Bytes of the character at s: 0 at the terminator, 2 for a lead byte followed by
// a trail, else 1. A lead byte right before the terminator counts 1, so no step
// ever passes the end of the string.
constexpr std::size_t cp932_char_len(const char* s) {
    const unsigned char c = static_cast<unsigned char>(s[0]);
    if (c == 0) return 0;
    if (cp932_is_lead(c) && s[1] != '\0') return 2;
    return 1;
}

// The character after the one at s; s itself at the terminator.
constexpr const char* cp932_next(const char* s) { return s + cp932_char_len(s); }
constexpr char* cp932_next(char* s) { return s + cp932_char_len(s); }
