#pragma once
// "CEDXM ファイルの書き込み": the export dialog without Qt. It edits the exchange origin (project
// data: a user's edit marks the project changed) and the sill and strut options, asks for the
// target through the save dialog it is given, and runs the export.
#include <array>
#include <functional>
#include <optional>
#include <string>

namespace exchange {

// The set-up of a file dialog the exchange dialogs ask for.
struct CedxmFileRequest {
    std::string title;
    std::string filter;
    std::string defaultExtension;
    std::string initialFolder;
    std::string fileName;
};

struct CedxmWriteServices {
    // The chosen path, or nothing when cancelled.
    std::function<std::optional<std::string>(const CedxmFileRequest&)> ChooseSaveFile;
    // The export itself; false with `error` when the file was not written.
    std::function<bool(const std::string& path, std::string& error)> Export;
};

// Stays: a box is wrong, the dialog stays; Closed: nothing stored or exported; Chosen: the
// choices stored and ChosenPath set, the dialog closes and RunExport writes the file.
enum class CedxmWriteOutcome { Stays, Closed, Chosen };

class CedxmWriteForm {
  public:
    static constexpr int kOriginBoxes = 4;
    static constexpr int kOptionBoxes = 5;
    static constexpr int kMaxBoxChars = 30;
    static const std::array<const char*, 5> kOptionCaptions;

    CedxmWriteServices Services;

    // Origin boxes: X name, X position, Y name, Y position.
    std::array<std::string, kOriginBoxes> Text1;
    bool Check1 = true;
    std::array<std::string, kOptionBoxes> Text2;
    // The two lines that warn of uncalculated data.
    bool WarningVisible = false;
    std::string WarningText;  // "このデータは未計算です。"
    std::string WarningDetail;

    // Fills the boxes from the project; marks nothing changed.
    void Load();
    // A box typed into by the user: the project is changed.
    void EditOrigin(int box, const std::string& text);
    void EditOption(int box, const std::string& text);
    void ClickCheck1(bool checked) { Check1 = checked; }
    bool OptionsEnabled() const { return Check1; }
    // The five option boxes checked, the file asked for, the choices stored.
    CedxmWriteOutcome ClickOk();
    std::string ChosenPath;
    // The export to ChosenPath, once the dialog has closed; a failure is shown with the path.
    bool RunExport();

    // The value of an option box as it is stored: trimmed, rounded half to even; nothing when
    // the box holds no value in its range (sizes and length 1-9999, timber kinds 1-12).
    static std::optional<int16_t> OptionValue(int box, const std::string& text);
};

}  // namespace exchange
