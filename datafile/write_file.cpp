/*
 * Writes the data part of a project file: three header lines, then the sections. DataFileText runs
 * WriteDataSections on a channel whose text it returns, and adds the ":TMLRUN" section for
 * anything but a template; CurrentDataText does this for the current format and puts the shared
 * state back. Version and grid count go into the DataFileState before the sections are written,
 * because the section call is not given them. A write with a grid limit first deletes what lies
 * beyond it from the live plan, not from a copy, so the model stays reduced afterwards.
 */
#include "datafile/write_file.h"

#include "core/levels.h"
#include "core/plan.h"
#include "datafile/datafile_state.h"
#include "datafile/file_channel.h"
#include "datafile/outside_sections.h"
#include "datafile/section_order.h"

namespace datafile {

bool& checkMode() {
    // Handed out by reference, so callers assign to it directly; a value set once holds for later
    // writes until it is set back.
    static bool flag = false;
    return flag;
}

std::string BuildHeaderLine(int16_t gridCount, int16_t kind) {
    std::string line = "Z029100S";
    const std::string code = core::EncodeGridCount(gridCount);
    // The grid code takes positions 3 and 4 and must be two characters long, or the fields behind
    // it would shift. With the code "91" a data file gets "Z029100SD3".
    line.replace(3, 2, code);
    line += kind == kTemplateKind ? "T" : "D";
    line += "3";
    return line;
}

namespace {

bool Beyond(int32_t index, int16_t limit) {
    return index >= limit;
}

// Removes entries of a counted table for which `drop` holds, the last entry moving into the
// place of a removed one (and being tested next).
template <class T, class Drop>
bool RemoveWhere(core::List<T>& list, int16_t& count, Drop drop) {
    bool removed = false;
    int32_t k = 0;
    while (k < count) {
        if (drop(list[k])) {
            // With entries A, B, C and A dropped, the list becomes C, B and k stays 0, so C does
            // not escape the test. When the dropped entry is itself the last one, nothing has to
            // move.
            if (k != count - 1) list[k] = list[count - 1];
            // The freed slot is reset so that no old record is left behind the count.
            list[count - 1] = T{};
            --count;
            removed = true;
        } else {
            ++k;
        }
    }
    return removed;
}

}  // namespace

bool RemoveMembersBeyondGrid(int16_t limit) {
    auto& plan = core::plan();
    bool removed = false;
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        // The |= evaluates its right side even when removed is already true; a short-circuiting ||
        // would leave the remaining tables uncut.
        removed |= RemoveWhere(
            plan.ColumnTable[level], plan.ColumnCount[level],
            [&](const core::ColumnRecord& c) { return Beyond(c.X, limit) || Beyond(c.Y, limit); });
        removed |= RemoveWhere(plan.BeamTable[level], plan.BeamCount[level],
                               [&](const core::BeamRecord& b) {
                                   return Beyond(b.StartX, limit) || Beyond(b.EndX, limit) ||
                                          Beyond(b.StartY, limit) || Beyond(b.EndY, limit);
                               });
    }
    for (int storey = core::kFirstStorey; storey <= core::kLastStorey; ++storey) {
        // The wall tables are indexed by the storey number, but their counts by storey - 1.
        removed |= RemoveWhere(plan.BearingWallTable[storey], plan.BearingWallCount[storey - 1],
                               [&](const core::BearingWallRecord& w) {
                                   return Beyond(w.X1, limit) || Beyond(w.X2, limit) ||
                                          Beyond(w.Y1, limit) || Beyond(w.Y2, limit);
                               });
        removed |= RemoveWhere(plan.WallTable[storey], plan.WallCount[storey - 1],
                               [&](const core::WallRecord& w) {
                                   return Beyond(w.X1, limit) || Beyond(w.X2, limit) ||
                                          Beyond(w.Y1, limit) || Beyond(w.Y2, limit);
                               });
    }
    removed |=
        RemoveWhere(plan.LineLoadTable, plan.LineLoadCount, [&](const core::LineLoadRecord& l) {
            return Beyond(l.X1, limit) || Beyond(l.X2, limit) || Beyond(l.Y1, limit) ||
                   Beyond(l.Y2, limit);
        });

