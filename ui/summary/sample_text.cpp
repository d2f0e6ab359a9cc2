#include "ui/summary/sample_text.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/paths.h"
#include "core/text.h"
#include "platform/files.h"
#include "platform/printer_surface.h"
#include "platform/ui.h"
#include "ui/summary/summary_form.h"

namespace uisummary {

namespace sampletext {

void Tell(const std::string& text) {
    platform::ui().MessageBox(text, core::app().ProductName, platform::BoxButtons::Ok,
                              platform::BoxIcon::Warning);
}

// The text's lines, each followed by CR LF; a line ends at CR LF, CR or LF, and a last line
// without an ending counts too.
std::string EveryLineEnded(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos) end = text.size();
        out.append(text, at, end - at);
        out += "\r\n";
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        at = end + 1;
    }
    return out;
}

}  // namespace sampletext

std::optional<std::string> ReadSampleText(const std::string& programFolder,
                                          const std::string& file) {
    namespace fs = std::filesystem;
    const fs::path path = platform::ResolvePath(programFolder + "text/" + file);
    // Through the bounded reader: a folder, FIFO or device by the file's name is refused at
    // once, with the reason.
    const platform::WholeFile read =
        platform::ReadRegularFile(path.string(), platform::kMaxSmallFileBytes);
    if (read.fault != platform::FileReadFault::None) {
        sampletext::Tell(core::FileReadFaultText(read.fault) + "(" + path.string() + ")");
        return std::nullopt;
    }
    const std::optional<std::string> text = core::Cp932ToUtf8Exact(read.bytes);
    if (!text) {
        sampletext::Tell("ファイルを読み込めません。(" + path.string() + ")");
        return std::nullopt;
    }
    return sampletext::EveryLineEnded(*text);
}

std::vector<std::string> BreakSampleLines(
    const std::string& text, double innerWidth,
    const std::function<double(const std::string&)>& measure) {
    std::vector<std::string> lines;
    const std::string trimmed = core::Trim(text);
    std::size_t at = 0;
    while (true) {
        const std::size_t end = trimmed.find("\r\n", at);
        const std::string stretch =
            trimmed.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const std::vector<core::TextChar> chars = core::SplitChars(stretch);
        // The first k characters from character `first` on.
        std::size_t first = 0;
        auto part = [&](std::size_t k) {
            const std::size_t from = chars[first].start;
            const std::size_t to =
                first + k < chars.size() ? chars[first + k].start : stretch.size();
            return stretch.substr(from, to - from);
        };
        auto tooWide = [&](std::size_t k) { return measure(part(k)) >= innerWidth; };
        bool broken = false;
        // Each line is the longest leading part narrower than the window (at least one
        // character). A part grows by doubling until it is too wide or the stretch ends, then
        // the cut is found by halving, so a line costs measures of parts at most twice its
        // own length, whatever the length of the stretch.
        while (first < chars.size()) {
            const std::size_t left = chars.size() - first;
            std::size_t narrow = 0, wide = 1;  // part(narrow) fits; part(wide) may not
            while (wide < left && !tooWide(wide)) {
                narrow = wide;
                wide = std::min(left, wide * 2);
            }
            if (!tooWide(wide)) break;  // the rest fits
            while (wide - narrow > 1) {
                const std::size_t middle = narrow + (wide - narrow) / 2;
                (tooWide(middle) ? wide : narrow) = middle;
            }
            const std::size_t take = std::max<std::size_t>(narrow, 1);
            lines.push_back(part(take));
            first += take;
            broken = true;
        }
        if (first < chars.size())
            lines.push_back(part(chars.size() - first));
        else if (!broken)
            lines.push_back(stretch);
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return lines;
}

std::vector<std::string> PrintSampleText(platform::PrinterSurface& surface, const std::string& text,
                                         double innerWidth) {
    platform::Font font;
    font.name = "ＭＳ 明朝";
    font.size = 12;
    surface.SetFont(font);
    surface.CurrentX = surface.ScaleLeft();
    surface.CurrentY = surface.ScaleTop();
    const auto measure = [&surface](const std::string& s) {
        return static_cast<double>(surface.TextWidth(s));
    };
    std::vector<std::string> lines = BreakSampleLines(text, innerWidth, measure);
    for (const std::string& line : lines) surface.PrintLine(line);
    return lines;
}

void InstallSampleTexts(const std::string& sourceFolder, const std::string& programFolder) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(programFolder) / "text";
    fs::create_directories(folder);
    for (const SampleButtonEntry& button : SampleButtons()) {
        const fs::path from = fs::path(sourceFolder) / button.file;
        std::ifstream in(from, std::ios::binary);
        if (!in) throw std::runtime_error("cannot read " + from.string());
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const fs::path to = folder / button.file;
        std::ofstream out(to, std::ios::binary | std::ios::trunc);
        out << core::Utf8ToCp932(sampletext::EveryLineEnded(text));
        out.close();
        if (!out) throw std::runtime_error("cannot write " + to.string());
    }
}

}  // namespace uisummary
