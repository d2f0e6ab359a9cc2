// The 25 figure templates the build draws beside the program: each is a placeable metafile whose
// strokes stay inside its figure box of 24 columns by 12 lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/printer_surface.h"
#include "print/metafile.h"
#include "sub/program/sub_main_form.h"

namespace {

std::string TemplateFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().string() + "/";
}

// The numbers of a recorded drawing command after its name.
std::vector<float> TemplateNumbers(const std::string& command, size_t count) {
    std::istringstream in(command);
    std::string name;
    in >> name;
    std::vector<float> v;
    float x = 0;
    while (v.size() < count && in >> x) v.push_back(x);
    return v;
}

TEST(SubFigureTemplates, EachIsAMetafileDrawnInsideItsBox) {
    constexpr float kBox = 2400;
    for (const char* name : sub::FigureTemplateNames()) {
        std::ifstream in(TemplateFolder() + name, std::ios::binary);
        ASSERT_TRUE(in) << name;
        const std::string bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        ASSERT_GE(bytes.size(), 22u) << name;
        EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xD7u) << name;  // the placeable header
        platform::RecordingSurface s(kBox, kBox, 1, 1);
        print::PlayMetafile(bytes, s, print::PlayRect{0, 0, kBox, kBox});
        size_t strokes = 0;
        for (const std::string& c : s.Commands()) {
            const bool line = c.rfind("line ", 0) == 0;
            const bool poly = c.rfind("polyline ", 0) == 0;
            if (!line && !poly) continue;
            ++strokes;
            const std::vector<float> v = TemplateNumbers(c, 64);
            for (float x : v) {
                EXPECT_GE(x, -0.02f * kBox) << name << ": " << c;
                EXPECT_LE(x, 1.02f * kBox) << name << ": " << c;
            }
        }
        EXPECT_GT(strokes, 2u) << name;
    }
}

}  // namespace
