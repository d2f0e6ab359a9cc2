/*
 * Keeps the texts of the export dialog's boxes, checks them and turns them into stored choices,
 * without any widget. Load fills the texts, the edit methods take each change, and ClickOk checks
 * the options and asks for a target before it stores the origin in the project and the options in
 * cedxmExport(). RunExport writes to the path ClickOk left behind, so it belongs after a ClickOk
 * that returned Chosen.
 */
#include "exchange/cedxm_write_form.h"

#include <cmath>

#include "core/app_state.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/plan.h"
#include "core/text.h"
#include "core/typed_numbers.h"
#include "exchange/cedxm_export.h"
#include "platform/ui.h"

namespace exchange {

const std::array<const char*, 5> CedxmWriteForm::kOptionCaptions = {
    "土台正径 (mm)", "土台材種", "束正径 (mm)", "束材種", "束材長 (mm)"};

namespace {

std::string CutBox(const std::string& text) {
    // The boxes hold at most 30 characters (UTF-8 sequences kept whole).
    size_t chars = 0, i = 0;
    while (i < text.size() && chars < static_cast<size_t>(CedxmWriteForm::kMaxBoxChars)) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence: "Ｘ1" advances by 3 bytes and then 1, and
        // counts as 2 characters.
        i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        ++chars;
    }
    // A last sequence that is cut short can carry i past the end, hence the limit.
    return text.substr(0, std::min(i, text.size()));
}

std::string PlainNumber(float v) {
    return RealText(v);
}

}  // namespace

void CedxmWriteForm::Load() {
    core::GridNameText();
    const auto& origin = core::general().ExchangeOrigin;
    const auto& p = core::plan();
    // The X entry alone decides whether an origin is stored: a label or a coordinate other than 0.
    // Otherwise the plan's grid labels are offered, both at position 0.
    if (origin[0].Coordinate != 0 || !origin[0].Label.empty()) {
        Text1 = {CutBox(origin[0].Label), PlainNumber(origin[0].Coordinate),
                 CutBox(origin[1].Label), PlainNumber(origin[1].Coordinate)};
    } else {
        Text1 = {CutBox(p.GridLabels(0, 1)), "0", CutBox(p.GridLabels(1, 1)), "0"};
    }
    Check1 = true;
    Text2 = {"105", "1", "105", "1", "300"};
    WarningText = "このデータは未計算です。";
    WarningDetail = std::string("梁幅､梁せい､梁材種､外壁情報") + "等は正しく変換されません。";
    // The warning depends on the application's state at the time of loading and is not refreshed
    // afterwards.
    WarningVisible = !core::app().ResultCommandsEnabled;
}

void CedxmWriteForm::EditOrigin(int box, const std::string& text) {
    if (box < 0 || box >= kOriginBoxes) return;
    Text1[static_cast<size_t>(box)] = CutBox(text);
    // Set on every accepted call, even when the edit brings the old text back.
    core::app().DataModified = -1;
}

void CedxmWriteForm::EditOption(int box, const std::string& text) {
    if (box < 0 || box >= kOptionBoxes) return;
    Text2[static_cast<size_t>(box)] = CutBox(text);
}

std::optional<int16_t> CedxmWriteForm::OptionValue(int box, const std::string& text) {
    // Whole numbers from 1: a decimal, a text that is no number or one still being typed is
    // refused, never taken as another value.
    const int high = box == 1 || box == 3 ? 12 : 9999;
    const std::optional<int32_t> v = core::TypedInteger(text, 1, {1, high});
    if (!v) return std::nullopt;
    // The upper bounds, 12 and 9999, both fit 16 bits, so the cast loses nothing.
    return static_cast<int16_t>(*v);
}

