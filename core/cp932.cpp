#include "core/cp932.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/char_slots.h"
#include "core/cp932_table.h"

namespace core {

std::string Utf8ToCp932(const std::string& utf8) {
    const char* const text = utf8.data();
    const size_t n = utf8.size();
    if (AsciiRunEnd(text, 0, n) == n) return utf8;
    // Each character converts on its own, with no state between characters; a character
    // without a CP932 form, or bytes that are not one, become "?", skipped by the length their
    // lead byte gives. No character's form is longer than its UTF-8 bytes, so the text's length
    // is room enough.
    std::string out(n, '\0');
    char* const o = out.data();
    size_t at = 0;
    for (size_t i = 0; i < n;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {  // ASCII as it stands, eight bytes at a time while they all are
            for (uint64_t word; n - i >= 8; i += 8, at += 8) {
                std::memcpy(&word, text + i, 8);
                if ((word & 0x8080808080808080ull) != 0) break;
                std::memcpy(o + at, &word, 8);
            }
            for (; i < n && static_cast<unsigned char>(text[i]) < 0x80; ++i) o[at++] = text[i];
            continue;
        }
        const size_t size = std::min(Utf8SequenceLength(lead), n - i);
        if (const int slot = CharSlot(text + i, size); slot >= 0) {
            const uint16_t form = kCp932FormBySlot[static_cast<size_t>(slot)];
            if (form < 0x100) {
                o[at++] = static_cast<char>(form);
            } else {
                o[at] = static_cast<char>(form >> 8);
                o[at + 1] = static_cast<char>(form & 0xFFu);
                at += 2;
            }
        } else if (!DroppedFromCp932(text + i, size)) {
            o[at++] = '?';
        }
        i += size;
    }
    out.resize(at);
    return out;
}

namespace {

// Walks CP932 bytes character by character, with no state between characters: at a lead byte
// it decides on that byte and the next one, a refused byte giving "?" and the reading going on
// after it. `ascii` receives each run of ASCII bytes (as they stand), `form` each character's
// UTF-8 form (its length, 1 to 3, above its bytes, as the table holds it). Returns whether no
// byte was refused.
template <class Ascii, class Form>
bool WalkCp932(const char* const text, const size_t n, Ascii&& ascii, Form&& form) {
    constexpr uint32_t kQuestionMark = uint32_t{1} << 24 | uint32_t{'?'} << 16;
    bool whole = true;
    for (size_t i = 0; i < n;) {
        const size_t run = AsciiRunEnd(text, i, n);
        if (run > i) ascii(text + i, run - i);
        if (run == n) break;
        i = run;
        const auto b = static_cast<unsigned char>(text[i]);
        uint32_t f = 0;
        size_t size = 1;
        if (!IsCp932LeadByte(b)) {
            f = kUtf8FormOfByte[b - 0x80];
        } else if (i + 1 < n) {  // a lead byte the text ends with is refused
            f = kUtf8FormOfPair[Cp932PairIndex(b, static_cast<unsigned char>(text[i + 1]))];
            size = 2;
        }
        if (f == 0) {
            whole = false;
            f = kQuestionMark;
            size = 1;
        }
        form(f);
        i += size;
    }
    return whole;
}

}  // namespace

std::string Cp932ToUtf8(const std::string& cp932) {
    return Cp932ToUtf8(cp932.data(), cp932.size());
}

std::string Cp932ToUtf8(const char* bytes, size_t size) {
    if (AsciiRunEnd(bytes, 0, size) == size) return std::string(bytes, size);
    // A first walk measures the text, so that it is made once at its size: half-width katakana,
    // one byte each, take three bytes each in UTF-8, and a text grown step by step would hold its
    // old and new copies at once.
    size_t need = 0;
    WalkCp932(
        bytes, size, [&](const char*, size_t run) { need += run; },
        [&](uint32_t f) { need += f >> 24; });
    std::string out(need, '\0');
    char* o = out.data();
    WalkCp932(
        bytes, size,
        [&](const char* ascii, size_t run) {
            std::memcpy(o, ascii, run);
            o += run;
        },
        [&](uint32_t f) {
            const size_t length = f >> 24;
            for (size_t k = 0; k < length; ++k)
                *o++ = static_cast<char>(f >> (8 * (2 - k)) & 0xFFu);
        });
    return out;
}

size_t Cp932CharBytes(const char* bytes, size_t size) {
    if (size == 0) return 0;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (size < 2 || !IsCp932LeadByte(lead)) return 1;
    // a refused lead byte is "?" alone, read on after it
    return kUtf8FormOfPair[Cp932PairIndex(lead, static_cast<unsigned char>(bytes[1]))] == 0 ? 1 : 2;
}

std::optional<std::string> Cp932ToUtf8Exact(const std::string& cp932) {
    if (!WalkCp932(
            cp932.data(), cp932.size(), [](const char*, size_t) {}, [](uint32_t) {}))
        return std::nullopt;
    return Cp932ToUtf8(cp932);
}

}  // namespace core
