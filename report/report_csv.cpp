/*
 * Collects the chosen report lists as one text and hands it to the file writer in a single call.
 * Each list is a bit, a title and a writer function, and all writers share one channel, so their
 * output follows in table order.
 */
#include "report/report_csv.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "calc/beams/beam_results_csv.h"
#include "calc/members/column_result_record.h"
#include "calc/polyloads/load_takedown_csv.h"
#include "core/cp932.h"
#include "core/run_error.h"
#include "datafile/file_channel.h"
#include "platform/replacing_write.h"
#include "report/chapter3.h"

namespace report {

void WriteReportCsv(const std::string& path, int16_t flags) {
    struct CsvList {
        int16_t bit;
        const char* title;
        std::function<void(datafile::FileChannel&)> write;
    };
    // The order of this table is the order in the file; the bits only choose.
    const std::array<CsvList, 4> lists = {{
        {report_csv::kLoadTakeDown, "3.1.2. (1) 鉛直荷重算定", calc::WriteLoadTakeDownList},
        {report_csv::kAxialForces, "3.1.2. (2) 柱の鉛直軸力一覧", WriteAxialForceCsv},
        {report_csv::kColumnChecks, "5.1. (3)柱検定一覧表", calc::WriteColumnCsv},
        {report_csv::kBeamChecks, "5.2. (3)梁検定一覧表",
         [](datafile::FileChannel& csv) { calc::ExportBeamResultsCsv(csv); }},
    }};
    std::unique_ptr<datafile::FileChannel> csv = datafile::FileChannel::ForWritingText();
    for (const CsvList& list : lists) {
        // Flags 5 (1 + 4) give the load take-down and the column checks. With none of the four
        // bits set, the empty text is still written to the path.
        if ((flags & list.bit) == 0) continue;
        csv->WriteLine(std::string("\"") + list.title + "\"");
        list.write(*csv);
        csv->WriteLine();
        csv->WriteLine();
    }
    // Every list is written before the file is touched; the text replaces the chosen file only
    // when it is complete: a failure leaves the file as it was.
    std::string reason;
    // The writer reports failure by its return value, which becomes a RunError carrying the path
    // and reason.
    if (!platform::WriteFileReplacing(path, core::Utf8ToCp932(csv->TakeText()), reason))
        throw core::RunError(core::errors::kPathNotFound,
                             "ファイルに書き込めません。: " + path + " (" + reason + ")");
}

}  // namespace report
