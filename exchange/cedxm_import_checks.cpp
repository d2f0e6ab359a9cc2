/*
 * Tests the numbers of a CEDXM document and words a refusal for one that does not convert or is
 * out of range. The element and property checks share importState().Refusal: the first failure
 * written there stands, and later tests leave it alone. Element fields pass through small testers
 * for a number, a range, a point or a segment, which end in one function that writes the message.
 * The grid entry test stands apart: it touches no state and returns its text to the caller.
 */
#include "exchange/cedxm_import_checks.h"

#include <array>
#include <string>
#include <vector>

#include "core/fields.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "exchange/cedxm_import.h"
#include "exchange/cedxm_import_state.h"
#include "exchange/cedxm_import_texts.h"
#include "exchange/cedxm_settings.h"
#include "exchange/import_rules.h"

namespace exchange::cedxmimport {

std::optional<double> FileNumber(const std::string& text) {
    return core::TypedNumber(text);
}

namespace {

constexpr const char* kNotNumber = "は数値ではありません";
// This only words the limit; ToHundredths decides what passes, so a change to its range needs this
// text and the one in GridEntryRefusal changed too.
constexpr const char* kCoordinates = "±10000000 mm 以内の数値の x,y,z";

// Where a field stood: the element's kind, its place among the elements of its kind and its ID.
struct Place {
    const char* kind;
    int index;  // from 0
    // A reference into the record, so a Place must not outlive the record it was made from.
    const std::string& id;
};

// Sets the refusal once: the field, its text, what is wrong and what it takes.
void Refuse(const Place& p, const char* field, const std::string& text, const char* wrong,
            const char* takes) {
    auto& st = importState();
    // Keeping the first refusal lets callers test field after field without looking at the outcome
    // of each.
    if (!st.Refusal.empty()) return;
    // The index counts from 0 and the message from 1, so index 0 is told as 1 番目.
    st.Refusal = std::string(p.kind) + " " + std::to_string(p.index + 1) +
                 " 番目（ID = " + IdText(Shown(p.id)) + "）の " + field + "「" + Shown(text) +
                 "」" + wrong + "（" + field + " は " + takes + "）。";
}

// Tests only that the text converts; `takes` is wording for the message, so passing 整数 does not
// make a fraction fail here.
std::optional<double> Number(const Place& p, const char* field, const std::string& text,
                             const char* takes) {
    const auto v = FileNumber(text);
    if (!v) Refuse(p, field, text, kNotNumber, takes);
    return v;
}

void Within(const Place& p, const char* field, const std::string& text, const ImportRule& rule) {
    // An empty text is a value not given, which the import reads as 0.
    if (core::Trim(text).empty()) return;
    // Held in a named string because the pointers handed on below must stay valid until the
    // message is built.
    const std::string takes = rule.Takes();
    const auto v = Number(p, field, text, takes.c_str());
    // A text that did not convert has already been refused by Number, so only a converted value
    // reaches the range test.
    if (v && !rule.Holds(*v)) Refuse(p, field, text, "は範囲外です", takes.c_str());
}

// A point "x,y[,z]": each coordinate a number within what ToHundredths converts.
void Point(const Place& p, const char* field, const std::string& text) {
    std::vector<std::string> parts;
    std::string rest;
    const int16_t n = core::SplitFieldsAll(text, parts, 3, rest, ',');
    // Only the parts present are tested: "1000,2000" is checked as x and y, and the missing z is
    // not refused.
    for (int i = 0; i < n && i < 3; ++i) {
        // A part that is no number is quoted alone, while a coordinate out of range is quoted with
        // its whole point.
        const auto v = Number(p, field, parts[static_cast<size_t>(i)], kCoordinates);
        if (!v) return;
        if (!ToHundredths(*v)) {
            Refuse(p, field, text, "は本プログラムで扱える座標ではありません", kCoordinates);
            return;
        }
    }
}

// A segment: its first two blank-separated fields, each a point.
void Segment(const Place& p, const char* field, const std::string& text) {
    std::vector<std::string> fields;
    std::string rest;
    const int16_t n = core::SplitFields(text, fields, 2, rest);
    for (int i = 0; i < n && i < 2; ++i) Point(p, field, fields[static_cast<size_t>(i)]);
}

constexpr const char* kInteger = "整数";
constexpr const char* kMm = "mm の数値";

// Runs `check` on each record read (those past the reader's limit are not kept) until a
// refusal is set.
template <class Record, class Check>
void EachRecord(const char* kind, const std::vector<Record>& r, int count, Check check) {
    for (int i = 0; i < count && i < static_cast<int>(r.size()); ++i) {
        // Also ends the loop at its first record when an earlier kind of element has already set a
        // refusal.
        if (!importState().Refusal.empty()) return;
        const Record& e = r[static_cast<size_t>(i)];
        check(Place{kind, i, e.Id}, e);
    }
}

// A column's two sides, a beam's width and depth, a brace's width and thickness (held as a
// member's section; its kinds decide the rest).
void Sizes(const Place& p, const std::string& s1, const std::string& s2, const ImportRule& r1,
           const ImportRule& r2) {
    Within(p, "寸法1", s1, r1);
    Within(p, "寸法2", s2, r2);
}

}  // namespace

// A kind whose mode is not above 0 is not even read, so a bad number in it refuses nothing. The
// order of the blocks decides which refusal is told when several kinds have faults.
void CheckElementNumbers(const CEDXM& doc) {
    const auto& s = cedxmSettings();
    if (s.ColumnMode > 0) {
        std::vector<CedxmColumnRecord> r;
        const int n = doc.getColumns("/CADIF/構造材情報", r);
        EachRecord("柱材", r, n, [](const Place& p, const CedxmColumnRecord& e) {
            Number(p, "層", e.Layer, kInteger);
            Number(p, "種類コード", e.KindCode, kInteger);
            Sizes(p, e.Size1, e.Size2, ColumnSizeMm(), ColumnSizeMm());
            Point(p, "配置点", e.Position);
            Number(p, "下端Z", e.BottomZ, kMm);
        });
    }
    if (s.BeamMode > 0) {
        std::vector<CedxmBeamRecord> r;
        const int n = doc.getBeams("/CADIF/構造材情報", r);
        EachRecord("横架材", r, n, [](const Place& p, const CedxmBeamRecord& e) {
            Number(p, "層", e.Layer, kInteger);
            Number(p, "種類コード", e.KindCode, kInteger);
            // Width and depth have rules of their own, so the order of the two arguments matters.
            Sizes(p, e.Size1, e.Size2, BeamSizeMm(false), BeamSizeMm(true));
            Point(p, "始端3D", e.StartPoint);
            Point(p, "終端3D", e.EndPoint);
        });
    }
    if (s.WallMode > 0) {
        std::vector<CedxmWallRecord> r;
        const int n = doc.getWalls("/CADIF/壁情報", r);
        EachRecord("壁", r, n, [](const Place& p, const CedxmWallRecord& e) {
            Number(p, "層", e.Layer, kInteger);
            Number(p, "種類コード", e.KindCode, kInteger);
            Segment(p, "線分2D", e.Segment);
        });
    }
    if (s.BraceMode > 0) {
        std::vector<CedxmBraceRecord> r;
        const int n = doc.getBraces("/CADIF/補助部材情報", r);
        EachRecord("補助部材", r, n, [](const Place& p, const CedxmBraceRecord& e) {
            // The code is tested on every record because it decides whether the rest applies: 2
            // goes on, while 1 or 3 stops here and a bad size in that record is ignored.
            const auto code = Number(p, "種類コード", e.KindCode, kInteger);
            // Only braces (code 2) are read; other auxiliary members are passed over whole.
            if (!code || *code < 1.5 || *code > 2.5) return;
            Number(p, "層", e.Layer, kInteger);
            Sizes(p, e.Size1, e.Size2, BeamSizeMm(false), BeamSizeMm(true));
            Point(p, "始点3D", e.StartPoint);
            Point(p, "終点3D", e.EndPoint);
            // Only a non-number is refused; a value such as 3 passes, and FindBraceWalls then
            // takes the lean from the heights of the ends and logs it.
            Number(p, "筋かい上端点", e.BraceTopPoint, "-1, 0, 1");
        });
    }
    if (s.BearingWallMode > 0) {
        std::vector<CedxmBearingWallRecord> r;
        const int n = doc.getBearingWalls("/CADIF/耐力要素情報", r);
        EachRecord("耐力壁", r, n, [](const Place& p, const CedxmBearingWallRecord& e) {
            Number(p, "層", e.Layer, kInteger);
            Number(p, "種別", e.Kind, kInteger);
            // Holds each element's multiplier on its own; the sum of several on one wall is
            // compared with the same rule in ImportBearingElements.
            Within(p, "壁倍率", e.WallMultiplier, WallMultiplier());
            Segment(p, "線分2D", e.Segment);
        });
    }
}

// Writes the refusal directly instead of through Refuse, so each step has to test for itself that
// none is set yet.
void CheckPropertyNumbers(const CEDXM& doc) {
    auto& st = importState();
    // The origin the export places its lines by: each coordinate of the 点 a number.
    std::array<CedxmOriginEntry, 2> origin{};
    std::string point;
    // Only the raw text of the point is tested; the origin entries are not used afterwards.
    doc.getTorishin("/CADIF/入力点情報/通り芯", origin, &point);
    std::vector<std::string> parts;
    std::string rest;
    const int16_t n = core::SplitFieldsAll(point, parts, 2, rest, ',');
    for (int i = 0; i < n && i < 2 && st.Refusal.empty(); ++i) {
        const auto v = FileNumber(parts[static_cast<size_t>(i)]);
        if (!v || !ToHundredths(*v))
            st.Refusal = "入力点情報の 通り芯 座標「" + Shown(point) + "」" +
                         (v ? "は本プログラムで扱える座標ではありません" : kNotNumber) +
                         "（点 は " + kCoordinates + "）。";
    }
    const std::string storeys = doc.GetSingleName("/CADIF/物件情報/建物階数/地上");
    if (!FileNumber(storeys) && st.Refusal.empty())
        st.Refusal = "物件情報の 建物階数/地上「" + Shown(storeys) +
                     "」は数値ではありません（建物階数/地上 は 整数）。";
    // Local buffers sized like the state's levels, so that this check leaves the levels in the
    // state unchanged.
    std::vector<float> levels(st.StructureLevels.size(), 0.0f);
    std::vector<std::string> texts(levels.size());
    doc.getStructureLevels("/CADIF/物件情報", levels, &texts);
    for (size_t i = 0; i < texts.size() && st.Refusal.empty(); ++i)
        if (!FileNumber(texts[i]))
            st.Refusal = "物件情報の 構造基準レベル 階 " + std::to_string(i) + " の「" +
                         Shown(texts[i]) +
                         "」は数値ではありません（構造基準レベル は mm の数値）。";
}

// Returns an empty string for a usable entry. `d` is 0 for X and otherwise Y, and `k` counts from
// 0, so d = 1 with k = 2 is told as Y番付 3 番目.
std::string GridEntryRefusal(int d, int k, const CedxmGridEntry& entry) {
    const auto v = FileNumber(entry.Text);
    // The missing value must be tested first, since ToHundredths is given the converted number.
    const char* wrong = !v                  ? "は数値ではありません"
                        : !ToHundredths(*v) ? "は本プログラムで扱える座標ではありません"
                                            : nullptr;
    if (wrong == nullptr) return {};
    return std::string(d == 0 ? "X" : "Y") + "番付 " + std::to_string(k + 1) + " 番目（符号 " +
           Shown(entry.Name) + "）の座標「" + Shown(entry.Text) + "」" + wrong +
           "（座標は ±10000000 mm 以内の数値）。";
}

}  // namespace exchange::cedxmimport
