// Both imports over mutated files: one value of a sound file set to one that cannot be (a number
// that is no number, a code or storey outside its table, a member off the grid, a size no member
// has). Each import must refuse the file, or leave the project as the sound file makes it, or
// name what it read otherwise: a mutation that changes the project while the import's log (the
// CEDXM log, the message window for the link file) says nothing new is a silent change.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/choice_lists.h"
#include "core/cp932.h"
#include "core/general_items.h"
#include "core/levels.h"
#include "core/message_log.h"
#include "core/plan.h"
#include "datafile/datafile_state.h"
#include "datafile/new_project.h"
#include "datafile/write_file.h"
#include "exchange/cedxm_import.h"
#include "exchange/cedxm_settings.h"
#include "exchange/jww_link.h"
#include "exchange/tests/cedxm_fixture.h"

namespace {

std::multiset<std::string> LinesOf(const std::string& text) {
    std::multiset<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.insert(line);
    }
    return lines;
}

// Whether `after` holds a line that `before` does not (as many times).
bool SaysMore(const std::multiset<std::string>& before, const std::multiset<std::string>& after) {
    for (const std::string& line : after)
        if (after.count(line) > before.count(line)) return true;
    return false;
}

// One mutation: the class it belongs to, what it did, and the file it made.
struct Mutation {
    std::string cls;
    std::string what;
    std::string text;
};

// The outcome of one class: refused, unchanged, changed and announced, changed silently.
struct Tally {
    int refused = 0, unchanged = 0, announced = 0, silent = 0;
    std::vector<std::string> silentCases;
};

// Counts one mutated file: refused, or taken with the project as the sound file makes it, or
// taken otherwise with a new line in the log, or taken otherwise silently.
void Count(Tally& t, bool refused, bool unchanged, bool saysMore, const std::string& what) {
    if (refused) {
        ++t.refused;
    } else if (unchanged) {
        ++t.unchanged;
    } else if (saysMore) {
        ++t.announced;
    } else {
        ++t.silent;
        t.silentCases.push_back(what);
    }
}

// Prints the counts per class (the run's measurement) and holds them: no class changes the
// project silently, and a number that is no number is never read as another.
void Judge(const char* import, const std::map<std::string, Tally>& tallies) {
    for (const auto& [cls, t] : tallies) {
        std::printf("%s | %-28s | refused %4d | unchanged %4d | announced %4d | silent %4d\n",
                    import, cls.c_str(), t.refused, t.unchanged, t.announced, t.silent);
        for (size_t k = 0; k < t.silentCases.size() && k < 8; ++k)
            std::printf("    silent: %s\n", t.silentCases[k].c_str());
        EXPECT_EQ(t.silent, 0) << cls;
        if (cls == "not a number") {
            EXPECT_EQ(t.announced, 0) << cls;
        }
    }
}

// Up to `n` of the matches, spread over all of them.
std::vector<std::smatch> Spread(const std::string& text, const std::regex& re, size_t n) {
    std::vector<std::smatch> all;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
         ++it)
        all.push_back(*it);
    if (all.size() <= n) return all;
    std::vector<std::smatch> some;
    for (size_t k = 0; k < n; ++k) some.push_back(all[k * all.size() / n]);
    return some;
}

std::string Replaced(const std::string& text, size_t at, size_t length, const std::string& by) {
    return text.substr(0, at) + by + text.substr(at + length);
}

// The first coordinate of a point text "x,y[,z]" moved by `mm`.
std::string Moved(const std::string& point, double mm) {
    const size_t comma = point.find(',');
    const double x = std::stod(point.substr(0, comma));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", x + mm);
    return buf + (comma == std::string::npos ? std::string() : point.substr(comma));
}

// ---- CEDXM ----

