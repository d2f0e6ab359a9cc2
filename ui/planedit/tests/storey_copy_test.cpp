// Copying one level to another: the dialog's choices and messages, what the target loses and
// what it gets per member kind, struts and columns across kinds, the roof framing, and the
// two-storey sample copied, saved and opened again.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "calc/driver/table_growth.h"
#include "core/choice_lists.h"
#include "core/general_items.h"
#include "datafile/datafile_state.h"
#include "datafile/open_save.h"
#include "datafile/project_file_state.h"
#include "datafile/read_file.h"
#include "datafile/write_file.h"
#include "ui/planedit/storey_copy.h"
#include "edit/grid_edit.h"
#include "edit/occupancy.h"
#include "ui/planedit/tests/grid_fixture.h"

namespace {

using ui::planedit::StoreyCopyForm;
namespace kind = ui::planedit::copy_kind;

// Exercises the level copy through three routes: the dialog form's Ok(), a direct CopyStoreyData
// call, and the editor button. Each test starts from a plan with its members cleared, fills
// core::plan() through the small Add helpers, runs a copy and then reads the tables and counts
// back. Levels are 0 for struts, 1 and 2 for storeys, and 5 and 6 for the roof framing that goes
// with those storeys. Column and beam counts are indexed by level, but wall and bearing-wall
// counts by storey minus one, so WallCount[1] belongs to WallTable[2].
class StoreyCopyTest : public gridtest::GridEditorFixture {
  protected:
    void SetUp() override {
        GridEditorFixture::SetUp();
        ClearMembers();
    }
    // The values are chosen to be recognisable after a copy: grade 7, hardware 3, tenon 30 and the
    // through flag can each be told apart from the reset values 1, -1, -10 and 0 that a strut copy
    // is expected to give.
    static core::ColumnRecord Column(int16_t x, int16_t y) {
        core::ColumnRecord c;
        c.X = x;
        c.Y = y;
        c.Size = 120;
        c.Grade = 7;
        c.HeadHardware = 3;
        c.TenonWidth = 30;
        c.LoadName = "L";
        c.ExchangeRef = "ref";
        c.Through = -1;
        return c;
    }
    // Writes at the current count and then raises it, so entries land in call order. Capacity is
    // not checked here; callers add only a handful.
    static void AddColumn(int16_t level, const core::ColumnRecord& c) {
        auto& plan = core::plan();
        plan.ColumnTable[level][plan.ColumnCount[level]++] = c;
    }
    // Both ends lie on grid line Y 2, so these beams run along X and are told apart by StartX and
    // Kind.
    static void AddBeam(int16_t level, int16_t x1, int16_t x2, int16_t kind) {
        auto& plan = core::plan();
        core::BeamRecord b;
        b.StartX = x1;
        b.EndX = x2;
        b.StartY = b.EndY = 2;
        b.Kind = kind;
        plan.BeamTable[level][plan.BeamCount[level]++] = b;
    }
    // The table is grown for the current count before the new entry is written at that index; the
    // reverse order could write past its end. The load value follows the level, 100 for level 1
    // and 500 for level 5.
    static void AddLoad(int16_t level, int16_t x1, int16_t x2) {
        auto& plan = core::plan();
        calc::GrowTableA(plan.LineLoadCount);
        core::LineLoadRecord l;
        l.Level = level;
        l.X1 = x1;
        l.X2 = x2;
        l.Y1 = l.Y2 = 3;
        l.Load = 100.0f * level;
        plan.LineLoadTable[plan.LineLoadCount++] = l;
    }
    // Turns a list of kind indexes into the flag array that CopyStoreyData takes; kinds not listed
    // stay false because the array is value-initialised.
    static std::array<bool, kind::kCount> Kinds(std::initializer_list<int> on) {
        std::array<bool, kind::kCount> k{};
        for (const int i : on) k[static_cast<std::size_t>(i)] = true;
        return k;
    }
};

TEST_F(StoreyCopyTest, TheDialogOffersTheLevelsAndRefusesWhatCannotBeCopied) {
    StoreyCopyForm f;
    f.Load();
    // LevelList holds the level numbers and LevelNames their captions at the same positions, so
    // entry 1 is storey 1 in both.
    EXPECT_EQ(f.LevelList, (std::vector<int16_t>{0, 1, 2}));
    EXPECT_EQ(f.LevelNames[1], core::plan().StoreyNames[1]);
    EXPECT_EQ(f.Source, 1);
    EXPECT_EQ(f.Target, 2);
    // Two separate refusals are provoked in turn: first equal source and target with a kind
    // ticked, then different levels with nothing ticked. The boxes accumulate, which is why both
    // texts are compared together afterwards.
    f.Target = 1;
    f.Check1[kind::kBeams] = true;
    EXPECT_FALSE(f.Ok());
    f.Target = 2;
    f.Check1[kind::kBeams] = false;
    EXPECT_FALSE(f.Ok());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"コピーできません。",
                                                 "コピーするデータを指定してください。"}));
    // The column grade warning comes before the copy, whatever the levels.
    f.Check1[kind::kColumns] = true;
    // The box shown here is a notice and not a refusal: Ok() still returns true and the target is
    // remembered in LastTarget.
    EXPECT_TRUE(f.Ok());
    EXPECT_EQ(Boxes().back(), "柱の材種は1とします。");
    EXPECT_EQ(f.LastTarget, 2);

    // A source at the last level preselects the same target.
    core::plan().StoreyCount = 1;
    // The names are set again after the storey count changes and before Load() builds its lists
    // from the plan.
    core::SetStoreyNames(false);
    f.Load();
    EXPECT_EQ(f.LevelList, (std::vector<int16_t>{0, 1}));
    EXPECT_EQ(f.Source, 1);
    EXPECT_EQ(f.Target, 1);
}

