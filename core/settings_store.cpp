#include "core/settings_store.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>

#include "core/numbers.h"
#include "core/plan.h"
#include "core/paths.h"
#include "core/run_error.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace core {

namespace {

constexpr const char* kView = "View";
constexpr const char* kStartUp = "StartUp";

// A stored number: leading and trailing blanks are allowed; anything that is not a whole
// number in range gives the default (the program itself writes only numbers).
template <typename T>
T ReadInt(const platform::Settings& s, const char* section, const std::string& key, T fallback) {
    std::string text = s.Get(section, key, "");
    size_t b = text.find_first_not_of(" \t");
    size_t e = text.find_last_not_of(" \t");
    if (b == std::string::npos) return fallback;
    const char* first = text.data() + b;
    const char* last = text.data() + e + 1;
    if (*first == '+') ++first;
    long long value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last) return fallback;
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        return fallback;
    return static_cast<T>(value);
}

std::string Key(const char* stem, int n) {
    return stem + std::to_string(n);
}

// "RecentFile1" in the main program's store, "1RecentFile" in the sub program's.
std::string NumberedKey(const char* stem, int n, bool numberFirst) {
    return numberFirst ? std::to_string(n) + stem : Key(stem, n);
}

void LoadView(const platform::Settings& s) {
    auto& a = app();
    plan().GridMode = ReadInt<int16_t>(s, kView, "GridMode", 2);
    for (int n = 0; n <= 3; ++n)
        a.GridDisplayPitch[n] = ReadInt<int32_t>(s, kView, Key("GridPitch", n), 500);
    a.GridDisplayPitch[4] = a.GridDisplayPitch[2];
    a.GrayScale = ReadInt<int16_t>(s, kView, "GrayScale", 50);
    for (int n = 0; n <= 2; ++n) {
        a.PrinterFigureFontAuto[n] = ReadInt<int16_t>(s, kView, Key("PrinterFigFontAuto", n), 1);
        a.PrinterFigureFontSize[n] = ReadInt<int16_t>(s, kView, Key("PrinterFigFontSize", n), 6);
    }
    a.PrinterFigureLine[0] = ReadInt<int16_t>(s, kView, "PrinterFigLine0", 2);
    a.PrinterFigureLine[1] = ReadInt<int16_t>(s, kView, "PrinterFigLine1", 1);
    a.PrinterDrawJoists = ReadInt<int16_t>(s, kView, "PrinterDrawNeta", 0);
}

}  // namespace

void LoadStartUpKeys(const platform::Settings& s, int lastWindow, bool numberFirst) {
    auto& a = app();
    auto Key = [numberFirst](const char* stem, int n) { return NumberedKey(stem, n, numberFirst); };
    a.PageNumberPosition = ReadInt<int16_t>(s, kStartUp, "PrintPagePos", 0);
    a.DefaultPageNumbering = ReadInt<int16_t>(s, kStartUp, "PrintPage", 1);
    a.PageNumbering = a.DefaultPageNumbering;
    a.FirstPageNumber = {1, 1};
    for (int n = 1; n <= 4; ++n) a.RecentFiles[n] = s.Get(kStartUp, Key("RecentFile", n), "");
    for (int n = 0; n <= lastWindow; ++n) {
        auto& p = a.WindowPlacements[n];
        p.Left = ReadInt<int32_t>(s, kStartUp, Key("Left", n), 0);
        p.Top = ReadInt<int32_t>(s, kStartUp, Key("Top", n), 0);
        p.Width = ReadInt<int32_t>(s, kStartUp, Key("Width", n), 0);
        p.Height = ReadInt<int32_t>(s, kStartUp, Key("Height", n), 0);
        p.State = ReadInt<int16_t>(s, kStartUp, Key("State", n), 0);
    }
    // The main window never starts minimised.
    if (a.WindowPlacements[0].State == 1) a.WindowPlacements[0].State = 0;
    a.AutoOpenFlags[1] = ReadInt<int16_t>(s, kStartUp, "AutoOpenI0", 0);
    a.AutoOpenFlags[2] = ReadInt<int16_t>(s, kStartUp, "AutoOpenI1", 0);
    a.RememberWindowSizes = ReadInt<int16_t>(s, kStartUp, "MemWinSize", 0);
}

