#include "core/cp932.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <unordered_map>
#include <vector>
#include <stdexcept>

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
        if (!Open()) throw std::runtime_error(std::string("iconv cannot convert ") + from_ + " to " + to_);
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
// and the input advances by one character (UTF-8 side) or one byte (CP932 side).
std::string Convert(const Codec& codec, const std::string& in, bool fromUtf8) {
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
                if (lead >= 0xF0) skip = 4;
                else if (lead >= 0xE0) skip = 3;
                else if (lead >= 0xC0) skip = 2;
                if (skip > inLeft) skip = inLeft;
            }
            out.push_back('?');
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
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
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

// Length of the UTF-8 sequence that starts with `lead`, judged on the lead byte alone, as the
// conversion skips a character it cannot convert.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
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

// Appends the CP932 form of one non-ASCII character: a well-formed two- or three-byte
// character through a table indexed by its code point, anything else through the map above.
void AppendCharForm(std::string& out, const char* bytes, size_t size) {
    const auto b = [bytes](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
    const auto continuation = [&b](size_t k) { return (b(k) & 0xC0u) == 0x80u; };
    if ((size == 2 || size == 3) && continuation(1) && (size == 2 || continuation(2))) {
        // Each entry: the form's length (1 or 2) above its bytes; 0 while not converted yet.
        thread_local std::vector<uint32_t> table(65536 + 2048, 0);
        const unsigned index = size == 3 ? (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu)
                                         : 65536 + ((b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu));
        uint32_t& entry = table[index];
        if (entry == 0) {
            const std::string& form = CharToCp932(bytes, size);
            if (form.empty() || form.size() > 2) {
                out += form;
                return;
            }
            entry = static_cast<uint32_t>(form.size()) << 16 | static_cast<unsigned char>(form[0]) << 8 |
                    (form.size() == 2 ? static_cast<unsigned char>(form[1]) : 0u);
        }
        out.push_back(static_cast<char>(entry >> 8 & 0xFFu));
        if ((entry >> 16) == 2) out.push_back(static_cast<char>(entry & 0xFFu));
        return;
    }
    out += CharToCp932(bytes, size);
}

}  // namespace

std::string Utf8ToCp932(const std::string& utf8) {
    if (!AsciiPassesUnchanged()) return Convert(ToCp932(), utf8, true);
    if (IsAscii(utf8)) return utf8;
    // The codec converts character by character with no state between them, and skips a
    // character it cannot convert by the length its lead byte gives: the text's form is its
    // characters' forms one after another.
    std::string out;
    out.reserve(utf8.size());
    const char* const text = utf8.data();
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        size_t run = i;
        while (run < n && static_cast<unsigned char>(text[run]) < 0x80) ++run;
        out.append(text + i, run - i);  // ASCII as it stands
        if (run == n) break;
        const size_t size = std::min(SequenceLength(static_cast<unsigned char>(text[run])), n - run);
        AppendCharForm(out, text + run, size);
        i = run + size;
    }
    return out;
}

std::string Cp932ToUtf8(const std::string& cp932) {
    if (IsAscii(cp932) && AsciiPassesUnchanged()) return cp932;
    return Convert(ToUtf8(), cp932, false);
}

bool AsciiIsCp932() { return AsciiPassesUnchanged(); }

}  // namespace core
