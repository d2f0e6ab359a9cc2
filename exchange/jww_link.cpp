#include "exchange/jww_link.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <sstream>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "core/paths.h"
#include "core/app_services.h"
#include "core/app_state.h"
#include "core/command_error.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/settings_store.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "datafile/new_project.h"
#include "edit/occupancy.h"
#include "exchange/import_rules.h"
#include "exchange/jww_reader.h"
#include "plan_geometry/grid_positions.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace exchange {

namespace {

constexpr int kMaxLinkGrid = 1001;  // grid records per direction
constexpr double kOnGrid = 0.1;     // mm
// What the general items' boxes hold (characters): the project name's one-line box takes as
// many as any one-line box, the comment's 80.
constexpr int32_t kProjectNameChars = 32767;
constexpr int32_t kCommentChars = 80;
// The longest line a record can be: a title of as many double-byte characters as the project
// name holds, with the record's words, quotes and blanks. A longer line is no record of this
// program's, and is refused before any of it is copied.
constexpr size_t kMaxRecordBytes = 2 * static_cast<size_t>(kProjectNameChars) + 1024;

struct LinkMark {
    double x = 0, y = 0, size = 0;
    int storey = 1;
};
struct LinkLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int storey = 1;
};
struct LinkGrid {
    double position = 0;
    std::string name;
};
// A project text as the general items will hold it, and whether the file's was longer.
struct LinkFileText {
    std::string text;
    bool cut = false;
};

// What one link file holds.
struct LinkFile {
    std::array<std::vector<LinkGrid>, 2> grid;  // the first kMaxLinkGrid of each direction
    std::array<size_t, 2> gridRecords{};        // all of them
    std::vector<LinkMark> circles, boxes;
    std::array<std::vector<LinkLine>, 4> lines;  // kinds 1-4
    std::optional<LinkFileText> title, comment;
    // What was read otherwise than the file gives it, for the message log.
    std::vector<std::string> notes;
};

// The members the file gives, by grid indices, ready to enter.
struct LinkMembers {
    std::array<std::vector<core::ColumnRecord>, 4> columns;  // storey 1-3
    std::array<std::vector<core::BearingWallRecord>, 4> bearingWalls;
    std::array<std::vector<core::WallRecord>, 4> walls;
    std::array<std::vector<core::BeamRecord>, 4> beams;  // level = storey
    int highestStorey = 0;
    std::vector<std::string> log;  // members left out, for the message log
};

constexpr const char* kLogPrefix = "jww リンクファイル: ";

void ShowLinkMessage(const std::string& text) {
    platform::ui().MessageBox(text, core::app().ProgramTitle, platform::BoxButtons::Ok,
                              platform::BoxIcon::Warning);
}

std::vector<double> Numbers(const std::string& args, size_t needed) {
    std::vector<double> out(needed, 0.0);
    std::stringstream in(args);
    std::string piece;
    for (size_t k = 0; k < needed && std::getline(in, piece, ','); ++k)
        out[k] = core::ParseNumberOf(piece);
    return out;
}

// What the fields of a column mark and of a member line take, as a refusal names them.
struct LinkField {
    const char* name;
    const char* takes;  // for a size, its rule's words
    bool size = false;  // a column's size, held to its box's rule (ColumnSizeMm)
};
constexpr const char* kCoordinateTakes = "mm の数値";
constexpr const char* kStoreyTakes = "1, 2, 3 の数値（ほかの値は 1 階）";
constexpr LinkField kMarkFields[4] = {{"X", kCoordinateTakes},
                                      {"Y", kCoordinateTakes},
                                      {"寸法", nullptr, true},
                                      {"階", kStoreyTakes}};
constexpr LinkField kLineFields[5] = {{"X1", kCoordinateTakes},
                                      {"Y1", kCoordinateTakes},
                                      {"X2", kCoordinateTakes},
                                      {"Y2", kCoordinateTakes},
                                      {"階", kStoreyTakes}};

