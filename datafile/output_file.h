#pragma once
// The calculation output file <data>.JDO: the project data as saved in the current version,
// a line "::", then the results other programs and later runs read (hardware per column, beam
// spans, snow loads and foundation weights, the summary sheet, design beams, column results,
// the report work files, splice joints of the floor diaphragms, zoning ratios).
//
// The result tables belong to the calculation subsystems. They reach this writer through
// outputResults(): each subsystem fills its part when it runs; a part nobody filled is written
// empty (count 0, or zeros), in the layout the readers expect. The zoning ratios, the snow
// loads, the beam design's spans and design beams and the lowest calculated level are not kept
// here: the caller hands the calculation's own to WriteResultData.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace datafile {

class FileChannel;

// A beam span of the beam design as ":OHARI" lists it; lengths in mm.
struct SpanResult {
    int16_t StartX = 0, StartY = 0, EndX = 0, EndY = 0;  // ends of the member the span belongs to
    int16_t MemberKind = 0;  // the beam's kind, 8192 bearing wall, 4096 wall
    int16_t TimberKind = 0;
    float Width = 0;          // mm
    float Depth = 0;          // mm
    int16_t OnPerimeter = 0;  // 1 beside the outside or the eaves
    int16_t AutoSized = 0;    // non-zero when the section is chosen by the design
    // The joints the member check chose for the span's ends: 0 none, 100 + n beam-beam
    // hardware n, 10 + n column-beam hardware n, 201 + n splice n.
    int16_t StartJointCode = 0, EndJointCode = 0;
    int16_t Deleted = 0;  // non-zero: not written
};

// A design beam with its results per beam load case 0-6 as ":VHARI" lists it; Values[a][i] is
// array a + 1 at case i: 1 the design moment (N*cm), 2 and 3 the shears at the start and the
// end (N), 4 the deflection (cm), 5 to 8 the bending, start shear, end shear and deflection
// ratios.
struct DesignBeamResult {
    int16_t StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    std::array<std::array<float, 7>, 8> Values{};
    int16_t Deleted = 0;  // non-zero: not written
};

// A splice joint of a floor diaphragm line pair.
struct JointResult {
    int16_t Storey = 0, Direction = 0, FirstLine = 0, SecondLine = 0;
    int16_t Hardware = 0;  // the splice hardware number, -2 when none covers the force
    float Force = 0;
};

// The joint list holds at most this many entries; further pairs are not written.
constexpr std::size_t kJointResultLimit = 301;

struct OutputResults {
    // Tie-down hardware of a column end (storey, X, Y, case 0/1, end 0 head / 1 base): the code
    // as the member check chose it; whether that end failed its hardware check (the chosen
    // kind is too weak for the uplift, or no kind is strong enough), which the file writes as
    // -2 in place of the code; and the uplift force (N).
    std::function<int16_t(int16_t, int16_t, int16_t, int16_t, int16_t)> hardwareCode;
    std::function<bool(int16_t, int16_t, int16_t, int16_t, int16_t)> hardwareOverloaded;
    std::function<float(int16_t, int16_t, int16_t, int16_t, int16_t)> upliftForce;
    float WeightAboveFirstFloor = 0, FirstFloorWeight = 0;  // timber buildings only
    std::vector<JointResult> Joints;
    std::string ReportFileT;  // "PRINTT.TMP"
    std::string ReportFileU;  // "PRINTU.TMP"
};
// The zoning ratios eQi / sum Pi of the calculation, per storey 1-4 (row 0 = storey 1): X
// sense 0, X sense 1, Y sense 0, Y sense 1. The calculation owns them and hands them to the
// writer; a file written without them holds zeros.
using ZoneRatioRows = std::array<std::array<float, 4>, 4>;
// The roof snow loads of the calculation (N/m2), in the order ":EXT1" lists them. The
// calculation owns them and hands them to the writer; a file written without them holds zeros.
struct SnowLoadValues {
    float Load = 0, Seismic = 0, LongTerm = 0, ShortTerm = 0;
};
// The member results of the calculation: per beam level 0-7 (written as 0-4, 11-13) the beam
// design's spans and design beams in table order, and the lowest level it calculated (the level
// below the lowest storey when that level holds members), from which ":VHASHIRA" counts the
// columns. The calculation owns them and hands them to the writer; a file written without them
// holds no spans and no design beams and counts the columns from level 1.
struct MemberResultRows {
    std::array<std::vector<SpanResult>, 8> Spans;
    std::array<std::vector<DesignBeamResult>, 8> DesignBeams;
    int16_t LowestLevel = 1;
};

OutputResults& outputResults();
// Every result part empty.
void ClearOutputResults();

// The part of the file written by a layer above: the summary sheet with its empty
// ":PAGEREF" block, after ":EXT1". Nothing is written there until it is installed. A new
// project keeps it (only the data-file layer's reset clears it).
struct OutputFileHooks {
    std::function<void(FileChannel&)> writeSummarySheet;
};
OutputFileHooks& outputFileHooks();

// Writes ":EXT1" (foundation weights, the snow loads handed over, four zeros) onto `ch`.
void WriteSnowLoadSection(FileChannel& ch, const SnowLoadValues& snow);

// <data path without its extension>.JDO
std::string ResultDataPath(const std::string& dataPath);

// The data part of the calculation's output files: the data part of the current version
// (WriteDataSections) and the "::" line after it, onto `ch`. Within an
// UnsavedRunDataPart it is the data as they stood when the run began.
void WriteOutputDataPart(FileChannel& ch);

// For the length of a calculation whose project is never saved after it (a run from the
// command line, the test menu's batch): what the calculation changes in the data (a
// member-check registration that matches no beam is dropped, the summary sheet clears the
// storeys it does not list) is then never saved, so the output files' data part holds the
// data as a save wrote them when the run began, which is what the data file holds. `unsaved`
// false (a run in the window, whose changes count as an edit to be saved) keeps nothing.
class UnsavedRunDataPart {
  public:
    explicit UnsavedRunDataPart(bool unsaved);
    ~UnsavedRunDataPart();
    UnsavedRunDataPart(const UnsavedRunDataPart&) = delete;
    UnsavedRunDataPart& operator=(const UnsavedRunDataPart&) = delete;

  private:
    bool kept_ = false;
};
// The whole file as text (UTF-8), with the calculation's zoning ratios, snow loads and member
// results. The data part is written last, so that it holds the data as the result writers
// leave them (the summary sheet's writer clears the storeys it does not list): what a save
// after the calculation writes; within an UnsavedRunDataPart the data as the run began.
std::string ResultDataText(const ZoneRatioRows& zone = {}, const SnowLoadValues& snow = {},
                           const MemberResultRows& members = {});
// Writes the file through a temporary file that replaces the previous one only when complete.
// A failure shows a box with the error, the file and Retry / Cancel; false when nothing was
// written. In a run nobody watches (platform::Unattended) a failure asks nothing: it is a
// RunError naming the file and the reason, which fails the run; the previous file stays whole.
bool WriteResultData(const std::string& path, const ZoneRatioRows& zone = {},
                     const SnowLoadValues& snow = {}, const MemberResultRows& members = {});

}  // namespace datafile