CedxmWriteOutcome CedxmWriteForm::ClickOk() {
    // All five values are gathered before anything is stored, so a wrong box leaves the earlier
    // options untouched. They are checked whatever Check1 says, because they are stored either
    // way.
    std::array<int16_t, kOptionBoxes> values{};
    for (int i = 0; i < kOptionBoxes; ++i) {
        const auto v = OptionValue(i, Text2[static_cast<size_t>(i)]);
        if (!v) {
            // Selects the range named in the message; it has to agree with the bounds in
            // OptionValue.
            const bool kind = i == 1 || i == 3;
            platform::ui().MessageBox(
                std::string("「") + kOptionCaptions[static_cast<size_t>(i)] +
                    "」の値が正しくありません。" + (kind ? "1～12" : "1～9999") +
                    "の数値を入力してください。",
                core::app().ProgramTitle, platform::BoxButtons::Ok, platform::BoxIcon::Warning);
            return CedxmWriteOutcome::Stays;
        }
        values[static_cast<size_t>(i)] = *v;
    }
    const auto& a = core::app();
    CedxmFileRequest request;
    // A project still called "無題" proposes no name; otherwise the data file's path without its
    // extension is offered.
    request.fileName =
        a.CurrentDataPath == "無題" ? std::string() : core::StripExtension(a.CurrentDataPath);
    request.defaultExtension = "XML";
    request.title = "ファイルの保存";
    request.initialFolder = a.WorkFolder;
    request.filter = "CEDXM File(*.XML)|*.XML|All Files(*.*)|*.*|";
    // With no save dialog supplied the result is the same as a cancel.
    const std::optional<std::string> chosen =
        Services.ChooseSaveFile ? Services.ChooseSaveFile(request) : std::nullopt;
    if (!chosen || chosen->empty()) return CedxmWriteOutcome::Closed;
    const std::string& path = *chosen;
    std::string extension = core::FileNameExtension(path);
    // Upper case makes ".bak" meet the same refusal as ".BAK"; the cast to unsigned char is needed
    // because toupper is undefined for negative values.
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension == ".BAK") {
        platform::ui().MessageBox("拡張子 .BAK は使用できません", a.ProgramTitle,
                                  platform::BoxButtons::Ok, platform::BoxIcon::Warning);
        return CedxmWriteOutcome::Closed;
    }
    // The origin is stored as the boxes hold it. Only what the user typed marks the project
    // changed (EditOrigin); the origin the dialog offered is no change of the user's.
    auto& origin = core::general().ExchangeOrigin;
    // Direction d takes its name from box 2d and its position from box 2d + 1, so Y (d = 1) reads
    // boxes 2 and 3.
    for (int d = 0; d <= 1; ++d) {
        auto& o = origin[static_cast<size_t>(d)];
        o.Label = core::Trim(Text1[static_cast<size_t>(2 * d)]);
        o.Coordinate =
            static_cast<float>(core::ParseNumberOf(Text1[static_cast<size_t>(2 * d + 1)]));
    }
    auto& opt = cedxmExport().Options;
    opt.WithSillsAndStruts = Check1 ? 1 : 0;
    // The indices follow the order of kOptionCaptions; reordering the boxes means changing these
    // lines too.
    opt.SillSize = values[0];
    opt.SillSpecies = values[1];
    opt.StrutSize = values[2];
    opt.StrutSpecies = values[3];
    opt.StrutLength = values[4];
    ChosenPath = path;
    return CedxmWriteOutcome::Chosen;
}

bool CedxmWriteForm::RunExport() {
    std::string error;
    // A supplied Export takes the place of ExportCedxm; the text either leaves in error ends up in
    // the message.
    const bool written =
        Services.Export ? Services.Export(ChosenPath, error) : ExportCedxm(ChosenPath, error);
    if (!written) {
        platform::ui().MessageBox("CEDXM ファイルを書き込めませんでした。\r\n" + error,
                                  core::app().ProgramTitle, platform::BoxButtons::Ok,
                                  platform::BoxIcon::Warning);
    }
    return written;
}

}  // namespace exchange