// The refusal of a record whose field is given and is no number, or a mark whose size no
// column has (as the column box holds it): its line, its record word, the field, the text and
// what the field takes. A missing or empty field is 0, as the link file's format reads it.
std::optional<std::string> FieldRefusal(const std::string& args, const LinkField* fields,
                                        size_t count, size_t lineNumber, const std::string& word,
                                        const std::string& path) {
    std::stringstream in(args);
    std::string piece;
    for (size_t k = 0; k < count && std::getline(in, piece, ','); ++k) {
        // An empty size is one not given, which the link file's format reads as 0.
        if (fields[k].size && core::Trim(piece).empty()) continue;
        const auto v = core::TypedNumber(piece);
        const char* wrong = !v ? "は数値ではありません"
                            : fields[k].size && !ColumnSizeMm().Holds(*v) ? "は範囲外です"
                                                                          : nullptr;
        if (wrong != nullptr)
            return "リンクファイルの " + std::to_string(lineNumber) + " 行目（" + word + "）の " +
                   fields[k].name + "「" + core::LeftChars(core::Trim(piece), 32) + "」" + wrong +
                   "（" + fields[k].name + " は " +
                   (fields[k].size ? ColumnSizeMm().Takes() : std::string(fields[k].takes)) +
                   "）。(" + path + ")";
    }
    return std::nullopt;
}

// Whether field k (from 0) of the arguments begins with a number as the number reader takes
// one (blanks anywhere, full-width digits); a field that does not reads as 0, a position it
// does not give.
bool NumberGiven(const std::string& args, size_t k) {
    std::stringstream in(args);
    std::string piece;
    for (size_t j = 0; j <= k; ++j)
        if (!std::getline(in, piece, ',')) return false;
    core::NormaliseNumberText(piece);
    std::string s;
    for (char c : piece)
        if (c != ' ' && c != '\t' && c != '\n') s.push_back(c);
    const auto digit = [&s](size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; };
    if (s.size() >= 2 && s[0] == '&') return true;  // a hexadecimal or octal integer
    const size_t i = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    return digit(i) || (i < s.size() && s[i] == '.' && digit(i + 1));
}

int StoreyOf(double v) {
    return v == 1 || v == 2 || v == 3 ? static_cast<int>(v) : 1;
}

// The storey of a record's field k: a storey given that is none of 1, 2, 3 is read as 1, with a
// note naming the line; a storey not given is 1 without one.
int StoreyOf(const std::vector<double>& v, const std::string& args, size_t k, size_t lineNumber,
             const std::string& word, LinkFile& f) {
    const int storey = StoreyOf(v[k]);
    if (storey != v[k] && NumberGiven(args, k))
        f.notes.push_back("リンクファイルの " + std::to_string(lineNumber) + " 行目（" + word +
                          "）の階 " + core::FormatDoubleFixed(v[k], 1) +
                          " は 1, 2, 3 のいずれでもないので、1 階として読み込みました。");
    return storey;
}

// Whether the line begins with "JWW" in either case after blanks: only such a line is a record.
bool RecordLine(std::string_view raw) {
    const size_t at = raw.find_first_not_of(' ');
    if (at == std::string_view::npos || raw.size() - at < 3) return false;
    for (size_t k = 0; k < 3; ++k) {
        const char c = static_cast<char>(raw[at + k] & ~0x20);
        if (c != "JWW"[k]) return false;
    }
    return true;
}

// A project text from the file, cut to what its box in the general items holds.
LinkFileText CutProjectText(const std::string& text, int32_t maxChars) {
    LinkFileText t{core::LeftChars(text, maxChars), false};
    t.cut = t.text.size() < text.size();
    return t;
}

