#include "core/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>
#include <stdexcept>

#include "core/char_slots.h"

namespace core {

namespace {

// A converter opened once per thread and direction; every conversion starts it from its
// initial state, as a freshly opened one would be.
class Codec {
  public:
    Codec(const char* to, const char* from) : to_(to), from_(from), cd_(iconv_open(to, from)) {}
    ~Codec() {
        if (Open()) iconv_close(cd_);
    }
    Codec(const Codec&) = delete;
    Codec& operator=(const Codec&) = delete;

    iconv_t Get() const {
        if (!Open())
            throw std::runtime_error(std::string("iconv cannot convert ") + from_ + " to " + to_);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        return cd_;
    }

  private:
    bool Open() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    const char* to_;
    const char* from_;
    iconv_t cd_;
};

// One iconv conversion; an unconvertible or invalid input sequence is replaced by "?"
// and the input advances by one character (UTF-8 side) or one byte (CP932 side). `replaced`,
// when given, tells whether that happened.
std::string Convert(const Codec& codec, const std::string& in, bool fromUtf8,
                    bool* replaced = nullptr) {
    iconv_t cd = codec.Get();
    std::string out;
    out.reserve(in.size() * 2 + 8);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        if (rc == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // EILSEQ or EINVAL: skip one character of input and write "?".
            size_t skip = 1;
            if (fromUtf8) {
                auto lead = static_cast<unsigned char>(*inPtr);
                if (lead >= 0xF0)
                    skip = 4;
                else if (lead >= 0xE0)
                    skip = 3;
                else if (lead >= 0xC0)
                    skip = 2;
                if (skip > inLeft) skip = inLeft;
            }
            out.push_back('?');
            if (replaced) *replaced = true;
            inPtr += skip;
            inLeft -= skip;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

const Codec& ToCp932() {
    thread_local const Codec codec("CP932", "UTF-8");
    return codec;
}
const Codec& ToUtf8() {
    thread_local const Codec codec("UTF-8", "CP932");
    return codec;
}

bool IsAscii(const std::string& text) {
    return AsciiRunEnd(text.data(), 0, text.size()) == text.size();
}

// Whether both directions carry the 128 ASCII characters over unchanged, as the codec does;
// asked once, so that an ASCII text can skip the converter.
bool AsciiPassesUnchanged() {
    thread_local const bool unchanged = [] {
        std::string ascii(128, '\0');
        for (int c = 0; c < 128; ++c) ascii[static_cast<size_t>(c)] = static_cast<char>(c);
        return Convert(ToCp932(), ascii, true) == ascii && Convert(ToUtf8(), ascii, false) == ascii;
    }();
    return unchanged;
}

// The CP932 form of one character (its UTF-8 bytes, cut as the conversion cuts them),
// converted once and kept for the next time.
const std::string& CharToCp932(const char* bytes, size_t size) {
    thread_local std::unordered_map<uint64_t, std::string> forms;
    uint64_t key = size;
    for (size_t k = 0; k < size; ++k) key = key << 8 | static_cast<unsigned char>(bytes[k]);
    const auto found = forms.find(key);
    if (found != forms.end()) return found->second;
    return forms.emplace(key, Convert(ToCp932(), std::string(bytes, size), true)).first->second;
}

// The CP932 form of one non-ASCII character: a well-formed two- or three-byte character
// through a table by its slot (each entry the form's length, 1 or 2, above its
// bytes; 0 while not converted yet), anything else through the map above. Writes the form at
// out[at], growing out when it is short, and returns the bytes written.
size_t PutCharForm(std::vector<uint32_t>& table, std::string& out, size_t at, const char* bytes,
                   size_t size) {
    const std::string* form = nullptr;
    if (const int slot = CharSlot(bytes, size); slot >= 0) {
        uint32_t& entry = table[static_cast<size_t>(slot)];
        if (entry == 0) {
            form = &CharToCp932(bytes, size);
            if (!form->empty() && form->size() <= 2)
                entry = static_cast<uint32_t>(form->size()) << 16 |
                        static_cast<unsigned char>((*form)[0]) << 8 |
                        (form->size() == 2 ? static_cast<unsigned char>((*form)[1]) : 0u);
        }
        if (entry != 0) {
            if (at + 2 > out.size()) out.resize(at + 2);
            out[at] = static_cast<char>(entry >> 8 & 0xFFu);
            if ((entry >> 16) == 1) return 1;
            out[at + 1] = static_cast<char>(entry & 0xFFu);
            return 2;
        }
    }
    if (form == nullptr) form = &CharToCp932(bytes, size);
    if (at + form->size() > out.size()) out.resize(at + form->size());
    std::copy(form->begin(), form->end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    return form->size();
}

}  // namespace

std::string Utf8ToCp932(const std::string& utf8) {
    if (!AsciiPassesUnchanged()) return Convert(ToCp932(), utf8, true);
    if (IsAscii(utf8)) return utf8;
    // The codec converts character by character with no state between them, and skips a
    // character it cannot convert by the length its lead byte gives: the text's form is its
    // characters' forms one after another.
    // No character's form is longer than its UTF-8 bytes, so the text's length is room enough;
    // a longer form would grow it.
    thread_local std::vector<uint32_t> table(kCharSlots, 0);
    std::string out(utf8.size(), '\0');
    size_t at = 0;
    const char* const text = utf8.data();
    const size_t n = utf8.size();
    // The output always has room for the rest of the text as it stands (at + n - i bytes): ASCII
    // and the three-byte characters below are written without growing it.
    char* o = out.data();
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
        if (lead >= 0xE0 && lead < 0xF0 && n - i >= 3) {
            // A three-byte character converted before: its form straight from the table.
            if (const int slot = CharSlot(text + i, 3); slot >= 0) {
                if (const uint32_t entry = table[static_cast<size_t>(slot)]; entry != 0) {
                    o[at] = static_cast<char>(entry >> 8 & 0xFFu);
                    o[at + 1] =
                        static_cast<char>(entry & 0xFFu);  // overwritten after a one-byte form
                    at += entry >> 16;
                    i += 3;
                    continue;
                }
            }
        }
        const size_t size = std::min(Utf8SequenceLength(lead), n - i);
        at += PutCharForm(table, out, at, text + i, size);
        i += size;
        if (out.size() < at + (n - i)) out.resize(at + (n - i));
        o = out.data();
    }
    out.resize(at);
    return out;
}

namespace {

bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// What the converter makes of one CP932 character alone (a byte, or a lead byte and the byte
// after it): its UTF-8 form as the form's length (1 to 3) above its bytes, kRefused when the
// converter takes nothing and refuses it, kUnexpected for anything else.
constexpr uint32_t kRefused = 0xFF000000u;
constexpr uint32_t kUnexpected = 0xFE000000u;

uint32_t Utf8FormOf(const char* bytes, size_t size, bool atTextEnd) {
    iconv_t cd = ToUtf8().Get();
    char* in = const_cast<char*>(bytes);
    size_t left = size;
    char buffer[16];
    char* out = buffer;
    size_t room = sizeof buffer;
    const size_t rc = iconv(cd, &in, &left, &out, &room);
    const auto n = static_cast<size_t>(out - buffer);
    if (rc == static_cast<size_t>(-1)) {
        // Refused whole: an invalid character, or a lead byte the text ends with.
        if (left == size && n == 0 && (errno == EILSEQ || (errno == EINVAL && atTextEnd)))
            return kRefused;
        return kUnexpected;
    }
    if (left != 0 || n < 1 || n > 3 ||
        Utf8SequenceLength(static_cast<unsigned char>(buffer[0])) != n)
        return kUnexpected;  // not one character
    uint32_t form = static_cast<uint32_t>(n) << 24;
    for (size_t k = 0; k < n; ++k)
        form |= static_cast<uint32_t>(static_cast<unsigned char>(buffer[k])) << (8 * (2 - k));
    return form;
}

// Walks CP932 bytes character by character as the converter reads them, with no state between
// characters: it decides at a lead byte on that byte and the next one, a refused byte giving "?"
// and the reading going on after it, as the whole-text conversion does. `ascii` receives each
// run of ASCII bytes (as they stand), `form` each character's UTF-8 form (its length, 1 to 3,
// above its bytes, as Utf8FormOf gives it). The forms are kept by byte and by byte pair. False,
// before anything more is passed on, at a character the converter answers unexpectedly.
struct Utf8Forms {
    std::vector<uint32_t> pairs = std::vector<uint32_t>(65536, 0);
    std::array<uint32_t, 256> singles{};
    std::array<uint32_t, 256> lastBytes{};  // a lead byte the text ends with
};
Utf8Forms& KnownUtf8Forms() {
    thread_local Utf8Forms forms;
    return forms;
}

template <class Ascii, class Form>
bool WalkCp932(const char* const text, const size_t n, Ascii&& ascii, Form&& form) {
    auto& [pairs, singles, lastBytes] = KnownUtf8Forms();
    for (size_t i = 0; i < n;) {
        size_t run = i;
        while (run < n && static_cast<unsigned char>(text[run]) < 0x80) ++run;
        if (run > i) ascii(text + i, run - i);
        if (run == n) break;
        i = run;
        const auto b = static_cast<unsigned char>(text[i]);
        const bool pair = IsLeadByte(b) && i + 1 < n;
        uint32_t& f =
            pair ? pairs[static_cast<size_t>(b) << 8 | static_cast<unsigned char>(text[i + 1])]
                 : (IsLeadByte(b) ? lastBytes[b] : singles[b]);
        if (f == 0) f = Utf8FormOf(text + i, pair ? 2 : 1, !pair && IsLeadByte(b));
        if (f == kUnexpected) return false;
        if (f == kRefused) {
            form(uint32_t{1} << 24 | uint32_t{'?'} << 16);
            ++i;
            continue;
        }
        form(f);
        i += pair ? 2 : 1;
    }
    return true;
}

}  // namespace

std::string Cp932ToUtf8(const std::string& cp932) {
    return Cp932ToUtf8(cp932.data(), cp932.size());
}

std::string Cp932ToUtf8(const char* bytes, size_t size) {
    if (!AsciiPassesUnchanged()) return Convert(ToUtf8(), std::string(bytes, size), false);
    if (AsciiRunEnd(bytes, 0, size) == size) return std::string(bytes, size);
    // The text's form is its characters' forms one after another. A first walk measures it, so
    // that the text is made once at its size: half-width katakana, one byte each, take three
    // bytes each in UTF-8, and a text grown step by step would hold its old and new copies at
    // once.
    size_t need = 0;
    if (!WalkCp932(
            bytes, size, [&](const char*, size_t run) { need += run; },
            [&](uint32_t f) { need += f >> 24; }))
        return Convert(ToUtf8(), std::string(bytes, size), false);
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
    if (size < 2 || !IsLeadByte(static_cast<unsigned char>(bytes[0]))) return 1;
    uint32_t& f =
        KnownUtf8Forms().pairs[static_cast<size_t>(static_cast<unsigned char>(bytes[0])) << 8 |
                               static_cast<unsigned char>(bytes[1])];
    if (f == 0) f = Utf8FormOf(bytes, 2, false);
    return f == kRefused ? 1 : 2;  // a refused lead byte is "?" alone, read on after it
}

std::optional<std::string> Cp932ToUtf8Exact(const std::string& cp932) {
    if (IsAscii(cp932) && AsciiPassesUnchanged()) return cp932;
    bool replaced = false;
    std::string out = Convert(ToUtf8(), cp932, false, &replaced);
    if (replaced) return std::nullopt;
    return out;
}

bool AsciiIsCp932() {
    return AsciiPassesUnchanged();
}

}  // namespace core
