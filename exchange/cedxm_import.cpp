#include "exchange/cedxm_import.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "calc/driver/driver_state.h"
#include "calc/driver/preparation.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/fatal_error.h"
#include "core/fields.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "datafile/new_project.h"
#include "datafile/read_file.h"
#include "edit/member_edit.h"
#include "edit/occupancy.h"
#include "exchange/cedxm_settings.h"
#include "plan_geometry/grid_positions.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace exchange {

// ---- cGrid ----

bool cGrid::add(int32_t position, const std::string& name) {
    for (const auto& e : entries_) {
        if (std::llabs(static_cast<long long>(e.first) - position) < 100) return true;
    }
    if (static_cast<int>(entries_.size()) >= kMaxCollectorEntries) return false;
    entries_.emplace_back(position, name);
    return true;
}

void cGrid::finish() {
    // Positions are at least 1 mm apart, so the order is the same for any sort.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

int16_t cGrid::GetGrid(int32_t& position, std::string& name) {
    if (read_ >= entries_.size()) return -1;
    position = entries_[read_].first;
    name = entries_[read_].second;
    ++read_;
    return 0;
}

std::optional<int32_t> ToHundredths(double mm) {
    const double v = mm * 100.0;
    if (!std::isfinite(v) || std::fabs(v) > 1e9) return std::nullopt;
    return static_cast<int32_t>(std::nearbyint(v));
}

std::string BraceLean(const std::array<int32_t, 3>& s, const std::array<int32_t, 3>& e,
                      int16_t topCode) {
    bool mirror = false;
    if (s[0] == e[0]) {
        mirror = s[1] > e[1];
    } else if (s[1] == e[1]) {
        mirror = s[0] > e[0];
    }
    bool n;
    if (topCode == 0) {
        n = true;
    } else if (topCode == 1) {
        n = false;
    } else {
        n = e[2] < s[2];
    }
    if (mirror) n = !n;
    return n ? "N" : "Z";
}

int16_t BraceClass(int32_t width, int32_t thickness) {
    if (width != 90) return 0;
    switch (thickness) {
        case 15:
            return 1;
        case 30:
            return 2;
        case 45:
            return 3;
        case 90:
            return 4;
        default:
            return 0;
    }
}

std::string ImportLogPath() {
    return core::app().WorkFolder + "CEDXMr.log";
}

namespace {

// ---- The state of one import ----

struct ImportState {
    std::array<std::vector<int32_t>, 2> GridPositions;
    std::array<std::vector<std::string>, 2> GridNames;
    std::vector<std::string> SpeciesNames;
    bool SpeciesNameCut = false;
    // Texts of the file longer than the project's fields hold, cut to what they hold.
    bool GridNameCut = false;
    bool IdCut = false;
    bool NoteCut = false;
    std::array<float, 11> StructureLevels{};
    std::array<CedxmOriginEntry, 2> Origin{};
    std::array<cGrid, 2> Collectors;
    // The storey count the project has once the file's property is read: both passes judge
    // oblique members by it, so that the species of every member imported were collected.
    int16_t StoreyCount = 0;
    // Set when the file passes a bound of the import's tables: the import stops before
    // anything changes.
    std::string Refusal;
    // The log.
    std::ofstream Log;
    bool LogOpen = false;
    // A check that changes nothing: no line goes to the log or the message window.
    bool Silent = false;
    std::vector<std::string> Queue;
};

ImportState& importState() {
    static ImportState state;
    return state;
}

void QueueLogLine(const std::string& text, bool newBatch) {
    auto& q = importState().Queue;
    if (newBatch) q.clear();
    q.push_back(text);
}

void FlushLogLines(int level) {
    auto& st = importState();
    if (st.Silent) {
        st.Queue.clear();
        return;
    }
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d:", std::clamp(level, 0, 99));
    for (const std::string& line : st.Queue) {
        if (st.LogOpen) st.Log << core::Utf8ToCp932(prefix + line) << "\r\n";
        if (level >= 30) core::AddMessageLine(line);
    }
    st.Queue.clear();
}

void LogBatch(const std::string& text, int level) {
    QueueLogLine(text, true);
    FlushLogLines(level);
}

// The rounded 16-bit value of a number text; nothing when it does not fit.
std::optional<int16_t> Integer16(const std::string& text) {
    const double v = std::nearbyint(core::ParseNumberOf(text));
    if (!(v >= -32768 && v <= 32767)) return std::nullopt;
    return static_cast<int16_t>(v);
}

int32_t Integer32(const std::string& text) {
    const double v = std::nearbyint(core::ParseNumberOf(text));
    if (!(v >= -2147483647.0 && v <= 2147483647.0)) return 0;
    return static_cast<int32_t>(v);
}

// A point text "x,y[,z]" in 1/100 mm; nothing when a coordinate does not convert.
std::optional<std::array<int32_t, 3>> PointOf(const std::string& text) {
    std::vector<std::string> parts;
    std::string rest;
    const int16_t n = core::SplitFieldsAll(text, parts, 3, rest, ',');
    std::array<int32_t, 3> p{};
    for (int i = 0; i < 3; ++i) {
        const double mm = i < n ? core::ParseNumberOf(parts[static_cast<size_t>(i)]) : 0.0;
        const auto h = ToHundredths(mm);
        if (!h) return std::nullopt;
        p[static_cast<size_t>(i)] = *h;
    }
    return p;
}

// The two end points of a segment text: its first two blank-separated fields.
bool SegmentOf(const std::string& text, std::array<int32_t, 3>& a, std::array<int32_t, 3>& b) {
    std::vector<std::string> fields;
    std::string rest;
    const int16_t n = core::SplitFields(text, fields, 2, rest);
    const auto pa = PointOf(n >= 1 ? fields[0] : std::string());
    const auto pb = PointOf(n >= 2 ? fields[1] : std::string());
    if (!pa || !pb) return false;
    a = *pa;
    b = *pb;
    return true;
}

// Grid index (from 1) of a position among the collected lines of a direction; 0 when none.
int16_t GridIndex(int d, int32_t position) {
    const auto& list = importState().GridPositions[static_cast<size_t>(d)];
    for (size_t k = 0; k < list.size(); ++k)
        if (list[k] == position) return static_cast<int16_t>(k + 1);
    return 0;
}

void Offer(const std::array<int32_t, 3>& p) {
    auto& st = importState();
    for (int d = 0; d <= 1; ++d) {
        if (!st.Collectors[static_cast<size_t>(d)].add(p[static_cast<size_t>(d)], "") &&
            st.Refusal.empty())
            st.Refusal = std::string(d == 0 ? "X" : "Y") + "方向のグリッド位置の数が" +
                         std::to_string(kMaxCollectorEntries) + "を超えます。";
    }
}

// ---- Displayed texts ----

std::string Mm(int32_t hundredths) {
    return core::FormatFixedDecimals(static_cast<float>(hundredths / 100.0), 2);
}
std::string ConvertedMm(int d, int32_t hundredths) {
    const auto& list = importState().GridPositions[static_cast<size_t>(d)];
    const int32_t first = list.empty() ? 0 : list[0];
    return Mm(hundredths - first);
}
std::string CoordinateText(const std::array<int32_t, 3>& p) {
    return "(" + Mm(p[0]) + "," + Mm(p[1]) + ")";
}
std::string ConvertedCoordinateText(const std::array<int32_t, 3>& p) {
    return "(" + ConvertedMm(0, p[0]) + "," + ConvertedMm(1, p[1]) + ")";
}
std::string SegmentCoordinateText(const std::array<int32_t, 3>& a,
                                  const std::array<int32_t, 3>& b) {
    return "(" + Mm(a[0]) + "," + Mm(a[1]) + " " + Mm(b[0]) + "," + Mm(b[1]) + ")";
}
std::string ConvertedSegmentText(const std::array<int32_t, 3>& a, const std::array<int32_t, 3>& b) {
    return "(" + ConvertedMm(0, a[0]) + "," + ConvertedMm(1, a[1]) + " " + ConvertedMm(0, b[0]) +
           "," + ConvertedMm(1, b[1]) + ")";
}
std::string GridPointText(int16_t x, int16_t y) {
    const auto& p = core::plan();
    return "(" + p.GridNames(0, x) + "," + p.GridNames(1, y) + ")";
}
std::string GridSegmentText(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const auto& p = core::plan();
    return "(" + p.GridNames(0, x1) + "," + p.GridNames(1, y1) + " " + p.GridNames(0, x2) + "," +
           p.GridNames(1, y2) + ")";
}
std::string StoreyName(int s) {
    return s >= 0 && s <= 4 ? core::plan().StoreyNames[s] : std::string();
}
std::string StoreyLabel(int level) {
    if (level > 4) return StoreyName(level - 4) + "小屋";
    return StoreyName(level);
}
std::string Blanks(const std::string& text) {
    return std::string(core::Utf8ToCp932(text).size(), ' ');
}
std::string IdText(const std::string& id) {
    return id.empty() ? "\"\"" : id;
}
template <size_t N>
std::string ElementText(int code, const std::array<const char*, N>& names) {
    return std::to_string(code) + "[" + names[static_cast<size_t>(code)] + "]";
}
std::string LinkText(const std::string& element, const std::string& id) {
    return "\\\\コード=" + element + "  ID=" + IdText(id);
}

// ---- Texts kept in the project ----

// The first `n` characters of a text; `cut` tells whether it held more. Only the characters
// kept are looked at, so a text of any length costs what is kept of it.
std::string FirstChars(const std::string& text, int32_t n, bool& cut) {
    size_t at = 0;
    for (int32_t chars = 0; chars < n && at < text.size(); ++chars)
        at += core::CharSizeAt(text, at);
    cut = at < text.size();
    return cut ? text.substr(0, at) : text;
}

// A text of the file in a log line: no more characters than an identifier keeps.
std::string Shown(const std::string& text) {
    bool cut = false;
    return FirstChars(text, kCedxmIdChars, cut);
}

// The element identifiers of the records as the project keeps them.
template <class Record>
void BoundIds(std::vector<Record>& records, int count) {
    for (int i = 0; i < count && i < static_cast<int>(records.size()); ++i) {
        bool cut = false;
        std::string& id = records[static_cast<size_t>(i)].Id;
        id = FirstChars(id, kCedxmIdChars, cut);
        if (cut) importState().IdCut = true;
    }
}

// A tag added to a member's note, which keeps at most kCedxmNoteChars characters.
void AppendToNote(std::string& note, const std::string& tag) {
    bool cut = false;
    note = FirstChars(note + tag, kCedxmNoteChars, cut);
    if (cut) importState().NoteCut = true;
}

// ---- Species ----

// The trimmed text cut to its first 10 characters; "樹種の設定なし" for an empty text.
std::string SpeciesKey(const std::string& text, bool& cut) {
    const std::string t = FirstChars(core::Trim(text), 10, cut);
    return t.empty() ? "樹種の設定なし" : t;
}

void CollectSpeciesName(const std::string& text) {
    auto& st = importState();
    bool cut = false;
    const std::string key = SpeciesKey(text, cut);
    if (cut) st.SpeciesNameCut = true;
    if (std::find(st.SpeciesNames.begin(), st.SpeciesNames.end(), key) != st.SpeciesNames.end())
        return;
    if (static_cast<int>(st.SpeciesNames.size()) >= kMaxSpecies) {
        if (st.Refusal.empty())
            st.Refusal = "樹種の数が" + std::to_string(kMaxSpecies) + "を超えます。";
        return;
    }
    st.SpeciesNames.push_back(key);
}

int16_t FindSpeciesSlot(const std::string& text) {
    bool cut = false;
    const std::string key = SpeciesKey(text, cut);
    const auto& table = core::general().TimberStrengthTable;
    for (int k = 1; k <= 12; ++k)
        if (core::Trim(table[static_cast<size_t>(k)].Name) == key) return static_cast<int16_t>(k);
    return -1;
}

using TimberKinds = std::array<core::TimberKind, 13>;

bool KindIsFree(const TimberKinds& table, int k) {
    const auto& kind = table[static_cast<size_t>(k)];
    const std::string name = core::Trim(kind.Name);
    if (!name.empty() && name != "-") return false;
    for (float v : kind.Strengths)
        if (v != 0) return false;
    return true;
}

// The species not yet among the timber kinds of `table`, and its free kinds; with `emptied`,
// as they will be once the kinds are emptied (every kind free, no species present).
void SpeciesNeeds(const TimberKinds& table, bool emptied, int& needed, int& free) {
    needed = 0;
    free = 0;
    if (emptied) {
        needed = static_cast<int>(importState().SpeciesNames.size());
        free = 12;
        return;
    }
    for (const std::string& name : importState().SpeciesNames) {
        bool present = false;
        for (int k = 1; k <= 12; ++k)
            if (core::Trim(table[static_cast<size_t>(k)].Name) == name) present = true;
        if (!present) ++needed;
    }
    for (int k = 1; k <= 12; ++k)
        if (KindIsFree(table, k)) ++free;
}

void AssignSpeciesSlots() {
    auto& g = core::general();
    std::array<bool, 13> used{};
    for (int k = 1; k <= 12; ++k)
        used[static_cast<size_t>(k)] = !KindIsFree(g.TimberStrengthTable, k);
    for (const std::string& name : importState().SpeciesNames) {
        if (FindSpeciesSlot(name) > 0) continue;
        for (int k = 12; k >= 1; --k) {
            if (used[static_cast<size_t>(k)]) continue;
            g.TimberStrengthTable[static_cast<size_t>(k)].Name = name;
            g.TimberMaterialClass[static_cast<size_t>(k)] = 0;
            used[static_cast<size_t>(k)] = true;
            break;
        }
    }
}

// ---- Member steps ----

enum class Mode { Collect, Import };

struct ColumnKind {
    bool target = false;
    int16_t level = 0;
    int spanned = 1;
    const char* word = "柱";
};

ColumnKind ColumnKindOf(int code, int layer) {
    ColumnKind k;
    if (!cedxmSettings().ColumnKindFilter[static_cast<size_t>(code)]) return k;
    switch (code) {
        case 5:
        case 6:
        case 7:
        case 11:
        case 12:
        case 13:
            return k;
        case 14:
            if (layer != 0) return k;
            k = {true, 0, 1, "束"};
            return k;
        case 16:
            // A roof strut stands on the roof framing above storey 層 - 1; on 層 1 there is none.
            if (layer < 2 || layer > 4) return k;
            k = {true, static_cast<int16_t>(layer + 3), 1, "束"};
            return k;
        default:
            break;
    }
    if (layer < 1 || layer > 4) return k;
    k.target = true;
    k.level = static_cast<int16_t>(layer);
    k.spanned = code == 2 ? 2 : code == 3 ? 3 : code == 9 ? 2 : 1;
    return k;
}

bool StrutAboveLevel(int layer, float bottomZ) {
    const auto& levels = importState().StructureLevels;
    const float level = layer >= 0 && layer <= 10 ? levels[static_cast<size_t>(layer)] : 0.0f;
    return bottomZ - static_cast<float>(cedxmSettings().StrutLevelTolerance) > level;
}

template <class Record>
bool WithinElementBound(int count, const char* what) {
    if (count <= kMaxMemberElements) return true;
    auto& st = importState();
    if (st.Refusal.empty())
        st.Refusal =
            std::string(what) + "の数が" + std::to_string(kMaxMemberElements) + "を超えます。";
    return false;
}

void ImportColumns(const CEDXM& doc, Mode mode, bool offer) {
    if (mode == Mode::Import) LogBatch("</構造材情報/柱材>を読み込みます。", 50);
    std::vector<CedxmColumnRecord> records;
    const int count = doc.getColumns("/CADIF/構造材情報", records);
    if (!WithinElementBound<CedxmColumnRecord>(count, "柱材")) return;
    BoundIds(records, count);
    for (int i = 0; i < count; ++i) {
        const CedxmColumnRecord& r = records[static_cast<size_t>(i)];
        const auto code = Integer16(r.KindCode);
        if (!code || *code < 0 || *code > 16) continue;
        const int layer = Integer16(r.Layer).value_or(-1);
        const ColumnKind kind = ColumnKindOf(*code, layer);
        const auto point = PointOf(r.Position);
        if (mode == Mode::Collect) {
            if (!cedxmSettings().ColumnKindFilter[static_cast<size_t>(*code)]) continue;
            CollectSpeciesName(r.Species);
            if (offer && kind.target && point) Offer(*point);
            continue;
        }
        const std::string element = ElementText(*code, kCedxmColumnKindNames);
        QueueLogLine("\tID = " + IdText(r.Id), true);
        if (!kind.target) {
            QueueLogLine("\t\t" + element + "読み込み対象部材ではありません。", false);
            FlushLogLines(0);
            continue;
        }
        const int16_t x = point ? GridIndex(0, (*point)[0]) : 0;
        const int16_t y = point ? GridIndex(1, (*point)[1]) : 0;
        if (x == 0 || y == 0) {
            const std::array<int32_t, 3> p = point.value_or(std::array<int32_t, 3>{});
            const std::string label = StoreyLabel(kind.level);
            QueueLogLine("\t\tグリッドに載らないので変換しません。", false);
            QueueLogLine("\t\t" + label + CoordinateText(p) + "変換前座標", false);
            QueueLogLine("\t\t" + Blanks(label) + ConvertedCoordinateText(p) + "変換後座標", false);
            FlushLogLines(30);
            continue;
        }
        const std::string link = LinkText(element, r.Id);
        const int16_t grade = FindSpeciesSlot(r.Species);
        if (grade < 0) core::ShowFatalError(1700);
        if (*code == 16) {
            const float bottom = static_cast<float>(core::ParseNumberOf(r.BottomZ));
            if (StrutAboveLevel(layer, bottom)) {
                const float level = layer >= 0 && layer <= 10
                                        ? importState().StructureLevels[static_cast<size_t>(layer)]
                                        : 0.0f;
                QueueLogLine("\t\t" + element + "床レベルが合わないので変換しません。", false);
                QueueLogLine(
                    "\t\t下端Z=" + Shown(r.BottomZ) + " 構造基準レベル=" + RealText(level) +
                        " 許容レベル差=" + std::to_string(cedxmSettings().StrutLevelTolerance),
                    false);
                FlushLogLines(30);
                continue;
            }
        }
        const double s1 = core::ParseNumberOf(r.Size1), s2 = core::ParseNumberOf(r.Size2);
        const float sizeCm =
            static_cast<float>(std::clamp(std::min(s1, s2), -99999.0, 99999.0) / 10.0);
        int level = 0;
        bool previous = true;
        for (int p = 0; p < kind.spanned; ++p) {
            const int16_t at = static_cast<int16_t>(kind.level + p);
            const bool attempt = p == 0 || (at <= 4 && previous);
            const bool added =
                attempt && core::AddColumnOrStrut(at, x, y, sizeCm, std::max<int16_t>(grade, 0),
                                                  p == 0 ? 0 : 1, link) == 0;
            const std::string head = p == 0 ? element : Blanks(element);
            if (added) {
                QueueLogLine("\t\t" + head + StoreyLabel(at) + GridPointText(x, y) + "に" +
                                 kind.word + "を追加",
                             false);
                level = 0;
                previous = true;
                continue;
            }
            QueueLogLine("\t\t" + head + StoreyLabel(at) + GridPointText(x, y) +
                             " 他部材と干渉し、変換出来ません。",
                         false);
            level = 30;
            break;
        }
        FlushLogLines(level);
    }
}

// The outcome of an insert that made `pieces` pieces: one line for one piece, the head and a
// line per piece for several, the interference lines (at `refusedLevel`) for none.
void LogPieces(const std::string& head, int16_t pieces, const char* added, int refusedLevel) {
    if (pieces == 1) {
        QueueLogLine(head + added, false);
        FlushLogLines(0);
        return;
    }
    QueueLogLine(head, false);
    if (pieces > 1) {
        const auto& p = core::plan();
        for (int16_t k = 1; k <= pieces; ++k) {
            const core::Piece& piece = p.PieceList[k];
            QueueLogLine("\t\t" + GridSegmentText(piece.X1, piece.Y1, piece.X2, piece.Y2) + added,
                         false);
        }
        FlushLogLines(0);
        return;
    }
    QueueLogLine("\t\t他部材と干渉し、変換出来ません。", false);
    FlushLogLines(refusedLevel);
}

void ImportWalls(const CEDXM& doc, Mode mode) {
    if (mode == Mode::Import) LogBatch("</壁情報/壁材>を読み込みます。", 50);
    std::vector<CedxmWallRecord> records;
    const int count = doc.getWalls("/CADIF/壁情報", records);
    if (!WithinElementBound<CedxmWallRecord>(count, "壁")) return;
    BoundIds(records, count);
    for (int i = 0; i < count; ++i) {
        const CedxmWallRecord& r = records[static_cast<size_t>(i)];
        const auto code = Integer16(r.KindCode);
        if (!code || *code < 0 || *code > 4) continue;
        const int storey = Integer16(r.Layer).value_or(-1);
        std::array<int32_t, 3> a{}, b{};
        const bool points = SegmentOf(r.Segment, a, b);
        const bool straight = points && (a[0] == b[0] || a[1] == b[1]);
        if (mode == Mode::Collect) {
            if (*code <= 1 && storey >= 1 && storey <= 4 && straight) {
                Offer(a);
                Offer(b);
            }
            continue;
        }
        QueueLogLine("\tID = " + IdText(r.Id), true);
        if (storey < 1 || storey > 4) {
            FlushLogLines(0);
            continue;
        }
        const std::string element = ElementText(*code, kCedxmWallKindNames);
        if (*code >= 2) {
            QueueLogLine("\t\t" + element + "読み込み対象部材ではありません。", false);
            FlushLogLines(0);
            continue;
        }
        if (!straight) {
            FlushLogLines(0);
            continue;
        }
        const int16_t x1 = GridIndex(0, a[0]), y1 = GridIndex(1, a[1]);
        const int16_t x2 = GridIndex(0, b[0]), y2 = GridIndex(1, b[1]);
        if (x1 == 0 || y1 == 0 || x2 == 0 || y2 == 0) {
            QueueLogLine("\t\t" + StoreyName(storey) + SegmentCoordinateText(a, b) + "変換前座標",
                         false);
            QueueLogLine("\t\t    " + ConvertedSegmentText(a, b) + "変換後座標", false);
            QueueLogLine("\t\tグリッドに載らないので変換しません。", false);
            FlushLogLines(30);
            continue;
        }
        const int16_t pieces =
            core::AddWall(static_cast<int16_t>(storey), x1, y1, x2, y2, 0, LinkText(element, r.Id));
        LogPieces("\t\t" + StoreyName(storey) + GridSegmentText(x1, y1, x2, y2), pieces,
                  "に壁を追加", 10);
    }
}

struct BeamKind {
    bool target = false;
    int16_t kind = 1;
    int16_t level = 0;
    bool notFirstLayer = false;  // a sill or floor beam given on another 層
};

BeamKind BeamKindOf(int code, int layer) {
    BeamKind k;
    const int L = layer - 1;
    if (!cedxmSettings().BeamKindFilter[static_cast<size_t>(code)]) return k;
    if (L < 0 || L > 4) return k;
    switch (code) {
        case 0:
        case 4:
        case 5:
        case 13:
        case 14:
            k = {true, core::beam_kind::kGeneral, static_cast<int16_t>(L), false};
            break;
        case 1:
        case 2:
            if (layer != 1) {
                k.notFirstLayer = true;
                return k;
            }
            k = {true, code == 1 ? core::beam_kind::kSill : core::beam_kind::kGeneral, 0, false};
            break;
        case 7:
        case 8:
        case 9:
        case 10:
        case 12:
            // Roof framing lies above storey 層 - 1; on 層 1 there is none.
            if (L < 1) return k;
            k = {true, code <= 8 ? core::beam_kind::kGeneral : core::beam_kind::kSecondary,
                 static_cast<int16_t>(L + 4), false};
            break;
        default:
            break;
    }
    return k;
}

// Non-oblique members first, then those ordered by their lower end, in the exchange order of
// the two passes (ties keep the order the exchanges leave).
void OrderHorizontalMembers(std::vector<CedxmBeamRecord>& r, int count) {
    // Pass 1: each oblique entry changes place with the first non-oblique one after it.
    size_t next = 0;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        if (r[i].Direction != 2) continue;
        next = std::max(next, i + 1);
        while (next < static_cast<size_t>(count) && r[next].Direction == 2) ++next;
        if (next >= static_cast<size_t>(count)) break;
        std::swap(r[i], r[next]);
        ++next;
    }
    // Pass 2: the exchange sort of the non-oblique entries by their lower Z.
    for (size_t i = 0; i + 1 < static_cast<size_t>(count); ++i) {
        if (r[i].Direction == 2) continue;
        for (size_t k = i + 1; k < static_cast<size_t>(count); ++k) {
            if (r[k].Direction != 2 && r[k].LowestZ < r[i].LowestZ) std::swap(r[i], r[k]);
        }
    }
}

void ImportHorizontalMembers(const CEDXM& doc, Mode mode, bool offer) {
    if (mode == Mode::Import) LogBatch("</構造材情報/横架材>を読み込みます。", 50);
    std::vector<CedxmBeamRecord> records;
    int count = doc.getBeams("/CADIF/構造材情報", records);
    if (!WithinElementBound<CedxmBeamRecord>(count, "横架材")) return;
    count = parseBeamPoints(records, count);
    BoundIds(records, count);
    std::vector<std::array<int32_t, 3>> starts(static_cast<size_t>(count)),
        ends(static_cast<size_t>(count));
    std::vector<bool> valid(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        CedxmBeamRecord& r = records[static_cast<size_t>(i)];
        const auto a = PointOf(r.StartPoint), b = PointOf(r.EndPoint);
        if (!a || !b) {
            r.Direction = 2;
            r.LowestZ = 0;
            continue;
        }
        r.LowestZ = std::min((*a)[2], (*b)[2]);
        r.MinX = std::min((*a)[0], (*b)[0]);
        r.MaxX = std::max((*a)[0], (*b)[0]);
        r.MinY = std::min((*a)[1], (*b)[1]);
        r.MaxY = std::max((*a)[1], (*b)[1]);
        r.Direction = r.MinY == r.MaxY ? 0 : r.MinX == r.MaxX ? 1 : 2;
    }
    if (mode == Mode::Import) OrderHorizontalMembers(records, count);
    for (int i = 0; i < count; ++i) {
        const CedxmBeamRecord& r = records[static_cast<size_t>(i)];
        const auto a = PointOf(r.StartPoint), b = PointOf(r.EndPoint);
        const auto code = Integer16(r.KindCode);
        if (!code || *code < 0 || *code > 14) continue;
        const int layer = Integer16(r.Layer).value_or(-1);
        const BeamKind kind = BeamKindOf(*code, layer);
        const bool straight = a && b && ((*a)[0] == (*b)[0] || (*a)[1] == (*b)[1]);
        const bool oblique = a && b && !straight;
        const bool accepted =
            kind.target && (straight || (oblique && kind.level > importState().StoreyCount));
        if (mode == Mode::Collect) {
            if (!accepted) continue;
            CollectSpeciesName(r.Species);
            if (offer) {
                Offer(*a);
                Offer(*b);
            }
            continue;
        }
        const std::string element = ElementText(*code, kCedxmBeamKindNames);
        QueueLogLine("\tID = " + IdText(r.Id), true);
        if (!kind.target) {
            QueueLogLine("\t\t" + element + (kind.notFirstLayer ? "層１以外は" : "") +
                             "読み込み対象部材ではありません。",
                         false);
            FlushLogLines(0);
            continue;
        }
        const int L = layer - 1;
        const std::string label =
            StoreyName(L) + "(" + calc::driver().BeamLevelFloorNames[kind.level] + ")";
        if (!accepted) {
            QueueLogLine("\t\t" + element + "対応出来ない斜め材です。", false);
            FlushLogLines(30);
            continue;
        }
        const int16_t x1 = GridIndex(0, (*a)[0]), y1 = GridIndex(1, (*a)[1]);
        const int16_t x2 = GridIndex(0, (*b)[0]), y2 = GridIndex(1, (*b)[1]);
        if (x1 == 0 || y1 == 0 || x2 == 0 || y2 == 0) {
            QueueLogLine("\t\t" + label + SegmentCoordinateText(*a, *b) + "変換前座標", false);
            QueueLogLine("\t\t" + Blanks(label) + ConvertedSegmentText(*a, *b) + "変換後座標",
                         false);
            QueueLogLine("\t\tグリッドに載らないので変換しません。", false);
            FlushLogLines(30);
            continue;
        }
        const int16_t grade = FindSpeciesSlot(r.Species);
        if (grade < 0) core::ShowFatalError(1710);
        const int16_t width = Integer16(r.Size1).value_or(0);
        const int16_t depth = Integer16(r.Size2).value_or(0);
        const int16_t pieces = core::AddBeam(
            kind.level, x1, y1, x2, y2, oblique ? core::beam_kind::kSecondary : kind.kind,
            std::max<int16_t>(grade, 0), width, depth, LinkText(element, r.Id));
        LogPieces("\t\t" + element + label + GridSegmentText(x1, y1, x2, y2), pieces, "に梁を追加",
                  30);
    }
}

struct BraceEntry {
    int32_t thickness = 0;
    std::string id;
    bool present = false;
};

void ImportBraces(const CEDXM& doc, Mode mode) {
    if (mode == Mode::Import) LogBatch("</補助部材情報/補助部材：筋かい>を読み込みます。", 50);
    std::vector<CedxmBraceRecord> records;
    const int count = doc.getBraces("/CADIF/補助部材情報", records);
    if (!WithinElementBound<CedxmBraceRecord>(count, "補助部材")) return;
    BoundIds(records, count);
    auto& plan = core::plan();
    // N and Z braces found per storey and bearing-wall entry.
    std::array<std::vector<std::array<BraceEntry, 2>>, 5> found;
    const int passes = mode == Mode::Collect ? 1 : 2;
    for (int pass = 0; pass < passes; ++pass) {
        for (int i = 0; i < count; ++i) {
            const CedxmBraceRecord& r = records[static_cast<size_t>(i)];
            if (Integer16(r.KindCode).value_or(-1) != 2) continue;
            const bool logging = mode == Mode::Import && pass == 1;
            if (logging) QueueLogLine("\tID = " + IdText(r.Id), true);
            const int storey = Integer16(r.Layer).value_or(-1);
            if (storey < 1 || storey > 4) {
                if (logging) FlushLogLines(0);
                continue;
            }
            const auto a = PointOf(r.StartPoint), b = PointOf(r.EndPoint);
            if (mode == Mode::Collect) {
                if (a && b) {
                    Offer(*a);
                    Offer(*b);
                }
                continue;
            }
            const int32_t width = Integer32(r.Size1);
            const int32_t thickness = Integer32(r.Size2);
            const int16_t top = Integer16(r.BraceTopPoint).value_or(-1);
            int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            if (a && b) {
                x1 = GridIndex(0, (*a)[0]), y1 = GridIndex(1, (*a)[1]);
                x2 = GridIndex(0, (*b)[0]), y2 = GridIndex(1, (*b)[1]);
            }
            const bool onGrid = x1 != 0 && y1 != 0 && x2 != 0 && y2 != 0;
            if (pass == 0) {
                if (onGrid)
                    core::AddBearingWall(static_cast<int16_t>(storey), x1, y1, x2, y2, 0, 0, 0, 0,
                                         0, 0, "");
                continue;
            }
            std::string status;
            if (!onGrid) {
                status = "グリッドに載らないので変換しません。";
            } else {
                const int16_t lx = std::min(x1, x2), hx = std::max(x1, x2);
                const int16_t ly = std::min(y1, y2), hy = std::max(y1, y2);
                int wall = -1;
                for (int16_t k = 0; k < plan.BearingWallCount[storey - 1]; ++k) {
                    const auto& w = plan.BearingWallTable[storey][k];
                    if (w.X1 == lx && w.Y1 == ly && w.X2 == hx && w.Y2 == hy) {
                        wall = k;
                        break;
                    }
                }
                if (wall < 0) {
                    status = "他部材と干渉し、変換出来ません。";
                } else {
                    const std::string lean = BraceLean(*a, *b, top);
                    QueueLogLine("\t\t" + StoreyName(storey) + GridSegmentText(x1, y1, x2, y2) +
                                     "に筋かい[" + lean + "(" + std::to_string(thickness) + "x" +
                                     std::to_string(90) + ")]を追加",
                                 false);
                    auto& list = found[static_cast<size_t>(storey)];
                    if (list.size() <= static_cast<size_t>(wall))
                        list.resize(static_cast<size_t>(wall) + 1);
                    BraceEntry& e = list[static_cast<size_t>(wall)][lean == "N" ? 0 : 1];
                    // A brace that is not 90 wide has no class: it counts as no bracing.
                    e.thickness = width == 90 ? thickness : 0;
                    e.id = r.Id;
                    e.present = true;
                }
            }
            if (status.empty()) {
                FlushLogLines(0);
                continue;
            }
            const std::array<int32_t, 3> pa = a.value_or(std::array<int32_t, 3>{});
            const std::array<int32_t, 3> pb = b.value_or(std::array<int32_t, 3>{});
            QueueLogLine("\t\t" + StoreyName(storey) + SegmentCoordinateText(pa, pb) + "変換前座標",
                         false);
            QueueLogLine("\t\t    " + ConvertedSegmentText(pa, pb) + "変換後座標", false);
            QueueLogLine("\t\t" + status, false);
            FlushLogLines(30);
        }
    }
    if (mode == Mode::Collect) return;
    for (int s = 1; s <= 4; ++s) {
        const auto& list = found[static_cast<size_t>(s)];
        for (size_t k = 0;
             k < list.size() && static_cast<int16_t>(k) < plan.BearingWallCount[s - 1]; ++k) {
            const BraceEntry& n = list[k][0];
            const BraceEntry& z = list[k][1];
            if (!n.present && !z.present) continue;
            auto& w = plan.BearingWallTable[s][static_cast<long>(k)];
            int32_t thickness = n.present ? n.thickness : z.thickness;
            if (n.present && z.present) {
                thickness = std::min(n.thickness, z.thickness);
                if (n.thickness != z.thickness) {
                    QueueLogLine("\tID = " + IdText(n.id) + " , " + IdText(z.id), true);
                    QueueLogLine("\t\t" + StoreyName(s) + GridSegmentText(w.X1, w.Y1, w.X2, w.Y2) +
                                     "Ｘ筋かい種別が異なるので小さい方[" +
                                     std::to_string(thickness) + "]としました。",
                                 false);
                    FlushLogLines(30);
                }
            }
            const int16_t cls = BraceClass(90, thickness);
            const int code = (n.present ? cls : 0) + 256 * (z.present ? cls : 0);
            std::string note = "\\\\";
            if (n.present) note += "[筋かいID=" + n.id + "] ";
            if (z.present) note += "[筋かいID=" + z.id + "] ";
            if (code >= 1) {
                w.BracingCode = static_cast<int16_t>(code);
                w.Note = note;
            }
        }
    }
}

bool SegmentCovers(int16_t sx1, int16_t sy1, int16_t sx2, int16_t sy2, int16_t wx1, int16_t wy1,
                   int16_t wx2, int16_t wy2) {
    const auto& p = core::plan();
    auto pos = [&](int d, int16_t k) { return p.GridPositions(d, k); };
    if (sx1 == sx2) {
        if (wx1 != sx1 || wx2 != sx1) return false;
        return pos(1, std::min(wy1, wy2)) >= pos(1, sy1) &&
               pos(1, std::max(wy1, wy2)) <= pos(1, sy2);
    }
    if (wy1 != sy1 || wy2 != sy1) return false;
    return pos(0, std::min(wx1, wx2)) >= pos(0, sx1) && pos(0, std::max(wx1, wx2)) <= pos(0, sx2);
}

void ImportBearingElements(const CEDXM& doc) {
    LogBatch("</耐力要素情報/耐力壁>を読み込みます。", 50);
    std::vector<CedxmBearingWallRecord> records;
    const int count = doc.getBearingWalls("/CADIF/耐力要素情報", records);
    if (!WithinElementBound<CedxmBearingWallRecord>(count, "耐力壁")) return;
    BoundIds(records, count);
    auto& plan = core::plan();
    for (int i = 0; i < count; ++i) {
        const CedxmBearingWallRecord& r = records[static_cast<size_t>(i)];
        QueueLogLine("\tID = " + IdText(r.Id), true);
        const int storey = Integer16(r.Layer).value_or(-1);
        const int kind = Integer16(r.Kind).value_or(-1);
        const float multiplier =
            static_cast<float>(std::clamp(core::ParseNumberOf(r.WallMultiplier), -1e6, 1e6));
        std::array<int32_t, 3> a{}, b{};
        if (storey < 1 || storey > 4 || (kind != 0 && kind != 1) || !SegmentOf(r.Segment, a, b) ||
            (a[0] != b[0] && a[1] != b[1])) {
            FlushLogLines(0);
            continue;
        }
        const int16_t x1 = GridIndex(0, a[0]), y1 = GridIndex(1, a[1]);
        const int16_t x2 = GridIndex(0, b[0]), y2 = GridIndex(1, b[1]);
        if (x1 == 0 || y1 == 0 || x2 == 0 || y2 == 0) {
            FlushLogLines(0);
            continue;
        }
        const int16_t sx1 = std::min(x1, x2), sx2 = std::max(x1, x2);
        const int16_t sy1 = std::min(y1, y2), sy2 = std::max(y1, y2);
        const std::string tag = "[面材ID=" + r.Id + "]";
        auto logApplied = [&](int16_t wx1, int16_t wy1, int16_t wx2, int16_t wy2) {
            QueueLogLine("\t\t耐力壁" + StoreyName(storey) + GridSegmentText(wx1, wy1, wx2, wy2) +
                             "に面材倍率[" + RealText(multiplier) + "]を適応",
                         false);
        };
        for (int16_t k = 0; k < plan.BearingWallCount[storey - 1]; ++k) {
            auto& w = plan.BearingWallTable[storey][k];
            if (!SegmentCovers(sx1, sy1, sx2, sy2, w.X1, w.Y1, w.X2, w.Y2)) continue;
            w.SheathingMultiplier += multiplier;
            AppendToNote(w.Note, tag);
            logApplied(w.X1, w.Y1, w.X2, w.Y2);
        }
        for (int16_t k = 0; k < plan.WallCount[storey - 1];) {
            const core::WallRecord w = plan.WallTable[storey][k];
            if (w.Deleted != 0 || !SegmentCovers(sx1, sy1, sx2, sy2, w.X1, w.Y1, w.X2, w.Y2)) {
                ++k;
                continue;
            }
            const int16_t before = plan.WallCount[storey - 1];
            core::DeleteWallsAtSegment(static_cast<int16_t>(storey), w.X1, w.Y1, w.X2, w.Y2, 0, -1);
            core::AddBearingWall(static_cast<int16_t>(storey), w.X1, w.Y1, w.X2, w.Y2, multiplier,
                                 0, 0, 0, 0, 0, "\\\\" + tag);
            logApplied(w.X1, w.Y1, w.X2, w.Y2);
            // The same entry is examined again, now holding the next wall; a wall the deletion
            // did not remove is passed over so that the loop always ends.
            if (plan.WallCount[storey - 1] >= before) ++k;
        }
        FlushLogLines(0);
    }
}

// ---- The driver ----

void ImportGridLines(const CEDXM& doc) {
    auto& st = importState();
    const auto& s = cedxmSettings();
    LogBatch("</入力点情報/通り芯>を読み込み", 0);
    doc.getTorishin("/CADIF/入力点情報/通り芯", st.Origin);
    for (int d = 0; d <= 1; ++d) {
        std::vector<CedxmGridEntry> entries(kMaxGridEntries + 1);
        const int n = doc.getGridCoordinate(
            d == 0 ? "/CADIF/入力点情報/通り芯/X番付" : "/CADIF/入力点情報/通り芯/Y番付", entries);
        if (n > kMaxGridEntries) {
            if (st.Refusal.empty())
                st.Refusal = std::string(d == 0 ? "X" : "Y") + "番付の数が" +
                             std::to_string(kMaxGridEntries) + "を超えます。";
            return;
        }
        for (int k = 0; k < n; ++k) {
            // The entry's text converted as member ends are, so that equal texts meet.
            const auto h = ToHundredths(core::ParseNumberOf(entries[static_cast<size_t>(k)].Text));
            bool cut = false;
            const std::string name =
                FirstChars(entries[static_cast<size_t>(k)].Name, kCedxmGridNameChars, cut);
            if (cut) st.GridNameCut = true;
            if (h && !st.Collectors[static_cast<size_t>(d)].add(*h, name) && st.Refusal.empty())
                st.Refusal = std::string(d == 0 ? "X" : "Y") + "方向のグリッド位置の数が" +
                             std::to_string(kMaxCollectorEntries) + "を超えます。";
        }
    }
    if (s.BraceMode == 2) {
        LogBatch("\t[通り芯追加用]</補助部材情報/補助部材：筋かい>を読み込み", 0);
        ImportBraces(doc, Mode::Collect);
    }
    if (s.ColumnMode == 2) LogBatch("\t[通り芯追加用]</構造材情報/柱材>を読み込み", 0);
    if (s.ColumnMode >= 1) ImportColumns(doc, Mode::Collect, s.ColumnMode >= 2);
    if (s.WallMode >= 2) {
        LogBatch("\t[通り芯追加用]</壁情報/壁>を読み込み", 0);
        ImportWalls(doc, Mode::Collect);
    }
    if (s.BeamMode == 2) LogBatch("\t[通り芯追加用]</構造材情報/横架材>を読み込み", 0);
    if (s.BeamMode >= 1) ImportHorizontalMembers(doc, Mode::Collect, s.BeamMode >= 2);
    for (int d = 0; d <= 1; ++d) {
        cGrid& c = st.Collectors[static_cast<size_t>(d)];
        c.finish();
        int32_t position = 0;
        std::string name;
        while (c.GetGrid(position, name) == 0) {
            st.GridPositions[static_cast<size_t>(d)].push_back(position);
            st.GridNames[static_cast<size_t>(d)].push_back(name);
        }
        auto& o = st.Origin[static_cast<size_t>(d)];
        o.GridName.clear();
        for (size_t k = 0; k < st.GridPositions[static_cast<size_t>(d)].size(); ++k) {
            if (static_cast<float>(st.GridPositions[static_cast<size_t>(d)][k]) / 100.0f ==
                o.Coordinate)
                o.GridName = st.GridNames[static_cast<size_t>(d)][k];
        }
    }
}

// The kinds to be imported that the collecting pass did not read are counted too, so that a
// kind past its bound is refused before anything changes.
void CountUncollectedKinds(const CEDXM& doc) {
    const auto& s = cedxmSettings();
    if (s.BraceMode == 1) {
        std::vector<CedxmBraceRecord> records;
        WithinElementBound<CedxmBraceRecord>(doc.getBraces("/CADIF/補助部材情報", records),
                                             "補助部材");
    }
    if (s.WallMode == 1) {
        std::vector<CedxmWallRecord> records;
        WithinElementBound<CedxmWallRecord>(doc.getWalls("/CADIF/壁情報", records), "壁");
    }
    if (s.BearingWallMode > 0) {
        std::vector<CedxmBearingWallRecord> records;
        WithinElementBound<CedxmBearingWallRecord>(
            doc.getBearingWalls("/CADIF/耐力要素情報", records), "耐力壁");
    }
}

void ImportProperty(const CEDXM& doc) {
    auto& g = core::general();
    auto& plan = core::plan();
    LogBatch("</物件情報>を読み込み", 0);
    struct TextItem {
        const char* path;
        const char* label;
        size_t entry;
        const char* field;  // as the general items name it
    };
    const TextItem texts[] = {
        {"/CADIF/物件情報/工事名称", "</工事名称>", 0, "物件名"},
        {"/CADIF/物件情報/施主氏名", "</施主氏名>", 2, "建設主"},
        {"/CADIF/物件情報/建築場所/住居表示", "</建築場所/住居表示>", 1, "建設場所"}};
    for (const TextItem& t : texts) {
        bool cut = false;
        const std::string text =
            FirstChars(core::Trim(doc.GetSingleName(t.path)), kCedxmProjectTextChars, cut);
        g.ProjectTexts[t.entry] = text;
        LogBatch(std::string("\t") + t.label + " = \"" + text + "\"", 0);
        if (cut)
            LogBatch(std::string(t.field) + t.label + "が長すぎるので、初めの " +
                         std::to_string(kCedxmProjectTextChars) + " 文字を読み込みました。",
                     30);
    }
    const auto storeys = Integer16(doc.GetSingleName("/CADIF/物件情報/建物階数/地上"));
    if (storeys && *storeys >= 1 && *storeys <= 3) {
        plan.StoreyCount = *storeys;
        LogBatch("\t</建物階数/地上> = " + std::to_string(*storeys), 0);
    }
    const double moduleMm =
        core::ParseNumberOf(doc.GetSingleName("/CADIF/物件情報/基本モジュール"));
    const auto module = ToHundredths(moduleMm);
    if (module && *module >= 100 && *module <= 500000) {
        plan.GridModule = *module;
        LogBatch("\t</基本モジュール> = " + RealText(static_cast<float>(*module / 100.0)), 0);
    } else {
        LogBatch("\t</基本モジュール> = 設定なし", 0);
    }
    auto& st = importState();
    std::vector<float> levels(st.StructureLevels.size(), 0.0f);
    const int16_t count = doc.getStructureLevels("/CADIF/物件情報", levels);
    std::copy(levels.begin(), levels.end(), st.StructureLevels.begin());
    QueueLogLine("\t</構造基準レベル>", true);
    for (int i = 1; i <= std::min<int>(count, 4); ++i)
        QueueLogLine(
            "\t\t" + StoreyName(i) + " = " + RealText(st.StructureLevels[static_cast<size_t>(i)]),
            false);
    FlushLogLines(0);
}

// The grid lines of both directions into the plan: spacings from the collected positions,
// names, the module beyond the last line.
void ApplyGridLines() {
    auto& plan = core::plan();
    const auto& st = importState();
    for (int d = 0; d <= 1; ++d) {
        const auto& pos = st.GridPositions[static_cast<size_t>(d)];
        const int n = static_cast<int>(pos.size());
        for (int k = 1; k <= n - 1; ++k)
            plan.GridSpacingTable(d, k) =
                pos[static_cast<size_t>(k)] - pos[static_cast<size_t>(k - 1)];
        for (int k = 1; k <= n; ++k)
            plan.GridNamesTyped(d, k) =
                st.GridNames[static_cast<size_t>(d)][static_cast<size_t>(k - 1)];
        if (n >= 1) plan.GridSpacingTable(d, n) = plan.GridModule;
    }
}

// Every line named by its number and every spacing the module (clamped to 100..500000).
void DefaultGridLines() {
    auto& plan = core::plan();
    plan.GridModule = std::clamp<int32_t>(plan.GridModule, 100, 500000);
    for (int k = 1; k <= plan.MaxGrid - 1; ++k) {
        plan.GridNamesTyped(0, k) = "X" + std::to_string(k);
        plan.GridNamesTyped(1, k) = "Y" + std::to_string(k);
    }
    for (int k = 1; k <= plan.MaxGrid - 2; ++k) {
        plan.GridSpacingTable(0, k) = plan.GridModule;
        plan.GridSpacingTable(1, k) = plan.GridModule;
    }
}

void Abort(const std::vector<std::string>& lines) {
    QueueLogLine(lines[0], true);
    for (size_t i = 1; i < lines.size(); ++i) QueueLogLine(lines[i], false);
    QueueLogLine("読み込みを中止しました。", false);
    FlushLogLines(50);
}

// Whether the document holds what the import reads: the root CADIF with the grid lines or at
// least one member section.
bool HoldsCedxmContent(const CEDXM& doc) {
    for (const char* section : {"/CADIF/入力点情報", "/CADIF/壁情報", "/CADIF/構造材情報",
                                "/CADIF/補助部材情報", "/CADIF/耐力要素情報"})
        if (doc.Selects(section)) return true;
    return false;
}

// Runs the import on a document already read; the plan changes only when every check passed.
// False when the file was refused. `checkOnly`: ends, true, where the plan would change.
// `over`: the facts the file is judged by, when not the open project's (then checkOnly).
bool ImportDocument(const std::string& path, const CEDXM& doc, bool emptyTimberKinds,
                    bool checkOnly = false, const CedxmProjectFacts* over = nullptr) {
    if (over) checkOnly = true;
    auto& st = importState();
    auto& plan = core::plan();
    const auto& s = cedxmSettings();
    LogBatch(path + " の読み込みを開始します。", 50);
    const double version =
        core::ParseNumberOf(doc.GetSingleName("/CADIF/ファイル情報/連携ファイルバージョン"));
    LogBatch("</ファイル情報/連携ファイルバージョン> = " +
                 core::FormatFixedDecimals(static_cast<float>(version), 1),
             0);
    if (!HoldsCedxmContent(doc)) {
        Abort({path +
               " は CEDXM ファイルではありません（CADIF の通り芯・部材の情報がありません）。"});
        return false;
    }

    const auto fileStoreys = Integer16(doc.GetSingleName("/CADIF/物件情報/建物階数/地上"));
    const int16_t projectStoreys = over ? over->StoreyCount : plan.StoreyCount;
    st.StoreyCount =
        fileStoreys && *fileStoreys >= 1 && *fileStoreys <= 3 ? *fileStoreys : projectStoreys;
    ImportGridLines(doc);
    CountUncollectedKinds(doc);
    if (!st.Refusal.empty()) {
        Abort({st.Refusal});
        return false;
    }
    const int lines =
        static_cast<int>(std::max(st.GridPositions[0].size(), st.GridPositions[1].size()));
    if (lines >= plan.MaxGrid || lines > kMaxCollectedLines) {
        Abort({"グリッド数が" + std::to_string(lines) + "必要ですが、本プログラムは" +
               std::to_string(plan.MaxGrid - 1) + "しか扱えません。"});
        return false;
    }
    if (st.SpeciesNameCut) LogBatch("10文字を超える樹種名の、超過部分を削除しました。", 30);
    if (st.GridNameCut)
        LogBatch(std::to_string(kCedxmGridNameChars) +
                     "文字を超える通り芯の符号の、超過部分を削除しました。",
                 30);
    int needed = 0, free = 0;
    SpeciesNeeds(over ? over->TimberKinds : core::general().TimberStrengthTable, emptyTimberKinds,
                 needed, free);
    if (free < needed) {
        Abort({"空きの材種が" + std::to_string(needed) + "必要ですが" + std::to_string(free) +
               "しかありません。"});
        return false;
    }
    LogBatch("樹種の割り当てに成功。（必要個数 = " + std::to_string(needed) +
                 ",空き個数 = " + std::to_string(free) + "）",
             0);
    if (checkOnly) return true;

    // From here on the project changes. What the import makes is a new project, whatever file
    // it started from: it is saved under a name the user gives, never over that file.
    core::app().CurrentDataPath = datafile::kUntitledPath;
    core::UpdateMainTitle();
    if (emptyTimberKinds) datafile::ClearTimberStrengthTable();
    DefaultGridLines();
    calc::SetBeamLevelNames();
    datafile::ClearMemberCounts();
    core::RebuildOccupancyMap();
    auto& origin = core::general().ExchangeOrigin;
    for (int d = 0; d <= 1; ++d) {
        origin[static_cast<size_t>(d)].Coordinate = st.Origin[static_cast<size_t>(d)].Coordinate;
        origin[static_cast<size_t>(d)].Label = st.Origin[static_cast<size_t>(d)].GridName;
    }
    AssignSpeciesSlots();
    core::BuildHexLabels();
    ImportProperty(doc);
    ApplyGridLines();
    core::GridNameText();
    geometry::BuildGridPositions();
    core::SetStoreyNames(true);
    calc::SetBeamLevelNames();
    core::app().DataModified = -1;

    if (s.BraceMode > 0) ImportBraces(doc, Mode::Import);
    if (s.ColumnMode > 0) ImportColumns(doc, Mode::Import, false);
    if (s.WallMode > 0) ImportWalls(doc, Mode::Import);
    if (s.BeamMode > 0) ImportHorizontalMembers(doc, Mode::Import, false);
    if (s.BearingWallMode > 0) ImportBearingElements(doc);
    if (st.IdCut)
        LogBatch(std::to_string(kCedxmIdChars) + "文字を超える ID の、超過部分を削除しました。",
                 30);
    if (st.NoteCut)
        LogBatch(std::to_string(kCedxmNoteChars) +
                     "文字を超える耐力壁の備考の、超過部分を削除しました。",
                 30);
    LogBatch(path + " の読み込みが終了しました。", 50);
    return true;
}

bool OpenImportLog() {
    core::ClearCalcMessages();
    auto& st = importState();
    const std::string path = ImportLogPath();
    st.Log.open(path, std::ios::binary | std::ios::trunc);
    st.LogOpen = static_cast<bool>(st.Log);
    if (!st.LogOpen) {
        platform::ui().MessageBox(std::string(std::strerror(errno)) + "(" + path + ")",
                                  core::app().ProgramTitle, platform::BoxButtons::Ok,
                                  platform::BoxIcon::Critical);
    }
    return st.LogOpen;
}

void FinishImport() {
    auto& st = importState();
    core::ScrollMessagesToEnd();
    if (core::mainWindowHooks().CalculationEnded) core::mainWindowHooks().CalculationEnded();
    if (st.LogOpen) st.Log.close();
    st = ImportState{};
    core::AddMessageLine("");
    core::AddMessageLine("詳細は \"" + ImportLogPath() + "\" を参照。");
}

// bytes: the file's content, or nothing to read the file at path. over: as ImportDocument.
void RunImport(const std::string& path, const std::string* bytes, bool emptyTimberKinds,
               const CedxmProjectFacts* over = nullptr) {
    importState() = ImportState{};
    core::workWindowHooks().UnloadWindow(core::WorkWindow::input0);
    core::workWindowHooks().UnloadWindow(core::WorkWindow::input1);
    // Whatever ends the import, its log is closed and the import state dropped.
    struct LogCloser {
        bool finished = false;
        ~LogCloser() {
            if (finished) return;
            auto& st = importState();
            if (st.LogOpen) st.Log.close();
            st = ImportState{};
        }
    } closer;
    if (OpenImportLog()) {
        CEDXM doc;
        doc.fileName = path;
        // A kind with more elements is refused: the records beyond are counted, not kept.
        doc.RecordLimit = kMaxMemberElements;
        bool read = false;
        CedxmReadError error;
        if (bytes) {
            read = doc.ReadBytes(*bytes, error);
        } else {
            read = doc.read() == 0;
            error = doc.LastReadError();
        }
        if (read) {
            ImportDocument(path, doc, emptyTimberKinds, false, over);
        } else {
            Abort({path + "を読み込みに失敗しました。", CedxmReadFaultText(error)});
        }
    }
    FinishImport();
    closer.finished = true;
}

}  // namespace

