/*
 * Checks the text the writer makes of the global model and how the model is cut down to a smaller
 * grid. The tests fill the model with a sample house or single members, call DataFileText, and
 * look at the first lines or search for section names. Writing is not free of side effects: with a
 * grid limit DataFileText itself removes members from the model, so a test that needs them
 * afterwards has to build them again.
 */
#include "datafile/write_file.h"

#include <gtest/gtest.h>

#include "core/plan.h"
#include "datafile/tests/file_test_util.h"
#include "datafile/tests/sample_houses.h"

namespace {

class WriteFile : public ::testing::Test {
  protected:
    filetest::ModelFixture fixture;
};

// Gives the first n lines without their CR LF, or fewer when the text ends sooner. The callers
// index the result directly, so they count on the text holding that many lines.
std::vector<std::string> Lines(const std::string& text, std::size_t n) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (lines.size() < n && pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

// The line ends on both sides make the name match as a whole line: ":GENERAL2" is not found in
// ":GENERAL20". A name on the very first line would not be found, but that line is the header
// code.
bool HasSection(const std::string& text, const std::string& name) {
    return text.find("\r\n" + name + "\r\n") != std::string::npos;
}

TEST_F(WriteFile, HeaderLines) {
    EXPECT_EQ(datafile::BuildHeaderLine(181, datafile::kDataKind), "Z02I100SD3");
    EXPECT_EQ(datafile::BuildHeaderLine(136, datafile::kDataKind), "Z02D600SD3");
    EXPECT_EQ(datafile::BuildHeaderLine(91, datafile::kTemplateKind), "Z029100ST3");
    auto lines = Lines(datafile::DataFileText(datafile::kDataKind, "Version 7.00", 136), 3);
    EXPECT_EQ(lines, (std::vector<std::string>{"Z02D600SD3", "Version 7.00", "ProgVer 8.14 r01"}));
    // The mode is a global flag reached by reference. It is put back before the expectation, so a
    // failure there cannot leave it set for later tests.
    datafile::checkMode() = true;
    lines = Lines(datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0), 3);
    datafile::checkMode() = false;
    EXPECT_EQ(lines[2], "Check Mode");
}

TEST_F(WriteFile, TemplateHoldsNoMemberSectionsInCanonicalOrder) {
    // The house has members, so the missing member sections below come from the template kind and
    // not from an empty model.
    samples::BuildTwoStoreyHouse();
    // An order of its own, as read from a file, does not reach a template.
    auto& order = datafile::sections().SectionOrder;
    std::swap(order[1], order[2]);
    const std::string t =
        datafile::DataFileText(datafile::kTemplateKind, datafile::kCurrentVersion, 0);
    // A grid count of 0 sets no limit of its own here: the header carries "I1", the same as for
    // 181.
    EXPECT_EQ(Lines(t, 1)[0], "Z02I100ST3");
    for (const char* name :
         {":COMMENT", ":GENERAL1", ":GAIYOU01060", ":ORYOKUDO", ":SUBFILE", ":VIEW"})
        EXPECT_TRUE(HasSection(t, name)) << name;
    for (const char* name : {":HASHIRA1", ":HARI0", ":TAIRYOKU_KABE1", ":KABE1", ":NEDA_DIRECTION1",
                             ":SHARI", ":GAISYUU", ":CHARI", ":PNEDA", ":JIKUBEND", ":TMLRUN"})
        EXPECT_FALSE(HasSection(t, name)) << name;
    // The CR LF in the search text keeps ":GENERAL10" from being taken for ":GENERAL1".
    EXPECT_LT(t.find(":GENERAL1\r\n"), t.find(":GENERAL2\r\n"));
}

TEST_F(WriteFile, SectionsOmittedByOlderVersions) {
    struct Case {
        const char* version;
        std::vector<const char*> present, absent;
    };
    // Each newer version takes up sections the one before it lacks: ":GENERAL27" is absent at 7.60
    // and present at 8.12. A change to the writer's version limits has to keep both sides of these
    // steps.
    const Case cases[] = {
        {"Version 5.35",
         {":GENERAL20"},
         {":GENERAL21", ":GENERAL22", ":GENERAL23", ":GENERAL25", ":GENERAL26", ":GENERAL27",
          ":JIKUBEND", ":PNEDA"}},
        {"Version 6.60",
         {":GENERAL21", ":GENERAL22", ":GENERAL23", ":JIKUBEND", ":PNEDA"},
         {":GENERAL25", ":GENERAL26", ":GENERAL27"}},
        {"Version 7.60", {":GENERAL25", ":GENERAL26"}, {":GENERAL27"}},
        {"Version 8.12", {":GENERAL27"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string t = datafile::DataFileText(datafile::kDataKind, c.version, 0);
        for (const char* name : c.present) EXPECT_TRUE(HasSection(t, name)) << name;
        for (const char* name : c.absent) EXPECT_FALSE(HasSection(t, name)) << name;
    }
}

TEST_F(WriteFile, SmallerGridRemovesWhatLiesBeyondIt) {
    auto& plan = core::plan();
    samples::BuildTwoStoreyHouse();
    // Counted before the members beyond the grid are added, so that the sample's own beams and
    // outline can be shown to survive.
    const int16_t beams = plan.BeamCount[1];
    const int16_t segments = plan.FloorSegmentCount;
    samples::AddBeam(1, 140, 1, 150, 1, core::beam_kind::kGeneral, 105, 240);
    samples::AddColumn(1, 150, 1, 105, 0);
    // The outline, an axis bend and a member-check entry out there go with the members.
    plan.FloorSegmentTable[plan.FloorSegmentCount++] = core::FloorSegmentRecord{1, 140, 150, 1, 1};
    plan.GridBends[0] = core::GridBendRecord{150, 1, 150, 9, 500};
    plan.GridBendCount = 1;
    plan.CheckBeamList[0].Level = 1;
    plan.CheckBeamList[0].StartX = 140;
    plan.CheckBeamList[0].EndX = 150;
    plan.CheckBeamList[0].StartY = 1;
    plan.CheckBeamList[0].EndY = 1;
    // The entries are written straight into the tables, so their counts are set by hand; with a
    // count left at 0 the later checks for 0 would hold though nothing was removed.
    plan.CheckBeamCount = 1;
    // A floor cell on line 90 is cleared with a limit of 91 although members on line 90 stay.
    plan.JoistPanelGrid(1, 90, 1).FloorCode = core::floor_kind::kFloor;
    samples::AddBeam(1, 89, 1, 90, 1, core::beam_kind::kGeneral, 105, 240);

    EXPECT_TRUE(datafile::RemoveMembersBeyondGrid(136));
    // The beam on 140 to 150 is gone and the one on 89 to 90 stays, hence one more than the sample
    // had.
    EXPECT_EQ(plan.BeamCount[1], beams + 1);
    EXPECT_EQ(plan.FloorSegmentCount, segments);
    EXPECT_EQ(plan.GridBendCount, 0);
    EXPECT_EQ(plan.CheckBeamCount, 0);
    EXPECT_EQ(plan.JoistPanelGrid(1, 90, 1).FloorCode, core::floor_kind::kFloor);

    EXPECT_TRUE(datafile::RemoveMembersBeyondGrid(91));
    EXPECT_EQ(plan.BeamCount[1], beams + 1);
    EXPECT_EQ(plan.JoistPanelGrid(1, 90, 1).FloorCode, 0);
    // A cleared cell has a shear strength of -1, not 0.
    EXPECT_EQ(plan.JoistPanelGrid(1, 90, 1).ShearStrength, -1.0f);
    // A second call with the same limit finds nothing left to remove, and the result says so.
    EXPECT_FALSE(datafile::RemoveMembersBeyondGrid(91));
}

TEST_F(WriteFile, OlderFormatWithGridLimitCutsTheModel) {
    auto& plan = core::plan();
    samples::AddBeam(1, 140, 1, 150, 1, core::beam_kind::kGeneral, 105, 240);
    const std::string t = datafile::DataFileText(datafile::kDataKind, "Version 7.00", 136);
    EXPECT_EQ(Lines(t, 1)[0], "Z02D600SD3");
    // The beam is gone from the model itself, not just from the text; the grid count and version
    // used also stay behind in the shared state.
    EXPECT_EQ(plan.BeamCount[1], 0);
    EXPECT_EQ(datafile::state().WriteGridCount, 136);
    EXPECT_EQ(datafile::state().DataVersionText, "Version 7.00");
}

}  // namespace
