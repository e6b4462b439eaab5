// The cases that tell roundings apart, shared by every test of a path that
// rounds an amount (common helpers, store fields, dBase writer, record files),
// so all of them are held to the same answers.
//
// std::round(x * 10^d) / 10^d gives 1.00 for 1.005, 2.67 for 2.675 and 1.25
// for 1.255; printf("%.2f") gives 0.12 for 0.125; rounding the shortest
// decimal form gives 3.4 for 1.15 * 3 (3.4499999999999997). All are wrong for
// an amount.
#pragma once

namespace orb::test {

struct rounding_case {
    double x;
    int decimals;
    double want;
    const char* text;  // fixed_text of x; "" where the text is checked apart
};

inline constexpr rounding_case rounding_cases[] = {
    {1.005, 2, 1.01, "1.01"},
    {2.675, 2, 2.68, "2.68"},
    {0.125, 2, 0.13, "0.13"},
    {1.255, 2, 1.26, "1.26"},
    {0.285, 2, 0.29, "0.29"},
    {4.35 * 0.5, 2, 2.18, "2.18"},  // a price times a quantity landing on a half
    {1.15 * 3, 1, 3.5, "3.5"},
    {-1.005, 2, -1.01, "-1.01"},
    {-2.675, 2, -2.68, "-2.68"},
    {-0.125, 2, -0.13, "-0.13"},
    {-0.004, 2, 0, "0.00"},  // no "-0.00"
    {1.0049, 2, 1.00, "1.00"},
    {0.0049, 2, 0, "0.00"},
    {12345678.005, 2, 12345678.01, "12345678.01"},
    {123456789.125, 2, 123456789.13, "123456789.13"},
    {-123456789.125, 2, -123456789.13, "-123456789.13"},
    {99999999.995, 2, 100000000, "100000000.00"},
    {1e15, 2, 1e15, "1000000000000000.00"},
    // Thousandths, as quantities and prices travel to the supplier.
    {1.0005, 3, 1.001, "1.001"},
    {1.2345, 3, 1.235, "1.235"},
    {0.0005, 3, 0.001, "0.001"},
    {-1.2345, 3, -1.235, "-1.235"},
    {2.0004, 3, 2.000, "2.000"},
    // Whole numbers and more decimals.
    {123.5, 0, 124, "124"},
    {-0.5, 0, -1, "-1"},
    {0.4, 0, 0, "0"},
    {4.2345, 6, 4.2345, "4.234500"},
    {1.0000005, 6, 1.000001, "1.000001"},
};

}  // namespace orb::test