namespace {

void LoadStartUp(const platform::Settings& s) {
    auto& a = app();
    LoadStartUpKeys(s, 8, false);
    a.MouseRightMode = ReadInt<int16_t>(s, kStartUp, "I01_MouseRmode", 0);
    a.BearingWallSystem = ReadInt<int16_t>(s, kStartUp, "alphaTypMode", 0);
    // Units are always SI now; the stored flag is read for compatibility and not used.
    a.SiUnitsFlag = -1;
    (void)ReadInt<int16_t>(s, kStartUp, "SI", 1);
}

void SaveView(platform::Settings& s) {
    auto& a = app();
    s.Set(kView, "GridMode", std::to_string(plan().GridMode));
    for (int n = 0; n <= 3; ++n)
        s.Set(kView, Key("GridPitch", n), std::to_string(a.GridDisplayPitch[n]));
    s.Set(kView, "GrayScale", std::to_string(a.GrayScale));
    for (int n = 0; n <= 2; ++n) {
        s.Set(kView, Key("PrinterFigFontAuto", n), std::to_string(a.PrinterFigureFontAuto[n]));
        s.Set(kView, Key("PrinterFigFontSize", n), std::to_string(a.PrinterFigureFontSize[n]));
    }
    for (int n = 0; n <= 1; ++n)
        s.Set(kView, Key("PrinterFigLine", n), std::to_string(a.PrinterFigureLine[n]));
    s.Set(kView, "PrinterDrawNeta", std::to_string(a.PrinterDrawJoists));
}

}  // namespace

void SaveStartUpKeys(platform::Settings& s, int lastWindow, bool numberFirst) {
    auto& a = app();
    auto Key = [numberFirst](const char* stem, int n) { return NumberedKey(stem, n, numberFirst); };
    s.Set(kStartUp, "PrintPagePos", std::to_string(a.PageNumberPosition));
    s.Set(kStartUp, "PrintPage", std::to_string(a.DefaultPageNumbering));
    for (int n = 1; n <= 4; ++n) s.Set(kStartUp, Key("RecentFile", n), a.RecentFiles[n]);
    for (int n = 0; n <= lastWindow; ++n) {
        const auto& p = a.WindowPlacements[n];
        s.Set(kStartUp, Key("Left", n), std::to_string(p.Left));
        s.Set(kStartUp, Key("Top", n), std::to_string(p.Top));
        s.Set(kStartUp, Key("Width", n), std::to_string(p.Width));
        s.Set(kStartUp, Key("Height", n), std::to_string(p.Height));
        s.Set(kStartUp, Key("State", n), std::to_string(p.State));
    }
    s.Set(kStartUp, "AutoOpenI0", std::to_string(a.AutoOpenFlags[1]));
    s.Set(kStartUp, "AutoOpenI1", std::to_string(a.AutoOpenFlags[2]));
    s.Set(kStartUp, "MemWinSize", std::to_string(a.RememberWindowSizes));
}

namespace {

void SaveStartUp(platform::Settings& s) {
    auto& a = app();
    SaveStartUpKeys(s, 8, false);
    s.Set(kStartUp, "I01_MouseRmode", std::to_string(a.MouseRightMode));
    s.Set(kStartUp, "alphaTypMode", std::to_string(a.BearingWallSystem));
    s.Set(kStartUp, "SI", a.SiUnitsFlag != 0 ? "1" : "0");
}

// Whole twips of a window coordinate: ties to even, clamped to the 32-bit range.
int32_t Twips(float v) {
    double d = std::isfinite(v) ? static_cast<double>(v) : 0.0;
    if (d > 2147483647.0) d = 2147483647.0;
    if (d < -2147483648.0) d = -2147483648.0;
    return ToLong(d);
}

}  // namespace

namespace {

// Keys the program keeps by itself as it is used (the recent files, where the windows were),
// as against the settings the user chooses.
bool IsRememberedState(const std::string& key) {
    // The main program numbers its keys after the word ("Left3"), the sub program before it
    // ("3Left").
    const size_t lead = std::min(key.find_first_not_of("0123456789"), key.size());
    for (const std::string stem : {"RecentFile", "Left", "Top", "Width", "Height", "State"}) {
        if (lead > 0) {
            if (key.compare(lead, std::string::npos, stem) == 0) return true;
            continue;
        }
        if (key.size() <= stem.size() || key.compare(0, stem.size(), stem) != 0) continue;
        if (key.find_first_not_of("0123456789", stem.size()) == std::string::npos) return true;
    }
    return false;
}

// The settings the user chooses, as a section of the store holds them.
std::string ChosenSettings(const platform::Settings& s, int16_t section) {
    std::string out;
    for (const auto& [key, value] : s.Entries(section == 1 ? kView : kStartUp))
        if (!IsRememberedState(key)) out += key + '=' + value + '\n';
    return out;
}

size_t SectionSlot(int16_t section) {
    return section == 1 ? 1 : 0;
}

void Save(platform::Settings& s, int16_t section) {
    if (section == 1)
        SaveView(s);
    else
        SaveStartUp(s);
}

}  // namespace

std::string ChosenStartUpSettings(const platform::Settings& s) {
    return ChosenSettings(s, 0);
}

std::string SettingsPassedOverText(const platform::Settings& s) {
    const std::string why = s.Damaged() ? "ファイルの書式が不正です。: " + s.File().string()
                                        : FileRefusalText(s.ReadFault(), s.File().string());
    return "設定ファイルを読み込めません。" + why + "\r\n" + "既定の設定で起動します。";
}

