/*
 * Maps the drawing-command file of kind 1 to page numbers and turns its marked headings into the
 * report's own. IndexDiagramPages has to run first: it numbers the lines and stores the sections'
 * pages in the shared DiagramPages state. PrintDiagramSections then hands neighbouring section
 * pages to RenderDiagramFile as bounds. While text is drawn, TranslateDiagramHeading rewrites
 * marked headings and collects contents entries, which BeginDiagramPages has emptied beforehand.
 */
#include <array>

#include "core/app_state.h"
#include "core/fields.h"
#include "core/numbers.h"
#include "core/text.h"
#include "datafile/file_channel.h"
#include "platform/files.h"
#include "report_engine/diagram_pages.h"
#include "report_engine/line_engine.h"
#include "report_engine/run_services.h"

namespace report::engine {

namespace {

// The marker the outside program puts into the heading of each section of "_print_.txt".
constexpr std::array<const char*, kDiagramSectionCount> kSectionMarkers{
    "$$$4.1$$$", "$$$4.2$$$", "$$$5.1$$$", "$$$5.2$$$", "$$$5.3$$$", "$$$5.4$$$"};
constexpr int kContentsLineBytes = 89;

bool FirstFieldIs(const std::string& line, const char* command) {
    std::vector<std::string> f;
    std::string rest;
    return core::SplitFields(line, f, 1, rest) > 0 && core::UpperCase(f[0]) == command;
}

// Title and page are pushed together, so that equal indices in the two lists belong to one entry.
void RecordContentsEntry(const std::string& title) {
    DiagramPages& d = diagramPages();
    d.DiagramTitles.push_back(title);
    d.DiagramTitlePages.push_back(
        core::ToShort(static_cast<int32_t>(lineEngine().CurrentPageNumber) - 1));
}

// "4.1" gives " ４．１", "4" gives "４．": each digit full-width, a full-width point behind
// the first, a leading blank when that makes more than two characters.
std::string ContentsNumber(const std::string& digits) {
    static const std::array<const char*, 10> kWide{"０", "１", "２", "３", "４",
                                                   "５", "６", "７", "８", "９"};
    // The argument arrives without its points: "41" becomes "４．１", three characters, and gets the
    // leading blank. Characters are counted, not bytes, because a full-width digit takes several
    // bytes.
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        const char c = digits[i];
        out += c >= '0' && c <= '9' ? std::string(kWide[static_cast<size_t>(c - '0')])
                                    : std::string(1, c);
        if (i == 0) out += "．";
    }
    if (core::CharCount(out) > 2) out = " " + out;
    return out;
}

}  // namespace

void IndexDiagramPages() {
    DiagramPages& d = diagramPages();
    d.DiagramCommandPages.fill(0);
    // The extra entry closes the last section, whose end is read from entry k + 1 like that of the
    // others.
    d.DiagramCommandPages[kDiagramSectionCount] = kDiagramLastPage;
    auto index = datafile::FileChannel::ForWriting(
        platform::ResolvePath(core::app().AppFolder + kDiagramPageIndexFile).string());

    const std::string path = DiagramFilePath(1);
    WaitForDiagramFileRelease(path);
    const std::vector<std::string> lines = ReadDiagramLines(path);
    // Entries start at 0, which is also what lines from ENDDOC onwards keep, as the loop stops
    // there.
    d.DiagramLineIndex.assign(lines.size() + 11, 0);

    int32_t page = 0;
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (FirstFieldIs(line, "ENDDOC")) break;
        // Counting comes before storing, so a STARTPAGE line belongs to the page it opens; the
        // header lines before the first one get page 0.
        if (FirstFieldIs(line, "STARTPAGE")) ++page;
        d.DiagramLineIndex[n] = page;
        for (size_t i = 0; i < kSectionMarkers.size(); ++i)
            if (line.find(kSectionMarkers[i]) != std::string::npos) d.DiagramCommandPages[i] = page;
        index->WriteLong(page);
        index->Write("  ");
        index->WriteLine(line);
    }
    index->Close();
}

void BeginDiagramPages() {
    IndexDiagramPages();
    DiagramPages& d = diagramPages();
    d.DiagramTitles.clear();
    d.DiagramTitlePages.clear();
}

void PrintDiagramSections() {
    const DiagramPages& d = diagramPages();
    PrintChoices& c = printChoices();
    for (int i = 0; i < kDiagramSectionCount; ++i) {
        if (i == 2 || i == 3 || c.DiagramSectionsChosen[static_cast<size_t>(i)] == 0) continue;
        const size_t k = static_cast<size_t>(i);
        // The range is half-open: with entries 3 and 7, pages 3 to 6 are drawn. The flag goes by
        // reference and is cleared by the first section drawn, so later sections start on new
        // pages.
        RenderDiagramFile(1, d.DiagramCommandPages[k], d.DiagramCommandPages[k + 1],
                          c.PrintSectionGroups[2], 0);
    }
}

std::string TranslateDiagramHeading(const std::string& text) {
    if (text.find("$$$") == std::string::npos) return text;
    // The fixed headings here return at once and record no contents entry.
    if (text.find("$$$3.6.5$$$基礎反力図") != std::string::npos) return "3.6.6. 基礎反力図";
    if (text.find("$$$5$$$") != std::string::npos) return "3.2. 柱の設計";
    if (text.find("$$$5.1$$$") != std::string::npos) return "3.2.1. 断面検定表（柱）";
    if (text.find("$$$5.2$$$") != std::string::npos)
        return "3.3.1. 断面検定表（梁）\r\n3.3. 梁の設計";

    // "$$$4.1$$$X" splits into number "4.1" and tail "X". Without a closing "$$$" the whole rest
    // is taken as the number and the tail stays empty.
    const size_t open = text.find("$$$");
    const size_t close = text.find("$$$", open + 3);
    std::string number =
        text.substr(open + 3, close == std::string::npos ? std::string::npos : close - open - 3);
    const std::string tail = close == std::string::npos ? std::string() : text.substr(close + 3);
    std::string result;
    // The chapter entry is recorded before the section entry so that the contents list them in
    // that order. The section line comes first in the result because DiagramTextOut draws the
    // second line offset by the font height.
    if (number == "5.3") {
        RecordContentsEntry("５．断面検定比図");
        number = "5.1";
        result = number + ". " + tail + "\r\n5. 断面検定比図";
    } else {
        if (number == "5.4") number = "5.2";
        result = number + ". " + tail;
    }
    // Only one or two digits make an entry: "5.1" gives "51" and is listed, "3.6.5" gives "365"
    // and is not.
    const std::string digits = core::RemoveCharacter(number, ".");
    if (digits.size() <= 2) RecordContentsEntry(ContentsNumber(digits) + "  " + tail);
    return result;
}

void WriteContentsLine(const std::string& title, int16_t page) {
    std::string line(kContentsLineBytes, '-');
    // The title overwrites the dashes from byte 1, so the remaining dashes lead up to the page
    // number.
    core::ReplaceBytesAt(line, 1, title);
    if (lineEngine().PrintOptions[2] != 0)
        line += core::RightAlignBytes(core::FormatInteger(page), 5);
    EndReportLine(line);
    EndReportLine();
}

}  // namespace report::engine
