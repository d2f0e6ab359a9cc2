#include "datafile/read_file.h"

#include <cmath>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/fatal_error.h"
#include "core/general_items.h"
#include "core/hook_guard.h"
#include "core/levels.h"
#include "core/line_ends.h"
#include "core/message_log.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/run_error.h"
#include "core/sorting.h"
#include "core/text.h"
#include "datafile/data_read.h"
#include "datafile/datafile_state.h"
#include "datafile/field_rules.h"
#include "datafile/file_channel.h"
#include "datafile/floor_sections.h"
#include "datafile/new_project.h"
#include "datafile/project_file_state.h"
#include "datafile/section_order.h"
#include "datafile/section_state.h"
#include "datafile/text_clean.h"
#include "datafile/versions.h"
#include "datafile/write_file.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace datafile {

ProjectFileState& projectFile() {
    static ProjectFileState s;
    return s;
}

std::string BoxTitle() {
    const std::string& name = core::app().ProductName;
    return name.empty() ? std::string("tml") : name;
}

DataFileHooks& dataFileHooks() {
    static DataFileHooks h;
    return h;
}

std::function<void()>& modelReset() {
    static std::function<void()> reset = [] { ResetToDefaults(); };
    return reset;
}

std::function<void()>& projectDrop() {
    static std::function<void()> drop;
    return drop;
}

namespace {

void ResetModel() {
    if (auto& reset = modelReset()) {
        reset();
    } else {
        ResetToDefaults();
    }
}

void DropProject() {
    if (auto& drop = projectDrop()) drop();
}

}  // namespace

namespace {

BeamDesignHooks DefaultBeamDesignHooks() {
    BeamDesignHooks h;
    h.convertOldCheckBeams = [](const std::vector<core::OldCheckBeamRecord>& entries) {
        if (!entries.empty())
            core::NotImplemented("old member-check registrations without the beam design");
    };
    return h;
}

}  // namespace

BeamDesignHooks& beamDesignHooks() {
    static BeamDesignHooks hooks = DefaultBeamDesignHooks();
    return hooks;
}

void ResetBeamDesignHooks() {
    beamDesignHooks() = DefaultBeamDesignHooks();
}

