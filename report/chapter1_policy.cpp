// Section 1.2 of the report: design policy, calculation route and program outline.
#include <string>
#include <vector>

#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "report/chapter1.h"
#include "report/chapter_text.h"
#include "report_engine/line_engine.h"
#include "report_engine/page_refs.h"
#include "report/report_run.h"

namespace report {

namespace {

namespace eng = report::engine;

void PolicyLine(const std::string& t) {
    eng::EndReportLine(t);
}

// The sub-section text of the summary sheet, one line per CR LF line, indented and wrapped.
void WriteSummaryTextSection(const std::string& number, const std::string& title,
                             const std::string& body) {
    // Flushed before the heading and after the closing blank lines, so the section is a block
    // apart from its neighbours. The heading is written even when the body is empty.
    eng::FlushReportBlock();
    PolicyLine(number + title);
    core::OutputTextLines(body, 8);
    PolicyLine("");
    PolicyLine("");
    eng::FlushReportBlock();
}

// "■" for the chosen entry of `count` boxes numbered from `first`, "□" for the others; a
// value outside the range leaves every box empty.
std::vector<std::string> Boxes(int first, int count, int chosen) {
    // Boxes(1, 3, 2) gives □■□, and Boxes(1, 2, 0) gives □□. Callers index the result directly, so
    // `count` must cover the boxes they print.
    std::vector<std::string> marks(static_cast<size_t>(count), "□");
    if (chosen >= first && chosen < first + count) marks[static_cast<size_t>(chosen - first)] = "■";
    return marks;
}

}  // namespace

void WriteDesignPolicy() {
    const core::GeneralItems& g = core::general();
    const core::ChoiceLists& lists = core::choiceLists();
    // One filled text is enough to choose the long form of the section. Texts of nothing but line
    // breaks count as empty.
    const bool summaryTexts =
        !core::StripLineBreaks(core::Trim(g.StructuralFeaturesText)).empty() ||
        !core::StripLineBreaks(core::Trim(g.CalculationPolicyText)).empty();
    const bool route = g.Routes.AllowableStressRoute != 0;

    eng::FlushReportBlock();
    PolicyLine("1.2. 設計方針");
    eng::RegisterSummaryItemFirst(38);
    // The statement on rigid or flexible floors is left out on the allowable stress route; a
    // FloorRigidity of 0 means rigid.
    if (!route)
        PolicyLine(std::string("        床は") + (g.FloorRigidity == 0 ? "剛" : "柔") +
                   "な床組として設計する。");
    PolicyLine("        参考図書・準拠基準");
    // Counts the printed references, not the list positions, so skipped entries leave no gap. With
    // flags 0, 2 and 7 set on the allowable stress route, entry 7 drops out, entries 0 and 2
    // become 1 and 2, and the user's own books start at 3.
    int16_t n = 0;
    for (int i = 0; i <= 13; ++i) {
        const std::string& ref = lists.DesignReferences[static_cast<size_t>(i)];
        if (g.ReferenceFlags[static_cast<size_t>(i)] == 0 || ref.empty()) continue;
        // Entry 7 belongs to the other route, and entries 10 and 11 to the allowable stress route,
        // so these are dropped even when their flags are set. The positions are tied to the order
        // of DesignReferences.
        if (i == 7 && route) continue;
        if ((i == 10 || i == 11) && !route) continue;
        ++n;
        PolicyLine(core::Blanks(10) + core::RightAlignBytes(std::to_string(n), 2) + ". " + ref);
    }
    // The user's books carry on the numbering of the fixed references. Their text is escaped as it
    // comes from the input, while the list entries above are printed as they are.
    core::OutputNumberedLines(eng::EscapeMarkup(g.ReferenceBookTexts[0]), 10,
                              static_cast<int16_t>(n + 1));
    if (g.Notice1791Bracing != 0) {
        PolicyLine("");
        PolicyLine("        「告示第1791号1項」に従い計算を行います。");
        PolicyLine("        （地震時応力を１．５倍とする)");
    }
    PolicyLine("");
    PolicyLine("");
    eng::FlushReportBlock();

    // The number is passed in because the calculation route is 1.2.3 in the long form and 1.2.1 in
    // the short one. In the long form both texts get their heading, even if one is empty; the
    // short form also leaves out the applicable calculation and the program outline.
    if (summaryTexts) {
        WriteStructuralFeatures("1.2.1.");
        WriteCalculationPolicy("1.2.2.");
        WriteCalculationRoute("1.2.3.");
        WriteApplicableCalculation("1.2.4.");
        WriteProgramOutline("1.2.5.");
    } else {
        WriteCalculationRoute("1.2.1.");
    }
}

void WriteStructuralFeatures(const std::string& number) {
    // The title starts with a blank because the helper joins number and title with nothing between
    // them.
    WriteSummaryTextSection(number, " 構造上の特徴", core::general().StructuralFeaturesText);
}

void WriteCalculationPolicy(const std::string& number) {
    WriteSummaryTextSection(number, " 構造設計方針", core::general().CalculationPolicyText);
}

// Writes the route as a flow chart of fixed lines joined by arrows. Three settings change it: the
// clause of Article 46, SecondaryDesign, and, within the latter, the structure kind. Storey count,
// area, height and eccentricity appear as text and are not tested here, so the branch printed
// depends on the settings alone.
void WriteCalculationRoute(const std::string& number) {
    const core::GeneralItems& g = core::general();
    const int16_t structure = core::plan().StructureKind;
    auto item = [](const std::string& t) { PolicyLine(core::Blanks(8) + t); };
    auto items = [&item](std::initializer_list<const char*> ts) {
        for (const char* t : ts) item(t);
    };
    auto arrow = [] { PolicyLine(core::Blanks(30) + "↓"); };

    eng::FlushReportBlock();
    PolicyLine(number + " 計算ルート");
    PolicyLine("");
    items({"令３７条（構造部材の耐久）", "令３８条（基礎）", "令４１条（木材）",
           "令４９条（外部内部等の防腐処置等）"});
    arrow();
    items({"平１２建告１３４７号  第１（基礎の構造方法）",
           "平１２建告１３４７号  第２（基礎の構造計算の基準）"});
    arrow();
    items({"令４２条（土台及び基礎）",
           "令４３条（柱の小径）→ 平１２建告１３４９号（座屈の許容応力度計算）",
           "令４４条（はり等の横架材）", "令４５条（筋かい）",
           "令４７条（継手又は仕口）→ 平１２建告１４６０号（継手及び仕口の構造方法）"});
    arrow();
    // Clause 2 leads through the laminated timber notices, with an eccentricity up to 0.15, or up
    // to 0.3 with torsional correction. Clause 1 goes with clause 4 and the placing rule for
    // bracing, with a limit of 0.3. Both branches end with an arrow, so the common part below
    // joins on without one.
    if (g.Routes.Article46Clause2 != 0) {
        item("令４６条第２項");
        arrow();
        item("昭６２建告１８９８（･･･集成材その他の木材･･･）");
        arrow();
        items({"昭６２建告１８９９", "（許容応力度計算）（層間変形角）（偏心率≦０．１５）",
               "（０．１５＜偏心率≦０．３）→ （ねじれ補正、令８２条１号～３号）"});
        arrow();
    } else {
        item("令４６条第１項");
        arrow();
        item("令４６条第４項");
        arrow();
        items({"平１２建告１３５２号（軸組の設置の基準）", "偏心率≦０．３"});
        arrow();
    }
    items({"令４６条第３項（火打材・振れ止め）", "昭６２建告１８９９号（許容応力度計算）"});
    arrow();
    items({"令４７条（継手・仕口）", "平１２建告１４６０号→ 令８２条１号～３号（許容応力度計算）"});
    arrow();
    // With secondary design the chart runs on through storey drift, stiffness ratio and
    // eccentricity to the end of route 2. Without it the chart shows two earlier ends, the wall
    // quantity check and route 1.
    if (g.SecondaryDesign != 0) {
        items({"階数＞２", "延べ面積＞５００㎡"});
        arrow();
        items({"令８２条（許容応力度計算）", "令８２条の４（屋根ふき材等の構造計算）"});
        arrow();
        PolicyLine("");
        items({"高さ＞１３ｍ", "軒高＞９ｍ"});
        // Adds the mixed-structure condition, 2 for concrete with timber and 3 for steel with
        // timber. An all-timber building gets no extra line, and neither does a mixed one without
        // secondary design.
        if (structure == 2) item("混構造（ＲＣ造＋木造）告示第593号の四");
        if (structure == 3) item("混構造（Ｓ造＋木造）Ｓ造の柱間隔６ｍ超");
        arrow();
        item("令８２条の２（層間変形角）");
        arrow();
        item("高さ≦３１ｍ");
        arrow();
        item("令８２条の６（剛性率、偏心率）    ⇒    【ルート２ 終了】");
    } else {
        items({"階数≦２", "延べ面積≦５００㎡", "かつ", "高さ≦１３ｍ",
               "軒高≦９ｍ        ⇒    【壁量計算 終了】"});
        arrow();
        items({"階数＞２", "延べ面積＞５００㎡"});
        arrow();
        items({"令８２条（許容応力度計算）", "令８２条の４（屋根ふき材等の構造計算）"});
        arrow();
        items({"高さ≦１３ｍ", "軒高≦９ｍ        ⇒    【ルート１ 終了】"});
    }
    PolicyLine("");
    PolicyLine("");
    eng::FlushReportBlock();
}

void WriteApplicableCalculation(const std::string& number) {
    const core::GeneralItems& g = core::general();
    // A kind outside its range (a damaged file) leaves every box empty.
    const std::vector<std::string> kind = Boxes(1, 3, g.CalculationKind);
    // Both choices count from 1, so kind[0] belongs to CalculationKind 1 and steel[0] to
    // SteelNotification593 1.
    const std::vector<std::string> steel = Boxes(1, 2, g.SteelNotification593);
    const std::string twelve = core::Blanks(12);

    eng::FlushReportBlock();
    PolicyLine(number + "適用する構造計算");
    PolicyLine("        【イ. 適用する構造計算の種類】");
    PolicyLine(twelve + kind[0] + "保有水平耐力計算");
    PolicyLine(twelve + kind[1] + "許容応力度等計算");
    PolicyLine(twelve + kind[2] + "令第82条各号及び令第82条の4に定めるところによる構造計算");
    PolicyLine("");
    PolicyLine("        【ロ.鉄骨造における適用関係】");
    PolicyLine(twelve + steel[0] + "平成19年国土交通省告示第593号第1号イ");
    PolicyLine(twelve + steel[1] + "平成19年国土交通省告示第593号第1号ロ");
    // The same range as the two steel boxes: any other value leaves both empty and adds the line
    // saying that the notification does not apply. A third box would need this test widened too.
    if (g.SteelNotification593 != 1 && g.SteelNotification593 != 2)
        PolicyLine(twelve + "該当しない");
    PolicyLine("");
    PolicyLine(
        "        【ハ. 平成19年国土交通省告示第593号各号の基準に適合していることの検証内容】");
    // At most one of the three lines is printed. With a value outside 1 to 3 the heading stands
    // without an answer.
    if (g.MixedNotification593 == 1) PolicyLine(twelve + "該当しない");
    if (g.MixedNotification593 == 2) PolicyLine(twelve + "適合している");
    if (g.MixedNotification593 == 3) PolicyLine(twelve + "適合していない");
    PolicyLine("");
    PolicyLine("        【ニ. 木造における適用関係】");
    // Exactly 1 fills this box, whereas WriteCalculationRoute takes its clause 2 branch on any
    // non-zero value.
    PolicyLine(twelve + (g.Routes.Article46Clause2 == 1 ? "■" : "□") + "令第46条第2項第1号を適用");
    PolicyLine("");
    PolicyLine("");
    eng::FlushReportBlock();
}

void WriteProgramOutline(const std::string& number) {
    const core::AppState& a = core::app();
    // Scale classes count from 0, unlike the choices in WriteApplicableCalculation: 0 is the large
    // building, 1 the medium and 2 the small one. The class comes from the calculation's driver
    // state, so that must be set before this section is written.
    const std::vector<std::string> scale = Boxes(0, 3, calc::driver().BuildingScaleClass);
    const std::string fourteen = core::Blanks(14);

    eng::FlushReportBlock();
    PolicyLine(number + "使用プログラム概要");
    // The sub-program's version is asked through a hook and appended directly to this program's
    // own, so any space between the two must come from the texts themselves.
    PolicyLine("        【イ.プログラムの名称】" + a.ProductName + "  " + VersionTextForReport() +
               subProgramHooks().SubProgramVersion());
    PolicyLine("        【ロ.国土交通大臣の認定の有無】　　有　　・　【 無 】");
    PolicyLine("        【ハ.認定番号】");
    PolicyLine("        【ニ.認定の取得年月日】");
    PolicyLine("        【ホ.構造計算チェックリスト】");
    PolicyLine("");
    PolicyLine("            プログラム『" + a.ProgramTitle +
               "』が対応できる構造種別・規模・計算内容");
    PolicyLine("");
    PolicyLine("              ●木造軸組工法　3階以下");
    PolicyLine("");
    PolicyLine(fourteen + scale[0] +
               "大規模な建築物（法第20条2号）木造(高さ)13ｍ超又は軒の高さ9ｍ超");
    // Belongs to the large-building box above; the empty last entry sets it off from the next box.
    // The text is the same whichever box is filled.
    for (const char* t : {"              （令第81条第2項第2号イに規定する構造計算）",
                          "              （許容応力度等計算）は、（令第82条の6）に規定される",
                          "              （令第82条の2）層間変形角の計算",
                          "              （令第82条の6　2項イ）剛性率の計算",
                          "              （令第82条の6　2項ロ）偏心率の計算", ""})
        PolicyLine(t);
    PolicyLine(fourteen + scale[1] + "中規模な建築物（法第20条3号）木造3階以上又は延べ面積500㎡超");
    PolicyLine("              （令第81条第3項に定める基準に従った構造計算）");
    PolicyLine("");
    PolicyLine(fourteen + scale[2] + "小規模な建築物（法第20条4号）木造2階以下");
    PolicyLine("              （令第81条第3項に定める基準に従った構造計算）");
    PolicyLine("");
    // Fixed text with no link to the building. Empty entries become blank lines, and the two at
    // the end separate the section from what follows.
    for (const char* t :
         {"              ●令第42条（土台及び基礎）",
          "              ●令第43条（柱の小径）　告示第1349号",
          "              ●令第44条（梁等の横架材）", "              ●令第45条（筋かい）",
          "              ●令第46条（構造耐力上必要な軸組等）",
          "        　      告示第1899号　告示第1351号　告示第1352号",
          "              ●令第47条（構造耐力上主要な部分である継手又は仕口）告示第1460号", "",
          "            プログラム『TML-sub』が対応できる構造種別・計算内容", "",
          "              ●木造2次部材（タルキ、母屋、根太、他）",
          "              ●基礎（べた基礎、布基礎）", "",
          "            構造計算の方法：国土交通大臣が定めた方法によるもの", "", ""})
        PolicyLine(t);
    eng::FlushReportBlock();
}

}  // namespace report
