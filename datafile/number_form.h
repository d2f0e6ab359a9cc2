#pragma once
// The number form of the project data file.
//
// A number is written as its sign place (one blank, or "-"), its digits and one blank.
// Singles carry at most 7 significant digits, doubles at most 15; there is no "0" before
// the decimal point (".5"), no trailing zeros and no trailing point ("2"). Magnitudes that
// the plain form cannot show within those digits use the exponent form "1E+08", "1.5E-07".
// The reader accepts every form a user or an older program may have put in a file.
#include <optional>
#include <string>
#include <string_view>

namespace datafile {

// Digits of a value without the sign place and the trailing blank: "-.5", "2", "1E+08".
// `significant` is 7 for singles and 15 for doubles; the one rule for both lives here.
std::string FormatDataNumber(double value, int significant);
inline std::string FormatDataSingle(float value) {
    return FormatDataNumber(value, 7);
}
inline std::string FormatDataDouble(double value) {
    return FormatDataNumber(value, 15);
}

// The general form of a single: at most 7 significant digits, no "0" before the point
// (".5", "-.25"), plain for magnitudes from 1E-04 up to below 1E+07, otherwise the exponent
// form "1.5E+07", "2.5E-05"; zero is "0".
std::string FormatGeneralSingle(float value);

// The whole print form of one number: sign place, digits, one blank (" 2 ", "-.5 ").
std::string PrintFormSingle(float value);
std::string PrintFormDouble(double value);
std::string PrintFormGeneralSingle(float value);
std::string PrintFormInteger(long long value);

// Parses one numeric field: optional sign, digits with an optional ".", an optional
// exponent (E or D, optional sign, digits); blanks around it are allowed. An empty field
// is 0, as a sequential read gives it. Nothing on a field that is not a number.
std::optional<double> ParseDataNumber(std::string_view field);

}  // namespace datafile
