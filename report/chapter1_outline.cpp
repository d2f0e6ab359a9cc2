// Chapter 1 of the report and its section 1.1, the building outline.
#include <string>

#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report/chapter1.h"
#include "report/chapter_text.h"
#include "report/chapters.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report_engine/run_services.h"
#include "report/report_run.h"

namespace report {

namespace {

namespace eng = report::engine;

// Uses 0..20 are the fixed names, 21..24 the user's four uses; anything else has no name.
std::string UseName(int16_t use) {
    // User uses start at 21, so 21 reads entry 0 and 24 entry 3. A use of -1 asks for entry -22,
    // so this function relies on text::EntryOf to accept an index outside the list.
    const core::ChoiceLists& lists = core::choiceLists();
    if (use >= 0 && use <= 20) return text::EntryOf(lists.UseNames, use);
    return text::EntryOf(core::general().UserLiveLoadNames, use - 21);
}

// A storey outside the table yields -1, a use that UseName has no name for, so the outline prints
// its line without a use.
int16_t UseOf(int storey) {
    const auto& uses = core::general().StoreyUses;
    return storey >= 0 && storey < static_cast<int>(uses.size()) ? uses[static_cast<size_t>(storey)]
                                                                 : int16_t{-1};
}

// Reads a per-storey table with 0 for a storey outside it, so the storey loops below can pass
// their index unchecked. The index is signed so that a negative one is caught as well.
template <size_t N>
float ValueOf(const std::array<float, N>& table, long i) {
    return i >= 0 && i < static_cast<long>(N) ? table[static_cast<size_t>(i)] : 0.0f;
}

}  // namespace

void WriteChapter1() {
    const bool printer = text::IsPrinterRun();
    if (printer) {
        // The user's choice of items is asked only in a printer run; in other runs the chapter is
        // written in full.
        if (!text::PrintItemOn(1)) return;
        diagramProgramHooks().CloseDiagramPage();
    }
    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    core::AddContentsEntry("1. 一般事項", -1);
    // The chapter's own mark comes before the sections, which add theirs as they are written. The
    // calls below follow the section numbers, and each section writes its own heading.
    eng::RegisterSummaryItemFirst(36);

    WriteBuildingOutline();
    WriteDesignPolicy();
    WriteMaterials();
    WriteAssumedLoads();

    // Additional loads follow only in a printer run, when their section is chosen and the
    // calculation has found such loads.
    if (printer && eng::printChoices().DiagramSections[1] != 0 &&
        calc::driver().AdditionalLoadsPresent[0] != 0) {
        // The outside program's pages of the additional loads only when it was started for
        // this print; the tables are this program's own.
        DiagramProgramHooks& h = diagramProgramHooks();
        if (eng::printChoices().DiagramsRequested != 0) {
            // The wait comes before the drawing call, and is skipped when the outside program is
            // not running. The tables follow in either case, after the diagram pages.
            if (h.DiagramProgramRunning()) h.WaitTmlrun();
            h.RenderDiagramPages(2);
        }
        WriteAdditionalLoadTables();
    }
}

void WriteBuildingOutline() {
    const core::GeneralItems& g = core::general();
    const core::Plan& plan = core::plan();
    const core::ChoiceLists& lists = core::choiceLists();
    const calc::DriverState& d = calc::driver();
    auto end = [](const std::string& t) { eng::EndReportLine(t); };
    // As wide as the labels it replaces: 8 blanks, two full-width characters at 2 columns each and
    // 5 blanks make 17. The first line of a group carries the label and the later ones this
    // indent, which keeps the storey names in one column.
    const std::string indent17 = core::Blanks(17);
    // The ~A and ~B are markup for the line engine, so fixed strings like this one must not go
    // through EscapeMarkup. Names and finish texts from the input do, so that their characters are
    // not taken as markup.
    const std::string area = " (m~A2~B)";

    eng::FlushReportBlock();
    end("1.1. 建物概要");
    eng::RegisterSummaryItemFirst(37);
    eng::RegisterSummaryItemFirst(4);

    // Uses, top storey first.
    for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        const std::string label = s == plan.TopStorey ? "        用途     " : indent17;
        // A penthouse is the top storey when it is switched on; it shows its mark and no use.
        if (s == plan.TopStorey && plan.PenthouseOn != 0)
            end(label + plan.StoreyMarks[s] + "    ");
        else
            end(label + plan.StoreyNames[s] + "  " + eng::EscapeMarkup(UseName(UseOf(s))));
    }
    eng::RegisterSummaryItemLast(4);
    eng::RegisterSummaryItemFirst(5);
    // The list starts at 0 and the count at 1, so a two-storey building reads entry 1.
    end("        規模     " + text::EntryOf(lists.StoreyCountNames, plan.StoreyCount - 1));
    eng::RegisterSummaryItemLast(5);
    // Any kind other than 2 or 3 is reported as plain timber.
    end(std::string("        構造     ") + (plan.StructureKind == 3   ? "Ｓ＋木造"
                                            : plan.StructureKind == 2 ? "ＲＣ＋木造"
                                                                      : "木造"));
    end("        屋根形状 " + text::EntryOf(lists.RoofShapeReportNames, g.RoofShape));
    end("          勾配Ｘ " + core::FormatRight2(g.RoofSlopes[0], 5) + " / 10");
    end("          勾配Ｙ " + core::FormatRight2(g.RoofSlopes[1], 5) + " / 10");
    end("          軒出Ｘ   " + core::FormatRight3(g.EaveOverhangs[0], 5) + " (m)");
    end("          軒出Ｙ   " + core::FormatRight3(g.EaveOverhangs[1], 5) + " (m)");
    end("        軒高    " + core::FormatRight3(g.EaveHeight, 8) + " (m)");
    end("        最高高さ" + core::FormatRight3(g.MaxHeight, 8) + " (m)");