TEST_F(StoreyCopyTest, OnlyLineLoadsCheckedStillEmptiesTheTarget) {
    auto& plan = core::plan();
    AddColumn(2, Column(4, 4));
    AddBeam(2, 1, 3, core::beam_kind::kGeneral);
    // Index 1 is storey 2, the target, for both wall counts.
    plan.WallCount[1] = 1;
    plan.BearingWallCount[1] = 1;
    plan.JoistPanelGrid(2, 3, 3).FloorCode = 1024;
    plan.JoistPanelGrid(2, 3, 3).ShearStrength = 5;
    // The loads are interleaved on purpose, storey 1, storey 2, storey 1, so that both the removal
    // from the middle of the list and the place where each copy is inserted show in the result.
    AddLoad(1, 1, 2);
    AddLoad(2, 5, 6);
    AddLoad(1, 7, 8);
    // Reset after the setup so that only invalidations raised by the copy are counted.
    invalidations_ = 0;
    // The return value is the last level written: 2 here without the roof framing, 6 in the roof
    // test where the second pass fills level 6.
    EXPECT_EQ(ui::planedit::CopyStoreyData(1, 2, Kinds({kind::kLineLoads}), false), 2);
    EXPECT_EQ(plan.ColumnCount[2], 0);
    EXPECT_EQ(plan.BeamCount[2], 0);
    EXPECT_EQ(plan.WallCount[1], 0);
    EXPECT_EQ(plan.BearingWallCount[1], 0);
    EXPECT_EQ(plan.JoistPanelGrid(2, 3, 3).FloorCode, 0);
    // An emptied joist panel has strength -1 and not 0, while its floor code does go to 0.
    EXPECT_EQ(plan.JoistPanelGrid(2, 3, 3).ShearStrength, -1.0f);
    // Storey 2's load went; each load of storey 1 is followed by its copy.
    ASSERT_EQ(plan.LineLoadCount, 4);
    // Pairs of level and X1. The storey 2 load that started at X1 5 is absent, and the copies keep
    // the X1 of their source, 1 and 7.
    const std::vector<std::pair<int16_t, int16_t>> order{{1, 1}, {2, 1}, {1, 7}, {2, 7}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(plan.LineLoadTable[k].Level, order[static_cast<std::size_t>(k)].first);
        EXPECT_EQ(plan.LineLoadTable[k].X1, order[static_cast<std::size_t>(k)].second);
    }
    EXPECT_GE(invalidations_, 1);
}

