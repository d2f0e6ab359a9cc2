#pragma once
// The sub program's data: the general items, the working timber-species table and the member
// list (subData()), the built-in tables of defaults (subTables(); the member kinds are in
// member_kinds.h),
// and the sub program's own run-time state (subShell()). What code shared with the main
// program reads (AppFolder, WorkFolder, CurrentDataPath, DataModified, PrintMode, the window
// flags of shared windows, the settings) stays in core::app().
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sub {

constexpr int kKindCount = 26;     // kinds 0..25; 0, 8, 14 and 21 are no member kinds
constexpr int kFieldCount = 10;    // Values[0..9]
constexpr int kSpeciesCount = 12;  // species 1..12
constexpr int kSpeciesColumns = 9;
constexpr const char* kProgramTitle = "TML-sub";
constexpr const char* kCurrentVersion = "Version 6.10";
constexpr const char* kUntitled = "無題";
// The characters a member's name box holds; a longer name in a file is read to this length.
constexpr int32_t kMemberNameChars = 32767;

struct MemberRecord {
    int16_t Kind = 0;
    std::string Name;
    int16_t Species = 0;
    std::array<float, kFieldCount> Values{};
    int16_t GroundBeamType = 0;  // kind 23: 0 continuous, 1 simple, 2 cantilever
};

// Members indexed from -1 (the blank template) to the capacity. Access is checked: an index
// outside -1..capacity is a subscript error, never a stray write.
class MemberTable {
  public:
    // Entries -1..capacity, all blank.
    void Create(int32_t capacity);
    // Enlarged to entries -1..capacity, keeping the entries it has.
    void Grow(int32_t capacity);
    int32_t Capacity() const { return static_cast<int32_t>(entries_.size()) - 2; }
    MemberRecord& operator[](int32_t index);
    const MemberRecord& operator[](int32_t index) const;

  private:
    std::vector<MemberRecord> entries_;  // entries_[0] is entry -1
};

struct SubData {
    // ---- general items ----
    int16_t TerrainCategory = 1;
    int16_t BaseWindSpeed = 46;
    int16_t HeavySnowArea = 0;
    float SnowLoadLong = 0;
    float SnowLoadShort = 0;
    float BuildingWeight = 0;
    float MaxHeight = 0;
    float EavesHeight = 0;
    int16_t ShowWindGrade = 0;
    int16_t WindGrade = 1;
    std::array<int16_t, 12> GroundSurveyChecks{};
    float SoilBearingCapacity = 0;
    int16_t FoundationKind = 1;
    float MatSlabArea = 0;
    float MatSlabWeight = 0;
    float StripTotalLength = 0;
    float StripEmbedment = 0;
    float StripRiserHeight = 0;
    float StripRiserWidth = 0;
    float SlabThickness = 0;
    float SlabCoverDepth = 0;
    float FootingSafetyFactor = 1.0f;
    float MatRiserWeight = 0;
    float MatLiveLoad = 0;
    float MatFirstFloorWeight = 0;
    int16_t RebarGrade = 1;
    std::array<float, 3> RebarTensionLong{};
    std::array<float, 3> RebarTensionShort{};
    int16_t ConcreteGrade = 1;
    std::array<float, 5> ConcreteShearLong{};
    std::array<float, 5> ConcreteShearShort{};
    float DesignReservedFactor = 1.0f;
    std::array<float, 3> DeflectionRatioLong{300, 250, 300};
    std::array<float, 3> DeflectionLimitLong{2.0f, 2.0f, 2.0f};
    std::array<float, 3> DeflectionRatioShort{150, 150, 150};
    std::array<float, 3> DeflectionLimitShort{4.0f, 4.0f, 4.0f};
    float CreepFactor = 2.0f;
    int16_t SectionReductionZ = 0;
    int16_t SectionReductionA = 0;
    int16_t SectionReductionI = 0;
    // Kept through a reset; "" or "*" for none.
    std::string ImportedMainFile;

    // ---- working species table, [1..12] (entry 0 unused) ----
    std::array<std::string, kSpeciesCount + 1> SpeciesNames{};
    std::array<std::array<float, kSpeciesColumns>, kSpeciesCount + 1> SpeciesValues{};

    // ---- member list ----
    MemberTable Members;
    std::array<int16_t, 2> MemberCount{0, 0};  // [0] members, [1] capacity
};

SubData& subData();

// The built-in tables, filled once and never changed.
struct SubTables {
    std::array<std::string, kSpeciesCount + 1> DefaultSpeciesNames;
    std::array<std::array<float, kSpeciesColumns>, kSpeciesCount + 1> DefaultSpeciesValues{};
    std::array<std::string, 3> RebarGradeNames;
    std::array<float, 3> DefaultRebarTensionLong{};
    std::array<float, 3> DefaultRebarTensionShort{};
    std::array<std::string, 5> ConcreteGradeNames;
    std::array<float, 5> DefaultConcreteShearLong{};
    std::array<float, 5> DefaultConcreteShearShort{};
    std::array<float, 10> RebarSizeTable{};
    std::array<std::string, 3> FoundationKindNames;
    std::array<std::string, 5> StoreyLabels;
    std::array<std::string, 12> GroundSurveyNames;
    std::array<std::string, 2> DirectionLettersLower;
};

const SubTables& subTables();

// The sub program's own run-time state.
struct SubShell {
    std::string PrintTempFile;
    std::string MessageTempFile;
    std::string ResultFilePath;
    std::string TempDrive;
    std::string LoadedVersionText = kCurrentVersion;
    int16_t SaveCancelled = 0;
    int16_t CheckMode = 0;  // the batch test: the data file's third line says so
    // Windows of the sub program alone.
    int16_t MemberWindowOpen = 0;
    int16_t OutTextOpen = 0;
    int16_t ReportRenewed = 0;
    int16_t ViewerResetPending = 0;
    // The message window's text: whole lines, each ended by CR LF.
    std::string MessageText;
    // The program's exit status once its window has closed: 1 when the hidden batch left a file
    // named like a data file uncalculated.
    int ExitStatus = 0;
};

SubShell& subShell();

// What the data routines ask of the windows. Each defaults to doing nothing.
struct SubWindowHooks {
    // A new data path: the results command and print parts off, the message window and the
    // result viewer closed, the main window to the front.
    std::function<void()> dataPathChanged;
    // Caption and recent-file list after an open or a save.
    std::function<void()> updateCaption;
    // After an open that asks for them: the general-items and the member window.
    std::function<void(bool general, bool members)> openInputWindows;
    // The message text changed: the message window repaints.
    std::function<void()> messagesChanged;
};

SubWindowHooks& subWindowHooks();

// The sub program's state as at start: its own owners, those of the shared shell and of the
// layers below it that it uses (tests, start-up).
void ResetSubState();

// Fills the built-in tables (once) and clears the viewer's two flags.
void InitSubTables();
// The member table with entries -1..200, all blank; no members.
void InitMemberArray();
// Appends a blank member (a copy of entry -1) and returns its index; a full table grows by 100.
int16_t AddMember();
// The default species names and values into the working table.
void CopyTimberStrengthTableSub();
// The kind of a data-file kind code; 0 for a code that is none.
int16_t KindOfCode(int16_t code);

}  // namespace sub
