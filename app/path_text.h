#pragma once
// Small path texts the shell needs. A folder separator is "/" or "\" (paths kept in data
// files from Windows keep their "\").
#include <string>

namespace app {

// Position of the last folder separator, or npos.
size_t LastSeparator(const std::string& path);
// The path without its extension (the last "." of the name part and what follows).
std::string StripExtension(const std::string& path);
// The extension with its dot, empty when the name has none.
std::string FileExtension(const std::string& path);
// The text after the last folder separator (the whole text when there is none).
std::string FileNamePart(const std::string& path);
// ASCII upper case (file-name comparisons that ignore letter case).
std::string UpperAscii(std::string text);
// Number of characters of a UTF-8 text.
size_t CharacterCount(const std::string& utf8);

}  // namespace app
