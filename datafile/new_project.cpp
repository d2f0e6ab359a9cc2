#include "datafile/new_project.h"

#include <cstdio>

#include "core/app_services.h"
#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "core/settings_store.h"
#include "core/summary_data.h"
#include "datafile/datafile_state.h"
#include "datafile/grid_lines.h"
#include "datafile/section_order.h"
#include "plan_geometry/grid_positions.h"

namespace datafile {

const char* DefaultSpecialLoadText() {
    return "（１）木材\r\n\r\n"
           "    土台\r\n\r\n"
           "    大引\r\n\r\n"
           "    火打土台\r\n\r\n"
           "    柱  通し柱\r\n\r\n"
           "        管  柱\r\n\r\n"
           "    梁\r\n\r\n"
           "    小屋梁\r\n\r\n"
           "    タルキ\r\n\r\n"
           "    母屋\r\n\r\n"
           "    棟木\r\n\r\n"
           "    根太  45×45＠303（1階）\r\n\r\n"
           "    床合板 \r\n\r\n"
           "    野地板\r\n\r\n"
           "（２）鉄筋,ｺﾝｸﾘｰﾄ\r\n\r\n"
           "      SD295\r\n\r\n"
           "      Fc=21N/mm2 以上\r\n\r\n"
           "（３）引き寄せ金物\r\n\r\n"
           "      Ｚマーク金物\r\n\r\n"
           "（４）耐力壁\r\n\r\n\r\n"
           "（５）受風面積（長さはｍ  面積は㎡）\r\n\r\n\r\n"
           "（６）水平構面の仕様\r\n\r\n\r\n"
           "（７）基礎RC部重量\r\n\r\n\r\n"
           "（８）特殊荷重\r\n";
}

namespace {
std::string HexUpper(int k) {
    const char* digits = "0123456789ABCDEF";
    std::string s;
    do {
        s.insert(s.begin(), digits[k % 16]);
        k /= 16;
    } while (k > 0);
    return s;
}
}  // namespace

void ResetTimberStrengthTable() {
    ResetTimberStrengthTable(core::general());
}

void ResetTimberStrengthTable(core::GeneralItems& g) {
    const core::ChoiceLists& c = core::choiceLists();
    g.TimberStrengthTable[0].Name = "A";
    g.TimberKindLabels[0] = "A";
    for (int k = 1; k <= 12; ++k) {
        auto& kind = g.TimberStrengthTable[k];
        kind.Name = c.DefaultTimberNames[k];
        for (int col = 0; col < 9; ++col)
            kind.Strengths[col] = c.DefaultTimberStrengths[col * 12 + k - 1];
        g.TimberKindLabels[k] = HexUpper(k) + "=" + kind.Name;
    }
}

void ClearTimberStrengthTable() {
    core::GeneralItems& g = core::general();
    for (int k = 1; k <= 12; ++k) {
        g.TimberStrengthTable[k].Name.clear();
        g.TimberStrengthTable[k].Strengths.fill(0);
    }
}

void ResetGeneralDefaults() {
    const core::ChoiceLists& c = core::choiceLists();
    // A fresh value first: no item of the project before survives, including the check box
    // of beam-joint pull-out and the hardware counter that an older file may leave unset.
    core::GeneralItems& g = core::general();
    g = core::GeneralItems{};
    core::Plan& plan = core::plan();
    if (plan.MaxGrid == 0) core::AllocateDataModel();  // start-up allocates it before any reset

    DataFileState& st = state();
    st.TemplateLoaded = 1;

    // Site and building
    g.SoilBearingCapacity = 0;
    g.FootingEmbedment = 0;
    g.BaseShearCoefficient = 0.2f;
    g.SeismicZoneFactor = 1.0f;
    g.TerrainRoughness = 1;
    g.BaseWindSpeed = 46;
    g.WindRequiredWallPerArea = 0.5f;
    g.SoilKind = 2;
    g.HeavySnowArea = 0;
    g.ShizuokaGuideline = 0;
    g.SnowUnitLoadInput = 30;
    g.SnowArt86Reduction = 0;
    g.SnowDepth = 0;
    g.SnowRoofSlope = 0;
    g.SnowLongTermPercent = 70;
    g.SnowSeismicPercent = 35;
    g.FoundationKind = 1;
    g.StrictLowestStoreyEmbedment = 0;
    g.ShortTermEmbedmentCheck = 1;
    g.DeflectionIncreaseFactor = 2.0f;
    plan.StoreyCount = 3;
    plan.StructureKind = 1;
    plan.PenthouseOn = 0;
    g.LowerStructureWeight = 0;
    g.Notice1791Bracing = 0;
    g.StoreyUses = {3, 0, 0, 0, 0};
    g.OtherFloorUses.fill(0);
    for (int k = 1; k <= 14; ++k) g.OtherFloorOutdoor[k] = -1;
    plan.GridModule = 91000;
    g.ColumnCutOut = 0;
    ResetGridLines(plan.GridModule);

    // Dead loads: the first text of each start-up list; "other" load k its own line.
    g.RoofDeadLoad.Text = c.RoofBuildUps[0];
    g.CeilingDeadLoad.Text = c.CeilingBuildUps[0];
    g.FloorDeadLoads[1].Text = c.GroundFloorBuildUps[0];
    for (int s = 2; s <= 3; ++s) g.FloorDeadLoads[s].Text = c.FloorBuildUps[0];
    g.PenthouseFloorDeadLoad.Text = c.FloorBuildUps[0];
    for (int s = 1; s <= 3; ++s) {
        g.InnerWallDeadLoads[s].Text = c.InnerWallBuildUps[0];
        g.OuterWallDeadLoads[s].Text = c.OuterWallBuildUps[0];
    }
    for (int k = 1; k <= 14; ++k) g.OtherDeadLoads[k].Text = c.OtherLoadLines[k - 1];
    g.SharedSideAreas = -1;
    g.SpecialLoadText = DefaultSpecialLoadText();

    // Foundation, design policy, grades, penthouse
    g.SpecialLoadFlags = {-1, -1};
    g.FootingSafetyFactor = 1.0f;
    g.CheckInertiaFactor = 1.0f;
    g.CheckAreaFactor = 1.0f;
    g.LegacyCheckAreaFactor = 1.0f;
    g.TorsionMethod = 0;
    g.DriftAngleCheck = 1;
    g.Route2 = {0, 0};
    g.AllowableDriftDenominators = {150, 150};
    g.EccentricityLimit = 0.15f;
    g.SnowGrade = g.SeismicGrade = g.WindGrade = 1;
    g.PerformanceGradeMode = 0;
    g.ShowHardwareOnPlan = 1;
    g.ShowHardwareInUpliftTable = 1;
    g.BeamJointPullOut = 0;
    g.LegacyHardwareCounter = 0;

    // Hardware
    for (int k = 1; k <= 11; ++k) g.TieDownHardwareKinds[k] = {0.0f, "", 1.0f};
    g.SpliceHardwareTable[0] = {"(1)仕様", 10100};
    g.SpliceHardwareTable[1] = {"(2)仕様", 15900};
    g.JointHardwareTable[1][0] = {"(3)仕様 ", 0, 10100, 0, 0};
    g.JointHardwareTable[2][0] = {"(4)仕様 ", 0, 15900, 0, 0};
    g.JointHardwareTable[1][1] = {"(5)仕様 ", 0, 7500, 0, 0};
    g.JointHardwareTable[2][1] = {"(6)仕様 ", 0, 8500, 0, 0};

    // Beam and column design, sill and anchor bolts
    g.ColumnRatioLimits = {1, 1, 1};
    g.BeamRatioLimits = {1, 1, 1, 1, 1, 1};
    g.BeamHardwareRatioLimit = 1;
    g.BeamWidths = {105, 105};
    g.BeamTimberKinds = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    g.MinBeamDepths = {105, 105};
    g.MaxBeamDepth = 600;
    g.BeamDepthStep = 30;
    for (int s = 1; s <= 4; ++s) g.ColumnSillGrades[s] = 1;
    g.KhWallStiffnessFactor = 150;
    g.WallStiffnessFactor = 150;
    g.WallMultiplierLimit = 5;
    g.LegacySillValue = 2;
    g.SillSpeciesGroup = 3;
    g.SillTimberFc = 20.7f;
    g.AnchorBoltSteelF = 235;
    g.SillThickness = 105;
    g.AnchorBoltDiameter = 12;

    // Timber classes: kind 5 glulam of one grade, kinds 6 and 7 of mixed grades.
    g.TimberMaterialClass.fill(0);
    g.TimberMaterialClass[5] = 2;
    g.TimberMaterialClass[6] = 1;
    g.TimberMaterialClass[7] = 1;

    // Base slab
    g.SlabThickness = 15.0f;
    g.SlabCoverDepth = 7.0f;
    g.SlabRebarChoice = 0;
    g.SlabRebarGrade = 1;
    g.SlabConcreteGrade = 1;
    g.RebarTensionLong = c.SlabRebarTensionLong;
    g.RebarTensionShort = c.SlabRebarTensionShort;
    g.ConcreteShearLong = c.SlabConcreteShearLong;
    g.ConcreteShearShort = c.SlabConcreteShearShort;

    ResetTimberStrengthTable();

    // Deflection limits: the start-up tables are kept as case * 3 + group, as is the project's.
    for (int i = 0; i < 12; ++i) {
        g.DeflectionRatios[i] = c.DefaultDeflectionLimits[i];
        g.DeflectionLimits[i] = c.DefaultDeflectionCm[i];
    }
    g.CreepDeflectionRatio = c.DefaultCreepDeflectionLimit;

    core::SetStoreyNames(true);
    core::InitSummaryDefaults();
    core::ApplyTorsionMethod();
    st.LoadedVersionText = kCurrentVersion;
    st.DataVersionText = kCurrentVersion;
    st.WriteGridCount = kMaxGrid;
    st.ProprietaryBraceFile = 0;
}

void ClearMemberCounts() {
    core::Plan& plan = core::plan();
    for (int storey = core::kFirstStorey; storey <= core::kLastStorey; ++storey) {
        plan.BearingWallCount[storey - 1] = 0;
        plan.WallCount[storey - 1] = 0;
    }
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level) {
        plan.ColumnCount[level] = 0;
        plan.BeamCount[level] = 0;
    }
    // Every joist cell of every level loses its floor; through the pages the grid has used.
    auto clearFloor = [](core::JoistPanelCell& cell) {
        cell.FloorCode = 0;
        cell.ShearStrength = -1;
    };
    auto& grid = plan.JoistPanelGrid;
    const auto side = static_cast<std::size_t>(plan.MaxGrid) + 1;
    if (core::kFirstLevel == 0 &&
        grid.Extent(0) == static_cast<std::size_t>(core::kLastLevel) + 1 &&
        grid.Extent(1) == side && grid.Extent(2) == side) {
        grid.ForEach(clearFloor);
    } else {
        for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level)
            for (int i = 0; i <= plan.MaxGrid; ++i)
                for (int j = 0; j <= plan.MaxGrid; ++j) clearFloor(grid(level, i, j));
    }
    // With no member left, no point of the occupancy map may still say one stands there, or
    // the editing operations would refuse members against the previous project's marks.
    plan.OccupancyMap.Fill(0);
    plan.FloorPanelCount = 0;
    plan.GridBendCount = 0;
    plan.CheckBeamCount = 0;
    plan.LineLoadCount = 0;
    plan.FloorSegmentCount = 0;
}

