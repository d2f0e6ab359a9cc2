/*
 * Carries the import choices between the stored settings and the menu command. Load() turns each
 * group's mode into check boxes, the click methods and Browse() change the form alone, and
 * ClickOk() writes the modes back and returns the paths. The settings therefore stay as they were
 * until OK.
 */
#include "exchange/cedxm_read_form.h"

#include <cctype>
#include <filesystem>

#include "core/app_state.h"
#include "core/paths.h"
#include "core/text.h"
#include "exchange/cedxm_settings.h"
#include "platform/ui.h"

namespace exchange {

const std::array<const char*, 5> CedxmReadForm::kReadCaptions = {"筋かいを読み込む", "柱を読み込む",
                                                                 "壁を読み込む", "横架材を読み込む",
                                                                 "耐力要素情報を読み込む"};
const std::array<const char*, 4> CedxmReadForm::kGridCaptions = {
    "筋かい端部位置にグリッドを追加する", "柱位置にグリッドを追加する",
    "壁端部位置にグリッドを追加する", "横架材端部位置にグリッドを追加する"};

namespace {

// The order must match ReadChecks and the captions, as all are reached by the same index. Pointers
// let Load() read and ClickOk() write through one table.
std::array<int16_t*, 5> ModeValues(CedxmSettings& s) {
    return {&s.BraceMode, &s.ColumnMode, &s.WallMode, &s.BeamMode, &s.BearingWallMode};
}

}  // namespace

void CedxmReadForm::Load() {
    Text1 = {"", ""};
    auto modes = ModeValues(cedxmSettings());
    for (int i = 0; i < 4; ++i) {
        // Mode 0 reads nothing, 1 reads the group, 2 also adds grid lines; another value leaves
        // both boxes as they are.
        const int16_t v = *modes[static_cast<size_t>(i)];
        if (v == 0) {
            ReadChecks[static_cast<size_t>(i)] = false;
            GridChecks[static_cast<size_t>(i)] = false;
        } else if (v == 1) {
            ReadChecks[static_cast<size_t>(i)] = true;
            GridChecks[static_cast<size_t>(i)] = false;
        } else if (v == 2) {
            ReadChecks[static_cast<size_t>(i)] = true;
            GridChecks[static_cast<size_t>(i)] = true;
        }
    }
    // The fifth group has no grid box, so its mode knows only 0 and 1.
    if (*modes[4] == 0) ReadChecks[4] = false;
    if (*modes[4] == 1) ReadChecks[4] = true;
}

void CedxmReadForm::ClickRead(int i, bool checked) {
    if (i >= 0 && i < 5) ReadChecks[static_cast<size_t>(i)] = checked;
}

void CedxmReadForm::ClickGrid(int i, bool checked) {
    // The range is tested first because GridEnabled() indexes without a check. A click is ignored
    // while the group is not read.
    if (i >= 0 && i < 4 && GridEnabled(i)) GridChecks[static_cast<size_t>(i)] = checked;
}

void CedxmReadForm::Browse(int i) {
    if (i < 0 || i > 1 || !Services.ChooseOpenFile) return;
    CedxmFileRequest request;
    request.title = "ファイルの選択";
    request.initialFolder = core::app().WorkFolder;
    if (i == 0) {
        request.defaultExtension = "XML";
        request.filter = "CEDXM File(*.XML)|*.XML|All Files(*.*)|*.*|";
    } else {
        request.defaultExtension = "Jtl";
        request.filter = "ﾃﾝﾌﾟﾚｰﾄ File(*.Jtl)|*.Jtl|Data File(*.Jdt)|*.Jdt|All Files(*.*)|*.*|";
    }
    const std::optional<std::string> chosen = Services.ChooseOpenFile(request);
    if (!chosen || chosen->empty()) return;
    std::string extension = core::FileNameExtension(*chosen);
    // Upper case makes ".bak" match too. The cast to unsigned char is needed because toupper is
    // undefined for negative values, which bytes of Japanese names can be.
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension == ".BAK") {
        platform::ui().MessageBox("拡張子 .BAK は使用できません", core::app().ProgramTitle,
                                  platform::BoxButtons::Ok, platform::BoxIcon::Warning);
        // The path chosen earlier stays in the box.
        return;
    }
    Text1[static_cast<size_t>(i)] = *chosen;
}

CedxmReadChoice CedxmReadForm::ClickOk() {
    // An empty path never counts as existing; otherwise the FileExists service decides, and the
    // file system only when none is set.
    auto exists = [this](const std::string& path) {
        if (path.empty()) return false;
        if (Services.FileExists) return Services.FileExists(path);
        // A name that is there but no regular file (a FIFO, a folder) goes on to the reader,
        // which says why it cannot read it.
        std::error_code ec;
        // With the error_code overload a failed lookup gives false instead of throwing.
        return std::filesystem::exists(path, ec);
    };
    CedxmReadChoice choice;
    const std::string input = core::Trim(Text1[0]);
    const std::string reference = core::Trim(Text1[1]);
    // A path that does not exist is passed on as empty, the same as no input at all.
    choice.InputPath = exists(input) ? input : std::string();
    // A reference the user switched off is not used.
    choice.ReferencePath = TemplateCheck && exists(reference) ? reference : std::string();
    auto modes = ModeValues(cedxmSettings());
    for (int i = 0; i < 4; ++i) {
        // Reading on with grid on stores 2. Reading off stores 0 even if the grid box is still
        // ticked, so the next Load() clears both.
        const bool read = ReadChecks[static_cast<size_t>(i)];
        *modes[static_cast<size_t>(i)] =
            static_cast<int16_t>(!read                                ? 0
                                 : GridChecks[static_cast<size_t>(i)] ? 2
                                                                      : 1);
    }
    *modes[4] = ReadChecks[4] ? 1 : 0;
    choice.KeepTimberKinds = SpeciesChecks[1];
    return choice;
}

}  // namespace exchange