namespace {

void Box(const std::string& text, platform::BoxIcon icon) {
    platform::ui().MessageBox(text, BoxTitle(), platform::BoxButtons::Ok, icon);
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// A header that cannot be read, with the file it belongs to.
void ShowHeaderError(const std::string& error, const std::string& path) {
    Box(error + kCrLf + "(" + path + ")", platform::BoxIcon::Warning);
}

// The header's flag character is neither "0" nor "1": the internal-error box keeps its number
// and says which file and what; reading goes on with the flag as it was.
void ShowFlagError(char flag, const std::string& path) {
    std::string reason = "ヘッダ行の7文字目が \"0\" でも \"1\" でもありません。";
    if (flag == '\0')
        reason = "ヘッダ行に7文字目がありません（\"0\" か \"1\" のはずです）。";
    else if (flag > ' ' && flag <= '~')
        reason =
            std::string("ヘッダ行の7文字目 \"") + flag + "\" が \"0\" でも \"1\" でもありません。";
    core::ShowFatalError(368, reason + kCrLf + "(" + path + ")");
}

// Whole number, halves to the even neighbour, kept as a floating value.
double Whole(double x) {
    return std::nearbyint(x);
}

// One line of a text, as the file channel reads it; false at the end of the text.
bool NextLine(const std::string& text, std::size_t& pos, std::string& line) {
    if (pos >= text.size()) return false;
    const core::LineSpan span = core::LineFrom(text, pos, core::LineEndFormOf(text));
    line = text.substr(pos, span.end - pos);
    pos = span.next;
    return true;
}

void ConvertTimberUnits(core::GeneralItems& g) {
    g.SoilBearingCapacity = static_cast<float>(Whole(g.SoilBearingCapacity * 9.80665));
    for (int k = 1; k <= 12; ++k) {
        auto& s = g.TimberStrengthTable[k].Strengths;
        s[5] = static_cast<float>(Whole(s[5] / 1000.0));
        for (int c = 0; c <= 5; ++c) s[c] = static_cast<float>(Whole(s[c] * 9.80665));
        s[5] = s[5] * 1000.0f;
    }
    g.SillTimberFc = g.SillTimberFc / 10.0f;
    g.AnchorBoltSteelF = g.AnchorBoltSteelF / 10.0f;
}

void ScaleLoads(const ProjectTarget& project, float f) {
    auto& plan = project.plan;
    auto& g = project.general;
    for (int level = core::kFirstLevel; level <= core::kLastLevel; ++level)
        for (int k = 0; k < plan.ColumnCount[level]; ++k) {
            core::ColumnRecord& c = plan.ColumnTable[level][k];
            c.AddLoadG *= f;
            c.AddLoadP *= f;
            c.AddLoadPe *= f;
            c.AddLoadS *= f;
        }
    for (auto& old : project.sections.OldCheckBeamList) {
        old.AddedLineLoad *= f;
        old.AddedPointLoad *= f;
    }
    g.SlabWeight *= f;
    g.OverturningFootingWeight *= f;
    g.LowerStructureWeight *= f;
    g.FoundationWallWeight *= f;
    for (int k = 1; k <= 11; ++k) g.TieDownHardwareKinds[k].Tension *= f;
}

void ScaleDeadLoadTexts(core::GeneralItems& g, double f) {
    auto scale = [&](core::DeadLoadRecord& r) { r.Text = ScaleNumbersInText(r.Text, f); };
    scale(g.RoofDeadLoad);
    scale(g.CeilingDeadLoad);
    scale(g.PenthouseFloorDeadLoad);
    for (int k = 1; k <= 3; ++k) {
        scale(g.FloorDeadLoads[k]);
        scale(g.OuterWallDeadLoads[k]);
        scale(g.InnerWallDeadLoads[k]);
    }
    for (int k = 1; k <= 14; ++k) scale(g.OtherDeadLoads[k]);
}

void ConvertOldCheckBeams(const SectionState& s) {
    beamDesignHooks().convertOldCheckBeams(s.OldCheckBeamList);
}

// Everything after the header checks, into `project`; an error refuses the file. The channel
// takes the file's bytes over and converts each text as it is read, so that the file is held
// once, in its own form, while the sections are read; `work` holds the header's fields the
// section readers consult.
void ReadBody(const ProjectTarget& project, std::string bytes, const std::string& path, bool siFile,
              ReadWork work) {
    auto& sec = project.sections;
    sec.ConversionNotes.clear();
    {
        // Past the header lines: the sections begin with the first line that begins with ":".
        DataRead read(FileChannel::ForReadingCp932(std::move(bytes)), project, std::move(work));
        ReadDataSections(read);
    }

    const std::string& v = project.state.LoadedVersionText;
    ConvertUnits(project, siFile, v == "Version 4.8" || v <= "Version 4.6");
    if (!sec.TimberSectionRead) ResetTimberStrengthTable(project.general);
    ResetResultsDisplay(path);
    core::SetStoreyNames(project.plan, true);
    CheckTorsionRule(project.general);
    if (v < "Version 4.833e") ConvertOldCheckBeams(sec);
    if (v < "Version 7.00") ResetSectionOrder(sec);
    InsertSectionAfter(sec, ":GENERAL23", ":GENERAL25");
    InsertSectionAfter(sec, ":GENERAL25", ":GENERAL26");
    InsertSectionAfter(sec, ":GENERAL26", ":GENERAL27");
    ConvertFloorCodesToNew(project.plan);
    NormaliseSectionOrder(sec);
}

// What the conversion of an older file changed, in the message log of the project it opened.
void LogConversionNotes() {
    const std::string& notes = sections().ConversionNotes;
    if (notes.empty()) return;
    core::AddCalcMessage(std::string("旧ファイル変換情報：") + kCrLf + kCrLf + notes, -1, -1, -1,
                         -1, -1, -1);
}

}  // namespace

void LogReadWarnings() {
    for (const std::string& warning : sections().ReadWarnings)
        core::AddCalcMessage(warning, -1, -1, -1, -1, -1, -1);
}

namespace {

// The text (UTF-8) of the header lines: the file's first two lines.
std::string HeaderText(const std::string& bytes) {
    std::size_t end = 0;
    const core::LineEndForm form = core::LineEndFormOf(bytes);
    for (int line = 0; line < 2 && end < bytes.size(); ++line)
        end = core::LineFrom(bytes, end, form).next;
    return core::Cp932ToUtf8(bytes.data(), end);
}

// A header that refuses the file: the bad-format box with the line and why, as a refusal in
// the body names them.
void ShowHeaderRefusal(const std::string& path, int line, const std::string& why) {
    Box(std::string(kBadFormatText) + kCrLf + "(" + path + ")" + kCrLf + std::to_string(line) +
            " 行目を読み込めません。" + kCrLf + why,
        platform::BoxIcon::Warning);
}

// What the header lines decide before the body is read.
struct HeaderReading {
    FileHeader header;
    int16_t formatDigit = 3;
    bool siFile = false;
};

// The checks of the header lines in the reader's order, each refusal with its box naming the
// file; the notices of an older format and of engineering units come here too. Nothing of the
// open project changes: a file refused here leaves it as it was. 0 to read the body.
int16_t CheckHeader(const std::string& bytes, const std::string& path, bool oldFormatNotice,
                    HeaderReading& r) {
    FileHeader& h = r.header;
    std::string error;
    if (ParseFileHeader(HeaderText(bytes), path, h, error) != 0) {
        ShowHeaderError(error, path);
        return -1;
    }
    const std::string& v = h.versionText;

    // A file of more grid lines than the tables hold is no damaged file: the box names the file
    // and its count.
    if (h.gridCount > core::plan().GridCapacity) {
        Box(path + " は" + std::to_string(h.gridCount - 1) + "通りのデータです。" + kCrLf +
                "本プログラムでは使用出来ません。",
            platform::BoxIcon::Warning);
        return -1;
    }

    const bool hasHeader = StartsWith(h.firstLine, "Z02");
    const VersionClass cls = ClassOfVersion(v);
    switch (cls) {
        case VersionClass::OldNoHeader:
            break;
        case VersionClass::OldWithHeader:
        case VersionClass::Current:
            if (!hasHeader) {
                ShowHeaderRefusal(path, 1,
                                  "ヘッダ行（\"Z02\" で始まる行）がありません（" + v + "）。");
                return -1;
            }
            break;
        case VersionClass::Unknown: {
            int line = 2;
            const std::string why = VersionLineRefusal(h.firstLine, h.versionText, bytes, line);
            ShowHeaderRefusal(path, line, why);
            return -1;
        }
        case VersionClass::Newer:
            Box(path + kCrLf + "は " + v + " の " + "TARMELIN" + "で作成されたものです。" + kCrLf +
                    "本プログラムでは使用できません。",
                platform::BoxIcon::Critical);
            return -1;
    }

    r.formatDigit = 3;
    if (v >= "Version 5.112") {
        const char last = h.firstLine.empty() ? '\0' : h.firstLine.back();
        int16_t digit = (last >= '0' && last <= '9') ? static_cast<int16_t>(last - '0') : 0;
        if (digit > 3) {
            ShowHeaderRefusal(
                path, 1,
                "ヘッダ行の書式番号 " + std::to_string(digit) + " は読めません（3 までです）。");
            return -1;
        }
        r.formatDigit = digit < 3 ? 3 : digit;
    }

    r.siFile = false;
    if (v >= "Version 4.6") {
        const char unit = h.firstLine.size() >= 8 ? h.firstLine[7] : '\0';
        if (unit == 'S') {
            r.siFile = true;
        } else if (unit != 'K') {
            // Neither SI nor engineering units: converting by guess would corrupt every load.
            ShowHeaderRefusal(path, 1,
                              "ヘッダ行の8文字目（単位系）が \"S\" でも \"K\" でもありません。");
            return -1;
        }
    }

    // The file will be read: the notices.
    if ((cls == VersionClass::OldNoHeader || cls == VersionClass::OldWithHeader) && oldFormatNotice)
        Box("\"" + path + "\"は以前の書式です。" + kCrLf + "保管時には新しい形式に変更します。",
            platform::BoxIcon::Information);
    if (!r.siFile)
        Box(std::string("このファイルは工学単位系で作成されたものです。") + kCrLf +
                "ＳＩ単位系に変換します。",
            platform::BoxIcon::Information);
    return 0;
}

// The header's fields into the model about to receive the body.
void TakeHeader(const HeaderReading& r) {
    auto& st = state();
    st.TemplateLoaded = r.header.templateFlag;
    st.ProprietaryBraceFile = r.header.braceFlag;
    st.LoadedVersionText = r.header.versionText;
}

// The header's fields the section readers consult while the body is read.
ReadWork HeaderWork(const HeaderReading& r) {
    ReadWork work;
    work.HeaderGridCount = r.header.gridCount;
    work.HeaderFormatDigit = r.formatDigit;
    return work;
}

// The notice of an older format is left out of one read when the switch says so; every read
// sets it back. Returns whether this read shows it.
bool TakeOldFormatNoticeSwitch() {
    auto& flag = core::app().AltaOptionFlags[core::kOldFormatNoticeSwitch];
    const bool show = flag != 0;
    flag = 1;
    return show;
}

// "ファイルの書式が不正です。" with the path.
std::string BadFormatText(const std::string& path) {
    return std::string(kBadFormatText) + kCrLf + "(" + path + ")";
}

// Why a section refused the file, for its box: the error's text after the bad-format message
// it begins with, on a line of its own (empty when there is nothing after it).
std::string RefusalReason(const std::string& text) {
    const std::string why = WithoutBadFormatWords(text);
    return why.empty() ? std::string() : kCrLf + why;
}

// The refusal of a body that could not be read, as its box says it: a table of the program
// too small for the file names the table and its limit, anything else is a format fault, named
// by its line when a section refused it.
std::string BodyRefusalText(const std::exception& e, const std::string& path) {
    const auto* run = dynamic_cast<const core::RunError*>(&e);
    if (run != nullptr && run->number == kTableFullError)
        return run->text + kCrLf + "(" + path + ")";
    // A section that refused the file names the line it could not take.
    if (const auto* section = dynamic_cast<const SectionReadError*>(&e))
        return std::string(kBadFormatText) + kCrLf + "(" + path + ")" + kCrLf +
               std::to_string(section->line) + " 行目を読み込めません。" +
               RefusalReason(section->text);
    return BadFormatText(path);
}

void ShowBodyRefusal(const std::exception& e, const std::string& path) {
    Box(BodyRefusalText(e, path), platform::BoxIcon::Warning);
}

// The open project, kept while a file is read in its place: the data of the model, the data
// file's state and sections, and what of the program's state belongs to the project (its path,
// the changed flag, the view settings a project carries, the wall system new walls follow).
struct KeptProject {
    core::GeneralItems general;
    core::Plan plan;
    DataFileState state;
    SectionState sections;
    std::string dataPath;
    int16_t dataModified = 0;
    int16_t bearingWallSystem = 0;
    std::array<int32_t, 5> gridDisplayPitch{};
    std::array<int16_t, 3> printerFigureFontAuto{};
    std::array<int16_t, 3> printerFigureFontSize{};
    std::array<int16_t, 2> printerFigureLine{};
    int16_t printerDrawJoists = 0;
};

KeptProject KeepProject() {
    const auto& a = core::app();
    return KeptProject{core::general(),
                       core::plan(),
                       state(),
                       sections(),
                       a.CurrentDataPath,
                       a.DataModified,
                       a.BearingWallSystem,
                       a.GridDisplayPitch,
                       a.PrinterFigureFontAuto,
                       a.PrinterFigureFontSize,
                       a.PrinterFigureLine,
                       a.PrinterDrawJoists};
}

void PutProjectBack(KeptProject&& kept) {
    core::general() = std::move(kept.general);
    core::plan() = std::move(kept.plan);
    state() = std::move(kept.state);
    sections() = std::move(kept.sections);
    auto& a = core::app();
    a.CurrentDataPath = std::move(kept.dataPath);
    a.DataModified = kept.dataModified;
    a.BearingWallSystem = kept.bearingWallSystem;
    a.GridDisplayPitch = kept.gridDisplayPitch;
    a.PrinterFigureFontAuto = kept.printerFigureFontAuto;
    a.PrinterFigureFontSize = kept.printerFigureFontSize;
    a.PrinterFigureLine = kept.printerFigureLine;
    a.PrinterDrawJoists = kept.printerDrawJoists;
}

// While a file is read in place of the open project, the resets of the model leave the
// project's windows alone: its print items and result commands, its message window, result
// windows and level windows stay as they are until the file was read whole. A refused file
// leaves them as they were; one read whole closes them, as every project replaced does.
class ProjectWindowsHeld {
  public:
    ProjectWindowsHeld()
        : printItems_(std::exchange(core::printDialogHooks().EnablePrintItems, [](int16_t) {})),
          resultCommands_(std::exchange(core::mainWindowHooks().ResetResultCommands, [] {})),
          unloadWindow_(
              std::exchange(core::workWindowHooks().UnloadWindow, [](core::WorkWindow) {})),
          levelWindows_(std::exchange(core::planHooks().closeLevelWindows, nullptr)) {}
    ~ProjectWindowsHeld() { Release(); }
    ProjectWindowsHeld(const ProjectWindowsHeld&) = delete;
    ProjectWindowsHeld& operator=(const ProjectWindowsHeld&) = delete;
    // The windows' own hooks back; the windows are as they were.
    void Release() {
        if (released_) return;
        released_ = true;
        core::printDialogHooks().EnablePrintItems = std::move(printItems_);
        core::mainWindowHooks().ResetResultCommands = std::move(resultCommands_);
        core::workWindowHooks().UnloadWindow = std::move(unloadWindow_);
        core::planHooks().closeLevelWindows = std::move(levelWindows_);
    }
    // The hooks back, and the windows closed as the resets would have closed them.
    void CloseWindows() {
        Release();
        CloseResultsDisplay();
        if (auto& close = core::planHooks().closeLevelWindows) close();
    }