void CloseResultsDisplay() {
    const core::AppState& a = core::app();
    core::printDialogHooks().EnablePrintItems(0);
    core::mainWindowHooks().ResetResultCommands();
    if (a.MessageWindowOpen) core::workWindowHooks().UnloadWindow(core::WorkWindow::MessageForm);
    if (a.DivisionWindowOpen) core::workWindowHooks().UnloadWindow(core::WorkWindow::OutDivForm);
    if (a.NValueWindowOpen) core::workWindowHooks().UnloadWindow(core::WorkWindow::OutNlForm);
    if (a.FloorShearWindowOpen) core::workWindowHooks().UnloadWindow(core::WorkWindow::OutQmForm);
    if (a.ResultTextWindowOpen) core::workWindowHooks().UnloadWindow(core::WorkWindow::OutText);
}

void ResetResultsDisplay(const std::string& path) {
    core::AppState& a = core::app();
    // Results of the project before are gone: print items, result commands and result
    // windows go with them.
    CloseResultsDisplay();

    a.CurrentDataPath = state().TemplateLoaded ? std::string(kUntitledPath) : path;

    core::Plan& plan = core::plan();
    plan.LowestStorey = plan.StructureKind == 1 ? 1 : 2;

    // New walls in the editor follow the bracing system most walls of the project use.
    int proprietary = 0;
    int ordinary = 0;
    for (int storey = core::kFirstStorey; storey <= core::kLastStorey; ++storey) {
        const auto& walls = plan.BearingWallTable[storey];
        for (int i = 0; i < plan.BearingWallCount[storey - 1]; ++i) {
            if (walls[i].BracingSystem != 0) {
                ++proprietary;
            } else {
                ++ordinary;
            }
        }
    }
    if (proprietary + ordinary > 0) a.BearingWallSystem = proprietary > ordinary ? 1 : 0;

    geometry::BuildGridPositions();
    a.DataModified = 0;
}

void ResetPlanDefaults() {
    if (core::plan().MaxGrid == 0) core::AllocateDataModel();
    // There is no drawing underlay to clear while the drawing import does not exist.
    core::AllocateColumnTable();
    ClearMemberCounts();
    // Section order, :TMLRUN lines, angle braces and sub-program files.
    ResetSectionStateForNewProject();
    // Display settings follow the user, not the project opened before.
    core::LoadSettings(1);
    ResetResultsDisplay(kUntitledPath);
    core::SetStoreyNames(true);
}

void ResetToDefaults() {
    ResetGeneralDefaults();
    ResetPlanDefaults();
}

}  // namespace datafile
