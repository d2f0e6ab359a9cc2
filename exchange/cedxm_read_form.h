#pragma once
// "CEDXM ファイルの読み込み": the import dialog without Qt. It asks for the file to import, an
// optional reference data file, which member groups are read and whether their ends add grid
// lines, and whether the timber kinds of the reference (or current) data stay.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "exchange/cedxm_write_form.h"

namespace exchange {

struct CedxmReadServices {
    // The chosen path, or nothing when cancelled.
    std::function<std::optional<std::string>(const CedxmFileRequest&)> ChooseOpenFile;
    // Whether a file exists at the path.
    std::function<bool(const std::string&)> FileExists;
};

// What OK leaves for the menu command.
struct CedxmReadChoice {
    std::string InputPath;      // empty: nothing is imported
    std::string ReferencePath;  // empty: the import works on the current data
    bool KeepTimberKinds = true;
};

class CedxmReadForm {
  public:
    static const std::array<const char*, 5> kReadCaptions;
    static const std::array<const char*, 4> kGridCaptions;

    CedxmReadServices Services;

    std::array<std::string, 2> Text1;  // input file, reference file
    bool TemplateCheck = true;
    std::array<bool, 5> ReadChecks{true, true, true, true, true};
    std::array<bool, 4> GridChecks{true, true, true, true};
    std::array<bool, 2> SpeciesChecks{true, true};  // (0) from the input file, (1) keep the kinds

    // The boxes from the current settings; the paths empty.
    void Load();
    void ClickTemplate(bool checked) { TemplateCheck = checked; }
    bool ReferenceEnabled() const { return TemplateCheck; }
    void ClickRead(int i, bool checked);
    void ClickGrid(int i, bool checked);
    bool GridEnabled(int i) const { return ReadChecks[static_cast<size_t>(i)]; }
    void ClickSpecies(int i, bool checked) { SpeciesChecks[static_cast<size_t>(i)] = checked; }
    void EditPath(int i, const std::string& text) { Text1[static_cast<size_t>(i)] = text; }
    // The file dialog for box i (0 input, 1 reference); a backup file is refused.
    void Browse(int i);
    // The settings from the boxes; the choice for the menu command.
    CedxmReadChoice ClickOk();
};

}  // namespace exchange
