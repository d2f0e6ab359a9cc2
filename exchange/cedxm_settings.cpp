/*
 * Holds the one set of CEDXM import settings of the process and fills it from a CP932 text file of
 * key=value lines. A read first puts the settings back to their defaults, then applies the file
 * line by line, each converted to UTF-8 before its key is compared with the Japanese literals. A
 * line that breaks a bound ends the reading, and what earlier lines set stays in force. Nothing
 * loads on first use: until a read is made, cedxmSettings() gives the defaults.
 */
#include "exchange/cedxm_settings.h"

#include <cmath>
#include <cstdint>

#include "core/paths.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "core/numbers.h"
#include "core/text.h"
#include "exchange/jww_reader.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace exchange {

CedxmSettings& cedxmSettings() {
    static CedxmSettings settings;
    return settings;
}

namespace {

// One line of the settings file applied; false when the reading must end here.
bool ApplySettingsLine(std::string line, CedxmSettings& s) {
    line = core::StripComment(line);
    // Blanks go from the whole line, so "横架材 = 2" and "横架材=2" are the same.
    line = core::RemoveCharacter(line, " ");
    line = core::RemoveCharacter(line, "\t");
    const size_t eq = line.find('=');
    if (line.empty() || eq == std::string::npos) return true;
    const std::string keyPart = line.substr(0, eq);
    std::string valuePart = line.substr(eq + 1);
    // Only the text between the first and the second '=' counts: "壁=1=2" gives 1.
    const size_t second = valuePart.find('=');
    if (second != std::string::npos) valuePart = valuePart.substr(0, second);
    // Every digit of the key belongs to the index; the key is compared without them.
    std::string key;
    long long index = 0;
    int digits = 0;
    for (char c : keyPart) {
        if (c >= '0' && c <= '9') {
            // At most 18 digits keep the index within long long, so the product below cannot
            // overflow before the check against 32767.
            if (++digits > 18) return false;
            index = index * 10 + (c - '0');
        } else {
            key += c;
        }
    }
    if (index > 32767) return false;
    const double value = std::nearbyint(core::ParseNumber(valuePart));
    // Written as a negation so that NaN is refused too; the range must hold before the cast, which
    // is undefined for a double that does not fit.
    if (!(value >= -32768 && value <= 32767)) return false;
    const auto v = static_cast<int16_t>(value);
    if (key == "筋かい") {
        s.BraceMode = v;
    } else if (key == "柱材") {
        s.ColumnMode = v;
    } else if (key == "柱材.種類.コード") {
        // "柱材.種類.コード3" arrives here with index 3; a key without digits sets element 0.
        if (index > 16) return false;
        s.ColumnKindFilter[static_cast<size_t>(index)] = v;
    } else if (key == "柱材.小屋束レベル差") {
        s.StrutLevelTolerance = v;
    } else if (key == "横架材") {
        s.BeamMode = v;
    } else if (key == "横架材.種類.コード") {
        if (index > 14) return false;
        s.BeamKindFilter[static_cast<size_t>(index)] = v;
    } else if (key == "壁") {
        s.WallMode = v;
    } else if (key == "耐力壁") {
        s.BearingWallMode = v;
    }
    // An unknown key is passed over, but its index and value have already had to meet the bounds
    // above.
    return true;
}

}  // namespace

void ReadCedxmSettingsFrom(const std::string& path) {
    auto& s = cedxmSettings();
    s = CedxmSettings{};
    // A few dozen lines; anything near the bound is not this file.
    constexpr uint64_t kMaxSettingsBytes = 1u << 20;
    const platform::WholeFile file = platform::ReadRegularFile(path, kMaxSettingsBytes);
    if (file.fault == platform::FileReadFault::Missing) return;
    if (file.fault != platform::FileReadFault::None) {
        platform::ui().MessageBox("設定ファイルを読み込めないので、既定の設定を使います。\r\n" +
                                      core::FileReadFaultText(file.fault) + "\r\n(" + path + ")",
                                  core::app().ProgramTitle, platform::BoxButtons::Ok,
                                  platform::BoxIcon::Warning);
        return;
    }
    const std::string& bytes = file.bytes;
    // Cutting at '\n' before the conversion is sound, since no second byte of a CP932 character
    // has that value.
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) end = bytes.size();
        std::string raw = bytes.substr(at, end - at);
        at = end + 1;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        if (!ApplySettingsLine(core::Cp932ToUtf8(raw), s)) return;
    }
}

void ReadCedxmSettings() {
    ReadCedxmSettingsFrom(core::app().AppFolder + "CEDXMr.TDF");
}

}  // namespace exchange