// Reads the records of the file into f, or gives the refusal: a record line longer than any
// record can be (the reading stops there, before the line is copied), a field of a column mark
// or member line that is no number, a mark's size no column has, or more column marks or
// member lines of a kind than the import's tables take (the reading stops there too: a file far
// too large is refused at once). Grid records beyond the tables' size are counted, not kept.
std::optional<std::string> ParseLinkFile(const std::string& bytes, const std::string& path,
                                         LinkFile& f) {
    const auto& plan = core::plan();
    const size_t limit = static_cast<size_t>(std::max<int16_t>(plan.MaxGrid, 0)) *
                             static_cast<size_t>(std::max<int16_t>(plan.MaxGrid, 0)) +
                         1;
    const std::string tooMany =
        "部材数または部材寸法が本プログラムで扱える範囲を超えています。(" + path + ")";
    size_t at = 0;
    size_t lineNumber = 0;
    while (at < bytes.size()) {
        // A line ends in CR LF, LF or CR alone (CP932 never has either byte inside a character).
        size_t end = bytes.find_first_of("\r\n", at);
        if (end == std::string::npos) end = bytes.size();
        const std::string_view raw(bytes.data() + at, end - at);
        at = end + 1;
        if (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n') ++at;
        ++lineNumber;
        if (!RecordLine(raw)) continue;
        if (raw.size() > kMaxRecordBytes)
            return "リンクファイルの " + std::to_string(lineNumber) + " 行目が長すぎます（" +
                   std::to_string(raw.size()) + " バイト、1 行は " +
                   std::to_string(kMaxRecordBytes) + " バイトまで）。(" + path + ")";
        const std::string line = core::UpperCase(core::Trim(core::Cp932ToUtf8(std::string(raw))));
        if (!line.starts_with("JWW")) continue;
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        const std::string args = line.substr(open + 1, close - open - 1);
        auto has = [&line](const char* word) { return line.find(word) != std::string::npos; };
        if (has("JWWTML.SETXTORI") || has("JWWTML.SETYTORI")) {
            const auto v = Numbers(args, 2);
            const int d = has("JWWTML.SETXTORI") ? 0 : 1;
            auto& grid = f.grid[static_cast<size_t>(d)];
            // A position that is no number is kept as NaN, which the grid check refuses.
            const double position = NumberGiven(args, static_cast<size_t>(d))
                                        ? v[static_cast<size_t>(d)]
                                        : std::numeric_limits<double>::quiet_NaN();
            if (grid.size() < static_cast<size_t>(kMaxLinkGrid))
                grid.push_back({position, QuotedText(args)});
            ++f.gridRecords[static_cast<size_t>(d)];
        } else if (has("JWWTML.BOXC") || has("JWWTML.CIRCLEC")) {
            const std::string word = has("JWWTML.BOXC") ? "JWWTML.BOXC" : "JWWTML.CIRCLEC";
            if (auto refusal = FieldRefusal(args, kMarkFields, 4, lineNumber, word, path))
                return refusal;
            const auto v = Numbers(args, 4);
            if (f.circles.size() + f.boxes.size() >= limit) return tooMany;
            (has("JWWTML.BOXC") ? f.boxes : f.circles)
                .push_back({v[0], v[1], v[2], StoreyOf(v, args, 3, lineNumber, word, f)});
        } else if (has("JWWTML.TITLE")) {
            f.title = CutProjectText(QuotedText(args), kProjectNameChars);
        } else if (has("JWWTML.COMMENT")) {
            f.comment = CutProjectText(QuotedText(args), kCommentChars);
        } else {
            for (int kind = 1; kind <= 4; ++kind) {
                const std::string word = "JWWTML.LINE" + std::to_string(kind);
                if (!has(word.c_str())) continue;
                if (auto refusal = FieldRefusal(args, kLineFields, 5, lineNumber, word, path))
                    return refusal;
                const auto v = Numbers(args, 5);
                auto& lines = f.lines[static_cast<size_t>(kind - 1)];
                if (lines.size() >= limit) return tooMany;
                lines.push_back(
                    {v[0], v[1], v[2], v[3], StoreyOf(v, args, 4, lineNumber, word, f)});
            }
        }
    }
    return std::nullopt;
}

// The file's grid indices (from 1) of the first intersection within 0.1 mm of (x, y).
std::optional<std::pair<int16_t, int16_t>> FindGridIntersection(const LinkFile& f, size_t nX,
                                                                size_t nY, double x, double y) {
    for (size_t i = 0; i < nX; ++i) {
        if (!(std::fabs(f.grid[0][i].position - x) < kOnGrid)) continue;
        for (size_t j = 0; j < nY; ++j)
            if (std::fabs(f.grid[1][j].position - y) < kOnGrid)
                return std::pair{static_cast<int16_t>(i + 1), static_cast<int16_t>(j + 1)};
    }
    return std::nullopt;
}

// The grid line's name in the file, or its number when it has none.
std::string GridLabel(const LinkFile& f, int direction, int16_t index) {
    const std::string name =
        core::Trim(f.grid[static_cast<size_t>(direction)][static_cast<size_t>(index - 1)].name);
    return name.empty() ? std::to_string(index) : name;
}

// What the number reader gives for an infinite number (it caps larger ones there): no position.
constexpr double kNoPosition = 1e30;

// The refusal of a file the plan cannot take, or nothing: neither grid lines nor members, no grid
// line in one direction (members could stand nowhere, and the plan would lose all of its own),
// more grid lines than the plan has, a position that is no number, grid lines that do not
// ascend or lie farther apart than a spacing can, or positions the plan
// cannot hold once the file's spacings are set beside the plan's own.
std::optional<std::string> CheckGrid(const LinkFile& f, const std::string& path) {
    const auto& plan = core::plan();
    const bool members =
        !f.circles.empty() || !f.boxes.empty() ||
        std::any_of(f.lines.begin(), f.lines.end(), [](const auto& l) { return !l.empty(); });
    if (f.grid[0].empty() && f.grid[1].empty() && !members)
        return "通り芯と部材のデータがありません。(" + path + ")";
    for (int d = 0; d <= 1; ++d)
        if (f.grid[static_cast<size_t>(d)].empty())
            return std::string(d == 0 ? "X" : "Y") + "方向の通り芯のデータがありません。(" + path +
                   ")";
    for (int d = 0; d <= 1; ++d) {
        const auto& g = f.grid[static_cast<size_t>(d)];
        const size_t records = f.gridRecords[static_cast<size_t>(d)];
        if (records > static_cast<size_t>(
                          std::min<int>(kMaxLinkGrid, plan.GridCount[static_cast<size_t>(d)])))
            return "グリッド数が" + std::to_string(records) + "必要ですが、本プログラムは" +
                   std::to_string(plan.GridCount[static_cast<size_t>(d)]) + "しか扱えません。(" +
                   path + ")";
        // Each refusal names the lines by the file's names and says what is wrong with them.
        const std::string axis = d == 0 ? "X" : "Y";
        const auto label = [&](size_t k) { return GridLabel(f, d, static_cast<int16_t>(k + 1)); };
        const auto at = [&](size_t k) {
            return label(k) + "（" + core::FormatDoubleFixed(g[k].position, 1) + "）";
        };
        for (size_t k = 0; k < g.size(); ++k)
            if (!std::isfinite(g[k].position) || std::fabs(g[k].position) >= kNoPosition)
                return axis + "方向の通り芯 " + label(k) + " の位置が数値として扱えません。(" +
                       path + ")";
        for (size_t k = 1; k < g.size(); ++k) {
            const double spacing = std::nearbyint((g[k].position - g[k - 1].position) * 100.0);
            if (!(spacing > 0))
                return axis + "方向の通り芯 " + at(k - 1) + " と " + at(k) +
                       " の位置が昇順ではありません。(" + path + ")";
            if (spacing > 2.0e9)
                return axis + "方向の通り芯 " + at(k - 1) + " と " + at(k) +
                       " の間隔が本プログラムで扱える範囲を超えています。(" + path + ")";
        }
        const auto spacingAt = [&](int k) {
            if (k >= 1 && static_cast<size_t>(k) < g.size())
                return static_cast<int32_t>(std::nearbyint(
                    (g[static_cast<size_t>(k)].position - g[static_cast<size_t>(k) - 1].position) *
                    100.0));
            return plan.GridSpacingTable(d, k);
        };
        if (!geometry::GridSpacingsFit(spacingAt))
            return "通り芯の位置が本プログラムで扱える範囲を超えています。(" + path + ")";
    }
    return std::nullopt;
}

// A coordinate of the file in a log line, mm with one decimal.
std::string Mm(double v) {
    return core::FormatDoubleFixed(v, 1);
}

// A member as the import's log names it: kind, storey and its two grid points by the file's
// names, as in "壁 1階 (X3,A X3,B)".
std::string MemberPlace(const LinkFile& f, const char* kind, int storey, int16_t x1, int16_t y1,
                        int16_t x2, int16_t y2) {
    return std::string(kind) + " " + std::to_string(storey) + "階 (" + GridLabel(f, 0, x1) + "," +
           GridLabel(f, 1, y1) + " " + GridLabel(f, 0, x2) + "," + GridLabel(f, 1, y2) + ")";
}

// The members the file gives, or the refusal of a file whose members do not fit the plan's
// tables (the collection stops at the first table that overflows). A wall, bearing wall or
// beam at the place of one already taken is left out, and the import's log says so.
std::optional<std::string> CollectMembers(const LinkFile& f, const std::string& path,
                                          LinkMembers& m) {
    const auto& plan = core::plan();
    const std::string refusal =
        "部材数または部材寸法が本プログラムで扱える範囲を超えています。(" + path + ")";
    auto capacity = [](int32_t c) { return static_cast<size_t>(std::max<int32_t>(c, 0)); };
    const size_t nX = std::min<size_t>(
        f.grid[0].size(), static_cast<size_t>(std::max<int16_t>(plan.GridCount[0], 0)));
    const size_t nY = std::min<size_t>(
        f.grid[1].size(), static_cast<size_t>(std::max<int16_t>(plan.GridCount[1], 0)));
    std::set<std::tuple<int, size_t, size_t>> taken;
    for (const auto* marks : {&f.circles, &f.boxes}) {
        for (const LinkMark& mark : *marks) {
            const double size = std::nearbyint(mark.size);
            if (!(std::fabs(mark.size) <= 32767.0)) return refusal;
            bool landed = false;
            for (size_t j = 0; j < nX; ++j) {
                if (!(std::fabs(f.grid[0][j].position - mark.x) < kOnGrid)) continue;
                for (size_t n = 0; n < nY; ++n) {
                    if (!(std::fabs(f.grid[1][n].position - mark.y) < kOnGrid)) continue;
                    landed = true;
                    m.highestStorey = std::max(m.highestStorey, mark.storey);
                    if (!taken.insert({mark.storey, j, n}).second) continue;
                    auto& columns = m.columns[static_cast<size_t>(mark.storey)];
                    if (size < 0 || columns.size() >= capacity(plan.ColumnCapacity)) return refusal;
                    core::ColumnRecord c;
                    c.X = static_cast<int16_t>(j + 1);
                    c.Y = static_cast<int16_t>(n + 1);
                    c.Size = static_cast<int16_t>(size);
                    c.Grade = 1;
                    c.TenonWidth = c.TenonDepth = -10;
                    c.HeadHardware = c.BaseHardware = -1;
                    columns.push_back(c);
                }
            }
            if (!landed)
                m.log.push_back("柱 " + std::to_string(mark.storey) + "階 (" + Mm(mark.x) + "," +
                                Mm(mark.y) + ") 通り芯の交点にないので読み込みません。");
        }
    }
    // Members already taken, by table (1 bearing walls, 2 walls, 3 beams), storey and ends.
    std::set<std::tuple<int, int, int16_t, int16_t, int16_t, int16_t>> placed;
    static constexpr const char* kKindNames[4] = {"耐力壁", "壁", "梁", "梁"};
    for (int kind = 1; kind <= 4; ++kind) {
        for (const LinkLine& l : f.lines[static_cast<size_t>(kind - 1)]) {
            const auto a = FindGridIntersection(f, nX, nY, l.x1, l.y1);
            const auto b = FindGridIntersection(f, nX, nY, l.x2, l.y2);
            const std::string at = std::string(kKindNames[kind - 1]) + " " +
                                   std::to_string(l.storey) + "階 (" + Mm(l.x1) + "," + Mm(l.y1) +
                                   " " + Mm(l.x2) + "," + Mm(l.y2) + ")";
            if (!a || !b) {
                m.log.push_back(at + " 端が通り芯の交点にないので読み込みません。");
                continue;
            }
            const bool alongY = a->first == b->first && a->second != b->second;
            const bool alongX = a->second == b->second && a->first != b->first;
            if (!alongX && !alongY) {
                m.log.push_back(at + (a == b ? " 長さがない" : " 通り芯に沿わない斜めの") +
                                "線なので読み込みません。");
                continue;
            }
            m.highestStorey = std::max(m.highestStorey, l.storey);
            const int16_t x1 = std::min(a->first, b->first), x2 = std::max(a->first, b->first);
            const int16_t y1 = std::min(a->second, b->second), y2 = std::max(a->second, b->second);
            const auto s = static_cast<size_t>(l.storey);
            if (!placed.insert({std::min(kind, 3), l.storey, x1, y1, x2, y2}).second) {
                m.log.push_back(MemberPlace(f, kKindNames[kind - 1], l.storey, x1, y1, x2, y2) +
                                " 同じ位置に既にあるので読み込みません。");
                continue;
            }
            if (kind == 1) {
                if (m.bearingWalls[s].size() >= capacity(plan.CapacityLimits[1])) return refusal;
                core::BearingWallRecord w;
                w.X1 = x1, w.X2 = x2, w.Y1 = y1, w.Y2 = y2;
                m.bearingWalls[s].push_back(w);
            } else if (kind == 2) {
                if (m.walls[s].size() >= capacity(plan.WallCapacity)) return refusal;
                core::WallRecord w;
                w.X1 = x1, w.X2 = x2, w.Y1 = y1, w.Y2 = y2;
                m.walls[s].push_back(w);
            } else {
                if (m.beams[s].size() >= capacity(plan.CapacityLimits[0])) return refusal;
                core::BeamRecord r;
                r.StartX = x1, r.EndX = x2, r.StartY = y1, r.EndY = y2;
                r.Kind = static_cast<int16_t>(kind == 3 ? 1 : 2);
                m.beams[s].push_back(r);
            }
        }
    }
    return std::nullopt;
}

// Sets a project text the file gives; the message log says so when it was cut.
void SetProjectText(size_t entry, const LinkFileText& text, int32_t maxChars, const char* name) {
    core::general().ProjectTexts[entry] = text.text;
    if (text.cut)
        core::AddMessageLine(std::string(kLogPrefix) + name + "が長すぎるので、初めの " +
                             std::to_string(maxChars) + " 文字を読み込みました。");
}

// Replaces the plan by the file's; answers how many of the file's walls, bearing walls and beams
// were left out, each named in the message log: those at the place of one already taken, and
// those the occupancy rebuild removes because they cannot stand where they are (they overlap
// another member, or a column stands in their way).
size_t ApplyLinkFile(const LinkFile& f, const LinkMembers& m) {
    auto& plan = core::plan();
    datafile::ClearMemberCounts();
    core::app().DataModified = -1;
    if (f.title) SetProjectText(0, *f.title, kProjectNameChars, "物件名");
    if (f.comment) SetProjectText(7, *f.comment, kCommentChars, "コメント");
    for (int d = 0; d <= 1; ++d) {
        const auto& g = f.grid[static_cast<size_t>(d)];
        for (size_t k = 1; k <= g.size(); ++k) {
            plan.GridNamesTyped(d, static_cast<int>(k)) = g[k - 1].name;
            if (k < g.size())
                plan.GridSpacingTable(d, static_cast<int>(k)) = static_cast<int32_t>(
                    std::nearbyint((g[k].position - g[k - 1].position) * 100.0));
        }
    }
    core::GridNameText();
    geometry::BuildGridPositions();
    for (int s = 1; s <= 3; ++s) {
        const auto k = static_cast<size_t>(s);
        for (const auto& c : m.columns[k]) plan.ColumnTable[s][plan.ColumnCount[s]++] = c;
        for (const auto& w : m.bearingWalls[k])
            plan.BearingWallTable[s][plan.BearingWallCount[s - 1]++] = w;
        for (const auto& w : m.walls[k]) plan.WallTable[s][plan.WallCount[s - 1]++] = w;
        for (const auto& b : m.beams[k]) plan.BeamTable[s][plan.BeamCount[s]++] = b;
    }
    const int16_t before = plan.StoreyCount;
    if (m.highestStorey == 3 && plan.StoreyCount < 3) plan.StoreyCount = 3;
    if (m.highestStorey == 2 && plan.StoreyCount < 2) plan.StoreyCount = 2;
    if (plan.StoreyCount != before) core::SetStoreyNames(true);
    std::vector<core::RemovedMember> removed;
    core::RebuildOccupancyMap(removed);
    core::InvalidateResults(0);
    for (const std::string& line : f.notes) core::AddMessageLine(kLogPrefix + line);
    for (const std::string& line : m.log) core::AddMessageLine(kLogPrefix + line);
    for (const core::RemovedMember& r : removed) {
        const char* kind = r.code == 266 ? "耐力壁" : r.code == 265 ? "壁" : "梁";
        core::AddMessageLine(kLogPrefix + MemberPlace(f, kind, r.level, r.x0, r.y0, r.x1, r.y1) +
                             " ほかの部材と重なるなど入力できない位置なので読み込みません。");
    }
    return m.log.size() + removed.size();
}

// What an import changes, as it was before: the plan, the two project texts, the modified
// flag and the message log. An import that fails half-way puts it all back.
class ProjectBeforeImport {
  public:
    ProjectBeforeImport()
        : plan_(core::plan()),
          title_(core::general().ProjectTexts[0]),
          comment_(core::general().ProjectTexts[7]),
          dataModified_(core::app().DataModified),
          messageText_(core::app().MessageText),
          messageLinks_(core::app().CalcMessageLinks),
          messageCount_(core::app().MessageCount),
          errorLines_(core::app().ErrorLineCount) {}

    void PutBack() noexcept {
        static_assert(std::is_nothrow_move_assignable_v<core::Plan>);
        core::plan() = std::move(plan_);
        core::general().ProjectTexts[0].swap(title_);
        core::general().ProjectTexts[7].swap(comment_);
        auto& a = core::app();
        a.DataModified = dataModified_;
        a.MessageText.swap(messageText_);
        a.CalcMessageLinks.swap(messageLinks_);
        a.MessageCount = messageCount_;
        a.ErrorLineCount = errorLines_;
    }

  private:
    core::Plan plan_;
    std::string title_, comment_;
    int16_t dataModified_;
    std::string messageText_;
    std::vector<core::CalcMessageLink> messageLinks_;
    int16_t messageCount_;
    int32_t errorLines_;
};

// Reads, checks and applies the file; false after the refusal's box. The project changes only
// in the last step, and comes back whole when that step fails.
bool ImportLinkBytes(const std::string& path, const std::string& bytes) {
    LinkFile f;
    if (auto refusal = ParseLinkFile(bytes, path, f)) {
        ShowLinkMessage(*refusal);
        return false;
    }
    if (auto refusal = CheckGrid(f, path)) {
        ShowLinkMessage(*refusal);
        return false;
    }
    LinkMembers m;
    if (auto refusal = CollectMembers(f, path, m)) {
        ShowLinkMessage(*refusal);
        return false;
    }
    size_t leftOut = 0;
    {
        ProjectBeforeImport before;
        try {
            leftOut = ApplyLinkFile(f, m);
        } catch (...) {
            before.PutBack();
            if (const auto& repaint = core::messageWindowHooks().RepaintMessages) repaint();
            throw;
        }
    }
    // One box for all the members left out, however many: the log names each. The import is
    // done by now; a failure to show the list is told as what it is.
    if (leftOut > 0) {
        try {
            if (jwwLinkHooks().showMessageWindow) jwwLinkHooks().showMessageWindow();
            ShowLinkMessage("入力できない部材 " + std::to_string(leftOut) +
                            " 個を読み込みませんでした。一覧はメッセージウィンドウにあります。(" +
                            path + ")");
        } catch (const std::exception& e) {
            ShowLinkMessage(core::CommandErrorText(e));
        }
    }
    return true;
}

// The box for an import that failed: the file, and why.
void ShowImportFailure(const std::string& path, const std::exception* e) {
    std::string text = "リンクファイルを読み込めませんでした。(" + path + ")";
    if (e != nullptr) text += "\r\n" + core::CommandErrorText(*e);
    ShowLinkMessage(text);
}

}  // namespace