TEST_F(StoreyCopyTest, ColumnsKeepTheirPropertiesBetweenStoreysAndChangeAcrossKinds) {
    auto& plan = core::plan();
    AddColumn(1, Column(2, 2));
    core::ColumnRecord gone = Column(3, 3);
    // A deleted entry still takes up a slot and is included in the count, so the source has three
    // entries but two live columns.
    gone.Deleted = -1;
    AddColumn(1, gone);
    AddColumn(1, Column(4, 4));
    // The target's old records, one more than the copy will hold.
    for (int k = 0; k < 3; ++k) AddColumn(2, Column(9, 9));
    ui::planedit::CopyStoreyData(1, 2, Kinds({kind::kColumns}), false);
    ASSERT_EQ(plan.ColumnCount[2], 2) << "the deleted entry leaves no gap and no old record";
    const auto& a = plan.ColumnTable[2][0];
    EXPECT_EQ(a.X, 2);
    EXPECT_EQ(a.Grade, 7);
    EXPECT_EQ(a.HeadHardware, 3);
    EXPECT_EQ(a.TenonWidth, 30);
    EXPECT_EQ(a.LoadName, "L");
    EXPECT_EQ(a.Through, -1);
    // The exchange reference is the one field checked here that does not travel with the column;
    // the copy starts with an empty one.
    EXPECT_EQ(a.ExchangeRef, "");
    // The source entry at index 2 lands at index 1, because the deleted entry between them is
    // skipped and the copies are packed.
    EXPECT_EQ(plan.ColumnTable[2][1].X, 4);
    EXPECT_EQ(plan.ColumnTable[2][2].X, 0) << "the old third record is emptied";

    // Struts (level 0) to storey 1: the column fields reset, grade 1, not through; no walls.
    AddColumn(0, Column(5, 5));
    plan.WallCount[0] = 0;
    core::WallRecord wall;
    wall.X1 = 1, wall.X2 = 2, wall.Y1 = wall.Y2 = 1;
    // This wall belongs to storey 1, now the target: table index 1 goes with count index 0. Level
    // 0 has no count of its own under that scheme, since its index would be -1.
    plan.WallTable[1][0] = wall;
    plan.WallCount[0] = 1;
    ui::planedit::CopyStoreyData(0, 1, Kinds({kind::kColumns, kind::kWalls}), false);
    ASSERT_EQ(plan.ColumnCount[1], 1);
    const auto& c = plan.ColumnTable[1][0];
    EXPECT_EQ(c.Grade, 1);
    EXPECT_EQ(c.TenonWidth, -10);
    EXPECT_EQ(c.HeadHardware, -1);
    EXPECT_EQ(c.BaseHardware, -1);
    EXPECT_EQ(c.Through, 0);
    // Size is a property of struts and columns alike, so it survives the change of kind while the
    // column-only fields are reset.
    EXPECT_EQ(c.Size, 120);
    EXPECT_EQ(plan.WallCount[0], 0) << "the target's walls go and none come from the strut level";
}

TEST_F(StoreyCopyTest, BeamsWithoutSillsAndTheRoofFramingInASecondPass) {
    auto& plan = core::plan();
    AddBeam(1, 1, 2, core::beam_kind::kGeneral);
    AddBeam(1, 2, 3, core::beam_kind::kSill);
    AddBeam(1, 3, 4, core::beam_kind::kSecondary);
    // An old sill on the target, there to show that existing sills are removed even though sills
    // are not copied from the source.
    AddBeam(2, 5, 6, core::beam_kind::kSill);
    AddBeam(5, 1, 4, core::beam_kind::kDummyRoof);
    AddColumn(5, Column(2, 2));
    AddLoad(1, 1, 2);
    AddLoad(5, 3, 4);
    core::WallRecord wall;
    wall.X1 = 1, wall.X2 = 2, wall.Y1 = wall.Y2 = 1;
    // Walls are not among the ticked kinds below, yet this one must still go.
    plan.WallTable[2][0] = wall;
    plan.WallCount[1] = 1;
    plan.FloorPanelCount = 0;
    EXPECT_EQ(ui::planedit::CopyStoreyData(
                  1, 2, Kinds({kind::kBeams, kind::kColumns, kind::kLineLoads}), true),
              6);
    // Three source beams give two copies: the sill between them is left out and the secondary beam
    // moves up to index 1.
    ASSERT_EQ(plan.BeamCount[2], 2);
    EXPECT_EQ(plan.BeamTable[2][0].StartX, 1);
    EXPECT_EQ(plan.BeamTable[2][1].Kind, core::beam_kind::kSecondary);
    ASSERT_EQ(plan.BeamCount[6], 1);
    EXPECT_EQ(plan.BeamTable[6][0].Kind, core::beam_kind::kDummyRoof);
    EXPECT_EQ(plan.ColumnCount[6], 1);
    EXPECT_EQ(plan.WallCount[1], 0);
    // Both passes' load copies are there: pass 1 starts from the list as pass 0 left it.
    int onTwo = 0, onSix = 0;
    for (int k = 0; k < plan.LineLoadCount; ++k) {
        // The comparison adds 1 or 0, so this counts the loads per level. The total goes from two
        // to three after the storey pass and to four after the roof pass.
        onTwo += plan.LineLoadTable[k].Level == 2;
        onSix += plan.LineLoadTable[k].Level == 6;
    }
    EXPECT_EQ(onTwo, 1);
    EXPECT_EQ(onSix, 1);
    EXPECT_EQ(plan.LineLoadCount, 4);
}

