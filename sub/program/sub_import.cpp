#include "sub/program/sub_import.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/paths.h"
#include "core/run_error.h"
#include "core/text.h"
#include "datafile/data_read.h"
#include "datafile/field_rules.h"
#include "datafile/file_channel.h"
#include "datafile/read_file.h"
#include "datafile/section_state.h"
#include "datafile/section_order.h"
#include "datafile/text_block.h"
#include "datafile/versions.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "print/sub_files.h"
#include "sub/program/sub_box_rules.h"
#include "sub/program/sub_file.h"
#include "sub/program/sub_general_items.h"
#include "sub/program/sub_input_support.h"

namespace sub {

namespace {

constexpr const char* kImportFailed = "インポートに失敗しました。";
constexpr const char* kImportedWithOutput = "インポートに成功しました。(入出力)";
constexpr const char* kImportedInputOnly = "インポートに成功しました。(入力)";
constexpr const char* kTooOld = "Ver4.83 以前のファイルはインポート出来ません。";

// The versions an import reads besides every one after "Version 4.862a".
const char* const kImportedVersions[] = {"Version 4.83",  "Version 4.833e", "Version 4.833i",
                                         "Version 4.84",  "Version 4.84a",  "Version 4.85",
                                         "Version 4.851", "Version 4.86",   "Version 5.30"};

void ImportBox(const std::string& text, platform::BoxIcon icon) {
    platform::ui().MessageBox(text, kProgramTitle, platform::BoxButtons::Ok, icon);
}

bool BeginsWith(const std::string& text, const char* head) {
    return text.rfind(head, 0) == 0;
}

bool VersionAccepted(const std::string& version) {
    for (const char* v : kImportedVersions)
        if (version == v) return true;
    return version > "Version 4.862a";
}

// ---- the section readers; each reads as far as it needs, the rest is passed over ----

void ReadImportGeneral1(datafile::FileChannel& in, MainProjectValues& v) {
    for (int k = 0; k < 4; ++k) in.ReadLine();  // the project texts
    v.FoundationKind = in.ReadShort();
    // A kind the main program does not know is read as it reads it, a strip footing, and told
    // with its line.
    if (v.FoundationKind != 1 && v.FoundationKind != 2) {
        v.Notice = std::to_string(in.LastReadLine()) + " 行目：基礎の種類 " +
                   std::to_string(v.FoundationKind) +
                   " は分かりません。布基礎として読み込みました。";
        v.FoundationKind = 1;
    }
    v.SoilBearingCapacity = in.ReadSingle();
    v.FootingEmbedment = in.ReadSingle();
    for (int k = 0; k < 3; ++k) in.ReadSingle();     // wall quantity, zone factor, base shear
    in.ReadShort();                                  // reserved
    v.HeavySnowArea = in.ReadShort() != 0 ? -1 : 0;  // every reader may test for -1
    v.General1Read = true;
}

void ReadImportGeneral3(datafile::FileChannel& in, MainProjectValues& v) {
    for (int k = 0; k < 4; ++k) in.ReadSingle();  // storey heights
    v.EaveHeight = in.ReadSingle();
    v.MaxHeight = in.ReadSingle();
    v.General3Read = true;
}

void ReadImportGeneral6(datafile::FileChannel& in, MainProjectValues& v) {
    // The special-load text: its length, then as many characters (a long text is written with
    // a 32-bit length, which the main program also reads as one).
    const int32_t length = in.ReadLong();
    if (length > 0) in.ReadChars(static_cast<std::size_t>(length));
    in.ReadShort();
    in.ReadShort();
    v.StripFootingLength = in.ReadSingle();
    in.ReadSingle();  // the main program's footing safety factor, not taken
    v.MatFoundationArea = in.ReadSingle();
    v.SlabWeight = in.ReadSingle();
    v.FoundationWallWeight = in.ReadSingle();
    in.ReadSingle();
    in.ReadSingle();
    if (v.VersionText > "Version 4.862a") {
        v.FirstFloorWeight = in.ReadSingle();
        v.FoundationLiveLoad = in.ReadSingle();
        v.FloorWeightsRead = true;
    }
    // The foundation kind of this file's :GENERAL1 (which the main program writes first); a
    // file without one has the main program's kind of a new project, a strip footing.
    if (v.FoundationKind != 2) {
        v.SlabWeight = 0;
    } else if (v.VersionText <= "Version 4.862a") {
        v.FoundationWallWeight = 0;
    }
    v.General6Read = true;
}

void ReadImportGeneral10(datafile::FileChannel& in, MainProjectValues& v) {
    v.TerrainCategory = in.ReadShort();
    if (v.TerrainCategory < 1 || v.TerrainCategory > 4) v.TerrainCategory = 1;
    v.BaseWindSpeed = in.ReadShort();
    in.ReadSingle();
    for (int k = 0; k < 8 + 4; ++k) in.ReadSingle();  // wind coefficients, penthouse ones
    const bool eightPerGroup = v.VersionText >= "Version 5.312";
    for (size_t i = 0; i < 3; ++i) {
        v.DeflectionRatioLong[i] = in.ReadSingle();
        v.DeflectionLimitLong[i] = in.ReadSingle();
        v.DeflectionRatioShort[i] = in.ReadSingle();
        v.DeflectionLimitShort[i] = in.ReadSingle();
        if (eightPerGroup)
            for (int k = 0; k < 4; ++k) in.ReadSingle();
    }
    if (v.VersionText >= "Version 4.69") {
        v.CreepFactor = in.ReadSingle();
        v.CreepFactorRead = true;
    }
    v.General10Read = true;
}

void ReadImportGeneral11(datafile::FileChannel& in, MainProjectValues& v) {
    // The main program's window stores its box as 1; the wind report prints the grade for 1.
    v.PerformanceGradeMode = in.ReadShort() != 0 ? int16_t{1} : int16_t{0};
    in.ReadShort();  // seismic grade
    v.WindGrade = in.ReadShort();
    if (v.WindGrade <= 0) v.WindGrade = 1;
    // A grade above the table has no factor, as the main program refuses it.
    v.WindGrade = datafile::CheckedCode(datafile::WindGradeRule(), v.WindGrade);
    v.General11Read = true;
}

void ReadImportGeneral14(datafile::FileChannel& in, MainProjectValues& v) {
    for (int k = 0; k < 4 + 6; ++k) {
        in.SkipRestOfLine();
        in.ReadLine();
        for (int j = 0; j < 3; ++j) in.ReadShort();
    }
    for (int k = 0; k < 2 + 8 + 2; ++k) in.ReadSingle();
    for (int k = 0; k < 3; ++k) in.ReadShort();
    // The main program's table goes up to Fc 33, this program's to Fc 30 (grade 4): Fc 33 is
    // designed as the nearest below it, and told.
    constexpr int16_t kTopConcreteGrade = 4;
    v.ConcreteGrade = datafile::CheckedCode(datafile::SummaryConcreteGradeRule(), in.ReadShort());
    if (v.ConcreteGrade > kTopConcreteGrade) {
        v.ConcreteGrade = kTopConcreteGrade;
        v.Notice += std::string(v.Notice.empty() ? "" : "\r\n") +
                    "基礎コンクリートの設計基準強度 Fc33 は扱えません。Fc30 として読み込みました。";
    }
    v.General14Read = true;
}

void ReadImportGeneral18(datafile::FileChannel& in, MainProjectValues& v) {
    float value = 0;
    for (int k = 1; k <= 62; ++k) value = in.ReadSingle();
    if (value > 0.000001f) v.SlabThickness = value;
}

void ReadImportSpecies(datafile::FileChannel& in, MainProjectValues& v) {
    const std::string& version = v.VersionText;
    const int count = version < "Version 5.11" ? 6 : kSpeciesCount;
    const int columns = version < "Version 5.94" ? 6 : kSpeciesColumns;
    // The table of this file alone: species and columns it does not hold are empty.
    v.SpeciesNames = {};
    v.SpeciesValues = {};
    for (int s = 1; s <= count; ++s) {
        in.SkipRestOfLine();
        v.SpeciesNames[static_cast<size_t>(s)] = in.ReadTextLine();
        for (int c = 0; c < columns; ++c)
            v.SpeciesValues[static_cast<size_t>(s)][static_cast<size_t>(c)] = in.ReadSingle();
        if (version >= "Version 8.10") {
            in.ReadSingle();
            in.ReadSingle();
        }
    }
    // Early files hold the long-term values of the first five columns.
    if (version <= "Version 5.221")
        for (int s = 1; s <= kSpeciesCount; ++s)
            for (size_t c = 0; c < 5; ++c) v.SpeciesValues[static_cast<size_t>(s)][c] *= 3;
    v.SpeciesRead = true;
}

// `holdCounts`: the member and floor sections are read through the main program's readers, so
// that their records are their counts as an open holds them (datafile::ReadCountedSection), on
// the read channel of a model set aside.
void ReadImportSections(datafile::DataRead& in, MainProjectValues& v, std::string& section,
                        bool holdCounts) {
    // A counted text of the project may hold a section's name as a line of its own.
    datafile::SectionLineScanner scanner;
    // A second file's header or version line in the data part is refused as the data-file
    // reader refuses it.
    datafile::OwnHeadLines head;
    bool dataPart = true;
    while (!in.AtEnd()) {
        const std::string line = in.ReadLine();
        if (!scanner.IsHeader(line)) {
            if (!dataPart || scanner.LastWasText()) continue;
            try {
                head.Check(line, in.LastReadLine(), !section.empty());
            } catch (const core::RunError& e) {
                if (e.number != datafile::kBadFormatError) throw;
                section += "（" + std::to_string(in.LastReadLine()) + " 行目）";
                throw core::RunError(e.number, datafile::WithoutBadFormatWords(e.text));
            }
            continue;
        }
        if (line.size() >= 2 && line[1] == ':') dataPart = false;
        section = line;
        if (holdCounts && dataPart && datafile::ReadCountedSection(in, line, in.LastReadLine())) {
            scanner.BodyReadByCaller();
            continue;
        }
        std::string name;
        int32_t number = 0;
        datafile::SplitTrailingNumber(line, name, number);
        // The lines a section's reader takes are told to the scan, which passes over the texts
        // of the section that the reader leaves (a hardware or timber kind name) as texts.
        auto take = [&](void (*read)(datafile::FileChannel&, MainProjectValues&)) {
            const std::size_t from = in.LineAt(in.Tell());
            try {
                read(in, v);
            } catch (const core::RunError& e) {
                if (e.number != datafile::kBadFormatError) throw;
                // A field refused where it was read: the section names its line too.
                section += "（" + std::to_string(in.LastReadLine()) + " 行目）";
                // What the field's refusal says ("耐風等級 3 は…"): the import's box says the
                // bad-format words once.
                throw core::RunError(e.number, datafile::WithoutBadFormatWords(e.text));
            }
            scanner.LinesReadByCaller(static_cast<int64_t>(in.LineAt(in.Tell()) - from));
        };
        if (name == ":GENERAL") {
            switch (number) {
                case 1:
                    take(ReadImportGeneral1);
                    break;
                case 3:
                    take(ReadImportGeneral3);
                    break;
                case 6:
                    take(ReadImportGeneral6);
                    break;
                case 10:
                    take(ReadImportGeneral10);
                    break;
                case 11:
                    take(ReadImportGeneral11);
                    break;
                case 14:
                    take(ReadImportGeneral14);
                    break;
                case 18:
                    take(ReadImportGeneral18);
                    break;
                default:
                    break;
            }
        } else if (name == ":ORYOKUDO") {
            take(ReadImportSpecies);
        }
    }
}

// The refusal of a file this import cannot read: the format box with the file, and why.
void ShowImportBadFormat(const std::string& path, const std::string& why) {
    ImportBox(std::string(datafile::kBadFormatText) + "\r\n(" + path + ")\r\n" + why,
              platform::BoxIcon::Warning);
}

// The building weight and the snow loads come from the calculation output beside the data
// file. Output calculated from other data than the data file holds now is told in one box
// naming both files and what to do; true when there is no output there, when it matches, or
// when the user goes on with it (Yes), false when the user stops (No).
bool OutputMatchesItsData(const std::string& outputPath, const std::string& dataPath) {
    // No output there is an input-only import; one that cannot be read is told by its reading.
    std::string bytes, error;
    if (!ReadFileBytes(outputPath, bytes, error)) return true;
    if (print::ResultsMatchData(outputPath, dataPath)) return true;
    const std::string text =
        print::StaleResultsText(print::NameAsOnDisk(outputPath, {}), dataPath, "主プログラム") +
        "\r\n" + "建物重量と積雪荷重はこの計算結果から取り込まれます。" + "\r\n\r\n" +
        "このままインポートしますか?" + "\r\n" + "はい: この計算結果のままインポートします。" +
        "\r\n" + "いいえ: インポートを中止します（何も変わりません）。";
    return platform::ui().MessageBox(text, kProgramTitle, platform::BoxButtons::YesNo,
                                     platform::BoxIcon::Warning) == platform::BoxAnswer::Yes;
}

}  // namespace

MainProjectValues& importedMainValues() {
    static MainProjectValues values;
    return values;
}

SubImportHooks& subImportHooks() {
    static SubImportHooks hooks;
    return hooks;
}

int16_t ReadMainDataFile(const std::string& path, bool showNotice) {
    MainProjectValues& v = importedMainValues();
    v = MainProjectValues{};
    std::string bytes, error;
    if (!ReadFileBytes(path, bytes, error)) {
        ImportBox(error + ": " + path, platform::BoxIcon::Warning);
        return -1;
    }
    std::unique_ptr<datafile::FileChannel> in =
        datafile::FileChannel::ForReadingText(core::Cp932ToUtf8(bytes));
    std::string first, version;
    try {
        first = in->ReadLine();
        version = BeginsWith(first, "Ver") ? first : in->ReadLine();
    } catch (const core::RunError& e) {
        ImportBox(path + "\r\n" + e.text +
                      (first.empty() && in->AtEnd() ? "（ファイルが空です）"
                                                    : "（バージョンの行がありません）"),
                  platform::BoxIcon::Warning);
        return -1;
    }
    if (!BeginsWith(version, "Ver")) version.clear();
    const bool header = BeginsWith(first, "Z02");
    const std::string headerText = header ? first : std::string(10, ' ');
    if (headerText.size() < 7 || (headerText[6] != '0' && headerText[6] != '1')) {
        ShowImportBadFormat(path, header ? "1 行目の 7 文字目が「0」でも「1」でもありません。"
                                         : "1 行目が「Z02」で始まっていません。");
        return -1;
    }
    version = datafile::NormaliseVersionText(version);
    v.VersionText = version;
    if (version < "Version 4.83") {
        ImportBox(kTooOld, platform::BoxIcon::Information);
        return -1;
    }
    if (!VersionAccepted(version) || !header) {
        ShowImportBadFormat(path, version.empty() ? "バージョンの行がありません。"
                                                  : "バージョン「" + ShownFileText(version) +
                                                        "」のファイルはインポートできません。");
        return -1;
    }

    // The sections, from the top of the file again. A section's records are its count, and the
    // line after them a section header or the end of the file, as an open of the main program
    // holds them; what it refuses is refused here with the same box. A file of a version the
    // main program did not write (a newer one), whose sections' layouts this program does not
    // know, is read for the sections the import takes alone.
    std::string section, stopped;
    // What the main program's readers kept with a word (a member on a level the house does not
    // have, a floor cell outside the grid), each naming its line, as an open of the main
    // program logs it.
    std::vector<std::string> warnings;
    auto read = [&](datafile::DataRead& channel, bool holdCounts) {
        try {
            ReadImportSections(channel, v, section, holdCounts);
        } catch (const datafile::SectionReadError&) {
            throw;
        } catch (const core::RunError& e) {
            stopped = e.text;
        } catch (const std::exception& e) {
            stopped = e.what();
        }
    };
    const datafile::VersionClass written = datafile::ClassOfVersion(version);
    if (written != datafile::VersionClass::Newer && written != datafile::VersionClass::Unknown) {
        const std::optional<std::string> refusal =
            datafile::ReadWithFileAside(bytes, path, [&](datafile::DataRead& channel) {
                read(channel, true);
                warnings = channel.project.sections.ReadWarnings;
            });
        if (refusal) {
            const std::string versionText = v.VersionText;
            v = MainProjectValues{};
            v.VersionText = versionText;
            ImportBox(*refusal, platform::BoxIcon::Warning);
            return -1;
        }
    } else {
        datafile::DataRead channel(datafile::FileChannel::ForReadingText(core::Cp932ToUtf8(bytes)));
        read(channel, false);
    }
    if (!stopped.empty()) {
        // A file that ends inside a section or holds a field that is no number: nothing of it
        // is taken.
        const std::string versionText = v.VersionText;
        v = MainProjectValues{};
        v.VersionText = versionText;
        ShowImportBadFormat(path,
                            "セクション " + ShownFileText(section) + "：" + ShownFileText(stopped));
        return -1;
    }
    for (const std::string& warning : warnings)
        v.Notice += (v.Notice.empty() ? "" : "\r\n") + warning;
    if (!v.Notice.empty()) {
        v.Notice = path + "\r\n" + v.Notice;
        if (showNotice) ImportBox(v.Notice, platform::BoxIcon::Warning);
    }
    return 0;
}

namespace {

// The imported values that the data file's reader would refuse, each named with what its box
// takes: they are not taken (the data set keeps its own), so that what is saved reads back.
class ImportedQuantities {
  public:
    void Take(float& to, double value, int16_t item, int16_t index) {
        if (const auto rule = GeneralItemFileRule(item, index))
            if (auto refusal = datafile::QuantityRefusal(*rule, value)) {
                left_.push_back(*refusal);
                return;
            }
        to = static_cast<float>(value);
    }
    // One box naming every value left, when there is one.
    void Tell() const {
        if (left_.empty()) return;
        std::string text = "取り込めない値があります。一般事項の値はそのままです。";
        for (const std::string& line : left_) text += "\r\n　" + line;
        ImportBox(text, platform::BoxIcon::Warning);
    }

