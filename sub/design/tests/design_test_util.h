#pragma once
// The sub program's design state as at start, a work folder of its own, general items that
// pass their checks, and helpers for members, the recording printer and the report text.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <unistd.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/cp932.h"
#include "core/numbers.h"
#include "core/text.h"
#include "datafile/file_channel.h"
#include "platform/printer_surface.h"
#include "platform/ui.h"
#include "print/sub_results.h"
#include "report_engine/line_engine.h"
#include "sub/design/calc_run.h"
#include "sub/design/design_run.h"
#include "sub/design/design_services.h"
#include "sub/design/report_lines.h"
#include "sub/design/run_state.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_file.h"

namespace designtest {

namespace fs = std::filesystem;

class DesignFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        sub::ResetSubState();
        sub::ResetSubRunState();
        platform::SetUi(std::make_unique<platform::HeadlessUi>());
        sub::InitSubTables();
        sub::ResetSubData();
        core::ClearFloatState();
        folder_ = fs::temp_directory_path() /
                  ("tml_subdesign_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        core::app().WorkFolder = folder_.string() + "/";
        run_->report.FreeSpace = [] { return std::optional<uint64_t>(); };
    }
    void TearDown() override {
        run_->report.Printer = nullptr;
        sub::ResetSubRunState();
        sub::ResetSubState();
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

    std::string Work() const { return core::app().WorkFolder; }

    // What the test's runs are given: the program's own unless the test puts stand-ins here.
    sub::SubServices services_;
    // The run the test's steps write into; a calculation puts its own run here.
    std::shared_ptr<sub::DesignRun> run_ = std::make_shared<sub::DesignRun>(services_);

    // General items that pass every check (strip footing).
    static void ValidGeneralItems() {
        sub::SubData& d = sub::subData();
        d.TerrainCategory = 3;
        d.BaseWindSpeed = 34;
        d.MaxHeight = 8.5f;
        d.EavesHeight = 6.2f;
        d.BuildingWeight = 300;
        d.SoilBearingCapacity = 50;
        d.FoundationKind = 1;
        d.StripTotalLength = 60;
        d.StripEmbedment = 24;
        d.StripRiserHeight = 40;
        d.StripRiserWidth = 12;
        d.SlabThickness = 15;
        d.FootingSafetyFactor = 1;
        d.CreepFactor = 2;
    }

    static int16_t AddMember(int16_t kind, const std::string& name, int16_t species,
                             std::array<float, sub::kFieldCount> values) {
        const int16_t i = sub::AddMember();
        sub::MemberRecord& m = sub::subData().Members[i];
        m.Kind = kind;
        m.Name = name;
        m.Species = species;
        m.Values = values;
        return i;
    }

    static std::vector<std::string> MessageLines() {
        std::vector<std::string> lines;
        const std::string& t = sub::subShell().MessageText;
        size_t at = 0;
        while (at < t.size()) {
            const size_t end = t.find("\r\n", at);
            lines.push_back(t.substr(at, end - at));
            if (end == std::string::npos) break;
            at = end + 2;
        }
        return lines;
    }

    static std::vector<std::string> Boxes() {
        std::vector<std::string> texts;
        for (const auto& b : platform::headless()->Shown()) texts.push_back(b.text);
        return texts;
    }

    // The lines of a CP932 file with CR LF ends, in UTF-8; empty when it cannot be read.
    static std::vector<std::string> FileLines(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string text = core::Cp932ToUtf8(bytes);
        std::vector<std::string> lines;
        size_t at = 0;
        while (at < text.size()) {
            size_t end = text.find("\r\n", at);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    // A printer run on a recording surface, its text set up.
    platform::RecordingSurface& StartPrinter() {
        printer_ = std::make_unique<platform::RecordingSurface>();
        run_->report.Printer = printer_.get();
        core::app().PrintMode = 1;
        core::app().PrintRunActive = -1;
        sub::SetupPrinterText(*run_);
        return *printer_;
    }

    // A file-mode pass of `write` from a fresh line engine into a memory channel: the lines
    // written, markers included.
    std::vector<std::string> WriteToFile(const std::function<void()>& write) {
        datafile::FileChannel& file = StartFile();
        sub::ClearReportLines(*run_);
        run_->report.ReportLineNumber = 1;
        write();
        std::vector<std::string> lines;
        const std::string& t = file.Text();
        for (size_t at = 0; at < t.size();) {
            const size_t end = t.find("\r\n", at);
            lines.push_back(t.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }

    // File mode into a memory channel.
    datafile::FileChannel& StartFile() {
        channel_ = datafile::FileChannel::ForWritingText();
        run_->report.File = channel_.get();
        core::app().PrintMode = 0;
        return *channel_;
    }

    fs::path folder_;
    std::unique_ptr<platform::RecordingSurface> printer_;
    std::unique_ptr<datafile::FileChannel> channel_;
};

// The "text x y s" commands of a recording as (x, text) pairs, in order.
inline std::vector<std::pair<std::string, std::string>> Texts(const platform::RecordingSurface& p) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& c : p.Commands("text")) {
        const size_t x = c.find(' ') + 1;
        const size_t y = c.find(' ', x) + 1;
        const size_t t = c.find(' ', y) + 1;
        out.emplace_back(c.substr(x, y - x - 1), c.substr(t));
    }
    return out;
}

// What the main program prints of the report sections named in `sections` (";Tstart-" +
// name ... ";Tend-" + name) of a .J2O's lines: their text lines less their first character,
// trimmed at the end (markup, marker and blank lines left out), in order; `figureLines`
// receives the count of their figure markers (";F-").
inline std::vector<std::string> PrintedSectionLines(const std::vector<std::string>& report,
                                                    const std::vector<std::string>& sections,
                                                    size_t& figureLines) {
    std::vector<std::string> text;
    figureLines = 0;
    bool inside = false;
    for (const std::string& l : report) {
        if (l.rfind(";Tstart-", 0) == 0) {
            inside = std::find(sections.begin(), sections.end(), l.substr(8)) != sections.end();
        } else if (l.rfind(";Tend-", 0) == 0) {
            inside = false;
        } else if (inside && l.rfind(";F-", 0) == 0) {
            ++figureLines;
        } else if (inside && !l.empty() && l[0] != ';' && l.find('~') == std::string::npos &&
                   l.find_first_not_of(' ') != std::string::npos) {
            text.push_back(core::TrimRight(l.substr(1)));
        }
    }
    return text;
}

// The main program's print of the linked sub-program results of `kind` (1 members, 2 the
// ground side) on a recording surface: the printed texts, each trimmed at its end.
inline std::vector<std::string> MainProgramPrint(int16_t kind) {
    platform::RecordingSurface surface;
    auto& engine = report::engine::lineEngine();
    engine.Printer = &surface;
    core::app().PrintMode = 1;
    core::app().PrintRunActive = -1;
    report::engine::BeginPrinterPages();
    print::PrintSubProgramResults(kind);
    std::vector<std::string> printed;
    for (const auto& t : Texts(surface)) printed.push_back(core::TrimRight(t.second));
    report::engine::ResetLineEngine();
    core::app().PrintMode = 0;
    return printed;
}

}  // namespace designtest
