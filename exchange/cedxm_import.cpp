// The driver of the CEDXM import: the checks of a document, the project an accepted one makes,
// and the entries that run the import, judge a file or report a refusal.
#include "exchange/cedxm_import.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "calc/driver/preparation.h"
#include "core/app_state.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/plan.h"
#include "core/report_text.h"
#include "core/text.h"
#include "datafile/new_project.h"
#include "datafile/read_file.h"
#include "edit/occupancy.h"
#include "exchange/cedxm_import_checks.h"
#include "exchange/cedxm_import_grid.h"
#include "exchange/cedxm_import_log.h"
#include "exchange/cedxm_import_members.h"
#include "exchange/cedxm_import_numbers.h"
#include "exchange/cedxm_import_timber.h"
#include "exchange/cedxm_import_state.h"
#include "exchange/cedxm_import_texts.h"
#include "exchange/cedxm_settings.h"
#include "plan_geometry/grid_positions.h"
#include "platform/files.h"

namespace exchange {

namespace cedxmimport {

namespace {

// The project texts, storeys, module and structure levels of the file's 物件情報.
void ImportProperty(const CEDXM& doc) {
    auto& g = core::general();
    auto& plan = core::plan();
    LogBatch("</物件情報>を読み込み", 0);
    struct TextItem {
        const char* path;
        const char* label;
        size_t entry;
        const char* field;  // as the general items name it
    };
    const TextItem texts[] = {
        {"/CADIF/物件情報/工事名称", "</工事名称>", 0, "物件名"},
        {"/CADIF/物件情報/施主氏名", "</施主氏名>", 2, "建設主"},
        {"/CADIF/物件情報/建築場所/住居表示", "</建築場所/住居表示>", 1, "建設場所"}};
    for (const TextItem& t : texts) {
        bool cut = false;
        const std::string text =
            FirstChars(core::Trim(doc.GetSingleName(t.path)), kCedxmProjectTextChars, cut);
        g.ProjectTexts[t.entry] = text;
        LogBatch(std::string("\t") + t.label + " = \"" + text + "\"", 0);
        if (cut)
            LogBatch(std::string(t.field) + t.label + "が長すぎるので、初めの " +
                         std::to_string(kCedxmProjectTextChars) + " 文字を読み込みました。",
                     30);
    }
    const std::string storeysText = doc.GetSingleName("/CADIF/物件情報/建物階数/地上");
    // None given (empty) keeps the project's without a word.
    const auto storeys = core::Trim(storeysText).empty() ? std::nullopt : Integer16(storeysText);
    if (storeys && *storeys >= 1 && *storeys <= 3) {
        plan.StoreyCount = *storeys;
        LogBatch("\t</建物階数/地上> = " + std::to_string(*storeys), 0);
    } else if (storeys) {
        LogBatch("\t</建物階数/地上> = " + std::to_string(*storeys) +
                     " は本プログラムの階数（1 から 3）にないので読み込みません（階数は " +
                     std::to_string(plan.StoreyCount) + " のままです）。",
                 30);
    }
    const double moduleMm =
        core::ParseNumberOf(doc.GetSingleName("/CADIF/物件情報/基本モジュール"));
    const auto module = ToHundredths(moduleMm);
    if (module && *module >= 100 && *module <= 500000) {
        plan.GridModule = *module;
        LogBatch("\t</基本モジュール> = " + RealText(static_cast<float>(*module / 100.0)), 0);
    } else {
        LogBatch("\t</基本モジュール> = 設定なし", 0);
    }
    auto& st = importState();
    std::vector<float> levels(st.StructureLevels.size(), 0.0f);
    const int16_t count = doc.getStructureLevels("/CADIF/物件情報", levels);
    std::copy(levels.begin(), levels.end(), st.StructureLevels.begin());
    QueueLogLine("\t</構造基準レベル>", true);
    for (int i = 1; i <= std::min<int>(count, 4); ++i)
        QueueLogLine(
            "\t\t" + StoreyName(i) + " = " + RealText(st.StructureLevels[static_cast<size_t>(i)]),
            false);
    FlushLogLines(0);
}

// Whether the document holds what the import reads: the root CADIF with the grid lines or at
// least one member section.
bool HoldsCedxmContent(const CEDXM& doc) {
    for (const char* section : {"/CADIF/入力点情報", "/CADIF/壁情報", "/CADIF/構造材情報",
                                "/CADIF/補助部材情報", "/CADIF/耐力要素情報"})
        if (doc.Selects(section)) return true;
    return false;
}

// The checks of a document before anything changes, each refusal logged: true when the file
// is taken, judged by the facts `over` (the open project's when none).
bool DocumentAccepted(const std::string& path, const CEDXM& doc, bool emptyTimberKinds,
                      const CedxmProjectFacts* over) {
    auto& st = importState();
    auto& plan = core::plan();
    LogBatch(path + " の読み込みを開始します。", 50);
    const double version =
        core::ParseNumberOf(doc.GetSingleName("/CADIF/ファイル情報/連携ファイルバージョン"));
    LogBatch("</ファイル情報/連携ファイルバージョン> = " +
                 core::FormatFixedDecimals(static_cast<float>(version), 1),
             0);
    if (!HoldsCedxmContent(doc)) {
        Abort({path +
               " は CEDXM ファイルではありません（CADIF の通り芯・部材の情報がありません）。"});
        return false;
    }

    const auto fileStoreys = Integer16(doc.GetSingleName("/CADIF/物件情報/建物階数/地上"));
    const int16_t projectStoreys = over ? over->StoreyCount : plan.StoreyCount;
    st.StoreyCount =
        fileStoreys && *fileStoreys >= 1 && *fileStoreys <= 3 ? *fileStoreys : projectStoreys;
    CheckPropertyNumbers(doc);
    CheckElementNumbers(doc);
    if (st.Refusal.empty()) ImportGridLines(doc);
    CountUncollectedKinds(doc);
    if (!st.Refusal.empty()) {
        Abort({st.Refusal});
        return false;
    }
    const int lines =
        static_cast<int>(std::max(st.GridPositions[0].size(), st.GridPositions[1].size()));
    if (lines >= plan.MaxGrid || lines > kMaxCollectedLines) {
        Abort({"グリッド数が" + std::to_string(lines) + "必要ですが、本プログラムは" +
               std::to_string(plan.MaxGrid - 1) + "しか扱えません。"});
        return false;
    }
    if (st.SpeciesNameCut) LogBatch("10文字を超える樹種名の、超過部分を削除しました。", 30);
    if (st.GridNameCut)
        LogBatch(std::to_string(kCedxmGridNameChars) +
                     "文字を超える通り芯の符号の、超過部分を削除しました。",
                 30);
    int needed = 0, free = 0;
    SpeciesNeeds(over ? over->TimberKinds : core::general().TimberStrengthTable, emptyTimberKinds,
                 needed, free);
    if (free < needed) {
        Abort({"空きの材種が" + std::to_string(needed) + "必要ですが" + std::to_string(free) +
               "しかありません。"});
        return false;
    }
    LogBatch("樹種の割り当てに成功。（必要個数 = " + std::to_string(needed) +
                 ",空き個数 = " + std::to_string(free) + "）",
             0);
    return true;
}

// The project an accepted document makes, with the file's grid lines, property and the members
// the settings ask for.
void FillProject(const std::string& path, const CEDXM& doc, bool emptyTimberKinds) {
    auto& st = importState();
    const auto& s = cedxmSettings();
    // What the import makes is a new project, whatever file it started from: it is saved under
    // a name the user gives, never over that file.
    core::app().CurrentDataPath = datafile::kUntitledPath;
    core::UpdateMainTitle();
    if (emptyTimberKinds) datafile::ClearTimberStrengthTable();
    DefaultGridLines();
    calc::SetBeamLevelNames();
    datafile::ClearMemberCounts();
    core::RebuildOccupancyMap();
    auto& origin = core::general().ExchangeOrigin;
    for (int d = 0; d <= 1; ++d) {
        origin[static_cast<size_t>(d)].Coordinate = st.Origin[static_cast<size_t>(d)].Coordinate;
        origin[static_cast<size_t>(d)].Label = st.Origin[static_cast<size_t>(d)].GridName;
    }
    AssignSpeciesSlots();
    core::BuildHexLabels();
    ImportProperty(doc);
    ApplyGridLines();
    core::GridNameText();
    geometry::BuildGridPositions();
    core::SetStoreyNames(true);
    calc::SetBeamLevelNames();
    core::app().DataModified = -1;

    if (s.BraceMode > 0) ImportBraces(doc, Mode::Import);
    if (s.ColumnMode > 0) ImportColumns(doc, Mode::Import, false);
    if (s.WallMode > 0) ImportWalls(doc, Mode::Import);
    if (s.BeamMode > 0) ImportHorizontalMembers(doc, Mode::Import, false);
    if (s.BearingWallMode > 0) ImportBearingElements(doc);
    if (st.IdCut)
        LogBatch(std::to_string(kCedxmIdChars) + "文字を超える ID の、超過部分を削除しました。",
                 30);
    if (st.NoteCut)
        LogBatch(std::to_string(kCedxmNoteChars) +
                     "文字を超える耐力壁の備考の、超過部分を削除しました。",
                 30);
    LogBatch(path + " の読み込みが終了しました。", 50);
}

// Runs the import on a document already read; the plan changes only when every check passed.
// False when the file was refused. `checkOnly`: ends, true, where the plan would change.
// `over`: the facts the file is judged by, when not the open project's (then checkOnly).
bool ImportDocument(const std::string& path, const CEDXM& doc, bool emptyTimberKinds,
                    bool checkOnly = false, const CedxmProjectFacts* over = nullptr) {
    if (over) checkOnly = true;
    if (!DocumentAccepted(path, doc, emptyTimberKinds, over)) return false;
    if (checkOnly) return true;
    FillProject(path, doc, emptyTimberKinds);
    return true;
}

// bytes: the file's content, or nothing to read the file at path. over: as ImportDocument.
void RunImport(const std::string& path, const std::string* bytes, bool emptyTimberKinds,
               const CedxmProjectFacts* over = nullptr) {
    importState() = ImportState{};
    core::workWindowHooks().UnloadWindow(core::WorkWindow::input0);
    core::workWindowHooks().UnloadWindow(core::WorkWindow::input1);
    // Whatever ends the import, what its log holds so far takes the old log's place (told in the
    // message window when that fails) and the import state is dropped.
    struct LogCloser {
        bool finished = false;
        ~LogCloser() {
            if (finished) return;
            const std::string error = CloseImportLog();
            if (!error.empty()) core::AddMessageLine(LogNotWrittenLine(error));
            importState() = ImportState{};
        }
    } closer;
    if (OpenImportLog()) {
        CEDXM doc;
        doc.fileName = path;
        // A kind with more elements is refused: the records beyond are counted, not kept.
        doc.RecordLimit = kMaxMemberElements;
        bool read = false;
        CedxmReadError error;
        if (bytes) {
            read = doc.ReadBytes(*bytes, error);
        } else {
            read = doc.read() == 0;
            error = doc.LastReadError();
        }
        if (read) {
            ImportDocument(path, doc, emptyTimberKinds, false, over);
        } else {
            Abort({path + "を読み込みに失敗しました。", CedxmReadFaultText(error)});
        }
    }
    FinishImport();
    closer.finished = true;
}

}  // namespace

}  // namespace cedxmimport

void ImportCedxm(const std::string& path, bool emptyTimberKinds) {
    cedxmimport::RunImport(path, nullptr, emptyTimberKinds);
}

void ReportCedxmReferenceRefusal(const std::string& path, const std::string& referencePath,
                                 const std::string& why) {
    cedxmimport::importState() = cedxmimport::ImportState{};
    if (cedxmimport::OpenImportLog()) {
        cedxmimport::LogBatch(path + " の読み込みを開始します。", 50);
        std::vector<std::string> lines{"参照ファイル " + referencePath + " を読み込めません。"};
        for (size_t start = 0; start < why.size();) {
            size_t end = why.find('\n', start);
            if (end == std::string::npos) end = why.size();
            std::string line = why.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) lines.push_back(line);
            start = end + 1;
        }
        cedxmimport::Abort(lines);
    }
    cedxmimport::FinishImport();
}

