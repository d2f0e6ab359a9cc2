// The hanger-hardware sheet on a recording printer: its lines byte for byte for a hardware
// table made by hand, one plan per storey after its heading, and the print mode and busy
// count back afterwards, also when a figure fails; no printer: the printer check's box only.
#include "app/hanger_sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "calc/driver/driver_state.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/general_prep.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "datafile/new_project.h"
#include "platform/printer_device.h"
#include "platform/ui.h"
#include "print/print_form.h"
#include "report_engine/figure_services.h"
#include "report_engine/line_engine.h"

namespace {

namespace eng = report::engine;

// A printer whose documents leave their drawing commands with the test when they go.
class HangerSheetPrinters : public platform::ScriptedPrinters {
  public:
    explicit HangerSheetPrinters(std::vector<std::vector<std::string>>& documents)
        : ScriptedPrinters({{{"Printer A", "Maker A", "lpt1"}, {9, 11906, 16838, 0, 1, 1}}}),
          documents_(documents) {}
    std::unique_ptr<platform::PrinterSurface> OpenDocument(const std::string&) override {
        struct Kept : platform::RecordingSurface {
            std::vector<std::vector<std::string>>* out = nullptr;
            ~Kept() override { out->push_back(Commands()); }
        };
        auto surface = std::make_unique<Kept>();
        surface->out = &documents_;
        return surface;
    }

  private:
    std::vector<std::vector<std::string>>& documents_;
};

class HangerSheet : public ::testing::Test {
  protected:
    void SetUp() override {
        app::ResetProgramState();
        previousUi_ = platform::SetUi(std::make_unique<platform::HeadlessUi>());
        core::AllocateDataModel();
        datafile::ResetToDefaults();
        core::FillChoiceLists();
        platform::SetPrinterDevice(std::make_unique<HangerSheetPrinters>(documents_));
        print::InstallProgramPrinter();
        core::app().PageNumbering = 0;  // no page marks among the texts
        core::Plan& plan = core::plan();
        plan.LowestStorey = 1;
        plan.StoreyCount = 2;
        plan.TopStorey = 2;
        calc::driver().BeamLevelFloorNames[1] = "２階床梁";
        calc::driver().BeamLevelFloorNames[2] = "小屋梁";
        // Beam-beam names with a markup character and an empty row; no usable splice entry.
        auto& joints = core::general().JointHardwareTable;
        const char* const beamBeam[6] = {"羽子板~A", "", "腰掛け蟻", "大入れ", "ZA~B~", "短ざく"};
        const char* const columnBeam[6] = {"かど金物", "山形プレート", "",
                                           "T字",      "L字",          "ホールダウン"};
        for (size_t i = 1; i <= 6; ++i) {
            joints[i][0].Name = beamBeam[i - 1];
            joints[i][1].Name = columnBeam[i - 1];
        }
        core::generalPrep().HardwareListUsableRange = {-1, -1};
        eng::figureServices().DrawStoreyPlan = [this](int16_t level, int16_t kind, int16_t a,
                                                      int16_t b, int16_t flag) {
            plans_.push_back({level, kind, a, b, flag});
            // As the plan does: the lines above it are printed first.
            eng::EndReportLine("");
            eng::FlushReportBlock();
            eng::lineEngine().Printer->TextOut(0, 0, "plan " + std::to_string(level));
            if (level == failingLevel_) throw core::RunError(1, "figure failed");
        };
    }
    void TearDown() override {
        app::ResetProgramState();
        if (previousUi_) platform::SetUi(std::move(previousUi_));
    }
    // The texts the sheet's document drew, in order, without empty ones.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const std::string& c : Sheet()) {
            if (c.rfind("text ", 0) != 0) continue;
            const size_t x = c.find(' ', 5), y = c.find(' ', x + 1);
            const std::string text = c.substr(y + 1);
            if (!text.empty()) out.push_back(text);
        }
        return out;
    }
    // Documents go when the next one takes their place: the idle one of the start when the
    // sheet begins, the sheet's own when the idle one is put back.
    const std::vector<std::string>& Sheet() const { return documents_.at(1); }

    struct PlanCall {
        int16_t level, kind, a, b, flag;
    };
    std::vector<std::vector<std::string>> documents_;
    std::vector<PlanCall> plans_;
    int16_t failingLevel_ = -1;
    std::unique_ptr<platform::Ui> previousUi_;
};

