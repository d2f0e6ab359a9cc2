#include "report_engine/page_refs.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>

#include "core/app_state.h"
#include "core/line_ends.h"
#include "core/message_log.h"
#include "core/paths.h"
#include "datafile/file_channel.h"
#include "datafile/number_form.h"
#include "datafile/open_save.h"
#include "datafile/output_file.h"
#include "datafile/text_block.h"
#include "platform/files.h"

namespace report::engine {

namespace {

constexpr std::array<const char*, kSummaryKeywordCount + 1> kPageRefTags{
    "",
    "MEISYOU",
    "SEKKEISYA",
    "KENCHIKUBASYO",
    "SYUYOUYOUTO",
    "TATEMONOKIBO",
    "KOUZOUTOKUCYOU",
    "KEISANHOUSHIN",
    "UNYOU",
    "UNYOUHA",
    "PROGRAM",
    "CHECKLIST",
    "SHIYOUZAIRYOU",
    "OURYOKUDO",
    "JIBANKISO",
    "BUZAIDANMEN",
    "BUZAIDANMEN",  // the beams' entry carries the columns' tag
    "TOKUBETSUCYOUSA",
    "KOTEIKAJYUU",
    "SEKISAIKAJYUU",
    "SEKISETSUKAJYUU",
    "FUUATSURYOKU",
    "JISHINRYOKU",
    "SONOTAKAJYUU",
    "SONOTAKAJYUUI",
    "SONOTAKAJYUURO",
    "SONOTAKAJYUUHA",
    "SUIHEIRYOKUBUNTAN",
    "KABERYOU",
    "DANMENKENTEI",
    "KISOGUI",
    "SHIYOUJYOUNOSHISYOU",
    "SOUKANHENKEIKAKU",
    "SONSYOU",
    "HENSHINRITSU",
    "YANEFUKIZAI",
};

// Keys that stand on the summary sheet itself and are never stamped.
constexpr std::array<int16_t, 4> kPageRefSheetKeys{1, 2, 3, 10};

bool IsPageKey(int16_t key) {
    return key >= 1 && key < kPageRefEntries;
}

void AddPendingKey(std::vector<int16_t>& pending, int16_t key) {
    if (core::app().PrintMode == 0 || !IsPageKey(key)) return;
    if (std::find(pending.begin(), pending.end(), key) == pending.end()) pending.push_back(key);
}

std::string TrimPageRefBlanks(const std::string& line) {
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

// The block count of a ":PAGEREF" block: the line holds a non-negative integer and nothing
// else but blanks.
bool ParsePageRefCount(const std::string& line, long& count) {
    const std::string t = TrimPageRefBlanks(line);
    if (t.empty()) return false;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), count);
    return res.ec == std::errc() && res.ptr == t.data() + t.size() && count >= 0;
}

// Lines of the text without their line ends, as the file's first line end has them: in a CR
// LF file a lone CR or LF is a character of its line and stays one through the rewriting.
std::vector<std::string> SplitPageRefLines(const std::string& text) {
    std::vector<std::string> lines;
    const core::LineEndForm form = core::LineEndFormOf(text);
    size_t pos = 0;
    while (pos < text.size()) {
        const core::LineSpan line = core::LineFrom(text, pos, form);
        lines.push_back(text.substr(pos, line.end - pos));
        pos = line.next;
    }
    return lines;
}

void AppendPageRefBlock(std::string& out) {
    const PageReferences& r = pageReferences();
    out += ":PAGEREF\r\n";
    out += datafile::PrintFormInteger(kSummaryKeywordCount) + "\r\n";
    for (size_t i = 1; i <= static_cast<size_t>(kSummaryKeywordCount); ++i) {
        out += " " + r.SummaryKeywords[i];
        out += datafile::PrintFormInteger(r.SummaryPageRefs[i]);
        out += datafile::PrintFormInteger(r.SummaryLastPageRefs[i]) + "\r\n";
    }
}

void LogPageRefError(const std::string& text) {
    core::AddMessageLine("    Error!    " + text);
}

}  // namespace

PageReferences& pageReferences() {
    static PageReferences refs;
    return refs;
}

void ClearPageReferences() {
    pageReferences() = PageReferences{};
}

void InitSummaryKeywords() {
    PageReferences& r = pageReferences();
    r = PageReferences{};
    for (size_t i = 1; i < kPageRefTags.size(); ++i) r.SummaryKeywords[i] = kPageRefTags[i];
    for (int16_t key : kPageRefSheetKeys) {
        r.SummaryPageRefs[static_cast<size_t>(key)] = 0;
        r.SummaryLastPageRefs[static_cast<size_t>(key)] = 0;
    }
}

void RegisterSummaryItemFirst(int16_t key) {
    AddPendingKey(pageReferences().PendingFirstItems, key);
}

void RegisterSummaryItemLast(int16_t key) {
    AddPendingKey(pageReferences().PendingLastItems, key);
}

void StampFirstPages(int16_t page) {
    PageReferences& r = pageReferences();
    for (int16_t key : r.PendingFirstItems) {
        int16_t& slot = r.SummaryPageRefs[static_cast<size_t>(key)];
        if (slot < 0) slot = page;
    }
    r.PendingFirstItems.clear();
}

void StampLastPages(int16_t page) {
    PageReferences& r = pageReferences();
    for (int16_t key : r.PendingLastItems) r.SummaryLastPageRefs[static_cast<size_t>(key)] = page;
    r.PendingLastItems.clear();
}

std::string ReplacePageReferenceBlocks(const std::string& fileText) {
    const std::vector<std::string> lines = SplitPageRefLines(fileText);
    std::string out;
    out.reserve(fileText.size() + 1024);
    bool resultPart = false;  // past the line "::" that ends the project data
    // The project's counted texts may hold lines "::" and ":PAGEREF" of their own, and the
    // texts of the result part (the project's name, a material's) a line ":PAGEREF": the scan
    // sees every line and tells the key, blanks around it or none, from such a text.
    datafile::SectionLineScanner scanner;
    size_t i = 0;
    while (i < lines.size()) {
        const std::string& line = lines[i];
        const bool keyText = TrimPageRefBlanks(line) == ":PAGEREF";
        const bool header = scanner.IsHeader(keyText ? std::string(":PAGEREF") : line);
        long count = 0;
        if (resultPart && keyText && header && i + 1 < lines.size() &&
            ParsePageRefCount(lines[i + 1], count) &&
            static_cast<unsigned long>(count) <= lines.size() - i - 2) {
            AppendPageRefBlock(out);
            i += 2 + static_cast<size_t>(count);
            continue;
        }
        if (!resultPart && header && line == "::") resultPart = true;
        out += line + "\r\n";
        ++i;
    }
    return out;
}

void RewritePageReferences(const std::string& path) {
    if (path.empty()) return;
    const std::filesystem::path native = platform::ResolvePath(path);
    // Only a regular file is rewritten; something else in its place is left alone at once.
    const platform::WholeFile file =
        platform::ReadRegularFile(native.string(), platform::kMaxWorkFileBytes);
    if (file.fault == platform::FileReadFault::Missing ||
        file.fault == platform::FileReadFault::NotRegular)
        return;
    if (file.fault != platform::FileReadFault::None) {
        LogPageRefError("ページ参照を書き込めません（" + core::FileReadFaultText(file.fault) +
                        "）: " + path);
        return;
    }
    const std::string& text = file.bytes;
    std::string error;
    if (!datafile::WriteFileReplacing(native.string(), ReplacePageReferenceBlocks(text), error))
        LogPageRefError("ページ参照を書き込めません。" + error + ": " + path);
}

}  // namespace report::engine
