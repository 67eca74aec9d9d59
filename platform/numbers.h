#pragma once
// The number rules the data files and the forms are written for: reading a number from the
// start of a text, rounding to 16 and 32 bits, and writing a number as text.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The number a text begins with: blanks (space, tab, CR, LF) are skipped anywhere; a sign, digits,
// one decimal point and an exponent ("E" or "D", optionally signed) are read up to the first
// character that cannot continue the number; no number gives 0. "&H"/"&O" read hex/octal digits
// as a signed 16-bit value when they fit in 16 bits, else a signed 32-bit one; more than 32 bits,
// or a decimal past the range of a double, is error 6.
double val(std::string_view text);
// Round half to even; out of range or NaN raises error 6.
std::int16_t cint(double x);
std::int32_t clng(double x);
// A number as text: integers plainly, others with up to 15 significant digits ("0.5", "1E+20").
std::string formatNumber(double x);
std::string cstr(long n);

}  // namespace platform