std::vector<Mutation> CedxmMutations(const std::string& text) {
    std::vector<Mutation> out;
    const char* notNumbers[] = {"nan", "inf", "abc", "1e309"};
    // Leaf values of the members.
    const std::regex leaf("<(層|コード|寸法1|寸法2|壁倍率|種別|筋かい上端点)>([^<]*)</\\1>");
    for (const auto& m : Spread(text, leaf, 36)) {
        const std::string field = m[1];
        const auto at = static_cast<size_t>(m.position(2));
        const size_t length = static_cast<size_t>(m.length(2));
        for (const char* v : notNumbers)
            out.push_back({"not a number", field + "=" + v, Replaced(text, at, length, v)});
        if (field == "層" || field == "コード" || field == "種別" || field == "筋かい上端点") {
            for (const char* v : {"99", "-1"})
                out.push_back({"code or storey out of range", field + "=" + v,
                               Replaced(text, at, length, v)});
        } else {
            const bool multiplier = field == "壁倍率";
            for (const char* v : multiplier ? std::vector<const char*>{"-1", "99"}
                                            : std::vector<const char*>{"1e-320", "-105", "99999"})
                out.push_back(
                    {"size out of range", field + "=" + v, Replaced(text, at, length, v)});
        }
    }
    // Member points: off the grid by 99 mm, or no number.
    const std::regex point("(点|始点終点)=\"([-0-9.]+)([^\"]*)\"");
    for (const auto& m : Spread(text, point, 30)) {
        const auto at = static_cast<size_t>(m.position(2));
        const std::string value = m[2];
        if (m.position(0) < static_cast<long>(text.find("</入力点情報>"))) continue;
        out.push_back({"off the grid", std::string(m[1]) + " +99",
                       Replaced(text, at, value.size(), Moved(value, 99))});
        out.push_back(
            {"not a number", std::string(m[1]) + "=nan", Replaced(text, at, value.size(), "nan")});
    }
    // The grid origin.
    const size_t origin = text.find("<座標 点=\"");
    if (origin != std::string::npos && origin < text.find("</入力点情報>")) {
        const size_t at = origin + std::string("<座標 点=\"").size();
        const size_t length = text.find('"', at) - at;
        for (const char* v : {"nan,0.00", "0.00,abc"})
            out.push_back(
                {"not a number", std::string("原点=") + v, Replaced(text, at, length, v)});
    }
    // Grid coordinates.
    const std::regex grid("<座標 符号=\"[^\"]*\">([^<]*)</座標>");
    for (const auto& m : Spread(text, grid, 8)) {
        const auto at = static_cast<size_t>(m.position(1));
        for (const char* v : {"nan", "abc"})
            out.push_back({"not a number", std::string("番付=") + v,
                           Replaced(text, at, static_cast<size_t>(m.length(1)), v)});
    }
    return out;
}

class ImportMutation : public cedxmtest::ExchangeFixture {
  protected:
    void SetUp() override {
        ExchangeFixture::SetUp();
        core::FillChoiceLists();
        core::app().WorkFolder = dir_.string() + "/";
    }
    void Fresh() {
        datafile::ResetToDefaults();
        datafile::ClearTimberStrengthTable();
        core::SetStoreyNames(false);
        core::ClearCalcMessages();
        ui_->Clear();
    }
    static std::string Project() {
        return datafile::DataFileText(datafile::kDataKind, datafile::kCurrentVersion, 0);
    }
};

TEST_F(ImportMutation, CedxmNeverChangesTheProjectSilently) {
    const std::string base = core::Cp932ToUtf8(cedxmtest::FileBytes(
        std::string(std::getenv("TML_TESTDATA")) + "/fuzz/cedxm/two_storey_export.XML"));
    ASSERT_FALSE(base.empty());
    auto import = [&](const std::string& text) {
        Fresh();
        auto& s = exchange::cedxmSettings();
        s = exchange::CedxmSettings{};
        s.BraceMode = s.ColumnMode = s.WallMode = s.BeamMode = 1;
        s.BearingWallMode = 1;
        exchange::ImportCedxmBytes("in.XML", core::Utf8ToCp932(text));
        return core::Cp932ToUtf8(cedxmtest::FileBytes(exchange::ImportLogPath()));
    };
    const auto baseLog = LinesOf(import(base));
    ASSERT_EQ(baseLog.count("50:読み込みを中止しました。"), 0u);
    const std::string baseProject = Project();
    std::map<std::string, Tally> tallies;
    for (const Mutation& m : CedxmMutations(base)) {
        const std::string log = import(m.text);
        Count(tallies[m.cls], log.find("読み込みを中止しました。") != std::string::npos,
              Project() == baseProject, SaysMore(baseLog, LinesOf(log)), m.what);
    }
    Judge("CEDXM", tallies);
}

// ---- The link file ----

