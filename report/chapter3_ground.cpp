// Section 3.6 of the report, the ground and the foundation of an all-timber building: the
// effective bearing capacity with the strip footing's width or the mat's contact pressure, the
// overturning check with the conditions that let the short-term pressure check be omitted, the
// foundation reactions and the slab design. In printer mode the sub program's foundation
// results may stand in place of the built-in text.
#include <cmath>
#include <cstdint>
#include <string>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/floors/overturning.h"
#include "calc/floors/slab_design.h"
#include "calc/loads/footing_width.h"
#include "calc/loads/load_takedown.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/summary_data.h"
#include "core/text.h"
#include "print/sub_results.h"
#include "report/chapter3.h"
#include "report/chapter3_ground.h"
#include "report/chapter3_services.h"
#include "report/chapter_text.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report_engine/printed_sums.h"
#include "report_engine/run_services.h"
#include "report/report_numbers.h"
#include "report/report_run.h"

namespace report {

namespace {

namespace eng = report::engine;

// Lengths, areas and widths up to about this size are treated as zero, which guards the divisions
// and picks the starred text.
constexpr float kGroundTiny = 0.0001f;

// Label + the weight in kN right-aligned in 8 bytes + " (kN)".
void GroundWeightLine(const std::string& label, float weightN, const std::string& after = {}) {
    // The weight comes in newtons and is turned into kN only for printing: 12345 prints as 12.345.
    eng::EndReportLine(label + core::FormatKiloRight3(weightN, 8) + " (kN)" + after);
}

void GroundHeading(int16_t& counter, const std::string& title) {
    // The number is taken before the counter moves on, so between calls the counter holds the next
    // number to use.
    eng::EndReportLine(core::SectionNumberText(counter) + title);
    ++counter;
}

}  // namespace

void WriteFoundationChapter(const calc::Run& run) {
    // This is shared state, not a local: slot 0 stands for the built-in text and slot 1 for the
    // sub program's results, -1 meaning wanted and 0 not. It is set before the structure test, so
    // a building of another kind leaves no choice from an earlier run, and
    // WriteContactPressureCheck reads it again.
    auto& choice = calc::foundationReportChoice();
    choice = {-1, -1};
    if (core::plan().StructureKind != 1) return;
    const bool printer = text::IsPrinterRun();
    const DiagramProgramHooks& h = diagramProgramHooks();
    const eng::PrintChoices& pc = eng::printChoices();
    if (printer && !text::PrintItemOn(38)) choice[0] = 0;
    // The sub program's results need a printer run, print item 40 and their report part together.
    // If one is missing the slot is cleared, so a run that is not printing always uses the
    // built-in text.
    if (!(printer && text::PrintItemOn(40) && pc.SubReportParts[1] != 0)) choice[1] = 0;

    int16_t counter = 0;
    // The built-in pressure section is written only when the sub program's results do not replace
    // it. The counter starts at 360 and is passed by reference, so the overturning headings carry
    // on from where that section stopped.
    if (choice[0] == -1 && choice[1] == 0) {
        counter = 360;
        h.CloseDiagramPage();
        WriteContactPressureCheck(counter);
    }
    if (choice[1] == -1) {
        h.CloseDiagramPage();
        subProgramResultHooks().PrintFoundationResults();
    }
    // The overturning check depends on slot 0 alone, so it is written beside the sub program's
    // results as well.
    if (choice[0] != 0) WriteOverturningCheck(run, counter);
    // The reactions also wait for the member design to be marked done.
    if (choice[0] != 0 && reportRun().Flags.MemberDesignDone == -1) {
        WriteFoundationReactions();
        if (printer && pc.DiagramSections[2] != 0 && pc.DiagramsRequested != 0) {
            // A diagram program still running is waited for before the pages are rendered; the
            // order of the two calls matters.
            if (h.DiagramProgramRunning()) h.WaitTmlrun();
            h.RenderDiagramPages(3);
        }
    }
    // The slab design belongs to a mat foundation, kind 2, and in a printer run also needs print
    // item 39.
    if (core::general().FoundationKind == 2 && choice[0] != 0 &&
        (!printer || text::PrintItemOn(39)))
        calcReportPageHooks().PrintSlabDesign();
}

void WriteContactPressureCheck(int16_t& counter) {
    const core::GeneralItems& g = core::general();
    const calc::TakedownTables& t = calc::takedown();
    // Every kind other than 2 is handled as a strip footing.
    const bool strip = g.FoundationKind != 2;
    // When the first floor rests on the foundation, its weight is already in ΣW: the W1 line and
    // the W1 term of the formulas and sums disappear together, which keeps it from being counted
    // twice.
    const bool panels = calc::FirstFloorOnFoundation();
    eng::CheckReportPageBreak();
    eng::lineEngine().PageMarksEnabled = -1;
    eng::FlushReportBlock();

    core::AddContentsEntry(core::SectionNumberText(counter) + "地盤と基礎の設計", -1);
    ++counter;
    eng::RegisterSummaryItemFirst(71);
    eng::EndReportLine();
    GroundHeading(counter, "長期接地圧の検定");

    const float buildingWeight = calc::loads().StoreyWeightSums[calc::WeightIndex(0, 1, 1)];
    // A strip footing carries the total of the sill loads when there is one, otherwise the
    // building weight; a mat always takes the building weight.
    const bool sillLoads = t.SillLoadTotal > 0.0001;
    const float groundWeight =
        strip && sillLoads ? static_cast<float>(t.SillLoadTotal) : buildingWeight;
    const float fe = g.SoilBearingCapacity;
    // The embedment lowers the capacity by 20 for each metre: fe = 50 with Df = 0.5 leaves fe' =
    // 40. The result can reach zero or below, which the strip branch turns into NG.
    const float feEff = fe - 20.0f * g.FootingEmbedment;

    if (strip) {
        eng::EndReportLine();
        eng::EndReportLine("    有効地耐力 fe' ＝ fe － " + Fx(20, 1) + " × Df = " + Fx(fe, 1) +
                           " － " + Fx(20, 1) + " × " + Fx(g.FootingEmbedment, 2) + " ＝ " +
                           Fx(feEff, 1) + " (kN/m~A2~B)");
        eng::EndReportLine();
        GroundHeading(counter, core::choiceLists().FoundationKindNames[1] + "の算定");
    }
    eng::EndReportLine();
    if (strip)
        eng::EndReportLine("    布基礎の全長           ΣL = " +
                           core::FormatRight3(g.StripFootingLength, 8) + " (m)");
    else
        eng::EndReportLine("    基礎版面積              Ａ = " +
                           core::FormatRight3(g.MatFoundationArea, 8) + " (m~A2~B)");
    // The note that strut loads are excluded appears only if struts exist and the sill total
    // really took the place of the building weight.
    const bool struts = core::plan().ColumnCount[0] > 0;
    // The 13 blanks are as wide as the label they replace, keeping the column of weights aligned.
    GroundWeightLine(
        std::string("    建物総重量") + (panels ? "(１階床含む) " : core::Blanks(13)) + "ΣW = ",
        groundWeight, strip && struts && sillLoads ? "（束受け荷重を除く）" : "");
    if (!panels) GroundWeightLine("    １階床重量              W1 = ", g.FirstFloorWeight);
    GroundWeightLine("    基礎立上り部重量        Wt = ", g.FoundationWallWeight);
    if (strip) {
        eng::EndReportLine("    基礎幅検討の安全率      α = " +
                           core::FormatRight1(g.FootingSafetyFactor, 6));
    } else {
        GroundWeightLine("    積載荷重                WL = ", g.FoundationLiveLoad);
        GroundWeightLine("    スラブ重量              WS = ", g.SlabWeight);
    }
    eng::EndReportLine();

    const std::string w1Term = panels ? "" : " + W1";
    if (strip) {
        // Summed in newtons; the division by 1000 comes only in the printed line.
        float w = g.FoundationWallWeight + groundWeight;
        if (!panels) w += g.FirstFloorWeight;
        const float length = g.StripFootingLength;
        const float alpha = g.FootingSafetyFactor;
        eng::EndReportLine("    基礎底版幅 B = (ΣW" + w1Term + " + Wt)/(fe'×ΣL) × α");
        eng::EndReportLine("                 = " + Fx(w / 1000.0f, 2) + " / (" + Fx(feEff, 1) +
                           " × " + Fx(length, 2) + ") × " + Fx(alpha, 1));
        const float denominator = length * feEff;
        // No bearing left after the embedment (fe' <= 0), or a negative length, leaves no width to
        // build: NG. A length of 0 means the whole-building width is not asked for (the widths
        // under each sill follow): its "*****" stays without a verdict.
        const bool ng = !(feEff > 0) || denominator < -kGroundTiny;
        const std::string mark = ng ? std::string("  ") + eng::kNgMark : std::string();
        // Tested before dividing: a zero length prints stars instead of a width.
        if (std::fabs(denominator) <= kGroundTiny) {
            eng::EndReportLine("                 = ***** (cm)" + mark);
        } else {
            // Dividing by 10 turns newtons over kN/m into cm (1/1000 to kN, times 100 to cm). With
            // w = 200000 N, a length of 50 m, fe' = 40 and α = 1.2 this is 1.2 × 200000 / 2000 /
            // 10 = 12 cm.
            const float b = alpha * w / denominator / 10.0f;
            // The rounded width is added only to a usable result; a failing one gets the NG mark
            // in its place.
            eng::EndReportLine("                 = " + Fx(b, 1) +
                               (ng ? " (cm)" + mark : calc::FootingWidthRounded(b)));
        }
        // If fe' is still positive the failure must come from a negative length, so the message
        // blames the length; otherwise it blames the bearing capacity.
        if (ng && !text::IsPrinterRun())
            core::AddCalcMessage(
                feEff > 0 ? "    Error!    布基礎の全長が不正なため、基礎底版幅を算定できません。"
                          : "    Error!    地耐力が不足しています。",
                -1, -1, -1, -1, -1, -1);
        // The widths under each sill belong to the built-in text and follow only while the sub
        // program's results are not chosen.
        if (calc::foundationReportChoice()[1] == 0) calc::FootingWidthText();
    } else {
        // A mat also carries the slab and the live load, which the strip footing sum leaves out.
        float sum = g.FoundationWallWeight + groundWeight + g.SlabWeight + g.FoundationLiveLoad;
        if (!panels) sum += g.FirstFloorWeight;
        const float w = sum / 1000.0f;
        const float area = g.MatFoundationArea;
        // The weight is in kN by now, so the quotient is in kN/m²: 300 kN on 60 m² gives 5. For an
        // area close to zero the line prints stars in place of the quotient.
        const float sigma = core::SafeDivide(w, area);
        eng::EndReportLine("    W = (ΣW" + w1Term + " + WT + WS + WL) / A");
        eng::EndReportLine("      = " + Fx(w, 2) + " / " + Fx(area, 2));
        std::string line = "      = " +
                           (std::fabs(area) < kGroundTiny ? std::string("****") : Fx(sigma, 2)) +
                           " (kN/m~A2~B)";
        // The pressure is held against fe itself, not the reduced fe' of the strip branch, and a
        // pressure equal to fe passes.
        if (sigma > fe) {
            eng::EndReportLine(line + " > " + Fx(fe, 1) + "  " + eng::kNgMark);
            if (!text::IsPrinterRun())
                core::AddCalcMessage("    Error!    地耐力が不足しています。", -1, -1, -1, -1, -1,
                                     -1);
        } else {
            eng::EndReportLine(line + " ≦ " + Fx(fe, 1) + "  OK");
        }
        eng::EndReportLine();
    }
    eng::EndReportLine();
    eng::FlushReportBlock();
}

void WriteFoundationReactions() {
    const core::GeneralItems& g = core::general();
    const core::FoundationReactionData& r = core::foundationReactions();
    eng::FlushReportBlock();
    eng::EndReportLine();
    // This heading number is fixed text and does not come from the section counter, so it will not
    // follow if headings are added before it.
    eng::EndReportLine("3.6.5. 基礎反力");
    eng::EndReportLine();
    // ΣW and ΣW + Wb are the sums of the weights printed above them, as printed; the shares
    // (A) and (B) are worked from the unrounded weights.
    int64_t sum = 0;
    // Prints a weight and adds its printed thousandths in one step, so the total always matches
    // the rows: two weights of 1234.4 N show 1.234 each and total 2.468, where the unrounded sum
    // would show 2.469. A row written with GroundWeightLine alone is not in the sum.
    const auto term = [&sum](const std::string& label, float weightN, const std::string& after) {
        GroundWeightLine(label, weightN, after);
        sum += eng::PrintedKiloThousandths(weightN);
    };
    const auto total = [](const std::string& label, int64_t thousandths) {
        eng::EndReportLine(label + eng::FormatThousandthsRight3(thousandths, 8) + " (kN)");
    };
    term("    基礎立上り部重量        Wt = ", g.FoundationWallWeight, {});
    term("    １階床重量              W1 = ", calc::slabDesign().FoundationFloorWeight, {});
    // Slab and live load enter the rows and the sum only for a mat foundation.
    if (g.FoundationKind == 2) {
        term("    スラブ重量              Ws = ", g.SlabWeight, {});
        term("    積載荷重                WL = ", g.FoundationLiveLoad, {});
    }
    // Both branches add the same stored wall load; the mode only decides how the row is labelled.
    if (calc::driver().WallLoadHeightMode == 1)
        term("    １階間仕切り壁重量      Wk = ", r.FoundationWallLoad, {});
    else
        term("    １階壁下部重量          Wk = ", r.FoundationWallLoad,
             " (間仕切り壁は上部荷重も含む)");
    term("    Ｆ階線荷重              We = ", r.FoundationLineLoad, {});
    total("    計                     ΣW = ", sum);
    eng::EndReportLine();
    // Written without term on purpose of the sum: ΣW must stay without the column forces, and the
    // next line adds the printed Wb to it.
    GroundWeightLine("    １階柱長期軸力合計      Wb = ", r.FoundationColumnLoadSum);
    total("    合計              ΣW + Wb = ",
          sum + eng::PrintedKiloThousandths(r.FoundationColumnLoadSum));
    eng::EndReportLine();
    eng::EndReportLine("    支点数(柱、束、土台端部) n = " +
                       core::RightAlignBytes(core::FormatInteger(r.FoundationSupportCount), 4) +
                       "     (箇所)");
    // The shares are printed as they were worked out elsewhere, so dividing the printed ΣW by n
    // may differ in the last digit.
    GroundWeightLine("    各支点負担重量     ΣW / n = ", r.FoundationSupportShare, " ------- (A)");
    GroundWeightLine("    スラブ等重量 (Ws + WL) / n = ", r.FoundationSlabShare, " ------- (B)");
    for (const char* line :
         {"", "  基礎反力図  WC", "    柱の支点     = 柱軸力 + (A)", "    束のみの支点 = (A)", "",
          "  スラブ検討用荷重  WD", "    WD = WC - (B)", ""})
        eng::EndReportLine(line);
    eng::FlushReportBlock();
}

void WriteOverturningCheck(const calc::Run& run, int16_t& counter) {
    const core::GeneralItems& g = core::general();
    const float fe = g.SoilBearingCapacity;
    // The full text is needed as soon as one condition fails: capacity under 30, a frame width
    // close to zero, or height over width above 2.5 in either direction. Exactly 30 and exactly
    // 2.5 still allow the short form.
    bool full = fe < 30.0f;
    float ratios[2] = {0, 0};
    for (int d = 0; d <= 1; ++d) {
        // Widths are in millimetres and the height in metres: 8 m over 3640 mm gives about 2.2,
        // which passes.
        const float width = static_cast<float>(g.OverturningFrameWidths[static_cast<size_t>(d)]);
        ratios[d] = core::SafeDivide(g.MaxHeight, width / 1000.0f);
        // A missing width is tested by itself, so the outcome does not hang on what the division
        // returns for it.
        if (width < kGroundTiny || ratios[d] > 2.5f) full = true;
    }
    eng::FlushReportBlock();
    eng::EndReportLine(core::SectionNumberText(counter) + "転倒の検討");
    eng::EndReportLine();
    calcReportPageHooks().PrintOverturningTable(run);
    // Moves on between the two headings of this function. The second heading leaves the counter on
    // its own number, so a caller adding a section afterwards has to advance it first.
    ++counter;
    eng::EndReportLine();
    eng::EndReportLine(core::SectionNumberText(counter) + "転倒モーメントによる短期接地圧の検定");
    if (full) {
        calcReportPageHooks().PrintOverturningText(run);
    } else {
        // The signs ≧ and ≦ in these lines are fixed text. They hold because this branch is
        // reached only when all the tests above have passed.
        eng::EndReportLine("   ①地盤許容応力度 = " + core::FormatUpToDecimalsTrim(fe, 3) +
                           " ≧ 30 (kN/m~A2~B)");
        const char* marks[2] = {"②", "③"};
        for (int d = 0; d <= 1; ++d) {
            const float width =
                static_cast<float>(g.OverturningFrameWidths[static_cast<size_t>(d)]);
            eng::EndReportLine(std::string("   ") + marks[d] + "最高高さ / " +
                               core::choiceLists().DirectionMarks[static_cast<size_t>(d)] +
                               "方向転倒架構幅 = " + core::FormatUpToDecimalsTrim(g.MaxHeight, 3) +
                               " / " + core::FormatUpToDecimalsTrim(width / 1000.0f, 3) + " = " +
                               core::FormatUpToDecimalsTrim(ratios[d], 3) + " ≦ 2.5");
        }
        eng::EndReportLine();
        // The closing sentence names the three conditions by the marks printed above, so the marks
        // and this text must be changed together.
        eng::EndReportLine("   ①、②、③の条件を満足するので、短期接地圧の検討を省略します。");
    }
    eng::FlushReportBlock();
}

}  // namespace report
