#pragma once
// Fixture and helpers of the section tests: a freshly allocated plan, the data-file state of a
// new project, and memory channels to write a section into text and read it back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/app_state.h"
#include "core/plan.h"
#include "datafile/data_read.h"
#include "datafile/datafile_state.h"
#include "datafile/file_channel.h"
#include "datafile/new_project.h"
#include "datafile/section_state.h"
#include "platform/ui.h"

namespace datafile::test {

// "a|b|c" -> "a\r\nb\r\nc\r\n".
inline std::string Lines(const std::string& bars) {
    std::string out;
    for (char c : bars) out += c == '|' ? std::string("\r\n") : std::string(1, c);
    return out + "\r\n";
}

class SectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        datafile::ResetDataFileState();
        platform::SetUi(std::make_unique<platform::HeadlessUi>());
        core::AllocateDataModel();
        ResetGeneralDefaults();
    }
    // What `write` puts on a memory channel, in the given version.
    static std::string Written(const std::function<void(FileChannel&)>& write,
                               const char* version = kCurrentVersion) {
        state().DataVersionText = version;
        return WrittenText(write);
    }
    // Runs `read` on `text` (CR LF lines) as a file of the given version, whose header gives
    // `gridCount` grid lines.
    static void ReadText(const std::string& text, const std::function<void(DataRead&)>& read,
                         const char* version = kCurrentVersion, int16_t gridCount = kMaxGrid) {
        state().LoadedVersionText = version;
        ReadWork work;
        work.HeaderGridCount = gridCount;
        DataRead channel(FileChannel::ForReadingText(text), std::move(work));
        read(channel);
    }
    static platform::HeadlessUi& Ui() { return *platform::headless(); }
};

// Number of numeric fields on a line.
inline int NumberCount(const std::string& line) {
    int n = 0;
    bool in = false;
    for (char c : line) {
        const bool blank = c == ' ' || c == '\r' || c == '\n';
        if (!blank && !in) ++n;
        in = !blank;
    }
    return n;
}

// Line k (from 0) of a CR LF text.
inline std::string LineOf(const std::string& text, int k) {
    std::size_t start = 0;
    for (int i = 0; i < k; ++i) {
        start = text.find("\r\n", start);
        if (start == std::string::npos) return {};
        start += 2;
    }
    std::size_t end = text.find("\r\n", start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace datafile::test