    // Floor cells: a cell spans lines i..i+1, so the last cell of the smaller grid is limit - 2.
    const int32_t ex = static_cast<int32_t>(plan.JoistPanelGrid.Extent(1));
    const int32_t ey = static_cast<int32_t>(plan.JoistPanelGrid.Extent(2));
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level)
        for (int32_t i = 0; i < ex; ++i)
            for (int32_t j = 0; j < ey; ++j) {
                if (i < limit - 1 && j < limit - 1) continue;
                core::JoistPanelCell& cell = plan.JoistPanelGrid(level, i, j);
                // A cell that is already empty is passed over, so it does not make the function
                // report a change.
                if (cell.FloorCode == 0) continue;
                cell.FloorCode = 0;
                cell.ShearStrength = -1;
                removed = true;
            }

    removed |= RemoveWhere(
        plan.FloorPanelTable, plan.FloorPanelCount, [&](const core::FloorPanelRecord& p) {
            // The count is held between 0 and 5 before it bounds the vertex loop. A single vertex
            // beyond the limit removes the whole panel; panels are not clipped to the smaller
            // grid.
            const int n = p.VertexCount < 0 ? 0 : (p.VertexCount > 5 ? 5 : p.VertexCount);
            for (int v = 0; v < n; ++v)
                if (Beyond(p.VertexX[v], limit) || Beyond(p.VertexY[v], limit)) return true;
            return false;
        });

    // The outline, the axis bends and the member-check list go with the members: a smaller grid
    // cannot hold them, and left behind they would point at grid lines the file does not have.
    removed |= RemoveWhere(plan.FloorSegmentTable, plan.FloorSegmentCount,
                           [&](const core::FloorSegmentRecord& s) {
                               return Beyond(s.X1, limit) || Beyond(s.X2, limit) ||
                                      Beyond(s.Y1, limit) || Beyond(s.Y2, limit);
                           });
    {
        // The same scheme as RemoveWhere, written out. A last record may be copied onto itself
        // here, which does not matter because its slot is reset next.
        int16_t k = 0;
        while (k < plan.GridBendCount) {
            const core::GridBendRecord& b = plan.GridBends[k];
            if (Beyond(b.StartX, limit) || Beyond(b.StartY, limit) || Beyond(b.EndX, limit) ||
                Beyond(b.EndY, limit)) {
                plan.GridBends[k] = plan.GridBends[plan.GridBendCount - 1];
                plan.GridBends[plan.GridBendCount - 1] = core::GridBendRecord{};
                --plan.GridBendCount;
                removed = true;
            } else {
                ++k;
            }
        }
    }
    removed |=
        RemoveWhere(plan.CheckBeamList, plan.CheckBeamCount, [&](const core::CheckBeamRecord& c) {
            return Beyond(c.StartX, limit) || Beyond(c.EndX, limit) || Beyond(c.StartY, limit) ||
                   Beyond(c.EndY, limit);
        });
    return removed;
}

void WriteDataSections(FileChannel& ch, int16_t kind, const std::string& versionText,
                       int16_t gridLimit) {
    auto& st = state();
    if (gridLimit != 0) {
        st.WriteGridCount = gridLimit;
        RemoveMembersBeyondGrid(gridLimit);
    } else {
        st.WriteGridCount = kMaxGrid;
    }
    // WriteGridCount has to be set by now, since the grid code of the header comes from it.
    ch.WriteLine(BuildHeaderLine(st.WriteGridCount, kind));
    st.DataVersionText = versionText;
    ch.WriteLine(versionText);
    ch.WriteLine(checkMode() ? kCheckModeLine : kProgramLine);
    WriteDataSectionsInOrder(ch, kind == kTemplateKind);
}

std::string DataFileText(int16_t kind, const std::string& versionText, int16_t gridLimit) {
    return WrittenText([&](FileChannel& ch) {
        WriteDataSections(ch, kind, versionText, gridLimit);
        if (kind != kTemplateKind) WriteTmlrunSection(ch);
    });
}

std::string CurrentDataText() {
    auto& st = state();
    // This has to be a copy, because the writing below overwrites DataVersionText.
    const std::string version = st.DataVersionText;
    const int16_t gridCount = st.WriteGridCount;
    // The destructor puts the state back on leaving the function, also when the writing throws. It
    // refers to the local version text, which is declared earlier and therefore outlives it.
    struct Restore {
        DataFileState& st;
        const std::string& version;
        int16_t gridCount;
        ~Restore() {
            st.DataVersionText = version;
            st.WriteGridCount = gridCount;
        }
    } restore{st, version, gridCount};
    // Limit 0 skips RemoveMembersBeyondGrid, so the text can be produced without shrinking the
    // plan.
    return DataFileText(kDataKind, kCurrentVersion, 0);
}

}  // namespace datafile