CedxmProjectFacts OpenProjectFacts() {
    return {core::general().TimberStrengthTable, core::plan().StoreyCount};
}

std::optional<CedxmProjectFacts> ProjectFileFacts(const std::string& path) {
    CedxmProjectFacts facts;
    if (!datafile::ReadProjectAside(path, [&facts] { facts = OpenProjectFacts(); }))
        return std::nullopt;
    return facts;
}

void ReportCedxmRefusal(const std::string& path, bool emptyTimberKinds,
                        const CedxmProjectFacts& over) {
    cedxmimport::RunImport(path, nullptr, emptyTimberKinds, &over);
}

bool CedxmFileAccepted(const std::string& path, bool emptyTimberKinds,
                       const CedxmProjectFacts* over) {
    cedxmimport::importState() = cedxmimport::ImportState{};
    cedxmimport::importState().Silent = true;
    bool accepted = false;
    try {
        // Read as CEDXM::read reads it, without its boxes: the import that refuses the file
        // shows them.
        const platform::WholeFile file =
            platform::ReadRegularFile(path, platform::kMaxOutsideFileBytes);
        CEDXM doc;
        doc.fileName = path;
        doc.RecordLimit = kMaxMemberElements;
        CedxmReadError error;
        accepted = file.fault == platform::FileReadFault::None &&
                   doc.ReadBytes(file.bytes, error) &&
                   cedxmimport::ImportDocument(path, doc, emptyTimberKinds, true, over);
    } catch (...) {
        cedxmimport::importState() = cedxmimport::ImportState{};
        throw;
    }
    cedxmimport::importState() = cedxmimport::ImportState{};
    return accepted;
}

void ImportCedxmBytes(const std::string& path, const std::string& bytes, bool emptyTimberKinds) {
    cedxmimport::RunImport(path, &bytes, emptyTimberKinds);
}

}  // namespace exchange
