/*
 * Turns the shared state behind app() and the caller's strings into captions, menu entries, report
 * lines and positions, and passes most of them on through hook interfaces for the main window,
 * report, screen and plan editor. Multi-line text is cut at CR LF first, then each piece goes out
 * either for wrapping or as a finished numbered line. The line-break tables are encoded as UTF-8
 * at compile time and searched as bytes. Updating the title also rewrites the recent-file list in
 * the shared state and saves the settings, so the current path must be set before that call.
 */
#include "core/report_text.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "core/app_services.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/text.h"

namespace core {

namespace {

// Pieces of a text between CR LF pairs; the piece after the last CR LF is kept only when
// it is not empty.
std::vector<std::string> SplitCrLf(const std::string& text) {
    // Empty pieces between two pairs are kept, so "a\r\n\r\nb" gives "a", "" and "b"; an empty
    // text gives no piece at all.
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        size_t at = text.find("\r\n", start);
        if (at == std::string::npos) break;
        pieces.push_back(text.substr(start, at - start));
        start = at + 2;
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

// A number right-aligned in n bytes: cut from its end to n bytes, then blanks in front.
// (Digits only, so bytes and characters are the same here.)
std::string RightAlignNumber(int32_t value, size_t n) {
    std::string s = std::to_string(value);
    if (s.size() > n) s.resize(n);
    // After the cut s has at most n bytes, so the unsigned subtraction cannot wrap.
    return std::string(n - s.size(), ' ') + s;
}

// A set of characters (of the basic plane) as UTF-8 text, made at compile time.
template <std::size_t N>
struct Utf8Set {
    // A character of the basic plane takes at most three bytes in UTF-8; size counts the bytes
    // really used.
    std::array<char, 3 * N> bytes{};
    std::size_t size = 0;
    constexpr std::string_view View() const { return {bytes.data(), size}; }
};

template <std::size_t N>
constexpr Utf8Set<N> SetOf(const char32_t (&codes)[N]) {
    Utf8Set<N> s;
    auto put = [&s](char32_t byte) { s.bytes[s.size++] = static_cast<char>(byte); };
    for (char32_t cp : codes) {
        if (cp < 0x80) {
            put(cp);
        } else if (cp < 0x800) {
            put(0xC0 | (cp >> 6));
            put(0x80 | (cp & 0x3F));
        } else {
            // Three-byte form: 0x3001 becomes E3 80 81.
            put(0xE0 | (cp >> 12));
            put(0x80 | ((cp >> 6) & 0x3F));
            put(0x80 | (cp & 0x3F));
        }
    }
    return s;
}

std::string_view NotAtLineStart() {
    // Static storage keeps the returned view valid after the function ends.
    static constexpr auto set =
        SetOf({0x002C, 0x0029, 0x005D, 0xFF5D, 0x3001, 0x3015, 0x3009, 0x300B, 0x300D, 0x300F,
               0x3011, 0x30FD, 0x30FE, 0x30FC, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30C3,
               0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x3041, 0x3043, 0x3045, 0x3047,
               0x3049, 0x3063, 0x3083, 0x3085, 0x3087, 0x308E, 0x2010, 0xFF1D, 0x002D, 0x002D,
               0xFF5E, 0xFF1F, 0xFF01, 0x30FB, 0x003A, 0x003B, 0x3002, 0x002E});
    return set.View();
}

std::string_view NotAtLineEnd() {
    static constexpr auto set =
        SetOf({0x0028, 0x005B, 0xFF5B, 0x3014, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x2018});
    return set.View();
}

}  // namespace

void UpdateMainTitle() {
    auto& a = app();
    std::string caption = " (" + a.CurrentDataPath + ") - " + a.ProductName;
    const int16_t maxGrid = plan().MaxGrid;
    // A MaxGrid of 201 adds " (200)"; up to 181 nothing is added.
    if (maxGrid > 181) caption += " (" + std::to_string(maxGrid - 1) + ")";
    mainWindowHooks().SetMainCaption(caption);

    if (a.CurrentDataPath != "無題") {
        // Works on a copy with the current path in front, because the slots are overwritten below
        // while older entries still have to be read.
        std::string list[5] = {a.CurrentDataPath, a.RecentFiles[1], a.RecentFiles[2],
                               a.RecentFiles[3], a.RecentFiles[4]};
        // Later duplicates go; the comparison ignores letter case.
        for (int i = 1; i <= 4; ++i)
            for (int j = 0; j < i; ++j)
                if (!list[i].empty() && UpperCase(list[i]) == UpperCase(list[j])) list[i].clear();
        int n = 1;
        for (const std::string& path : list) {
            if (path.empty()) continue;
            // With five different paths the last one, formerly in slot 4, drops out.
            if (n > 4) break;
            a.RecentFiles[n++] = path;
        }
    }

    if (!a.RecentFiles[1].empty()) mainWindowHooks().SetRecentMenuItem(0, "-", true);
    for (int n = 1; n <= 4; ++n) {
        if (!a.RecentFiles[n].empty())
            mainWindowHooks().SetRecentMenuItem(n, "&" + std::to_string(n) + " " + a.RecentFiles[n],
                                                true);
        else
            mainWindowHooks().SetRecentMenuItem(n, "", false);
    }
    SaveSettings(0);
}

void AddContentsEntry(const std::string& heading, int16_t output) {
    auto& a = app();
    // The table holds 51 headings; later ones of the same run are not listed in the
    // viewer's jump list, but they are still written to the report.
    if (a.PrintMode == 0 && a.ContentsCount >= 0 &&
        a.ContentsCount < static_cast<int16_t>(a.ContentsHeadings.size())) {
        a.ContentsHeadings[a.ContentsCount] = heading;
        // Heading and line number share one index, and the number is taken before the heading
        // itself is output.
        a.ContentsLines[a.ContentsCount] = a.ReportLineNumber;
        ++a.ContentsCount;
    }
    if (output != 0) reportLineHooks().EndReportLine(heading);
}

int16_t MarkupWidth(const std::string& line) {
    int32_t width = ByteLength(line);
    // For an empty or all-blank line find_last_not_of gives npos, and adding 1 wraps to 0, so the
    // loop does not run.
    const size_t end = line.find_last_not_of(' ') + 1;  // the codes before the trailing blanks
    for (size_t at = line.find('~'); at < end; at = line.find('~', at + 2)) {
        // A tilde and a capital letter A to Z take no width: "~Babc" counts 5 - 2 = 3. Any other
        // pair keeps its width but is still stepped over whole.
        if (at + 1 < end && line[at + 1] >= 'A' && line[at + 1] <= 'Z') width -= 2;
    }
    return ToShort(width);
}

void OutputTextLines(const std::string& text, int16_t indent) {
    for (const std::string& piece : SplitCrLf(text))
        reportLineHooks().OutputWrappedText(piece, indent);
}

void OutputNumberedLines(const std::string& text, int16_t indent, int16_t first) {
    int32_t number = first;
    for (const std::string& piece : SplitCrLf(text)) {
        // With indent 2 and first 9, "a\r\nb" gives "   9. a" and "  10. b". A negative indent
        // counts as 0, and empty pieces use up a number too.
        std::string line = std::string(std::max<int16_t>(indent, 0), ' ') +
                           RightAlignNumber(number++, 2) + ". " + piece;
        reportLineHooks().EndReportLine(line);
    }
}

bool LineBreakRules(const std::string& ch, int16_t endOfLine) {
    const std::string_view set = endOfLine != 0 ? NotAtLineEnd() : NotAtLineStart();
    // This is a byte search, so ch should be one whole UTF-8 character; neighbouring characters of
    // the table would also match as a run.
    return set.find(ch) != std::string_view::npos;
}

void CenterForm(WindowGeometry& form, float screenWidth, float screenHeight) {
    BusyScope busy;
    // On a screen 1000 high, a form of 300 gets 425 - 150 = 275; one of 900 would get -25 and is
    // held at 0. Left has no such limit.
    form.Top = std::max(0.0f, screenHeight * 0.85f / 2 - form.Height / 2);
    form.Left = screenWidth / 2 - form.Width / 2;
}

void CenterForm(WindowGeometry& form) {
    CenterForm(form, static_cast<float>(screenHooks().ScreenWidthTwips()),
               static_cast<float>(screenHooks().ScreenHeightTwips()));
}

int16_t WheelScrollLines() {
    int32_t lines = screenHooks().SystemWheelScrollLines();
    if (lines == 0) return 3;
    // -1 is passed on unchanged, so callers get -1 or 1 to 32767, never 0.
    if (lines < -1 || lines > 32767) return 3;
    return static_cast<int16_t>(lines);
}

void SetTimberKindTips() {
    if (!app().PlanWindowOpen) return;
    for (int i = 1; i <= 12; ++i) {
        std::string name = planEditorHooks().TimberKindName(i);
        // The two control arrays are indexed differently: kind 1 is element 0 of the first and
        // element 1 of the second.
        planEditorHooks().SetToolTip("ZaisyuSelect", i - 1, name);
        planEditorHooks().SetToolTip("ZaisyuSelect2", i, name);
    }
}

}  // namespace core