void ImportCedxm(const std::string& path, bool emptyTimberKinds) {
    RunImport(path, nullptr, emptyTimberKinds);
}

void ReportCedxmReferenceRefusal(const std::string& path, const std::string& referencePath,
                                 const std::string& why) {
    importState() = ImportState{};
    if (OpenImportLog()) {
        LogBatch(path + " の読み込みを開始します。", 50);
        std::vector<std::string> lines{"参照ファイル " + referencePath + " を読み込めません。"};
        for (size_t start = 0; start < why.size();) {
            size_t end = why.find('\n', start);
            if (end == std::string::npos) end = why.size();
            std::string line = why.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) lines.push_back(line);
            start = end + 1;
        }
        Abort(lines);
    }
    FinishImport();
}

CedxmProjectFacts OpenProjectFacts() {
    return {core::general().TimberStrengthTable, core::plan().StoreyCount};
}

std::optional<CedxmProjectFacts> ProjectFileFacts(const std::string& path) {
    CedxmProjectFacts facts;
    if (!datafile::ReadProjectAside(path, [&facts] { facts = OpenProjectFacts(); }))
        return std::nullopt;
    return facts;
}

void ReportCedxmRefusal(const std::string& path, bool emptyTimberKinds,
                        const CedxmProjectFacts& over) {
    RunImport(path, nullptr, emptyTimberKinds, &over);
}

bool CedxmFileAccepted(const std::string& path, bool emptyTimberKinds,
                       const CedxmProjectFacts* over) {
    importState() = ImportState{};
    importState().Silent = true;
    bool accepted = false;
    try {
        // Read as CEDXM::read reads it, without its boxes: the import that refuses the file
        // shows them.
        const platform::WholeFile file =
            platform::ReadRegularFile(path, platform::kMaxOutsideFileBytes);
        CEDXM doc;
        doc.fileName = path;
        doc.RecordLimit = kMaxMemberElements;
        CedxmReadError error;
        accepted = file.fault == platform::FileReadFault::None &&
                   doc.ReadBytes(file.bytes, error) &&
                   ImportDocument(path, doc, emptyTimberKinds, true, over);
    } catch (...) {
        importState() = ImportState{};
        throw;
    }
    importState() = ImportState{};
    return accepted;
}

void ImportCedxmBytes(const std::string& path, const std::string& bytes, bool emptyTimberKinds) {
    RunImport(path, &bytes, emptyTimberKinds);
}

}  // namespace exchange