// A sound link file: a grid of 6 by 5 lines 910 apart, a column at every intersection of both
// storeys, the outer walls bearing walls, inner walls and beams along every line.
std::string SoundLinkFile() {
    std::string s;
    for (int i = 0; i < 6; ++i)
        s += "JWWTML.SETXTORI(" + std::to_string(i * 910) + ",0,\"X" + std::to_string(i + 1) +
             "\")\r\n";
    for (int j = 0; j < 5; ++j)
        s += "JWWTML.SETYTORI(0," + std::to_string(j * 910) + ",\"Y" + std::to_string(j + 1) +
             "\")\r\n";
    for (int storey = 1; storey <= 2; ++storey) {
        const std::string st = std::to_string(storey);
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 5; ++j)
                s += std::string((i + j) % 2 ? "JWWTML.BOXC(" : "JWWTML.CIRCLEC(") +
                     std::to_string(i * 910) + "," + std::to_string(j * 910) + ",105," + st +
                     ")\r\n";
        for (int i = 0; i < 5; ++i) {
            const std::string x1 = std::to_string(i * 910), x2 = std::to_string(i * 910 + 910);
            s += "JWWTML.LINE1(" + x1 + ",0," + x2 + ",0," + st + ")\r\n";
            s += "JWWTML.LINE2(" + x1 + ",1820," + x2 + ",1820," + st + ")\r\n";
            s += "JWWTML.LINE3(" + x1 + ",910," + x2 + ",910," + st + ")\r\n";
            s += "JWWTML.LINE4(" + x1 + ",2730," + x2 + ",2730," + st + ")\r\n";
        }
    }
    return s + "JWWTML.TITLE(\"HOUSE\")\r\nJWWTML.COMMENT(\"NOTE\")\r\n";
}

std::vector<Mutation> LinkMutations(const std::string& text) {
    std::vector<Mutation> out;
    const std::regex record("JWWTML\\.(SETXTORI|SETYTORI|BOXC|CIRCLEC|LINE[1-4])\\(([^)]*)\\)");
    for (const auto& m : Spread(text, record, 40)) {
        const std::string kind = m[1];
        const std::string args = m[2];
        std::vector<std::string> fields;
        std::stringstream in(args);
        for (std::string f; std::getline(in, f, ',');) fields.push_back(f);
        const auto at = static_cast<size_t>(m.position(2));
        const auto with = [&](size_t k, const std::string& v) {
            std::vector<std::string> f = fields;
            f[k] = v;
            std::string a;
            for (size_t i = 0; i < f.size(); ++i) a += (i ? "," : "") + f[i];
            return Replaced(text, at, args.size(), a);
        };
        const bool gridRecord = kind.starts_with("SET");
        const bool mark = kind == "BOXC" || kind == "CIRCLEC";
        const size_t numbers = gridRecord ? 2 : mark ? 4 : 5;
        for (size_t k = 0; k < numbers; ++k)
            for (const char* v : {"nan", "inf", "abc", "1e309"})
                out.push_back({"not a number", kind + " field " + std::to_string(k + 1) + "=" + v,
                               with(k, v)});
        if (gridRecord) continue;
        const size_t storey = numbers - 1;
        for (const char* v : {"0", "4", "99", "-1"})
            out.push_back({"code or storey out of range", kind + " storey=" + v, with(storey, v)});
        out.push_back(
            {"off the grid", kind + " x +99", with(0, std::to_string(std::stod(fields[0]) + 99))});
        out.push_back({"off the grid", kind + " y +0.5",
                       with(1, std::to_string(std::stod(fields[1]) + 0.5))});
        if (mark)
            for (const char* v : {"1e-320", "-105", "0.3", "99999"})
                out.push_back({"size out of range", kind + " size=" + v, with(2, v)});
    }
    return out;
}

TEST_F(ImportMutation, LinkFileNeverChangesTheProjectSilently) {
    const std::string base = SoundLinkFile();
    auto import = [&](const std::string& text) {
        Fresh();
        core::plan().StoreyCount = 2;
        core::SetStoreyNames(false);
        return exchange::ReadJwwLinkBytes("tmldata.txt", text);
    };
    ASSERT_TRUE(import(base));
    const std::string baseProject = Project();
    const auto baseLog = LinesOf(core::app().MessageText);
    ASSERT_TRUE(ui_->Shown().empty()) << ui_->Shown()[0].text;
    std::map<std::string, Tally> tallies;
    for (const Mutation& m : LinkMutations(base)) {
        const bool taken = import(m.text);
        Count(tallies[m.cls], !taken, Project() == baseProject,
              SaysMore(baseLog, LinesOf(core::app().MessageText)), m.what);
    }
    Judge("link ", tallies);
}

}  // namespace