  private:
    std::function<void(int16_t)> printItems_;
    std::function<void()> resultCommands_;
    std::function<void(core::WorkWindow)> unloadWindow_;
    std::function<void()> levelWindows_;
    bool released_ = false;
};

// The open project set aside, whole, while a project file is read on the side: the model, the
// data file's state and sections, and the program's state (the reset of a new project fills
// the view settings from the settings store and names the untitled path). Meanwhile the calls
// into the windows do nothing and boxes are answered unseen. Everything goes back as it was
// when the aside goes.
class ProjectAside {
  public:
    ProjectAside()
        : general_(std::move(core::general())),
          plan_(std::move(core::plan())),
          state_(std::move(state())),
          sections_(std::move(sections())),
          app_(core::app()),
          planHooks_(core::planHooks()),
          printHooks_(core::printDialogHooks()),
          mainHooks_(core::mainWindowHooks()),
          workHooks_(core::workWindowHooks()),
          ui_(platform::SetUi(std::make_unique<platform::HeadlessUi>())),
          boxes_(static_cast<platform::HeadlessUi*>(&platform::ui())) {
        core::general() = core::GeneralItems{};
        core::plan() = core::Plan{};
        state() = DataFileState{};
        sections() = SectionState{};
        core::planHooks().closeLevelWindows = [] {};
        core::printDialogHooks().EnablePrintItems = [](int16_t) {};
        core::mainWindowHooks().ResetResultCommands = [] {};
        core::workWindowHooks().UnloadWindow = [](core::WorkWindow) {};
    }
    ~ProjectAside() {
        platform::SetUi(std::move(ui_));
        core::general() = std::move(general_);
        core::plan() = std::move(plan_);
        state() = std::move(state_);
        sections() = std::move(sections_);
        core::app() = std::move(app_);
    }
    ProjectAside(const ProjectAside&) = delete;
    ProjectAside& operator=(const ProjectAside&) = delete;
    // The boxes shown, unseen, while the project is aside.
    const std::vector<platform::ShownBox>& Shown() const { return boxes_->Shown(); }

