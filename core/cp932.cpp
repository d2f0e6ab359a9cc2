#include "core/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace core {

namespace {

// One iconv conversion; an unconvertible or invalid input sequence is replaced by "?"
// and the input advances by one character (UTF-8 side) or one byte (CP932 side).
std::string Convert(const char* to, const char* from, const std::string& in, bool fromUtf8) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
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
    iconv_close(cd);
    return out;
}

}  // namespace

std::string Utf8ToCp932(const std::string& utf8) { return Convert("CP932", "UTF-8", utf8, true); }

std::string Cp932ToUtf8(const std::string& cp932) {
    return Convert("UTF-8", "CP932", cp932, false);
}

}  // namespace core