void LoadSettings(int16_t section) {
    auto& a = app();
    platform::Settings s(kSettingsApplication);
    if (section == 1)
        LoadView(s);
    else
        LoadStartUp(s);
    const size_t slot = SectionSlot(section);
    a.SettingsPassedOver[slot] = s.PassedOver();
    a.SettingsAsStarted[slot].clear();
    if (!s.PassedOver()) return;
    // The store is empty: what it would hold now is what the settings started with.
    Save(s, section);
    a.SettingsAsStarted[slot] = ChosenSettings(s, section);
    // The start says so once; the later loads of section "View" (at every new project) pass
    // the file over without a word.
    if (section != 1)
        platform::ui().MessageBox(SettingsPassedOverText(s),
                                  a.ProductName.empty() ? std::string("TARMELIN") : a.ProductName,
                                  platform::BoxButtons::Ok, platform::BoxIcon::Information);
}

void SaveSettings(int16_t section) {
    const auto& a = app();
    platform::Settings s(kSettingsApplication);
    Save(s, section);
    // A settings file that was passed over at the start is not replaced by the settings the
    // program started with: only a setting the user changed is worth that.
    const size_t slot = SectionSlot(section);
    if (s.PassedOver() && a.SettingsPassedOver[slot] &&
        ChosenSettings(s, section) == a.SettingsAsStarted[slot])
        return;
    s.Flush();  // a failed write of the preferences reports nothing
}

void ApplyPlacement(WindowGeometry& window, const WindowPlacement& saved, int16_t keepSize,
                    int32_t defaultWidth, int32_t defaultHeight, bool remember) {
    float startWidth = keepSize != 0 ? window.Width : static_cast<float>(defaultWidth);
    float startHeight = keepSize != 0 ? window.Height : static_cast<float>(defaultHeight);

    float left = window.Left, top = window.Top, width = startWidth, height = startHeight;
    if (saved.Width != 0 && saved.Height != 0) {
        left = static_cast<float>(saved.Left);
        top = static_cast<float>(saved.Top);
        width = static_cast<float>(saved.Width);
        height = static_cast<float>(saved.Height);
    }

    if (remember) {
        window.Top = top;
        window.Left = left;
        if (height > 0) window.Height = height;
        if (width > 0) window.Width = width;
    } else {
        window.Width = startWidth;
        window.Height = startHeight;
    }
}

void RestoreWindowPlacement(WindowGeometry& window, int16_t index, int16_t keepSize,
                            int32_t /*defaultLeft*/, int32_t /*defaultTop*/, int32_t defaultWidth,
                            int32_t defaultHeight) {
    auto& a = app();
    if (index < 0 || index > 8) return;
    const WindowPlacement& saved = a.WindowPlacements[index];
    ApplyPlacement(window, saved, keepSize, defaultWidth, defaultHeight,
                   a.RememberWindowSizes != 0 && a.StartShiftHeld >= 0);

    // On a single screen a window saved off the screen comes back to its edge. The test
    // looks at the saved values, even when they were not applied above.
    if (screenHooks().HasVirtualScreen()) return;
    if (saved.Left > screenHooks().ScreenWidthTwips() - 100 || saved.Left < 0) window.Left = 0;
    if (saved.Top > screenHooks().ScreenHeightTwips() - 100 || saved.Top < 0) window.Top = 0;
}

void SaveWindowPlacement(const WindowGeometry& window, int16_t index) {
    if (index < 0 || index > 8) return;
    auto& p = app().WindowPlacements[index];
    p.State = window.State;
    if (window.State != 0) return;  // keep the last normal position and size
    p.Left = Twips(window.Left);
    p.Top = Twips(window.Top);
    p.Width = Twips(window.Width);
    p.Height = Twips(window.Height);
}

void ReadWheelZoomSign() {
    auto& a = app();
    a.WheelZoomSign = -1;
    const std::string folder = a.WorkFolder;
    if (folder.empty()) return;
    std::filesystem::path file = std::filesystem::path(folder) / "tmlrun.ata";
    // The outside program's small file: only a regular file of reasonable size is read.
    const platform::WholeFile read =
        platform::ReadRegularFile(file.string(), platform::kMaxSmallFileBytes);
    if (read.fault != platform::FileReadFault::None) return;
    const std::string line = read.bytes.substr(0, read.bytes.find('\n'));
    // The first item as a sequential read takes it: leading blanks skipped, a quoted item
    // without its quotes, else up to the first comma.
    size_t b = line.find_first_not_of(" \t");
    std::string rest = b == std::string::npos ? "" : line.substr(b);
    std::string item;
    if (!rest.empty() && rest[0] == '"')
        item = rest.substr(
            1, rest.find('"', 1) == std::string::npos ? std::string::npos : rest.find('"', 1) - 1);
    else
        item = rest.substr(0, rest.find_first_of(",\r"));
    // Only the first two characters count: "-1", "+1", "1x".
    int16_t sign = ToShort(ParseNumberOf(item.substr(0, 2)));
    if (sign == 1 || sign == -1) a.WheelZoomSign = sign;
}

}  // namespace core
