/*
 * Checks the trailer test on confirmation texts: the last trailer, such as "000003|C_SUM=...",
 * must match the number of data lines and the sum of their bytes. Most inputs start from base, get
 * a trailer from trailer_for and become one text through join. That trailer is worked out here,
 * apart from the code under test, so an error in the tested sum cannot hide in the expected value.
 * Later tests cover the 250-character cut, mode T and reading from disk.
 */
#include "common/checksum.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "support/temp_dir.h"

namespace orb {
namespace {

using lines_t = std::vector<std::string>;

// The last line gets an end too, so a case that needs a text without a final line end appends the
// trailer by hand.
std::string join(const lines_t& lines, const char* eol = "\r\n") {
    std::string out;
    for (const auto& l : lines) out += l + eol;
    return out;
}

// The test's own reckoning of a correct trailer for the given data lines:
// bytes as unsigned values, at most 250 per line, trailing blanks not counted.
std::string trailer_for(const lines_t& data) {
    long long sum = 0;
    for (const auto& l : data) {
        // The cut comes before the blanks are stripped. In the other order, blanks that become
        // trailing only through the cut would still be summed.
        std::string c = l.substr(0, 250);
        while (!c.empty() && c.back() == ' ') c.pop_back();
        // Reading through unsigned char keeps bytes from 0x80 up positive where plain char is
        // signed.
        for (unsigned char ch : c) sum += ch;
    }
    char buf[64];
    // The part before the sum is 13 characters long, as in "000003|C_SUM=", which is why later
    // cases take substr(13) to get the bare sum.
    std::snprintf(buf, sizeof buf, "%06zu|C_SUM=%lld", data.size(), sum);
    return buf;
}

// The D is written as \x44 because a hex escape runs on over following hex digits: a plain D after
// \xD3 would be read as part of that escape.
const lines_t base = {
    "000001|00012345|FILTR OLEJU \xA3\xD3\x44\x8F|0000002000",  // Windows-1250 bytes
    "000002|00054321|KLOCKI|0000004000",
    "000003|00099999|\x8CWIECA|0000001500",
};

lines_t with_trailer(const lines_t& data) {
    lines_t l = data;
    l.push_back(trailer_for(data));
    return l;
}

TEST(check_c_sum, a_hand_computed_trailer) {
    // "000001|AB": 5 * 48 + 49 + 124 + 65 + 66 = 544
    EXPECT_TRUE(check_c_sum_buffer("000001|AB\r\n000001|C_SUM=544\r\n"));
    // The sum is one too low here and the count one too high on the next line, so each is shown to
    // be checked by itself.
    EXPECT_FALSE(check_c_sum_buffer("000001|AB\r\n000001|C_SUM=543\r\n"));
    EXPECT_FALSE(check_c_sum_buffer("000001|AB\r\n000002|C_SUM=544\r\n"));
    auto r = c_sum_scan("000001|AB\r\n000001|C_SUM=544\r\n");
    EXPECT_EQ(r.lines, 1);
    EXPECT_EQ(r.sum, 544);
    EXPECT_TRUE(r.has_trailer);
}

TEST(check_c_sum, the_files_that_pass_and_fail) {
    lines_t two_trailers_last_right = base;
    two_trailers_last_right.push_back("000009|C_SUM=1");
    two_trailers_last_right.push_back(trailer_for(base));
    lines_t two_trailers_last_wrong = with_trailer(base);
    // The count of 3 is right, so only the sum can make this later trailer fail.
    two_trailers_last_wrong.push_back("000003|C_SUM=1");

    lines_t trailing_blanks = base;
    trailing_blanks[1] += "     ";
    lines_t leading_blank = base;
    leading_blank[1] = " " + leading_blank[1];
    lines_t lower_marker = base;
    lower_marker.push_back("000004|c_sum=1");
    // Each of these lines misses the marker by one detail: a colon, no equals sign, no bar. Their
    // trailer counts six lines, so the case passes only if all three are taken as data.
    lines_t near_marker = base;
    near_marker.push_back("000004|C_SUM:1");
    near_marker.push_back("000005|C_SUM");
    near_marker.push_back("000006C_SUM=1");
    // None of these lines may count, because the trailer used with them covers base alone. The
    // last one has the form of a data line but the number zero.
    lines_t headers = {"POTWIERDZENIE", "", "  ", "ABCDEF|x", "000000|zero is no line number"};
    headers.insert(headers.end(), base.begin(), base.end());

    struct tc {
        const char* what;
        std::string file;
        bool passes;
    };
    // Swapped lines pass because a sum does not depend on order. A text without data lines passes
    // without a trailer, while one with data lines needs it. Outside mode T a 000000 trailer is
    // dropped, so base followed by one fails as if it had no trailer.
    const tc cases[] = {
        {"correct", join(with_trailer(base)), true},
        {"bare LF line ends", join(with_trailer(base), "\n"), true},
        {"no line end after the trailer", join(base) + trailer_for(base), true},
        {"a line removed", join({base[0], base[2], trailer_for(base)}), false},
        {"a line repeated", join({base[0], base[1], base[1], base[2], trailer_for(base)}), false},
        {"lines swapped", join({base[1], base[0], base[2], trailer_for(base)}), true},
        {"trailing blanks added", join(trailing_blanks) + trailer_for(base) + "\r\n", true},
        {"a blank added at the start", join(leading_blank) + trailer_for(base) + "\r\n", false},
        {"headers and empty lines", join(headers) + trailer_for(base) + "\r\n", true},
        {"no trailer", join(base), false},
        {"trailer count wrong",
         join(base) + "000004|C_SUM=" + trailer_for(base).substr(13) + "\r\n", false},
        {"a later trailer replaces an earlier one", join(two_trailers_last_right), true},
        {"a wrong later trailer", join(two_trailers_last_wrong), false},
        {"sum after a blank", join(base) + "000003|C_SUM= " + trailer_for(base).substr(13), true},
        {"empty file", "", true},
        {"only line ends", "\r\n\r\n", true},
        {"no line-numbered content", "HEADER\r\nsome text\r\n", true},
        {"count 000000 trailer is dropped", "000000|C_SUM=0\r\n", true},
        {"count 000000 trailer with any sum", "000000|C_SUM=77\r\n", true},
        {"data lines and a 000000 trailer", join(base) + "000000|C_SUM=0\r\n", false},
        {"trailer alone claiming lines", "000001|C_SUM=0\r\n", false},
        {"lower-case marker is a data line", join(with_trailer(lower_marker)), true},
        {"near misses of the marker are data lines", join(with_trailer(near_marker)), true},
    };
    for (const auto& c : cases) EXPECT_EQ(check_c_sum_buffer(c.file), c.passes) << c.what;
}

TEST(check_c_sum, changing_any_one_data_character_fails) {
    const std::string good = join(with_trailer(base));
    ASSERT_TRUE(check_c_sum_buffer(good));
    // The loop stops where the trailer begins, as only data bytes are to be changed.
    const size_t data_end = join(base).size();
    for (size_t i = 0; i < data_end; ++i) {
        // Line ends are skipped because changing one would alter how the text splits into lines,
        // which is another kind of damage.
        if (good[i] == '\r' || good[i] == '\n') continue;
        std::string bad = good;
        // Flipping the lowest bit moves a byte by exactly one, the smallest error a sum can show.
        // It can also turn line number 000001 into 000000, and then the line no longer counts.
        bad[i] = static_cast<char>(bad[i] ^ 0x01);
        EXPECT_FALSE(check_c_sum_buffer(bad)) << "byte " << i;
    }
}

TEST(check_c_sum, bytes_count_as_values_0_to_255) {
    // 0xFF counts 255 (a signed char would count -1).
    const lines_t data = {std::string("000001|") + "\xFF\x80"};
    auto r = c_sum_scan(join(with_trailer(data)));
    EXPECT_EQ(r.sum, 5 * 48 + 49 + 124 + 255 + 128);
    EXPECT_TRUE(r.passes());
}

TEST(check_c_sum, only_the_first_250_characters_count) {
    // The prefix has 7 characters, so 243 letters A fill the line exactly to 250 and the first B
    // stands at index 250.
    std::string long_line = "000001|" + std::string(243, 'A') + std::string(60, 'B');
    ASSERT_EQ(long_line.size(), 310u);
    const std::string trailer = trailer_for({long_line});  // sums the first 250
    std::string after = long_line;
    after[260] = 'C';
    EXPECT_TRUE(check_c_sum_buffer(join({long_line, trailer})));
    EXPECT_TRUE(check_c_sum_buffer(join({after, trailer})));
    std::string last_counted = long_line;
    // Index 249 is the last counted place; A becoming C raises the sum by 2.
    last_counted[249] = 'C';
    EXPECT_FALSE(check_c_sum_buffer(join({last_counted, trailer})));

    // Blanks at the end of the 250 are trailing blanks of the cut line.
    std::string blank_edge = "000001|" + std::string(238, 'A') + "     " + "XYZ";
    EXPECT_TRUE(check_c_sum_buffer(join({blank_edge, trailer_for({blank_edge.substr(0, 245)})})));
}

TEST(check_c_sum, mode_t_counts_every_line_not_blank_at_the_start) {
    // The third line starts with three blanks, yet mode T counts it because its first six
    // characters also hold an X. The trailer says 3 lines, while the default mode finds only
    // base[0], so the same text fails there and with a lower-case "t".
    const lines_t t_data = {"NAGLOWEK", base[0], "   X  tail"};
    const std::string t_file = join(with_trailer(t_data));
    EXPECT_TRUE(check_c_sum_buffer(t_file, "T"));
    EXPECT_FALSE(check_c_sum_buffer(t_file));
    EXPECT_FALSE(check_c_sum_buffer(t_file, "t"));

    // Six blanks at the start: not a data line in either mode.
    const std::string blank_start = join(with_trailer({base[0]})) + "      999999\r\n";
    EXPECT_TRUE(check_c_sum_buffer(blank_start, "T"));
    EXPECT_TRUE(check_c_sum_buffer(blank_start));

    // In mode T a trailer with count 000000 is still a trailer.
    EXPECT_TRUE(check_c_sum_buffer("000000|C_SUM=0\r\n", "T"));
    // Mode T keeps this trailer and compares its 5 with a sum of 0. The default mode drops it and
    // passes.
    EXPECT_FALSE(check_c_sum_buffer("000000|C_SUM=5\r\n", "T"));
    EXPECT_TRUE(check_c_sum_buffer("000000|C_SUM=5\r\n"));
}

TEST(check_c_sum, files) {
    EXPECT_TRUE(check_c_sum(test::fixture("checksum/confirmation_cp1250.txt").string()));
    const std::string fixture =
        test::temp_dir::read(test::fixture("checksum/confirmation_cp1250.txt"));
    EXPECT_EQ(c_sum_scan(fixture).lines, 3);

    test::temp_dir dir;
    std::string damaged = fixture;
    // Only the K is overwritten, 75 becoming 88, so the sum is off by 13. The fixture must contain
    // KLOCKI, or the index would be npos.
    damaged[damaged.find("KLOCKI")] = 'X';
    EXPECT_FALSE(check_c_sum(dir.write("damaged.txt", damaged).string()));
    EXPECT_TRUE(check_c_sum(dir.write("empty.txt", "").string()));
    // An empty file passes but a missing one fails, so a file that is not there is not mistaken
    // for one without data.
    EXPECT_FALSE(check_c_sum((dir.path() / "missing.txt").string()));
    EXPECT_FALSE(check_c_sum(dir.str()));  // a folder is no file that passes
}

}  // namespace
}  // namespace orb