  private:
    std::vector<std::string> left_;
};

}  // namespace

void MapImportedItems() {
    const MainProjectValues& v = importedMainValues();
    SubData& d = subData();
    namespace gi = general_item;
    ImportedQuantities taken;
    if (v.General10Read) {
        d.TerrainCategory = v.TerrainCategory;
        d.BaseWindSpeed = v.BaseWindSpeed;
        for (size_t i = 0; i < 3; ++i) {
            const auto box = [i](int column) { return static_cast<int16_t>(4 * i + column); };
            taken.Take(d.DeflectionRatioLong[i], v.DeflectionRatioLong[i], gi::kDeflection, box(0));
            taken.Take(d.DeflectionLimitLong[i], v.DeflectionLimitLong[i], gi::kDeflection, box(1));
            taken.Take(d.DeflectionRatioShort[i], v.DeflectionRatioShort[i], gi::kDeflection,
                       box(2));
            taken.Take(d.DeflectionLimitShort[i], v.DeflectionLimitShort[i], gi::kDeflection,
                       box(3));
        }
        if (v.CreepFactorRead) d.CreepFactor = v.CreepFactor;
    }
    if (v.General1Read) {
        d.HeavySnowArea = v.HeavySnowArea;
        d.SoilBearingCapacity = v.SoilBearingCapacity;
        d.FoundationKind = v.FoundationKind;
        d.StripEmbedment = v.FootingEmbedment * 100;
    }
    if (v.General3Read) {
        d.EavesHeight = v.EaveHeight;
        d.MaxHeight = v.MaxHeight;
    }
    if (v.General11Read) {
        d.ShowWindGrade = v.PerformanceGradeMode;
        d.WindGrade = v.WindGrade;
    }
    if (v.General6Read) {
        d.StripTotalLength = v.StripFootingLength;
        d.MatSlabArea = v.MatFoundationArea;
        d.MatSlabWeight = v.SlabWeight / 1000;
        taken.Take(d.MatRiserWeight, v.FoundationWallWeight / 1000, gi::kMat, 2);
        if (v.FloorWeightsRead) {
            taken.Take(d.MatFirstFloorWeight, v.FirstFloorWeight / 1000, gi::kMat, 1);
            taken.Take(d.MatLiveLoad, v.FoundationLiveLoad / 1000, gi::kMat, 4);
        }
    }
    // The main project gives a slab thickness only for a mat foundation (its ":GENERAL18"); a
    // strip footing's base-slab thickness exists only here, so what was typed stays.
    if (d.FoundationKind != 1 && v.SlabThickness > 0) d.SlabThickness = v.SlabThickness;
    if (v.General14Read) d.ConcreteGrade = v.ConcreteGrade;
    if (v.SpeciesRead) {
        for (size_t s = 1; s <= kSpeciesCount; ++s) {
            d.SpeciesNames[s] = v.SpeciesNames[s];
            for (size_t c = 0; c < kSpeciesColumns; ++c)
                d.SpeciesValues[s][c] = v.SpeciesValues[s][c] / 100.0f;
        }
    }
    taken.Tell();
    MarkInputChanged();
}

int16_t ReadMainOutputFile(const std::string& path) {
    if (path.empty()) return -1;
    std::string bytes, error;
    if (!ReadFileBytes(path, bytes, error)) {
        // None beside the project is the ordinary case; one that is there but refused is told.
        if (error != FileReadRefusal(platform::FileReadFault::Missing))
            ImportBox(error + ": " + path, platform::BoxIcon::Warning);
        return -1;
    }
    std::unique_ptr<datafile::FileChannel> in =
        datafile::FileChannel::ForReadingText(core::Cp932ToUtf8(bytes));
    try {
        // ":EXT1" is a result section, after the "::" that ends the data part: the texts of
        // either part (a counted text, a hardware or timber name, the project's name in the
        // summary sheet's sections) may hold a line ":EXT1" of their own.
        datafile::SectionLineScanner scanner;
        bool results = false;
        while (!in->AtEnd()) {
            const std::string line = in->ReadLine();
            const bool header = scanner.IsHeader(line);
            if (!results) {
                results = header && line.compare(0, 2, "::") == 0;
                continue;
            }
            if (!header) continue;
            std::string name;
            int32_t number = 0;
            datafile::SplitTrailingNumber(line, name, number);
            if (name != ":EXT" || number != 1) continue;
            float values[6];
            for (float& x : values) x = in->ReadSingle();
            SubData& d = subData();
            namespace gi = general_item;
            ImportedQuantities taken;
            d.BuildingWeight = values[0] / 1000;
            taken.Take(d.MatFirstFloorWeight, values[1] / 1000, gi::kMat, 1);
            taken.Take(d.SnowLoadLong, values[4], gi::kSnowLoads, 0);
            taken.Take(d.SnowLoadShort, values[2], gi::kSnowLoads, 1);
            taken.Tell();
            return 0;
        }
    } catch (const core::RunError&) {
        // An output file cut short inside :EXT1 gives nothing.
    }
    return -1;
}

std::string ShowImportPath(const std::string& path) {
    if (path == "*") return {};
    const std::string folder = DataFolder();
    if (BeginsWith(core::UpperCase(path), core::UpperCase(folder).c_str()))
        return path.substr(folder.size());
    return path;
}

std::string ImportPathFromText(const std::string& text) {
    std::string path = core::StripLineBreaks(text);
    if (path.empty()) return path;
    if (path.find('.') == std::string::npos) path += ".JDT";
    // The box shows the stored path, written with "\"; joined to the data folder it is made
    // native there.
    return platform::JoinWindowsPath(DataFolder(), path);
}

void ImportDialog::Activate() {
    pathText_ = ShowImportPath(subData().ImportedMainFile);
    shownAtActivation_ = core::StripLineBreaks(pathText_);
}

void ImportDialog::Browse() {
    auto& choose = subImportHooks().chooseFile;
    if (!choose) return;
    TakeChosenFile(choose(DataFolder()));
}

void ImportDialog::TakeChosenFile(const std::string& path) {
    if (path.empty()) return;
    if (core::UpperCase(core::FileNameExtension(path)) == ".BAK") {
        ImportBox(std::string("拡張子 ") + ".BAK" + " は使用できません",
                  platform::BoxIcon::Warning);
        return;
    }
    pathText_ = ShowImportPath(path);
}

bool ImportDialog::Accept() {
    const SubImportHooks& hooks = subImportHooks();
    if (core::app().GeneralItemsWindowOpen != 0 && hooks.unloadGeneralItems)
        hooks.unloadGeneralItems();
    if (subShell().MemberWindowOpen != 0 && hooks.unloadMembers) hooks.unloadMembers();

    const std::string typed = core::StripLineBreaks(pathText_);
    const std::string previousFile = subData().ImportedMainFile;
    const int16_t previousModified = core::app().DataModified;
    subData().ImportedMainFile = ImportPathFromText(typed);
    if (typed != shownAtActivation_) core::app().DataModified = -1;

    const std::string path = subData().ImportedMainFile;
    if (ReadMainDataFile(path, false) != 0) {
        ImportBox(kImportFailed, platform::BoxIcon::Warning);
        return false;
    }
    const std::string outputPath = core::StripFileExtension(path) + ".Jdo";
    if (!OutputMatchesItsData(outputPath, path)) {
        // Stopped: nothing was imported, nothing changes.
        subData().ImportedMainFile = previousFile;
        core::app().DataModified = previousModified;
        return false;
    }
    MapImportedItems();
    const bool output = ReadMainOutputFile(outputPath) == 0;
    // What the read found to tell comes with the outcome, in one box.
    const std::string& notice = importedMainValues().Notice;
    ImportBox(std::string(output ? kImportedWithOutput : kImportedInputOnly) +
                  (notice.empty() ? "" : "\r\n\r\n" + notice),
              notice.empty() ? platform::BoxIcon::Information : platform::BoxIcon::Warning);
    return true;
}

}  // namespace sub