  private:
    core::GeneralItems general_;
    core::Plan plan_;
    DataFileState state_;
    SectionState sections_;
    core::AppState app_;
    core::HookGuard<core::PlanHooks> planHooks_;
    core::HookGuard<core::PrintDialogHooks> printHooks_;
    core::HookGuard<core::MainWindowHooks> mainHooks_;
    core::HookGuard<core::WorkWindowHooks> workHooks_;
    std::unique_ptr<platform::Ui> ui_;
    platform::HeadlessUi* boxes_;
};

}  // namespace

namespace {

// Reads `bytes` as an open reads a project into the model of `aside`, the header checked and
// taken and then the body by `body`: the refusal, as the box of an open says it, or nothing.
std::optional<std::string> ReadAside(
    std::string bytes, const std::string& path, const ProjectAside& aside,
    const std::function<void(std::string, const HeaderReading&)>& body) {
    try {
        // Dimensioned as a project's model is at start-up, so that the grid count of the file's
        // header is checked against the same capacity as an open checks it.
        core::AllocateDataModel();
        HeaderReading r;
        r.header.braceFlag = 0;
        if (CheckHeader(bytes, path, false, r) != 0)
            return aside.Shown().empty() ? BadFormatText(path) : aside.Shown().back().text;
        ResetModel();
        TakeHeader(r);
        body(std::move(bytes), r);
    } catch (const std::exception& e) {
        return BodyRefusalText(e, path);
    }
    return std::nullopt;
}

// Reads `bytes` as an open reads a project, into a model of their own with the open project set
// aside (ProjectAside), and lets `look` see the model they gave. False, without calling `look`,
// when the reader refuses them. The read has a channel of its own: a file being read or written
// at the time on another channel is not disturbed.
bool ReadBytesAside(std::string bytes, const std::string& path, const std::function<void()>& look) {
    ProjectAside aside;
    // A file an open refuses.
    if (ReadAside(std::move(bytes), path, aside, [&](std::string b, const HeaderReading& r) {
            ReadBody(ProjectTarget::Open(), std::move(b), path, r.siFile, HeaderWork(r));
        }))
        return false;
    if (look) look();
    return true;
}

}  // namespace

std::optional<std::string> ReadWithFileAside(const std::string& bytes, const std::string& path,
                                             const std::function<void(DataRead&)>& read) {
    ProjectAside aside;
    return ReadAside(bytes, path, aside, [&](std::string b, const HeaderReading& r) {
        DataRead channel(FileChannel::ForReadingCp932(std::move(b)), ProjectTarget::Open(),
                         HeaderWork(r));
        read(channel);
    });
}

bool ProjectDataAsWritten(const std::string& bytes, const std::string& path, std::string& text) {
    return ReadBytesAside(bytes, path, [&] {
        // As a save tidies the model: the members of levels no storey uses are not written.
        core::UpdateUsedStoreys(true);
        core::SortAllMemberTables();
        text = DataFileText(kDataKind, kCurrentVersion, 0);
    });
}

bool ReadProjectBytes(const std::string& path, std::string& bytes) {
    // Taken as given: on this system a name may hold a backslash, so it is not looked up.
    platform::WholeFile file = platform::ReadRegularFile(path, platform::kMaxOutsideFileBytes);
    if (file.fault != platform::FileReadFault::None) {
        Box(core::FileRefusalText(file.fault, path), platform::BoxIcon::Warning);
        return false;
    }
    bytes = std::move(file.bytes);
    return true;
}

void ShowBadFormat(const std::string& path) {
    Box(BadFormatText(path), platform::BoxIcon::Warning);
}

int16_t HeadLineGridCount(const std::string& firstLine) {
    return StartsWith(firstLine, "Z02") ? core::DecodeGridCount(firstLine.substr(3, 2)) : 31;
}

int16_t ParseFileHeader(const std::string& text, const std::string& path, FileHeader& h,
                        std::string& error) {
    std::size_t pos = 0;
    std::string line1;
    std::string versionLine;
    if (!NextLine(text, pos, line1)) {
        error = "ファイルの終わりを越えて読み込もうとしました。（ファイルが空です）";
        return -1;
    }
    if (StartsWith(line1, "Ver")) {
        versionLine = line1;
    } else if (!NextLine(text, pos, versionLine)) {
        error = "ファイルの終わりを越えて読み込もうとしました。（バージョンの行がありません）";
        return -1;
    }
    h.firstLine = line1;
    h.versionText = StartsWith(versionLine, "Ver") ? NormaliseVersionText(core::Trim(versionLine))
                                                   : std::string();
    const bool hasHeader = StartsWith(line1, "Z02");
    h.gridCount = HeadLineGridCount(line1);
    h.headerText = hasHeader ? line1 : std::string(10, ' ');
    h.templateFlag =
        h.headerText.size() >= 9 && (h.headerText[8] == 'T' || h.headerText[8] == 't') ? 1 : 0;
    if (hasHeader) {
        const char flag = line1.size() >= 7 ? line1[6] : '\0';
        if (flag == '0')
            h.braceFlag = 0;
        else if (flag == '1')
            h.braceFlag = -1;
        else
            ShowFlagError(flag, path);
    } else {
        h.braceFlag = 0;
    }
    return 0;
}

int16_t ReadFileHeader(const std::string& path, FileHeader& h) {
    std::string bytes;
    if (!ReadProjectBytes(path, bytes)) return -1;
    std::string error;
    if (ParseFileHeader(core::Cp932ToUtf8(bytes), path, h, error) != 0) {
        ShowHeaderError(error, path);
        return -1;
    }
    return 0;
}

void ConvertUnits(bool siFile, bool scaleSi) {
    ConvertUnits(ProjectTarget::Open(), siFile, scaleSi);
}

void ConvertUnits(const ProjectTarget& project, bool siFile, bool scaleSi) {
    if (!siFile) {
        ConvertTimberUnits(project.general);
        ScaleLoads(project, 10.0f);
        ScaleDeadLoadTexts(project.general, 10.0);
    } else if (scaleSi) {
        ScaleLoads(project, 10.0f);
        ScaleDeadLoadTexts(project.general, 10.0);
    }
}

void CheckTorsionRule() {
    CheckTorsionRule(core::general());
}

void CheckTorsionRule(core::GeneralItems& g) {
    const int16_t t = g.TorsionMethod;
    if (t != 0 && t != 1 && t != 2 && t != 256) g.TorsionMethod = 0;
    core::ApplyTorsionMethod(g);
}

int16_t ReadDataBytes(const std::string& bytes, const std::string& path) {
    const bool oldFormatNotice = TakeOldFormatNoticeSwitch();
    HeaderReading r;
    r.header.braceFlag = state().ProprietaryBraceFile;
    if (CheckHeader(bytes, path, oldFormatNotice, r) != 0) return -1;
    TakeHeader(r);
    try {
        ReadBody(ProjectTarget::Open(), bytes, path, r.siFile, HeaderWork(r));
    } catch (const std::exception& e) {
        // A section that does not hold what its version promises, or a value out of range.
        ShowBodyRefusal(e, path);
        if (auto& reset = modelReset()) reset();
        TakeHeader(r);
        return -1;
    }
    LogConversionNotes();
    LogReadWarnings();
    return 0;
}

int16_t ResetAndReadDataFile(const std::string& path) {
    if (path.empty()) {
        ResetModel();
        DropProject();
        return 0;
    }
    // The file is read whole and its header checked before the model is touched: a file that
    // cannot be read, or whose header refuses it, leaves the open project as it is.
    std::string bytes;
    if (!ReadProjectBytes(path, bytes)) return -1;
    // The grid count is checked against the model's capacity: allocated at start-up, or here
    // when nothing has been (no project is open then).
    if (core::plan().MaxGrid == 0) core::AllocateDataModel();
    const bool oldFormatNotice = TakeOldFormatNoticeSwitch();
    HeaderReading r;
    r.header.braceFlag = 0;  // the flag of the reset model, kept when the header's is neither
    if (CheckHeader(bytes, path, oldFormatNotice, r) != 0) return -1;

    // A fault found in the body puts the open project's model back as it was; what the
    // project has besides (the results of its calculation, its message log, the drawing under
    // its plan) goes only once the file was read whole.
    KeptProject kept = KeepProject();
    ProjectWindowsHeld windows;
    ResetModel();
    TakeHeader(r);
    try {
        ReadBody(ProjectTarget::Open(), std::move(bytes), path, r.siFile, HeaderWork(r));
    } catch (const std::exception& e) {
        // The project is back before the box: its windows may draw while the box is up.
        PutProjectBack(std::move(kept));
        windows.Release();
        ShowBodyRefusal(e, path);
        return -1;
    }
    windows.CloseWindows();
    DropProject();
    LogConversionNotes();
    LogReadWarnings();
    return 0;
}

bool ReadProjectAside(const std::string& path, const std::function<void()>& look) {
    platform::WholeFile file = platform::ReadRegularFile(path, platform::kMaxOutsideFileBytes);
    if (file.fault != platform::FileReadFault::None) return false;
    return ReadBytesAside(std::move(file.bytes), path, look);
}

int16_t ReadDataFile(const std::string& path) {
    std::string bytes;
    if (!ReadProjectBytes(path, bytes)) return -1;
    return ReadDataBytes(bytes, path);
}

}  // namespace datafile