    // Storey heights; every timber storey below the penthouse with the heights of its beams.
    for (int s = plan.TopStorey; s >= plan.LowestStorey; --s) {
        const std::string label = s == plan.TopStorey ? "        階高     " : indent17;
        const bool penthouse = s == plan.TopStorey && plan.PenthouseOn != 0;
        // The penthouse height has a field of its own and is not taken from the storey table.
        const float height = penthouse ? g.PenthouseHeight : ValueOf(g.StoreyHeights, s);
        end(label + plan.StoreyNames[s] + "  " + core::FormatRight3(height, 8) + " (m)");
        // Leaves out the penthouse, which lies above StoreyCount. Storey 1 rests on the sill, so
        // its offset is labelled 土台 instead of with a beam name. BeamTopHeights is indexed
        // directly, unlike the tables read through ValueOf, so it must reach from LowestStorey to
        // StoreyCount.
        if (s <= plan.StoreyCount) {
            end(core::Blanks(29) + (s == 1 ? std::string("  土台") : plan.StoreyNames[s] + "梁") +
                "天端との差" + core::FormatRight3(ValueOf(g.BeamTopOffsets, s), 8) + " (m)" +
                core::Blanks(8) + plan.StoreyNames[s] + "横架材天端間高さ" +
                core::FormatRight3(d.BeamTopHeights[s], 8) + " (m)");
        }
    }
    // Only for an all-timber building. Entry 0 of StoreyHeights is printed here as the height of
    // the first floor, not as a storey height.
    if (plan.StructureKind == 1) {
        end("           １階床高さ  " + core::FormatRight3(g.StoreyHeights[0], 8) + " (m)");
        end("         基礎天端高さ  " + core::FormatRight3(g.FoundationTopHeight[0], 8) + " (m)");
    }

    // Floor areas, the penthouse first.
    bool first = true;
    const std::string areaLabel = "        床面積   ";
    if (plan.PenthouseOn != 0) {
        end(areaLabel + "PH階  " + core::FormatRight2(g.PenthouseFloorArea, 8) + area);
        first = false;
    }
    for (int s = plan.StoreyCount; s >= plan.LowestStorey; --s) {
        std::string line = (first ? areaLabel : indent17) + plan.StoreyNames[s] + "  " +
                           core::FormatRight2(ValueOf(g.FloorAreas, s), 8) + area;
        first = false;
        // One flag covers the whole building, so once a loft is present, storeys without one also
        // print their loft figures.
        if (d.LoftPresent != 0)
            line += " , ロフト等面積 Ａ =" + core::FormatRight2(ValueOf(g.LoftAreas, s), 7) + area +
                    " , ロフト等高さ ｈ =" + core::FormatRight3(ValueOf(g.LoftHeights, s), 5) +
                    " (m)";
        end(line);
    }
    // Both totals are taken from the stored items; the storey areas printed above are not added up
    // here.
    end("        延べ床面積     " + core::FormatRight2(g.SummaryAreas[0], 8) + area);
    end("        建築面積       " + core::FormatRight2(g.SummaryAreas[1], 8) + area);

    end("        仕上げ   屋根  :" + eng::EscapeMarkup(g.RoofDeadLoad.Text));
    for (int s = plan.StoreyCount; s >= plan.LowestStorey; --s) {
        // A storey outside the wall table keeps its line, with an empty finish.
        const std::string buildUp = s >= 0 && s < static_cast<int>(g.OuterWallDeadLoads.size())
                                        ? g.OuterWallDeadLoads[static_cast<size_t>(s)].Text
                                        : std::string();
        end("             外壁" + plan.StoreyNames[s] + "  :" + eng::EscapeMarkup(buildUp));
    }
    end(std::string("        建設地   ") + (g.HeavySnowArea != 0 ? "多雪地域  " : "一般地域  "));
    // Soil kinds count from 1 and are shifted to the list, while roof shapes and foundation kinds
    // are used as list positions unchanged.
    end("        地盤種別 " + text::EntryOf(lists.SoilKindNames, g.SoilKind - 1));
    end("        支持力   " + core::FormatFixedDecimals(g.SoilBearingCapacity, 1) + " (kN/m~A2~B)");
    end("        地業     " + text::EntryOf(lists.FoundationKindNames, g.FoundationKind));
    end("        根入れ   " + core::FormatFixedDecimals(g.FootingEmbedment, 3) + " (m)");
    end("");
    end("");
    eng::FlushReportBlock();
}

}  // namespace report
