// The owner of a program's own work folder: it removes the folder once, when it goes, and a
// move hands the folder over without either side removing it early or twice.
#include "shell/owned_work_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/app_state.h"

namespace fs = std::filesystem;

namespace {

class OwnedWorkFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tml_owned_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        core::app().OwnWorkFolder.clear();
    }
    void TearDown() override {
        core::app().OwnWorkFolder.clear();
        fs::remove_all(dir_);
    }
    // A work folder as a start makes it, with a work file inside; its path with a final "/".
    std::string Made(const std::string& name) const {
        fs::create_directories(dir_ / name);
        std::ofstream(dir_ / name / "PRINT.TMP") << "work";
        return (dir_ / name).string() + "/";
    }
    fs::path dir_;
};

// A moved owner owns nothing: neither its end nor a later one of the new owner's removes the
// folder twice, and a folder made again at the same place after the removal stays.
TEST_F(OwnedWorkFolderTest, AMoveHandsTheFolderOverAndTheEndRemovesItOnce) {
    const std::string folder = Made("tml-work-a");
    auto first = std::make_unique<app::OwnedWorkFolder>(folder);
    EXPECT_EQ(first->Path(), folder);
    {
        const app::OwnedWorkFolder second(std::move(*first));
        EXPECT_TRUE(first->Empty());
        EXPECT_EQ(first->Path(), "");
        EXPECT_EQ(second.Path(), folder);
        // The moved owner's end leaves the folder to the new one.
        auto third = std::make_unique<app::OwnedWorkFolder>(std::move(*first));
        EXPECT_TRUE(third->Empty());
        third.reset();
        EXPECT_TRUE(fs::exists(dir_ / "tml-work-a" / "PRINT.TMP"));
    }
    EXPECT_FALSE(fs::exists(dir_ / "tml-work-a"));
    // Another program's folder of the same name, made after the removal.
    Made("tml-work-a");
    first.reset();
    EXPECT_TRUE(fs::exists(dir_ / "tml-work-a" / "PRINT.TMP"));
}

// A move over an owner that holds a folder removes that folder first; a move over an empty
// one removes nothing.
TEST_F(OwnedWorkFolderTest, AMoveOverAFullOwnerRemovesItsFolder) {
    const std::string kept = Made("tml-work-kept"), replaced = Made("tml-work-replaced");
    app::OwnedWorkFolder owner(replaced);
    app::OwnedWorkFolder given(kept);
    owner = std::move(given);
    EXPECT_FALSE(fs::exists(dir_ / "tml-work-replaced"));
    EXPECT_TRUE(fs::exists(dir_ / "tml-work-kept" / "PRINT.TMP"));
    EXPECT_EQ(owner.Path(), kept);
    EXPECT_TRUE(given.Empty());
    app::OwnedWorkFolder empty;
    given = std::move(empty);
    EXPECT_TRUE(fs::exists(dir_ / "tml-work-kept" / "PRINT.TMP"));
    { const app::OwnedWorkFolder last(std::move(owner)); }
    EXPECT_FALSE(fs::exists(dir_ / "tml-work-kept"));
}

// The program's name of its own work folder goes with the folder it names, and only with it.
TEST_F(OwnedWorkFolderTest, TheEndClearsTheProgramsNameOfThatFolderOnly) {
    const std::string own = Made("tml-work-own"), other = Made("tml-work-other");
    core::app().OwnWorkFolder = own;
    { const app::OwnedWorkFolder owner(other); }
    EXPECT_EQ(core::app().OwnWorkFolder, own);
    { const app::OwnedWorkFolder owner(own); }
    EXPECT_EQ(core::app().OwnWorkFolder, "");
    EXPECT_FALSE(fs::exists(dir_ / "tml-work-own"));
    EXPECT_FALSE(fs::exists(dir_ / "tml-work-other"));
}

}  // namespace