TEST_F(StoreyCopyTest, FloorsAndTheOutlineFollowTheirBoxes) {
    auto& plan = core::plan();
    plan.JoistPanelGrid(1, 2, 2).FloorCode = 1025;
    plan.JoistPanelGrid(1, 2, 2).ShearStrength = 4000;
    plan.JoistPanelGrid(1, 2, 2).Note = "n";
    plan.FloorSegmentTable.Redimension(30);
    // The first segment is on storey 1 and the second on storey 2. Their third values, 3 and 1,
    // are X2 and tell source from target later.
    plan.FloorSegmentTable[0] = {1, 1, 3, 1, 1};
    plan.FloorSegmentTable[1] = {2, 1, 1, 1, 4};
    plan.FloorSegmentCount = 2;
    plan.FloorPanelTable.Redimension(20);
    plan.FloorPanelTable[0].Level = 2;
    plan.FloorPanelCount = 1;
    ui::planedit::CopyStoreyData(1, 2, Kinds({kind::kFloors, kind::kFloorOutline}), false);
    EXPECT_EQ(plan.JoistPanelGrid(2, 2, 2).FloorCode, 1025);
    EXPECT_EQ(plan.JoistPanelGrid(2, 2, 2).ShearStrength, 4000.0f);
    EXPECT_EQ(plan.JoistPanelGrid(2, 2, 2).Note, "") << "only the code and the strength";
    // The count stays at 2 because the target's own segment is removed before the copy is added.
    // X2 being 3 proves that entry 1 is the copy and not the old segment.
    ASSERT_EQ(plan.FloorSegmentCount, 2);
    EXPECT_EQ(plan.FloorSegmentTable[1].Level, 2);
    EXPECT_EQ(plan.FloorSegmentTable[1].X2, 3);
    EXPECT_EQ(plan.FloorPanelCount, 1) << "polygon panels are not touched";
}

TEST_F(StoreyCopyTest, TheButtonShowsTheTargetStoreyAfterwards) {
    auto& e = Open();
    AddBeam(1, 1, 2, core::beam_kind::kGeneral);
    int cleared = 0;
    core::editorUndoHooks().clearUndoBuffer = [&cleared] { ++cleared; };
    // The hook takes the place of the modal dialog: it receives the loaded form, ticks beams and
    // presses OK as a user would.
    ui::planedit::planGridHooks().showStoreyCopyForm = [](StoreyCopyForm& f) {
        f.Check1[kind::kBeams] = true;
        EXPECT_TRUE(f.Ok());
    };
    // Storey 1 is made current before the button is pressed, since the copy is expected to go from
    // there to storey 2.
    e.StageSelectClick(1);
    e.Command2Click();
    EXPECT_EQ(ui::planWindow().CurrentLevel, 2);
    EXPECT_EQ(core::plan().BeamCount[2], 1);
    EXPECT_GE(cleared, 1);
    // Cancel: nothing copied, the level stays, the plan is rebuilt all the same.
    ui::planedit::planGridHooks().showStoreyCopyForm = [](StoreyCopyForm& f) { f.Cancel(); };
    // The successful copy left storey 2 current, so storey 1 is chosen again. The counter is
    // zeroed after that click so that only the cancelled command is measured.
    e.StageSelectClick(1);
    cleared = 0;
    e.Command2Click();
    EXPECT_EQ(ui::planWindow().CurrentLevel, 1);
    EXPECT_EQ(cleared, 1);
}