JwwLinkHooks& jwwLinkHooks() {
    static JwwLinkHooks hooks;
    return hooks;
}

std::string QuotedText(const std::string& text) {
    const size_t first = text.find('"'), last = text.rfind('"');
    if (first == std::string::npos || last == first) return "";
    return text.substr(first + 1, last - first - 1);
}

std::string GetJwwFolder() {
    return platform::Settings(core::kSettingsApplication).Get("JWW", "JWF", "");
}

std::string JwwLinkPath() {
    std::string folder = GetJwwFolder();
    if (folder.empty()) folder = "c:\\jww";
    // The folder keeps its own kind of separator; a Windows-style folder gets "\".
    const char sep = folder.find('/') != std::string::npos ? '/' : '\\';
    if (folder.back() != '/' && folder.back() != '\\') folder += sep;
    return folder + "tmldata.txt";
}

bool ReadJwwLinkBytes(const std::string& path, const std::string& bytes) {
    // No failure of the import ends the command, nor leaves the project half-changed.
    try {
        return ImportLinkBytes(path, bytes);
    } catch (const std::exception& e) {
        ShowImportFailure(path, &e);
    } catch (...) {
        ShowImportFailure(path, nullptr);
    }
    return false;
}

bool ReadJwwLinkFile(const std::string& path) {
    // Only a regular file is read; a folder or FIFO cannot be opened as a link file.
    platform::WholeFile file;
    try {
        file = platform::ReadRegularFile(path, platform::kMaxOutsideFileBytes);
    } catch (const std::exception& e) {
        ShowImportFailure(path, &e);
        return false;
    }
    if (file.fault == platform::FileReadFault::Missing) {
        ShowLinkMessage("ファイルが見つかりません。(" + path + ")");
        return false;
    }
    if (file.fault == platform::FileReadFault::TooLarge) {
        ShowLinkMessage("ファイルが大きすぎます。(" + path + ")");
        return false;
    }
    if (file.fault != platform::FileReadFault::None) {
        ShowLinkMessage("ファイルのオープンに失敗しました。(" + path + ")\r\n" +
                        core::FileReadFaultText(file.fault));
        return false;
    }
    return ReadJwwLinkBytes(path, file.bytes);
}

void ImportJwwLink() {
    core::CloseWorkWindows();
    ReadJwwLinkFile(JwwLinkPath());
    if (jwwLinkHooks().showPlanWindow) jwwLinkHooks().showPlanWindow();
}

}  // namespace exchange
