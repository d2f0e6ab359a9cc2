/*
 * Turns the plan's storey settings into a storey range, level flags and display names, and answers
 * grid lengths in metres. SetStoreyNames sets the range before MarkUsedLevels reads it, and the
 * resulting flags decide what UpdateUsedStoreys clears. Storey s owns level s and the roof-framing
 * level s + 4. The grid lookups divide stored integers in 1/100 mm by 100000. The remaining
 * functions rebuild the shown line names and handle the grid-count code and the bend section of
 * the data file.
 */
#include "core/levels.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/plan.h"
#include "core/run_error.h"
#include "core/text.h"

namespace core {

namespace {

constexpr double kUnitsPerMetre = 100000.0;

// An integer in the number form of the data file: sign place, digits, one blank.
std::string FileInteger(long value) {
    // The sign place is a blank for zero and positive numbers: 12 becomes " 12 " and -5 becomes
    // "-5 ". The trailing blank separates numbers that are appended one after another.
    std::string text(1, value < 0 ? '-' : ' ');
    text += std::to_string(std::labs(value));
    text += ' ';
    return text;
}

constexpr const char* kFullWidthStoreyMarks[5] = {"Ｆ", "１", "２", "３", "４"};
constexpr const char* kPenthouseMark = "PH";
constexpr const char* kPenthouseLevelName = "ＰＨ階(ＰＨ屋根)";
constexpr const char* kFoundationLevelName = "Ｆ階(１階床)";
// Level names of storeys 1..StoreyCount, by StoreyCount.
constexpr const char* kLevelNamesByCount[3][3] = {
    {"１階(屋根)", "", ""},
    {"１階(２階床)", "２階(屋根)", ""},
    {"１階(２階床)", "２階(３階床)", "３階(屋根)"},
};

}  // namespace

void MarkUsedLevels() {
    MarkUsedLevels(core::plan());
}

// Expects LowestStorey and TopStorey to be set already. With storeys 2..3 it marks levels 2 and 3,
// their roof framing 6 and 7, and level 1 as the foundation level. Used levels hold -1, the others
// 0.
void MarkUsedLevels(Plan& plan) {
    plan.LevelUsed.Fill(0);
    for (int s = plan.LowestStorey; s <= plan.TopStorey; ++s) {
        plan.LevelUsed[s] = -1;
        plan.LevelUsed[s + 4] = -1;
    }
    // LowestStorey must be at least 1 here, or the index would fall below 0; SetStoreyNames sets
    // it to 1 or 2.
    plan.LevelUsed[plan.LowestStorey - 1] = -1;
}

void SetStoreyNames(bool closeWindows) {
    SetStoreyNames(core::plan(), closeWindows);
}

void SetStoreyNames(Plan& plan, bool closeWindows) {
    // The windows are closed before the storey range changes, so they are not left open on level
    // lists that no longer match. The hook may be unset, in which case nothing is closed.
    if (closeWindows && planHooks().closeLevelWindows) planHooks().closeLevelWindows();

    // For a StructureKind other than 1 the range starts at storey 2, which makes level 1 the
    // foundation level in MarkUsedLevels.
    plan.LowestStorey = plan.StructureKind == 1 ? 1 : 2;
    // The penthouse counts as one more storey on top: StoreyCount 3 with a penthouse gives
    // TopStorey 4, the last entry the storey marks have.
    plan.TopStorey =
        static_cast<int16_t>(plan.PenthouseOn ? plan.StoreyCount + 1 : plan.StoreyCount);
    MarkUsedLevels(plan);

    // All five marks are written anew, so a "PH" mark from an earlier run disappears when the
    // penthouse is switched off or moves to another storey.
    for (int s = 0; s <= 4; ++s) plan.StoreyMarks[s] = kFullWidthStoreyMarks[s];
    if (plan.PenthouseOn) plan.StoreyMarks[plan.TopStorey] = kPenthouseMark;
    // Runs after the penthouse mark is set, so that the top storey's name is built from "PH" and
    // not from its number.
    for (int s = 0; s <= plan.TopStorey; ++s) plan.StoreyNames[s] = plan.StoreyMarks[s] + "階";

    plan.LevelNames[0] = kFoundationLevelName;
    // The check keeps the row index within 0..2. A StoreyCount of 2 reads row 1 and names levels 1
    // and 2 "１階(２階床)" and "２階(屋根)". With any other count this step leaves the level names as they
    // were.
    if (plan.StoreyCount >= 1 && plan.StoreyCount <= 3) {
        for (int s = 1; s <= plan.StoreyCount; ++s)
            plan.LevelNames[s] = kLevelNamesByCount[plan.StoreyCount - 1][s - 1];
    }
    // TopStorey is StoreyCount + 1 here, so this does not overwrite a name taken from the table.
    if (plan.PenthouseOn) plan.LevelNames[plan.TopStorey] = kPenthouseLevelName;
}

std::string LevelLabel(int level) {
    const auto& names = plan().StoreyNames;
    if (level >= 0 && level <= 4) return names[level];
    // Level 6 is the roof framing of storey 2 and gives "２階小屋". The check for an empty name avoids
    // returning the suffix alone.
    if (level >= 5 && level <= 8 && !names[level - 4].empty()) return names[level - 4] + "小屋";
    return {};
}

// A stored spacing of 91000 gives 0.91 m.
float GridSpacingValue(int16_t direction, int16_t j) {
    return static_cast<float>(plan().GridSpacingTable(direction, j)) / 100000.0f;
}

float GridPosition(int16_t direction, int16_t k) {
    return static_cast<float>(plan().GridPositions(direction, k)) / 100000.0f;
}

float GridPointX(int16_t i, int16_t j) {
    return static_cast<float>(plan().GridPoints(i, j).x) / 100000.0f;
}

float GridPointY(int16_t i, int16_t j) {
    return static_cast<float>(plan().GridPoints(i, j).y) / 100000.0f;
}

float GridMidPosition(int16_t direction, int16_t k1, int16_t k2) {
    return (GridPosition(direction, k1) + GridPosition(direction, k2)) / 2.0f;
}

// The sum is formed in double and rounded to single once, at the end. Stored values 91000 and
// 273000 add up to 364000, which gives 1.82 m.
float GridPointMidX(int16_t j, int16_t i1, int16_t i2) {
    const auto& plan = core::plan();
    const double sum = static_cast<double>(plan.GridPoints(i1, j).x) + plan.GridPoints(i2, j).x;
    return static_cast<float>(sum / kUnitsPerMetre / 2.0);
}

float GridPointMidY(int16_t i, int16_t j1, int16_t j2) {
    const auto& plan = core::plan();
    const double sum = static_cast<double>(plan.GridPoints(i, j1).y) + plan.GridPoints(i, j2).y;
    return static_cast<float>(sum / kUnitsPerMetre / 2.0);
}

// The absolute value makes the result the same for either order of k1 and k2. Subtracting the
// stored integers in double avoids losing digits as a difference of two rounded singles could.
float GridDistance(int16_t direction, int16_t k1, int16_t k2) {
    const auto& plan = core::plan();
    const double d =
        static_cast<double>(plan.GridPositions(direction, k1)) - plan.GridPositions(direction, k2);
    return static_cast<float>(std::fabs(d) / kUnitsPerMetre);
}

float GridPointDX(int16_t j, int16_t i1, int16_t i2) {
    const auto& plan = core::plan();
    const double d = static_cast<double>(plan.GridPoints(i1, j).x) - plan.GridPoints(i2, j).x;
    return static_cast<float>(std::fabs(d) / kUnitsPerMetre);
}

float GridPointDY(int16_t i, int16_t j1, int16_t j2) {
    const auto& plan = core::plan();
    const double d = static_cast<double>(plan.GridPoints(i, j1).y) - plan.GridPoints(i, j2).y;
    return static_cast<float>(std::fabs(d) / kUnitsPerMetre);
}

float GridPointDistance(int16_t i1, int16_t j1, int16_t i2, int16_t j2) {
    const auto& plan = core::plan();
    const GridPoint a = plan.GridPoints(i1, j1);
    const GridPoint b = plan.GridPoints(i2, j2);
    const double dx = static_cast<double>(a.x) - b.x;
    const double dy = static_cast<double>(a.y) - b.y;
    // Points on one grid-parallel line return the plain difference, which avoids rounding from
    // squaring and the square root. The same point given twice ends here with 0.
    if (a.x == b.x) return static_cast<float>(std::fabs(dy) / kUnitsPerMetre);
    if (a.y == b.y) return static_cast<float>(std::fabs(dx) / kUnitsPerMetre);
    // Both differences are brought to metres before squaring: 300000 and 400000 become 3 and 4,
    // giving 5 m.
    return static_cast<float>(std::sqrt((dy / kUnitsPerMetre) * (dy / kUnitsPerMetre) +
                                        (dx / kUnitsPerMetre) * (dx / kUnitsPerMetre)));
}

void GridNameText() {
    GridNameText(core::plan());
}

void GridNameText(Plan& plan) {
    constexpr int kNameBytes = 5;
    for (int k = 0; k <= plan.MaxGrid - 1; ++k) {
        for (int direction = 0; direction <= 1; ++direction) {
            std::string& typed = plan.GridNamesTyped(direction, k);
            typed = Trim(typed);
            std::string label = typed;
            // A leading part in parentheses is a remark, not part of the name.
            if (!typed.empty() && typed[0] == '(') {
                // "(a)X1" gives the label "X1". Without a closing parenthesis the whole typed text
                // stays the label.
                const auto close = typed.find(')', 1);
                if (close != std::string::npos) label = typed.substr(close + 1);
            }
            plan.GridLabels(direction, k) = label;
        }
    }
    for (int k = 0; k <= plan.MaxGrid - 1; ++k) {
        for (int direction = 0; direction <= 1; ++direction) {
            const std::string& label = plan.GridLabels(direction, k);
            // A label can be blank although something was typed: "(a)" leaves nothing after its
            // remark, so that line gets the placeholder as well.
            if (!TrimRight(label).empty()) {
                plan.GridNames(direction, k) = Trim(LeftAlignBytes(label, kNameBytes));
                plan.GridNamesRight(direction, k) = RightAlignBytes(label, kNameBytes);
                plan.GridNamesLeft(direction, k) = LeftAlignBytes(label, kNameBytes);
            } else {
                const std::string placeholder =
                    std::string(direction == 0 ? "$X" : "$Y") + std::to_string(k) + "$";
                plan.GridNames(direction, k) = placeholder;
                plan.GridNamesRight(direction, k) = RightAlignBytes(placeholder, kNameBytes);
                plan.GridNamesLeft(direction, k) = LeftAlignBytes(placeholder, kNameBytes);
            }
        }
    }
}

std::string EncodeGridCount(int16_t count) {
    // The highest tens value with a letter is 35, "Z", so 359 gives "Z9" and 360 has no code.
    if (count < 0 || count > 359)
        throw RunError(errors::kOverflow,
                       "grid count " + std::to_string(count) + " has no header code");
    const int tens = count / 10;
    const int units = count % 10;
    std::string code;
    // For 181 the tens are 18, and 'A' + 18 - 10 is 'I'; the units digit then makes "I1".
    code += tens < 10 ? static_cast<char>('0' + tens) : static_cast<char>('A' + tens - 10);
    code += static_cast<char>('0' + units);
    return code;
}

int16_t DecodeGridCount(const std::string& code) {
    if (code.empty()) return 0;
    auto digit = [](unsigned char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
    const auto first = static_cast<unsigned char>(code.front());
    const auto last = static_cast<unsigned char>(code.back());
    // "A" stands for 10 tens, hence the added 100: in "I1" the letter gives 8 * 10 + 100 = 180,
    // and the last digit makes 181.
    const int tens = first < 'A' ? digit(first) * 10 : (first - 'A') * 10 + 100;
    return static_cast<int16_t>(tens + digit(last));
}

void WriteGridBendSection(std::string& out, const std::string& dataVersionText, bool templateFile) {
    // The versions are compared as text, character by character: "Version 5.90" sorts before
    // "Version 6.00" and gets no section.
    if (templateFile || dataVersionText < std::string("Version 6.00")) return;
    const auto& plan = core::plan();
    out += ":JIKUBEND\r\n";
    // The count line comes first, followed by one line of five integers for each bend; with no
    // bends the section is the heading and a zero count.
    out += FileInteger(plan.GridBendCount) + "\r\n";
    for (int b = 0; b < plan.GridBendCount; ++b) {
        const GridBendRecord& bend = plan.GridBends[b];
        out += FileInteger(bend.StartX) + FileInteger(bend.StartY) + FileInteger(bend.EndX) +
               FileInteger(bend.EndY) + FileInteger(bend.Offset) + "\r\n";
    }
}

void ReadGridBendSection() {
    ReadGridBendSection(plan());
}

void ReadGridBendSection(Plan& plan) {
    plan.GridBendCount = 0;
}

namespace {

// Removes the records of a single list whose level is `level`, keeping the order of the rest.
template <class List>
void RemoveLevelRecords(List& list, int16_t& count, int level) {
    // Compacts the list in place: kept is the next free slot and never passes i, so no record is
    // overwritten before it is read. Levels 2, 5, 2, 3 with level 2 removed leave 5, 3 and a count
    // of 2. Entries past the new count are not cleared, so the count alone tells which records are
    // valid.
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (list[i].Level == level) continue;
        // Until the first removal kept equals i, and a record must not be moved onto itself.
        if (kept != i) list[kept] = std::move(list[i]);
        ++kept;
    }
    count = static_cast<int16_t>(kept);
}

}  // namespace

void UpdateUsedStoreys(bool clear) {
    auto& plan = core::plan();
    // The flags have to be fresh before anything is cleared, since the loops below empty whatever
    // they show as unused.
    MarkUsedLevels();
    if (!clear) return;

    for (int level = kFirstLevel; level <= kLastLevel; ++level) {
        if (plan.LevelUsed[level]) continue;
        plan.ColumnCount[level] = 0;
        plan.BeamCount[level] = 0;
        auto& grid = plan.JoistPanelGrid;
        // Cells are indexed 0..MaxGrid in both directions, hence the one added. The page walk
        // covers the whole level, so it is taken when the grid has exactly this size; otherwise
        // the loops below reach the same index range cell by cell.
        const auto side = static_cast<std::size_t>(plan.MaxGrid) + 1;
        if (grid.Extent(1) == side && grid.Extent(2) == side) {
            // The level's cells through the pages the grid has used; a page never written
            // already reads as a cell without a floor when the grid's blank cell is one.
            grid.ForEachWithFirst(
                level,
                [](JoistPanelCell& cell) {
                    cell.FloorCode = 0;
                    cell.ShearStrength = -1.0f;
                },
                [](const JoistPanelCell& a, const JoistPanelCell& b) {
                    // Compares just the two fields that the clearing sets.
                    return a.FloorCode == b.FloorCode && a.ShearStrength == b.ShearStrength;
                });
        } else {
            for (int i = 0; i <= plan.MaxGrid; ++i) {
                for (int j = 0; j <= plan.MaxGrid; ++j) {
                    plan.JoistPanelGrid(level, i, j).FloorCode = 0;
                    plan.JoistPanelGrid(level, i, j).ShearStrength = -1.0f;
                }
            }
        }
        RemoveLevelRecords(plan.FloorPanelTable, plan.FloorPanelCount, level);
    }
    for (int storey = kFirstStorey; storey <= kLastStorey; ++storey) {
        if (plan.LevelUsed[storey]) continue;
        // The wall counts are held from 0, so storey 1 uses entry 0, whereas the column and beam
        // counts above are indexed by the level itself.
        plan.WallCount[storey - 1] = 0;
        plan.BearingWallCount[storey - 1] = 0;
        RemoveLevelRecords(plan.FloorSegmentTable, plan.FloorSegmentCount, storey);
    }
    for (int level = kFirstLevel; level <= kLastLevel; ++level) {
        if (plan.LevelUsed[level]) continue;
        RemoveLevelRecords(plan.LineLoadTable, plan.LineLoadCount, level);
    }
}

}  // namespace core