// The sample's storey 1 copied to storey 2 with every member box, saved and opened again.
TEST_F(StoreyCopyTest, TheSampleCopiedSavedAndReopened) {
    core::FillChoiceLists();
    const auto dir =
        std::filesystem::temp_directory_path() / ("tml_storey_copy_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    core::app().WorkFolder = dir.string() + "/";
    const std::string sample = std::string(TML_SOURCE_DIR) + "/samples/two_storey_house.Jdt";
    ASSERT_EQ(datafile::ResetAndReadDataFile(sample), 0);
    auto& plan = core::plan();
    ASSERT_EQ(plan.StoreyCount, 2);
    ASSERT_GT(plan.ColumnCount[1], 0);
    const auto columns1 = plan.ColumnCount[1];
    // Copied by value, because reopening the file replaces the contents of the plan tables.
    std::vector<core::ColumnRecord> before1;
    for (int16_t k = 0; k < columns1; ++k) before1.push_back(plan.ColumnTable[1][k]);
    const auto beams0 = plan.BeamCount[0];
    const auto beams5 = plan.BeamCount[5], columns5 = plan.ColumnCount[5];
    const auto walls1 = plan.WallCount[0], bearing1 = plan.BearingWallCount[0];
    // Counts the beams a copy is expected to produce, leaving out deleted entries and sills, so it
    // can be below BeamCount[1].
    int16_t liveBeams1 = 0;
    for (int16_t k = 0; k < plan.BeamCount[1]; ++k)
        if (plan.BeamTable[1][k].Deleted == 0 &&
            plan.BeamTable[1][k].Kind != core::beam_kind::kSill)
            ++liveBeams1;

    StoreyCopyForm f;
    f.Load();
    f.Check1.fill(true);
    ASSERT_TRUE(f.Ok());
    core::RebuildOccupancyMap();
    // Taken after Ok(), which shows the column grade notice itself; a later increase can then only
    // come from saving or reopening.
    const auto boxesBefore = Boxes().size();
    std::string path = (dir / "copied.Jdt").string();
    datafile::SaveDataToPath(path, datafile::kDataKind, datafile::kCurrentVersion, false, 0);
    ASSERT_TRUE(datafile::projectFile().SaveSucceeded);
    ASSERT_EQ(datafile::ResetAndReadDataFile(path), 0);
    EXPECT_EQ(Boxes().size(), boxesBefore) << "the file opens without a box";
    // The loop below compares columns index by index, which relies on source and copy having the
    // same number of entries in the same order.
    ASSERT_EQ(plan.ColumnCount[2], plan.ColumnCount[1]);
    for (int16_t k = 0; k < plan.ColumnCount[2]; ++k) {
        EXPECT_EQ(plan.ColumnTable[2][k].X, before1[static_cast<std::size_t>(k)].X);
        EXPECT_EQ(plan.ColumnTable[2][k].Y, before1[static_cast<std::size_t>(k)].Y);
        EXPECT_EQ(plan.ColumnTable[2][k].Size, before1[static_cast<std::size_t>(k)].Size);
        EXPECT_EQ(plan.ColumnTable[2][k].ExchangeRef, "");
    }
    EXPECT_EQ(plan.BeamCount[2], liveBeams1);
    EXPECT_EQ(plan.WallCount[1], walls1);
    EXPECT_EQ(plan.BearingWallCount[1], bearing1);
    // The other levels as they were.
    EXPECT_EQ(plan.ColumnCount[1], columns1);
    EXPECT_EQ(plan.BeamCount[0], beams0);
    EXPECT_EQ(plan.BeamCount[5], beams5);
    EXPECT_EQ(plan.ColumnCount[5], columns5);
    std::filesystem::remove_all(dir);
}

}  // namespace
