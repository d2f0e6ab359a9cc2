#include "sub/design/calc_run.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "core/app_state.h"
#include "core/message_log.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/run_error.h"
#include "core/text.h"
#include "platform/data_folder.h"
#include "platform/printable_name.h"
#include "platform/files.h"
#include "platform/output_folder.h"
#include "platform/private_folder.h"
#include "sub/design/design_run.h"
#include "sub/design/design_steps.h"
#include "sub/design/input_checks.h"
#include "sub/design/member_design.h"
#include "sub/design/member_state.h"
#include "sub/design/report_driver.h"
#include "sub/design/report_lines.h"
#include "sub/design/run_state.h"
#include "sub/design/sub_print_form.h"
#include "sub/design/wind_pressure.h"
#include "sub/program/member_kinds.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_file.h"

namespace fs = std::filesystem;

namespace sub {

namespace {

void ScrollToEnd(const SubServices& services) {
    if (auto& scroll = services.hooks.scrollMessagesToEnd) scroll();
}

void RemoveFile(const std::string& path) {
    std::error_code ec;
    fs::remove(platform::ResolvePath(path), ec);
}

// A run that stopped or failed: what an earlier run left no longer belongs to this data. No
// results to look at or print, and no report beside the data file that the main program would
// print as this data's, unless the report is the file the run failed to write: that keeps
// what it held, as every file the program cannot replace does.
void DropEarlierResults(const SubServices& services, bool keepReportFile = false) {
    DisablePrintItems();
    if (auto& enable = services.hooks.setResultCommandEnabled) enable(false);
    if (!keepReportFile && !subShell().ResultFilePath.empty())
        RemoveFile(subShell().ResultFilePath);
}

// The members of a kind code the reader did not know, each under its name as a member check
// writes its failures: no family step walks them, so they are named here.
void WriteUnknownKindMessages() {
    const SubData& d = subData();
    for (int32_t i = 0; i < d.MemberCount[0]; ++i) {
        if (IsMemberKind(d.Members[i].Kind)) continue;
        AppendMessage(d.Members[i].Name);
        AppendMessage("      Error!  部材の種類が分かりません。この部材は計算しません。");
    }
}

// The run ends here: no report, no results to look at.
void EndRunWithError(DesignRun& run, const std::string& error, bool keepReportFile = false) {
    run.report.File = nullptr;
    run.report.ReportText.reset();
    AppendMessage("    Error!    " + error);
    ScrollToEnd(run.services);
    DropEarlierResults(run.services, keepReportFile);
}

// The ground-side members no step designs in this run, each named in the messages under the
// heading its family step would give it: the kinds no step designs (the second mat slab,
// isolated and pile footings), a strip footing under a mat foundation or a mat slab under a
// strip footing, and every footing, slab and ground beam when the general items stop the
// foundation and ground-beam design.
void NameUndesignedGroundMembers(DesignRun& run) {
    SubRunState& r = run.state;
    const SubData& d = subData();
    const bool stopped = r.FoundationWarningCount != 0;
    if (stopped) r.GroundLeftOut = true;
    const bool strip = d.FoundationKind == 1;
    std::array<int16_t, kKindCount> numbers{};
    for (int32_t i = 0; i < d.MemberCount[0]; ++i) {
        const MemberRecord& m = d.Members[i];
        const Family family = memberKind(m.Kind).family;
        if (family != Family::StripFooting && family != Family::MatSlab &&
            family != Family::Undesigned && family != Family::GroundBeam)
            continue;
        const int16_t number = ++numbers[static_cast<size_t>(m.Kind)];
        // The message log's line, and the report notice's reason.
        const char* why = nullptr;
        const char* reason = kLeftOutReason;
        if (family == Family::Undesigned) {
            why = "この種類の部材は設計しません。";
        } else if (stopped) {
            why = "基礎、地中梁の計算は行えないため、この部材は計算しません。";
            reason = "一般事項の基礎の値が不正なため";
        } else if (family == Family::StripFooting && !strip) {
            why = "べた基礎の建物では布基礎の部材は計算しません。";
            reason = "べた基礎の建物では布基礎の部材は計算しないため";
        } else if (family == Family::MatSlab && strip) {
            why = "布基礎の建物ではべた基礎の部材は計算しません。";
            reason = "布基礎の建物ではべた基礎の部材は計算しないため";
        }
        if (why == nullptr) continue;
        const std::string heading =
            MemberHeading(m.Kind, number, m.Name, family == Family::GroundBeam ? 15 : 13);
        AppendMessage(heading);
        AppendMessage(std::string("      Warning!  ") + why);
        LeaveOutMember(run, core::Trim(heading), reason);
        r.GroundLeftOut = true;
    }
}

// Whether the run's messages hold its closing line, which only a run that wrote its report
// reaches.
bool MessagesHoldClosingLine(const std::string& messages) {
    const std::string end = "終了しました。\r\n";
    return messages.rfind(end, 0) == 0 || messages.find("\r\n" + end) != std::string::npos;
}

// What a batch file's run left undone, on standard error as `sub_calculate` names it; false
// when there was something.
bool NameWhatTheRunLeftUndone(const DesignRun& run, const std::string& name) {
    const RunOutcome outcome = LastRunOutcome(run);
    const std::string shown = platform::PrintableName(name);
    if (outcome == RunOutcome::NotToItsEnd) {
        std::cerr << "tmlsub: " << shown << ": not calculated to its end (its messages say why)\n";
        return false;
    }
    for (const int16_t code : run.state.InternalErrors)
        std::cerr << "tmlsub: " << shown << ": internal error F" << code << "\n";
    for (const std::string& member : run.state.LeftOutMembers)
        std::cerr << "tmlsub: " << shown << ": member left out: " << platform::PrintableName(member)
                  << "\n";
    if (run.state.FoundationWarningCount != 0)
        std::cerr << "tmlsub: " << shown
                  << ": foundation and ground beams not designed (general items)\n";
    return outcome == RunOutcome::Calculated;
}

void DefaultCloseMessageWindow() {
    core::WriteMessageLogFile(subShell().MessageTempFile, subShell().MessageText);
}

}  // namespace

void ResetSubRunState() {
    subPrintItems() = SubPrintItems{};
    ResetSubPrintForm();
}

void PrepareCalculation(DesignRun& run) {
    core::CheckFloatState();
    SubRunState& r = run.state;
    r.InputErrorCount = 0;
    r.FoundationWarningCount = 0;
    ClearLeftOutMembers(run);
    r.InternalErrors.clear();
    r.GroundLeftOut = false;
    r.SecondaryMembersDesigned = r.FoundationDesigned = r.GroundBeamsDesigned = r.SillsDesigned = 0;
    r.SecondaryMembersPresent = 0;
    r.MemberGroupPresent.fill(0);
    r.MemberGroupDesigned.fill(0);
    const SubData& d = subData();
    r.LoadCaseFactors = {
        {{d.HeavySnowArea == -1 ? 1.3f : 1.0f, 1.1f}, {1.0f, 2.0f}, {1.0f, 1.1f}, {0.8f, 2.0f}}};
    r.LoadCaseSuffixes = {" (長期)    ", " (短期)    ", " (無積雪時)", " (積雪時)  "};
    r.LoadCaseTitles = {"  長期    ", "  短期    ", "  無積雪時", "  積雪時  "};
    r.SpeciesUsed.fill(0);
    for (int32_t i = 0; i < d.MemberCount[0]; ++i) {
        const MemberRecord& m = d.Members[i];
        // A kind code the reader did not know: no family step walks it.
        if (!IsMemberKind(m.Kind)) LeaveOutMember(run, m.Name);
        const bool timber = memberKind(m.Kind).hasSpecies;
        if (timber && m.Species >= 1 && m.Species <= kSpeciesCount)
            r.SpeciesUsed[static_cast<size_t>(m.Species - 1)] = -1;
    }
    r.SectionFactorZ = static_cast<float>(100 - d.SectionReductionZ) / 100;
    r.SectionFactorI = static_cast<float>(100 - d.SectionReductionI) / 100;
    r.SectionFactorA = static_cast<float>(100 - d.SectionReductionA) / 100;
}

void RunDesignSteps(DesignRun& run) {
    SubRunState& r = run.state;
    const SubDesignSteps& steps = run.services.steps;
    core::CheckFloatState();
    CheckGeneralItems(run);
    if (r.InputErrorCount != 0) {
        AppendMessage("計算を中断しました。");
        ScrollToEnd(run.services);
        return;
    }
    AppendMessage("部材入力のチェックを行います。");
    WriteUnknownKindMessages();
    NameUndesignedGroundMembers(run);
    core::CheckFloatState();
    ComputeVelocityPressure(run);
    core::CheckFloatState();
    steps.DesignMembersByKind(run, 0);
    core::CheckFloatState();
    if (r.FoundationWarningCount == 0) {
        if (subData().FoundationKind == 1)
            steps.StripFootingStep(run, 0);
        else
            steps.MatSlabStep(run, 0);
        core::CheckFloatState();
    }
    steps.GroundBeamStep(run, 0);
    core::CheckFloatState();
    steps.SillStep(run, 0);
}

std::shared_ptr<DesignRun> CalculateAll(const SubServices& services) {
    auto made = std::make_shared<DesignRun>(services);
    DesignRun& run = *made;
    core::app().PrintMode = 0;
    core::ClearFloatState();  // flags of what ran before (drawing, the windows) belong to no step
    try {
        PrepareCalculation(run);
        RunDesignSteps(run);
        if (run.state.InputErrorCount == 0)
            WriteReport(run);
        else
            DropEarlierResults(run.services);
    } catch (const ReportNotWritten& e) {
        EndRunWithError(run, e.text, true);
    } catch (const core::RunError& e) {
        EndRunWithError(run, e.text);
    } catch (const std::bad_alloc&) {
        EndRunWithError(run, "メモリが足りません。");
    } catch (const std::exception& e) {
        EndRunWithError(run, e.what());
    }
    if (auto& messages = services.hooks.enableMessageCommand) messages();
    return made;
}

RunOutcome LastRunOutcome(const DesignRun& run) {
    if (!MessagesHoldClosingLine(subShell().MessageText)) return RunOutcome::NotToItsEnd;
    const SubRunState& r = run.state;
    if (!r.LeftOutMembers.empty() || r.FoundationWarningCount != 0 || !r.InternalErrors.empty())
        return RunOutcome::MembersLeftOut;
    return RunOutcome::Calculated;
}

std::shared_ptr<DesignRun> CalculateCurrentData(const SubServices& services) {
    const std::string& data = core::app().CurrentDataPath;
    subShell().ResultFilePath = data.empty() || data == kUntitled
                                    ? core::app().WorkFolder + kUntitled + ".J2O"
                                    : core::StripFileExtension(data) + ".J2O";
    ClearMessages();
    return CalculateAll(services);
}

bool BatchCalculateJ2d(const SubServices& services) {
    SubShell& shell = subShell();
    const std::string work = core::app().WorkFolder;
    // "outdata/" is used only as it was opened: never through a link, only a folder of the
    // user's own that no one else may write, and each output is removed and written through
    // the open folder, so that whoever else may write the working folder can lead neither a
    // removal nor a write elsewhere. Each file's outputs are made in a private folder first,
    // under one fixed stem, and each then takes its place whole.
    platform::OutputFolder out(work, "outdata");
    if (!out.IsOpen()) {
        const std::string folder = out.Path().substr(0, out.Path().size() - 1);
        std::cerr << "tmlsub: " << platform::PrintableName(folder) << ": refused: " << out.Why()
                  << "; no data file was calculated\n";
        return false;
    }
    const platform::PrivateFolder stage("tmlsub-batch-");
    if (stage.Path().empty()) {
        std::cerr << "tmlsub: no folder to make the outputs in can be made (" << stage.Why()
                  << "); no data file was calculated\n";
        return false;
    }
    // The stage's entries are removed through the folder as it was made, never by path.
    const std::string stagedStem = "file.";
    const std::string staged = stage.Path() + "/" + stagedStem;
    shell.CheckMode = -1;
    // The data files as the folder runners list them. A case twin (whose outputs would take an
    // earlier file's names), a file named ".J2d" alone and what is no regular file are passed
    // over, each named on standard error with its reason, as the runners name them.
    bool whole = true;
    const platform::DataFolderListing listing =
        platform::ListDataFolder(platform::ResolvePath(work), ".J2d");
    if (!listing.fault.empty()) {
        std::cerr << "tmlsub: " << platform::PrintableName(work) << ": cannot be listed ("
                  << platform::PrintableLine(listing.fault)
                  << "): its data files may not all be calculated\n";
        whole = false;
    }
    for (const platform::DataEntry& entry : listing.entries)
        if (entry.kind != platform::DataEntryKind::DataFile) {
            std::cerr << "tmlsub: " << platform::PrintableName(entry.name) << ": "
                      << platform::PrintableLine(entry.reason) << "\n";
            whole = false;
        }
    std::vector<std::string> names = platform::DataFileNames(listing);
    const size_t n = names.size();
    if (n > 0) {
        std::mt19937 random(
            static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        auto draw = [&] {
            size_t k = static_cast<size_t>(std::nearbyint(unit(random) * static_cast<float>(n)));
            return k >= n ? n - 1 : k;
        };
        for (int swap = 0; swap < 101; ++swap) {
            const size_t i = draw(), j = draw();
            std::swap(names[i], names[j]);
        }
    }
    auto closeMessages = [&services] {
        if (auto& close = services.hooks.closeMessageWindow)
            close();
        else
            DefaultCloseMessageWindow();
    };
    // The outputs a file's run made take their place; one that cannot is named.
    auto place = [&](const std::string& stem) {
        for (const char* extension : {"j2o", "mes"}) {
            std::error_code ec;
            if (!fs::is_regular_file(staged + extension, ec)) continue;
            std::string error;
            if (!out.CopyIn(staged + extension, stem + extension, error)) {
                std::cerr << "tmlsub: " << platform::PrintableName(out.Path() + stem + extension)
                          << ": cannot be written (" << error << ")\n";
                whole = false;
            }
            stage.RemoveEntry(stagedStem + extension);
        }
    };
    // The member figures the batch drew, by number: only those are removed at its end.
    int16_t figures = 0;
    for (const std::string& name : names) {
        const std::string stem = name.substr(0, name.size() - 3);
        // Only this file's earlier outputs are replaced.
        for (const char* extension : {"j2o", "mes"}) out.RemoveEntry(stem + extension);
        shell.ResultFilePath = staged + "j2o";
        shell.MessageTempFile = staged + "mes";
        ResetSubData();
        if (ReadSubDataFile(work + name) != 0) {
            // Its message log holds the refusal; nothing is calculated.
            std::cerr << "tmlsub: " << platform::PrintableName(name)
                      << ": cannot be read as a data file, not calculated\n";
            ClearMessages();
            AppendMessage("    Error!    " + name + " を読めません。");
            closeMessages();
            place(stem);
            whole = false;
            continue;
        }
        ClearMessages();
        const std::shared_ptr<const DesignRun> run = CalculateAll(services);
        if (!NameWhatTheRunLeftUndone(*run, name)) whole = false;
        closeMessages();
        place(stem);
        figures = std::max(figures, run->state.MetafileCount);
    }
    const std::string& figureFolder = core::WorkFilesFolder();
    for (int16_t k = 0; k < figures; ++k) {
        const std::string name = "hs" + core::FormatInteger(k) + ".WMF";
        RemoveFile(figureFolder + name);
        RemoveFile(figureFolder + "$" + name);
    }
    shell.CheckMode = 0;
    return whole;
}

}  // namespace sub
