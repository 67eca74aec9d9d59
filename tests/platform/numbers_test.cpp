/*
 * Checks the VB-style numeric conversions: val parsing of decimal, exponent, &H and &O text; cint
 * and clng rounding and their range; and number-to-text formatting. The errorOf results are
 * compared with 6, the overflow number these calls raise.
 */
#include "tests/support/vb_error_of.h"
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/vb_error.h"

using namespace platform;

using testsupport::errorOf;

// Spaces between digits are skipped, so "1 2" is 12. Parsing stops at the first character that
// cannot continue the number, and keeps the value read so far.
TEST(Numbers, Val) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"12", 12},
        {"  12", 12},
        {"\t\r\n7", 7},
        {"1 2", 12},
        {" 1 2 3 ", 123},
        {"-5", -5},
        {"+5", 5},
        {"- 5", -5},
        {"--5", 0},
        {"  -3.5x", -3.5},
        {"3.5.6", 3.5},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"1E-2", 0.01},
        {"1D2", 100},
        {"1d+2", 100},
        {"1e", 1},
        {"1e+", 1},
        {"2e3x", 2000},
        {"1,000", 1},
        {"12abc3", 12},
        {"&H666666", 6710886},
        {"&HFFFF", -1},
        {"&hff", 255},
        {"&H7FFF", 32767},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&H80000012", -2147483630},
        {"&HFFFFFFFF", -1},
        {"&HZ", 0},
        {"&O17", 15},
        {"&o177777", -1},
        {"&", 0},
        {"&X12", 0},
        {"&H 1F", 31},
        {"1e-400", 0},
    };
    // &H text of up to four digits is read as 16-bit signed, so &HFFFF is -1 and &H8000 is -32768.
    // &H10000 moves to the 32-bit range, where &HFFFFFFFF is again -1.
    for (const auto& c : cases) EXPECT_EQ(val(c.text), c.value) << '"' << c.text << '"';
    // More than 32 bits of hex, or an exponent past double range, raises 6, while 1e-400 quietly
    // becomes 0.
    EXPECT_EQ(errorOf([] { val("&H100000000"); }), 6);
    EXPECT_EQ(errorOf([] { val("1e400"); }), 6);
}

// Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. -32767.5 goes to -32768, which
// still fits cint.
TEST(Numbers, BankersRounding) {
    struct Case {
        double x;
        int expect;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2},   {3.5, 4},         {-0.5, 0},          {-1.5, -2},         {-2.5, -2},
                 {2.4, 2}, {2.6, 3}, {-2.6, -3}, {32767.4, 32767}, {-32768.5, -32768}, {-32767.5, -32768}, {0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(cint(c.x), c.expect) << c.x;
        EXPECT_EQ(clng(c.x), c.expect) << c.x;
    }
    EXPECT_EQ(clng(2147483646.5), 2147483646);
    // At clng's low end, -2147483648.5 rounds to the even -2147483648, which is still in range.
    EXPECT_EQ(clng(-2147483648.5), -2147483648);
}

TEST(Numbers, Overflow) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // 32767.5 overflows because it rounds to the even 32768; NaN and both infinities raise 6 as
    // well.
    for (double x : {32767.5, 32768.0, -32768.6, -32769.0, nan, inf, -inf})
        EXPECT_EQ(errorOf([&] { cint(x); }), 6) << x;
    for (double x : {2147483647.5, -2147483648.6, 1e10, nan, inf}) EXPECT_EQ(errorOf([&] { clng(x); }), 6) << x;
}


TEST(Numbers, Format) {
    struct Case {
        double x;
        const char* text;
    } cases[] = {
        {0, "0"},           {-0.0, "0"},        {5, "5"},     {-5, "-5"},       {123456789012345, "123456789012345"},
        {1e15, "1E+15"},    {1e20, "1E+20"},    {0.5, "0.5"}, {-2.25, "-2.25"}, {1.0 / 3, "0.333333333333333"},
        {0.1 + 0.2, "0.3"}, {2.5e-7, "2.5E-07"}};
    // Fifteen significant digits are printed, so 0.1+0.2 shows 0.3. From 1e15, and at 2.5e-7, the
    // exponent form with a sign and two digits is used, and negative zero prints as 0.
    for (const auto& c : cases) EXPECT_EQ(formatNumber(c.x), c.text) << c.x;
    EXPECT_EQ(cstr(42), "42");
    EXPECT_EQ(cstr(-7), "-7");
}