TEST_F(HangerSheet, PrintsTheHardwareNamesAndOnePlanPerStoreyAfterItsHeading) {
    const int32_t busy = core::app().BusyCount;
    app::PrintHangerHardwareSheet();
    ASSERT_EQ(plans_.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(plans_[k].level, static_cast<int16_t>(k + 1));
        EXPECT_EQ(plans_[k].kind, 10);
        EXPECT_EQ(plans_[k].a, 0);
        EXPECT_EQ(plans_[k].b, 0);
        EXPECT_EQ(plans_[k].flag, -1);
    }
    // A "~" of a name is the full-width one on paper; an empty name leaves the label and " : ".
    ASSERT_EQ(documents_.size(), 2u);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{
                  "梁受け金物", "梁梁１ : 羽子板～A", "梁梁２ :", "梁梁３ : 腰掛け蟻",
                  "梁梁４ : 大入れ", "梁梁５ : ZA～B～", "梁梁６ : 短ざく", "柱梁あ : かど金物",
                  "柱梁い : 山形プレート", "柱梁う :", "柱梁え : T字", "柱梁お : L字",
                  "柱梁か : ホールダウン", "２階床梁", "plan 1", "小屋梁", "plan 2"}));
    ASSERT_EQ(documents_.size(), 2u);
    EXPECT_EQ(Sheet().back(), "enddoc");
    EXPECT_EQ(core::app().PrintMode, 0);
    EXPECT_EQ(core::app().PrintRunActive, 0);
    EXPECT_EQ(core::app().BusyCount, busy);
    EXPECT_NE(eng::lineEngine().Printer, nullptr);  // the next printer check passes
    EXPECT_TRUE(platform::headless()->Shown().empty());
}

TEST_F(HangerSheet, AFailingFigureDropsTheDocumentAndPutsTheModesBack) {
    failingLevel_ = 2;
    const int32_t busy = core::app().BusyCount;
    EXPECT_THROW(app::PrintHangerHardwareSheet(), core::RunError);
    ASSERT_EQ(documents_.size(), 2u);
    EXPECT_EQ(Sheet().back(), "killdoc");
    EXPECT_EQ(core::app().PrintMode, 0);
    EXPECT_EQ(core::app().PrintRunActive, 0);
    EXPECT_EQ(core::app().BusyCount, busy);
    EXPECT_NE(eng::lineEngine().Printer, nullptr);
}

TEST_F(HangerSheet, WithoutAPrinterOnlyThePrinterCheckSpeaks) {
    eng::lineEngine().Printer = nullptr;
    app::PrintHangerHardwareSheet();
    ASSERT_EQ(platform::headless()->Shown().size(), 1u);
    EXPECT_EQ(platform::headless()->Shown()[0].text, "プリンタに問題があります。");
    EXPECT_TRUE(documents_.empty());
    EXPECT_TRUE(plans_.empty());
    EXPECT_EQ(core::app().PrintMode, 0);
}

// The splice hardware the calculation found usable, between the first and the last usable
// entry, labelled "Ａ" for entry 0 on; an entry between them without tension is left out.
TEST_F(HangerSheet, UsableSpliceHardwareFollowsTheJointNames) {
    auto& splices = core::general().SpliceHardwareTable;
    for (auto& h : splices) h = {};
    splices[1] = {"継手~1", 5000};
    splices[2] = {"無効", 0};
    splices[3] = {"継手3", 8000};
    core::SortHardwareTables();  // as the calculation prepares them
    ASSERT_EQ(core::generalPrep().HardwareListUsableRange, (std::array<int16_t, 2>{1, 3}));
    const std::vector<std::string> lines = app::HangerHardwareLines();
    ASSERT_EQ(lines.size(), 13u + 4u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 13, lines.end()),
              (std::vector<std::string>{"", "梁継ぎ手金物", "Ｂ：継手～1", "Ｄ：継手3"}));
}

}  // namespace
