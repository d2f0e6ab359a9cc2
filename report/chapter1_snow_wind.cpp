// Section 1.4 of the report, second half: snow load (1.4.3), velocity pressure with the Kz and
// wind-force-coefficient tables (1.4.4) and the seismic force (1.4.5).
#include <array>
#include <string>

#include "calc/driver/driver_state.h"
#include "calc/driver/loads_state.h"
#include "calc/driver/wind_forces.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report/chapter1.h"
#include "report/chapter_text.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"

namespace report {

namespace {

namespace eng = report::engine;

// Fixed text that WriteKzRuleTable prints from top to bottom; nothing is filled in. The exponent
// 2α stands between "~A" and "~B", the same markup that raises the 2 in the area units.
const char* const kKzRuleLines[] = {
    "┌───────────────┬─────────┐",        "│  Ｈ ≦ Ｚb                   │        1.0       │",
    "├───────┬───────┼─────────┤",        "│              │  Ｚ ≦ Ｚb   │   (Ｚb / Ｈ)~A2α~B   │",
    "│  Ｈ ＞ Ｚb   ├───────┼─────────┤", "│              │  Ｚ ＞ Ｚb   │   ( Ｚ / Ｈ)~A2α~B   │",
    "└───────┴───────┴─────────┘",
};
// Z and Kz per part, 50 bytes: K0 top, K1 head, K2 separator, K3 row, K4 bottom.
const char* const kKzLines[] = {
    "┌───────┬───────┬───────┐", "│              │    Ｚ(m)     │     Ｋz      │",
    "├───────┼───────┼───────┤", "│              │              │              │",
    "└───────┴───────┴───────┘",
};
// Cf per direction and part, 32 bytes: C0 top, C1 head, C2 between directions, C3 between the
// parts of a direction, C4 row, C5 bottom.
const char* const kCfLines[] = {
    "┌──┬────┬──────┐",   "│方向│        │風力係数 Ｃf│", "├──┼────┼──────┤",
    "│    ├────┼──────┤", "│    │        │            │", "└──┴────┴──────┘",
};

constexpr char kSnowWindAreaUnit[] = " (N/m~A2~B)";

// Adds to the current line and leaves it open, so a run of Put calls needs a closing End.
void Put(const std::string& t) {
    eng::PutReportText(t);
}
// Finishes the line begun by Put. Without text it closes that line or, when nothing is pending,
// leaves a blank one.
void End(const std::string& t = {}) {
    eng::EndReportLine(t);
}

std::string Fixed(float v, int decimals) {
    return core::FormatFixedDecimals(v, decimals);
}
std::string UpTo(float v, int decimals) {
    return core::FormatUpToDecimalsTrim(v, decimals);
}

// Grade factor of a table; 0 outside it.
template <size_t N>
float FactorOf(const std::array<float, N>& table, long i) {
    // The sign is tested before the cast, since a negative index would turn into a huge size_t. A
    // grade outside the table gives 0, which is then printed as the factor.
    return i >= 0 && i < static_cast<long>(N) ? table[static_cast<size_t>(i)] : 0.0f;
}

// Overwrites the blank cells of K3 by byte position, counted from 1. A frame character takes two
// bytes, so the cells start at 3, 19 and 35, each 14 bytes wide; the numbers fill the first 10 and
// leave 4 blank before the next bar.
std::string KzRow(const std::string& name, float z, float kz) {
    std::string row = kKzLines[3];
    core::ReplaceBytesAt(row, 3, name);
    core::ReplaceBytesAt(row, 19, core::FormatRight3(z, 10));
    core::ReplaceBytesAt(row, 35, core::FormatRight3(kz, 10));
    return row;
}

// The formula is appended after the right border and so lies outside the 32-byte frame. Callers
// escape it first, because the finished line is read as report markup.
std::string CfRow(const std::string& mark, const std::string& name, float cf,
                  const std::string& formula) {
    std::string row = kCfLines[4];
    // Only the roof row of a direction passes a mark; the other rows leave the direction cell
    // blank, so the mark reads as valid for the whole group.
    if (!mark.empty()) core::ReplaceBytesAt(row, 4, mark);
    core::ReplaceBytesAt(row, 9, name);
    core::ReplaceBytesAt(row, 19, core::FormatRight3(cf, 10));
    return row + formula;
}

}  // namespace

// Prints values already computed in the loads state and works out none itself. With a depth of 0
// the roof slope, the shape factor and both load blocks drop out, leaving the heading and the
// input lines.
void WriteSnowLoad() {
    const core::GeneralItems& g = core::general();
    const core::ChoiceLists& lists = core::choiceLists();
    const calc::LoadsState& l = calc::loads();
    const bool heavy = g.HeavySnowArea != 0;

    eng::FlushReportBlock();
    End("1.4.3. 積雪荷重");
    // Summary item 20 is opened here and closed by the matching Last call after the final flush.
    // Both calls must use the same number.
    eng::RegisterSummaryItemFirst(20);
    if (g.PerformanceGradeMode == 1 && heavy)
        End("        耐積雪等級       :  等級" + text::EntryOf(lists.GradeNames, g.SnowGrade));
    End("        垂直積雪量       : " + core::FormatInteger(g.SnowDepth) + " (cm)");
    End("        単位荷重         : " + UpTo(l.SnowUnitLoad, 0) + " (N/cm/m~A2~B)");
    if (g.SnowDepth > 0) {
        // The slope is a rise over 10. A slope of 4.00 is an angle of about 21.801°, and the
        // printed formula then gives the root of cos(32.7°), about 0.917.
        Put("        低減用屋根勾配β : " + Fixed(g.SnowRoofSlope, 2) + " / 10");
        End("     = " + UpTo(l.SnowRoofAngle, 3) + "°");
        End();
        Put("        屋根形状係数 μb = ~U  cos(1.5β)~V");
        End();
        Put("                         = ");
        Put(Fixed(l.SnowShapeFactor, 3));
        End();
    }
    End();
    // Common start of the load lines below, depth times unit load, so that each line only adds its
    // own factor and the result.
    const std::string base = core::FormatInteger(g.SnowDepth) + " × " + UpTo(l.SnowUnitLoad, 1);
    if (g.SnowDepth > 0 && g.HeavySnowArea == -1) {
        const int16_t gradeInUse = heavy ? g.SnowGrade : int16_t{1};
        struct CaseLine {
            const char* label;
            std::string factor;
            float load;
        };
        // The first case has no load factor. Its eight blanks are as wide as " × 0.70" (two-byte
        // ×, two spaces, four digits and point), which keeps "× μb" in one column.
        const CaseLine cases[] = {
            {"        積雪時           : ", core::Blanks(8), l.SnowLoad},
            {"        短期             : ", " × " + Fixed(l.SnowFactorShortTerm, 2),
             l.SnowLoadShortTerm},
            {"        長期             : ", " × " + Fixed(l.SnowFactorLongTerm, 2),
             l.SnowLoadLongTerm},
            {"        地震時           : ", " × " + Fixed(l.SnowFactorSeismic, 2),
             l.SnowLoadSeismic},
        };
        for (const CaseLine& c : cases) {
            Put(c.label + base + c.factor + " × μb");
            // In performance grade mode the grade factor is shown even for grade 1; otherwise
            // grade 1 omits it and the line goes straight from μb to the result.
            if (g.PerformanceGradeMode == 1 || gradeInUse != 1)
                Put(" × " + Fixed(FactorOf(lists.SnowGradeFactors, gradeInUse), 1));
            End(" → " + core::FormatIntRight(c.load, 4) + kSnowWindAreaUnit);
        }
    }
    if (g.SnowDepth > 0 && !heavy) {
        const std::string shortTerm =
            base + " × μb → " + core::FormatIntRight(l.SnowLoad, 4) + kSnowWindAreaUnit;
        End("        短期             : " + shortTerm);
        // The long-term value is padded to the byte length of the short-term text, so both units
        // end in the same column. The markup bytes in the unit do not disturb this, because both
        // texts end with the same unit.
        End("        長期             : " +
            core::RightAlignBytes(UpTo(l.SnowFlatLongTerm, 1) + kSnowWindAreaUnit,
                                  core::ByteLength(shortTerm)));
    }
    eng::FlushReportBlock();
    eng::RegisterSummaryItemLast(20);
}

// Opens summary item 21, lets WriteVelocityPressure print the pressure and Kz part, then adds the
// Cf table for both directions before closing the item.
void WriteWindSection() {
    const core::Plan& plan = core::plan();
    const calc::LoadsState& l = calc::loads();
    const core::ChoiceLists& lists = core::choiceLists();

    eng::FlushReportBlock();
    eng::RegisterSummaryItemFirst(21);
    WriteVelocityPressure();

    for (int i = 0; i <= 2; ++i) End(kCfLines[i]);
    for (int d = 0; d <= 1; ++d) {
        if (plan.PenthouseOn != 0) {
            // Element i + 2 × d holds the penthouse roof for i = 1 and its body for i = 0, so
            // direction 1 prints elements 3 and 2. The separator follows each row here, since the
            // roof row still comes after.
            for (int i = 1; i >= 0; --i) {
                End(CfRow("", i == 1 ? "PH屋根" : "PH", l.PenthouseWindSumC[i + 2 * d],
                          eng::EscapeMarkup(l.PenthouseWindCoefficientTexts[i + 2 * d])));
                End(kCfLines[3]);
            }
        }
        // Each direction owns six elements, with the roof just above the top storey. With two
        // storeys, direction 1 has its roof at 9 and its storeys at 8 and 7.
        const int roof = d * 6 + plan.StoreyCount + 1;
        End(CfRow(lists.DirectionMarks[static_cast<size_t>(d)], "屋根",
                  l.WindForceCoefficients[roof],
                  eng::EscapeMarkup(l.WindForceCoefficientTexts[roof])));
        // The separator goes before each storey row, so the last row meets the direction rule or
        // the bottom line directly.
        for (int s = plan.StoreyCount; s >= plan.LowestStorey; --s) {
            End(kCfLines[3]);
            End(CfRow("", plan.StoreyNames[s], l.WindForceCoefficients[d * 6 + s],
                      eng::EscapeMarkup(l.WindForceCoefficientTexts[d * 6 + s])));
        }
        if (d == 0) End(kCfLines[2]);
    }
    End(kCfLines[5]);
    eng::FlushReportBlock();
    eng::RegisterSummaryItemLast(21);
}

// Relies on WriteWindSection for the flushes and the summary item around it, and prints the Kz
// rule and Kz table at its end.
void WriteVelocityPressure() {
    const core::GeneralItems& g = core::general();
    const core::ChoiceLists& lists = core::choiceLists();
    const calc::LoadsState& l = calc::loads();
    const std::string i7 = core::Blanks(7);
    auto right = [](const std::string& t, int n) { return core::RightAlignBytes(t, n); };

    core::AddContentsEntry("1.4.4. 速度圧の計算", -1);
    if (g.PerformanceGradeMode == 1)
        End(i7 + "耐風等級      ： 等級" + text::EntryOf(lists.GradeNames, g.WindGrade));
    // Element 0 is empty so that the roughness number 1 to 4 picks its numeral without an offset.
    const std::array<std::string, 5> numerals{"", "Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ"};
    End(i7 + "地表面粗度区分： " + right(text::EntryOf(numerals, g.TerrainRoughness), 6));
    End(i7 + "          Ｚｂ： " + right(Fixed(l.WindZb, 0), 6) + " (m)");
    End(i7 + "          ＺＧ： " + right(Fixed(l.WindZG, 0), 6) + " (m)");
    End(i7 + "          α  ： " + right(Fixed(l.WindAlpha, 2), 6));
    End(i7 + "基準風速  Ｖ0 ： " + right(core::FormatInteger(g.BaseWindSpeed), 6) + " (m/s)");
    End(i7 + "建物最高高さ  ： " + right(Fixed(g.MaxHeight, 3), 6) + " (m)");
    End(i7 + "建物軒高      ： " + right(Fixed(g.EaveHeight, 3), 6) + " (m)");
    End();

    // True exactly when the pressure line shows a grade factor. "× 1.0" adds six bytes there, so
    // the lines above use six more blanks: their equals sign comes after 45 columns instead of 39.
    const bool layoutA = g.PerformanceGradeMode == 1 || g.WindGrade != 1;
    // Padding to 38 bytes fixes the column of the next equals sign. Two heights of six characters,
    // such as 10.500, make 37 bytes and still fit.
    const std::string hText = core::LeftAlignBytes(
        "建物高さ  Ｈ  = (" + Fixed(g.MaxHeight, 3) + " + " + Fixed(g.EaveHeight, 3) + ") / 2", 38);
    End(i7 + hText + (layoutA ? "       = " : " = ") + right(Fixed(l.WindReferenceHeight, 3), 10) +
        " (m)");
    End(i7 +
        (layoutA ? "          Ｇｆ                               = "
                 : "          Ｇｆ                         = ") +
        right(Fixed(l.GustFactor, 3), 10));
    End(i7 +
        (layoutA ? "          Ｈ’= max(Ｈ,Ｚb)                  = "
                 : "          Ｈ’= max(Ｈ,Ｚb)            = ") +
        right(Fixed(l.WindHeightUsed, 3), 10) + " (m)");
    End(i7 +
        (layoutA ? "          Ｅr = 1.7 × [Ｈ’/ ＺＧ]~Aα~B         = "
                 : "          Ｅr = 1.7 × [Ｈ’/ ＺＧ]~Aα~B   = ") +
        right(Fixed(l.WindEr, 3), 10));
    End(i7 +
        (layoutA ? "          Ｅ  = Ｅｒ~A2~B × Ｇｆ                = "
                 : "          Ｅ  = Ｅｒ~A2~B × Ｇｆ          = ") +
        right(Fixed(l.WindE, 3), 10));
    std::string q = i7 + "   速度圧 ｑ  = 0.6 × Ｅ × Ｖ0~A2~B ";
    if (layoutA) q += "× " + Fixed(calc::WindGradeFactor(g.WindGrade), 1);
    End(q + "    " + " = " + right(Fixed(l.VelocityPressure, 0), 10) + kSnowWindAreaUnit);

    WriteKzRuleTable();
    WriteKzTable();
}

void WriteKzRuleTable() {
    End();
    End("Ｋz の算出（Ｚは当該階部分のＧＬからの高さ(m)）");
    for (const char* t : kKzRuleLines) End(t);
}

// Runs through the parts in the same order as the Cf table: penthouse roof, penthouse, roof, then
// the storeys downwards. Each row pairs a mid-height from the driver state with the Kz of the same
// index from the loads state.
void WriteKzTable() {
    const core::Plan& plan = core::plan();
    const calc::DriverState& d = calc::driver();
    const calc::LoadsState& l = calc::loads();
    for (int i = 0; i <= 2; ++i) End(kKzLines[i]);
    if (plan.PenthouseOn != 0) {
        for (int i = 1; i >= 0; --i) {
            End(KzRow(i == 1 ? "PH屋根" : "PH", d.PenthouseMidHeights[static_cast<size_t>(i)],
                      l.PenthouseKz[static_cast<size_t>(i)]));
            End(kKzLines[2]);
        }
    }
    const int roof = plan.StoreyCount + 1;
    End(KzRow("屋根", d.StoreyMidHeights[roof], l.StoreyKz[roof]));
    for (int s = plan.StoreyCount; s >= plan.LowestStorey; --s) {
        End(kKzLines[2]);
        End(KzRow(plan.StoreyNames[s], d.StoreyMidHeights[s], l.StoreyKz[s]));
    }
    End(kKzLines[4]);
}

// Writes the inputs and results of the seismic force as summary item 22. The mixed structure kind
// 2 gets an extra height line and its own period formula.
void WriteSeismicForce() {
    const core::GeneralItems& g = core::general();
    const core::Plan& plan = core::plan();
    const core::ChoiceLists& lists = core::choiceLists();
    const calc::LoadsState& l = calc::loads();
    auto f2 = [](float v) { return core::FormatRight2(v, 8); };
    auto f3 = [](float v) { return core::FormatRight3(v, 8); };

    eng::FlushReportBlock();
    eng::RegisterSummaryItemFirst(22);
    End("1.4.5. 地震力");
    if (g.PerformanceGradeMode == 1)
        End("  耐震等級     :  等級" + text::EntryOf(lists.GradeNames, g.SeismicGrade));
    End("  建物高さ     :  Ｈ  =" + f3(l.BuildingHeight) + " (m)  （最高高さと軒高の平均）");
    if (plan.StructureKind == 2) {
        Put("  木造部分高さ :  α  =" + core::RightAlignBytes(Fixed(l.TimberPartHeight, 3), 8));
        Put(" (m)  （");
        // Each storey name ends with a plus sign because the roof term follows in every case.
        for (int s = plan.LowestStorey; s <= plan.StoreyCount; ++s)
            Put(plan.StoreyNames[s] + "階高 ＋ ");
        Put("(最高高さ － 軒高)／2）");
        End();
    }
    End("  地震地域係数 :  Ｚ  =" + f2(g.SeismicZoneFactor));
    Put("  せん断力係数 :  Ｃ0 =" + f2(g.BaseShearCoefficient));
    // Same rule as for snow: the factor and the product are hidden only for grade 1 outside
    // performance grade mode. A coefficient of 0.20 with a factor of 1.25 reads 0.25.
    if (g.PerformanceGradeMode == 1 || g.SeismicGrade != 1) {
        Put(" × " + Fixed(FactorOf(lists.SeismicGradeFactors, g.SeismicGrade), 2));
        End(" = " + Fixed(l.EffectiveShearCoefficient, 2));
    } else {
        End();
    }
    End("  振動特性係数 :  Ｒt =" + f2(1.0f));
    // Here α is the timber height divided by the building height. With 6 m of 9 m, T = 9 × (0.02 +
    // 0.01 × 0.667) = 0.24; the other branch, 0.03H, equals α = 1 and gives 0.27.
    if (plan.StructureKind == 2)
        End("  一次固有周期 :  Ｔ  =    Ｈ×(0.02 + 0.01α) = " + Fixed(l.BuildingHeight, 2) +
            " × (0.02 + 0.01 × (" + Fixed(l.TimberPartHeight, 3) + " / " +
            Fixed(l.BuildingHeight, 3) + ")) = " + f3(l.NaturalPeriod));
    else
        End("  一次固有周期 :  Ｔ  =    0.03Ｈ = 0.03 × " + Fixed(l.BuildingHeight, 3) + " = " +
            f3(l.NaturalPeriod));
    eng::FlushReportBlock();
    eng::RegisterSummaryItemLast(22);
}

}  // namespace report
