#pragma once
// The import of a main-program project: its data file (*.Jdt) and, when it lies beside it, its
// calculation output (*.Jdo) give the general items and the timber-species table the two
// programs share. The member list is never touched.
//
// Only what this import read is taken over: an item whose section the main file lacks keeps
// the value the data set has, never one from an earlier import.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "sub/program/sub_data.h"

namespace sub {

// What one read of a main-program data file found. Each flag tells that its values were read
// from this file.
struct MainProjectValues {
    // The file's version line as written (line 2, or line 1 when it begins with "Ver"); empty
    // when neither does. After the fix-up of the early 4.83 texts.
    std::string VersionText;

    bool General1Read = false;  // foundation kind, soil bearing, embedment, heavy snow
    int16_t FoundationKind = 0;
    float SoilBearingCapacity = 0;
    float FootingEmbedment = 0;  // m
    int16_t HeavySnowArea = 0;

    bool General3Read = false;  // heights
    float EaveHeight = 0;
    float MaxHeight = 0;

    bool General6Read = false;  // foundation weights (N) and sizes
    float StripFootingLength = 0;
    float MatFoundationArea = 0;
    float SlabWeight = 0;
    float FoundationWallWeight = 0;
    bool FloorWeightsRead = false;  // newer files only
    float FirstFloorWeight = 0;
    float FoundationLiveLoad = 0;

    bool General10Read = false;  // wind and deflection limits
    int16_t TerrainCategory = 1;
    int16_t BaseWindSpeed = 0;
    std::array<float, 3> DeflectionRatioLong{}, DeflectionLimitLong{}, DeflectionRatioShort{},
        DeflectionLimitShort{};
    bool CreepFactorRead = false;
    float CreepFactor = 0;

    bool General11Read = false;
    int16_t PerformanceGradeMode = 0;
    int16_t WindGrade = 1;

    bool General14Read = false;
    int16_t ConcreteGrade = 0;

    // The mat-slab thickness (cm): 0 unless the file gives one above 0.000001.
    float SlabThickness = 0;

    bool SpeciesRead = false;  // names and values of all twelve species; values stored x 100
    std::array<std::string, kSpeciesCount + 1> SpeciesNames{};
    std::array<std::array<float, kSpeciesColumns>, kSpeciesCount + 1> SpeciesValues{};
    // What the read found to tell, beginning with the file's path (a foundation kind the main
    // program does not know, read as a strip footing; what the main program's readers keep with
    // a word, a member on a level the house does not have or a floor cell outside the grid,
    // each naming its line); empty when nothing.
    std::string Notice;
};

// What the last ReadMainDataFile read.
MainProjectValues& importedMainValues();

// 0 when the main program's data file at `path` was read; -1 when it cannot be read (a box
// names it and the reason: missing, no regular file, too large, unreadable) or was refused (a
// box has been shown). Fills importedMainValues() anew.
// What the read found to tell (MainProjectValues::Notice) is shown in a box of its own, or, with
// `showNotice` false, left for the caller's closing box.
int16_t ReadMainDataFile(const std::string& path, bool showNotice = true);
// The read values into the general items and the species table (weights N -> kN, embedment
// m -> cm, species values / 100), then the data marked changed.
void MapImportedItems();
// 0 when the file exists and holds ":EXT1", whose building weight, first-floor weight and snow
// loads are then taken; -1 otherwise: no box when there is no such file, a box naming it and
// the reason when it is there but cannot be read (no regular file, too large, unreadable).
int16_t ReadMainOutputFile(const std::string& path);

// The path as the dialog shows it: empty for "*" and for none, relative to the data file's
// folder (DataFolder) when it lies inside it.
std::string ShowImportPath(const std::string& path);
// The typed path as the import uses it: line breaks removed; unless empty, ".JDT" appended when
// it holds no "." and the data file's folder put in front when it is relative.
std::string ImportPathFromText(const std::string& text);

// What the import asks of the windows. Each defaults to what the data alone can do.
struct SubImportHooks {
    // Closes the general-items window / the member window, which store their input first.
    std::function<void()> unloadGeneralItems;
    std::function<void()> unloadMembers;
    // The file-open dialog: the chosen path, or empty when cancelled.
    std::function<std::string(const std::string& folder)> chooseFile;
};

SubImportHooks& subImportHooks();

// The import dialog ("ファイルのインポート") without its widgets.
class ImportDialog {
  public:
    static constexpr const char* kTitle = "ファイルのインポート";
    static constexpr const char* kPathCaption = "インポートするファイル名";
    static constexpr const char* kBrowseText = "参照...";
    static constexpr const char* kOkText = "了解";
    static constexpr const char* kCancelText = "取消";
    static constexpr const char* kFileDialogTitle = "ファイルの選択";
    static constexpr const char* kFileFilter = "Data File(*.Jdt)|*.Jdt|All Files(*.*)|*.*|";

    // The remembered import path shown, and that text kept to tell an edit.
    void Activate();
    const std::string& PathText() const { return pathText_; }
    void SetPathText(const std::string& text) { pathText_ = text; }
    // The browse button: the file dialog (hook), then a chosen file into the box; ".BAK" files
    // are refused with a box.
    void Browse();
    // A file the file dialog gave: empty does nothing.
    void TakeChosenFile(const std::string& path);
    // The OK button: the import with its message. True when the data file was read and taken.
    // A calculation output beside it that was calculated from other data than the data file
    // holds now is told first (both files named, and what to do): Yes goes on, No stops with
    // nothing imported and nothing changed (false). The dialog closes afterwards in every case.
    bool Accept();

  private:
    std::string pathText_;
    std::string shownAtActivation_;
};

}  // namespace sub
