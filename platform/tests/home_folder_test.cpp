// The home folder when HOME cannot be used, and the folders every program finds below it.
#include "platform/home_folder.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/settings.h"

namespace {

namespace fs = std::filesystem;

// Sets (or, with nullopt, unsets) an environment variable for one test and puts it back.
class EnvironmentSetting {
  public:
    EnvironmentSetting(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before the change, as setenv or unsetenv may invalidate the
        // pointer getenv gave. A variable that was not set leaves `old_` empty, so the destructor
        // unsets it again; one set to "" comes back as "".
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~EnvironmentSetting() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

// Read from the account entry of the effective user, whatever HOME says; empty when there is no
// entry.
std::string AccountHomeOfTest() {
    const passwd* user = ::getpwuid(::geteuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

TEST(HomeFolder, TakesTheAccountsHomeWhenHomeIsUnusable) {
    const std::string account = AccountHomeOfTest();
    // Skipped before the scratch folder is made, so nothing is left behind.
    if (account.empty() || account[0] != '/' || !fs::is_directory(account))
        GTEST_SKIP() << "the test's user has no home folder in its account entry";
    const fs::path scratch = fs::temp_directory_path() / ("tml_home_" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    std::ofstream(scratch / "a_file") << "x";
    // Either variable, if set, could decide a folder in place of HOME, so both stay unset until
    // the test ends.
    const EnvironmentSetting noDocuments("XDG_DOCUMENTS_DIR", std::nullopt);
    const EnvironmentSetting noConfig("XDG_CONFIG_HOME", std::nullopt);
    // The home itself stands in where it has no "Documents" folder.
    const std::string accountDocuments =
        fs::is_directory(fs::path(account) / "Documents") ? account + "/Documents" : account;
    // In turn: unset, empty, not absolute, not there, and a regular file instead of a folder.
    const std::optional<std::string> unusable[] = {std::nullopt, "", "relative/home",
                                                   (scratch / "missing").string(),
                                                   (scratch / "a_file").string()};
    for (const std::optional<std::string>& home : unusable) {
        SCOPED_TRACE(home ? "HOME=" + *home : "HOME unset");
        const EnvironmentSetting setHome("HOME", home);
        EXPECT_EQ(platform::HomeFolder(), account);
        EXPECT_EQ(platform::DocumentsFolder(), accountDocuments);
        EXPECT_EQ(platform::Settings::FileFor("TARMELIN_V7"),
                  fs::path(account) / ".config" / "TARMELIN_V7.ini");
    }
    {
        // A usable HOME outranks the account's; scratch holds neither "Documents" nor ".config",
        // so the settings path is named without its folder existing.
        const EnvironmentSetting setHome("HOME", scratch.string());
        EXPECT_EQ(platform::HomeFolder(), scratch.string());
        EXPECT_EQ(platform::DocumentsFolder(), scratch.string());
        EXPECT_EQ(platform::Settings::FileFor("TMLSUB"), scratch / ".config" / "TMLSUB.ini");
    }
    fs::remove_all(scratch);
}

}  // namespace
