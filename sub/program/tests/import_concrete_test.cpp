// The concrete grade a project's summary sheet gives: the import takes the grades of this
// program's table, designs Fc 33 (which only the main program's table holds) as Fc 30 and says
// so, and refuses a grade neither table holds, naming the section and the value.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/cp932.h"
#include "datafile/tests/sample_house_text.h"
#include "sub/program/sub_data.h"
#include "sub/program/sub_import.h"
#include "sub/program/tests/sub_test_util.h"

namespace {

class ImportConcrete : public subtest::SubFixture {
  protected:
    filetest::TempFolder folder{"importconcrete"};

    // Imports the two-storey sample with the summary concrete grade `grade`: what the read
    // returned.
    int16_t Import(const std::string& grade) {
        const std::string text = filetest::SampleHouseWith(
            " 132.496  66.248  0  0  0  2 ", " 132.496  66.248  0  0  0  " + grade + " ");
        EXPECT_FALSE(text.empty());
        const std::string path = folder / "main.Jdt";
        std::ofstream(path, std::ios::binary) << core::Utf8ToCp932(text);
        ClearBoxes();
        return sub::ReadMainDataFile(path, false);
    }
};

TEST_F(ImportConcrete, AGradeOnlyTheMainProgramHoldsIsDesignedAsTheNearestBelowAndTold) {
    for (const int grade : {0, 4}) {
        ASSERT_EQ(Import(std::to_string(grade)), 0);
        EXPECT_EQ(sub::importedMainValues().ConcreteGrade, grade);
        EXPECT_TRUE(sub::importedMainValues().Notice.empty());
    }
    ASSERT_EQ(Import("5"), 0);
    EXPECT_NE(sub::importedMainValues().Notice.find("Fc30 として読み込みました"), std::string::npos)
        << sub::importedMainValues().Notice;
    sub::MapImportedItems();
    // The design, the window and the saved file all take Fc 30.
    EXPECT_EQ(sub::subData().ConcreteGrade, 4);

    for (const char* broken : {"6", "-1"}) {
        SCOPED_TRACE(broken);
        EXPECT_EQ(Import(broken), -1);
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].find(":GENERAL14"), std::string::npos) << boxes[0];
        EXPECT_NE(boxes[0].find(std::string("基礎コンクリートの設計基準強度 ") + broken),
                  std::string::npos)
            << boxes[0];
        EXPECT_FALSE(sub::importedMainValues().General14Read);
    }
}

}  // namespace
