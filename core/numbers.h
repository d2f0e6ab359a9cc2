#pragma once
// Number services: conversions, parsing, safe arithmetic and report formats.
//
// Conversions of a float to an integer round to the nearest integer with ties to even and
// raise the run-time overflow error outside the target range.
//
// Display formats round at the last shown decimal with ties away from zero, judged on the
// value's own decimal form: a single by its 7 significant digits, a double by its 15. So the
// single 2.675 (stored as 2.67499995...) shows as "2.68" with two decimals, as a reader of
// "2.675" expects. A value that rounds to zero is shown without a minus sign ("0.0").
// Widths are in CP932 bytes (see core/text.h).
#include <cstdint>
#include <string>
#include <vector>

namespace core {

int16_t ToShort(double x);
int32_t ToLong(double x);
// A double as a single; beyond the single range (either sign) the overflow error, as for the
// integers.
float ToSingle(double x);
// The largest number a file gives back as it stands: ParseNumber gives 1e30 for any number
// above it. A box keeps no single above kLargestReadSingle (core::TypedSingle), so that what a
// box keeps survives its save.
inline constexpr double kLargestReadNumber = 1e30;
inline constexpr float kLargestReadSingle = static_cast<float>(kLargestReadNumber);
// A number read from a file into a single-precision item: above 1e30 it is 1e30, as
// ParseNumber caps it; what a single cannot hold otherwise (a negative number beyond its range)
// is the overflow error of ToSingle. Never an infinity.
float CappedSingle(double x);

// ---- Parsing ----

// The value of a typed text. The text is first normalised in place (full-width digits, "．",
// "。" and the full-width blank to ASCII), then read: blanks, tabs and line feeds are ignored
// anywhere; an optional sign, digits, "." and digits, an exponent "E"/"e"; "&H"/"&O" read a
// hexadecimal / octal integer; reading stops at the first character that cannot continue the
// number, and a text that does not start with one gives 0. Values above 1e30 give 1e30;
// negative values are not capped (below the double range: the lowest double).
double ParseNumber(std::string& text);
// Same on a copy, for callers that do not want their text normalised.
double ParseNumberOf(const std::string& text);
// A number item of a result file, as a single within -1e30..1e30 (ParseNumberOf otherwise).
// Stars, which older releases wrote for a value too long for its form (a ratio over a zero
// capacity), read as 1e30: a value beyond any capacity, never 0 (a pass).
float ParseResultItem(const std::string& token);
// The number as written, without the cap: beyond the double range it is an infinity. For the
// boxes, which refuse what their item cannot hold instead of storing the cap.
double ParseNumberUncapped(const std::string& text);
// "０".."９", "．", "。" and "　" to their ASCII forms; in place and as result.
std::string NormaliseNumberText(std::string& text);
// NormaliseNumberText and also "＝", "：", "＋" to "=", ":", "+"; in place and as result.
std::string NormaliseDigits(std::string& text);
// The n-th (from 1) field of the trimmed text between single blanks ("10  20": field 2 is
// empty), read by ParseNumber and converted to short. An empty or missing field gives 0.
int16_t IntegerField(const std::string& text, int32_t n);
// The blank-separated numbers of the text (runs of blanks are one separator) as longs / singles
// into values[0..count-1]; the vector grows when it is too small. Returns the count.
int16_t SplitIntegers(const std::string& text, std::vector<int32_t>& values);
int16_t SplitNumbers(const std::string& text, std::vector<float>& values);
// The number formed by the digits of the text in order ("X12A3" gives 123); the other
// characters are returned through rest. Full-width digits count as digits. At most 21 digits
// are taken; a number beyond the long range is an overflow.
int32_t SplitDigits(const std::string& text, std::string& rest);

// ---- Safe arithmetic ----

// 0 when |a| < 1e-20; else 1e30 (positive) when |b| < 1e-20; else a / b.
float SafeDivide(float a, float b);
// |x| < 1e-20: what the safe divisions take for zero.
bool IsVanishing(float x);
// A check ratio demand / capacity: 0 when |demand| < 1e-20; else 1e30 (fails every check)
// when the capacity is below 1e-20, 0 or negative alike (a strength or section of no size
// bears nothing, whatever its sign); else demand / capacity, as SafeDivide gives it.
float CapacityRatio(float demand, float capacity);
// a / b when both |a| and |b| are at least 1e-20; else 0.
float SafeDivideZero(float a, float b);
// As SafeDivide in double; the magnitudes are compared in single precision.
double SafeDivideDouble(double a, double b);
// N to kN.
float DivideBy1000(float a);

// ---- Clamps, roundings, extremes ----

int32_t ClampToShortRange(double x);  // to -9999..9999, else rounded (ties to even)
int32_t ClampToLongRange(double x);   // to -9999999..9999999, else rounded
int16_t ToShortOrZero(double x);      // 0 above 32767; overflow below -32768
// The smallest integer not below x; 32767 with the sign of x when |x| > 32765.
int16_t CeilToShort(float x);
// x rounded up to the next multiple of 10; x itself when polygonFloorDivision is set (the
// calculation state's floor-division mode). Overflow when the multiple leaves the short range,
// checked in either mode.
float CeilToTen(float x, bool polygonFloorDivision);
int16_t MaxShort(int16_t a, int16_t b);
int32_t MaxLong(int32_t a, int32_t b);
int16_t MinShort(int16_t a, int16_t b);
int32_t MinLong(int32_t a, int32_t b);
float MaxSingle(float a, float b);
// Of two values the one larger in size, sign kept; the first when they are equal in size.
float LargerInSize(float a, float b);
float MinSingle(float a, float b);
void SwapShorts(int16_t& a, int16_t& b);
void SwapLongs(int32_t& a, int32_t& b);

// ---- Formatting ----

// The value with `decimals` fixed decimals ("0.00" for 2), rounded ties away from zero on the
// value's 7 (single) or 15 (double) significant digits. A value that is not finite gives 40 "*".
std::string FormatSingleFixed(float v, int32_t decimals);
std::string FormatDoubleFixed(double v, int32_t decimals);

// The significant digits of a single (seven) or a double (fifteen), the exact value rounded to
// nearest with ties to even as std::to_chars gives them in scientific form, as one number q
// with its decade: q / 10^6 x 10^decade (q / 10^14 for a double), q of exactly that many
// digits, 0 for zero. False where the short way does not answer (magnitudes below 1e-4 or from
// 1e9 on, values that are not finite): ask std::to_chars there.
bool SingleDigits7(float v, uint64_t& digits, int& decade);
bool DoubleDigits15(double v, uint64_t& digits, int& decade);

namespace detail {
// FormatSingleFixed through the value's decimal form alone, the way every value went before
// the short path for common values and decimals; kept so that tests can hold the two together.
std::string SingleFixedByDecimalForm(float v, int32_t decimals);
// The same for FormatDoubleFixed.
std::string DoubleFixedByDecimalForm(double v, int32_t decimals);
}  // namespace detail

// A formatted number cut to width bytes: when the first width+1 bytes hold a ".", the first
// width bytes right-aligned (decimals are dropped by cutting, not by rounding again); otherwise
// width "*" (at most 40).
std::string FitNumberText(const std::string& text, int32_t width);
std::string FitNumberTextLeft(const std::string& text, int32_t width);

std::string FormatInteger(int16_t v);
std::string FormatShortRight(int16_t v, int32_t w);  // 32767 gives w "*"
std::string FormatIntRight(float v, int32_t w);
std::string FormatRight1(float v, int32_t w);
std::string FormatRight2(float v, int32_t w);
std::string FormatRight3(float v, int32_t w);
std::string FormatFit4(float v, int32_t w);
std::string FormatFit2(float v, int32_t w);  // left-aligned
// The "Kilo" formats show v / 1000 (N to kN).
std::string FormatKiloFit1(float v, int32_t w);
std::string FormatKiloFit2(float v, int32_t w);
std::string FormatKiloRight2(float v, int32_t w);
std::string FormatKiloRight3(float v, int32_t w);
std::string FormatKiloIntRight(float v, int32_t w);
std::string FormatPositiveKiloFit3(float v, int32_t w);  // w blanks when v <= 0
std::string FormatKiloFit3OrEmpty(float v, int32_t w);   // "" when |v / 1000| < 0.0001
// Up to n decimals without trailing zeros: "12", "12.5" (Trim) or "12.0", "12.5".
std::string FormatUpToDecimalsTrim(float v, int32_t n);
std::string FormatUpToDecimals(float v, int32_t n);
// FormatUpToDecimals(v, n) added to the end of `out`.
void AppendUpToDecimals(std::string& out, float v, int32_t n);
// As FormatUpToDecimals, but the whole number however long it is, never stars: the form of an
// item of a file, which has no width to keep and is read back as a number. An infinity is
// written as 1e30 with its sign, and not a number as 1e30 (beyond every capacity).
std::string FormatUpToDecimalsInFull(float v, int32_t n);
void AppendUpToDecimalsInFull(std::string& out, float v, int32_t n);
// Exactly n decimals ("12" for n = 0). Each of these three gives "*****" for 26 characters or more.
std::string FormatFixedDecimals(float v, int32_t n);

// Section number of a three-digit code: 120 gives "1.2. ", 305 "3. ", 0 " ".
std::string SectionNumberText(int16_t code);
// A code read as four hex digits: 0x3621 gives "3.6.2. (a)", 0x3021 "3.2. (a)".
std::string HexDigits(int16_t code);

// ---- Clock and floating-point guard ----

// Seconds since local midnight, with milliseconds.
float ClockSeconds();
// Raises the run-time error of a pending floating-point overflow (6), division by zero (11) or
// invalid operation (6), and clears the flags so that the next check starts afresh.
void CheckFloatState();
// Forgets pending floating-point flags raised before a run (drawing, the windows), so that the
// run's checks see only its own.
void ClearFloatState();

}  // namespace core
