// Listing and path helpers of the FTP client: size parsing (64-bit),
// machine-readable and bare-name listings, the bare-name rule, request
// addresses and the transfer log line.
#include "transfer/ftp_listing.h"

#include <gtest/gtest.h>

#include "transfer/ftp_path.h"
#include "transfer/transfer_log.h"

namespace orb::transfer {
namespace {

// The whole text must be digits: a sign, a blank or a trailing letter gives nullopt, as does empty
// text. The largest 64-bit value is 9223372036854775807, so the 19 nines do not fit while the 18
// nines do.
TEST(ftp_size, parses_full_64_bit_sizes_and_rejects_the_rest) {
    struct {
        const char* text;
        std::optional<std::int64_t> want;
    } cases[] = {
        {"0", 0},
        {"4294967295", 4294967295LL},
        {"4294967296", 4294967296LL},  // exactly 4 GiB: needs the high half
        {"5000000000", 5000000000LL},
        {"999999999999999999", 999999999999999999LL},
        {"9999999999999999999", std::nullopt},  // would overflow: refused, not wrapped
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"12a", std::nullopt},
        {" 12", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_size(c.text), c.want) << c.text;
}

// The size follows the code 213 and a blank, with or without a line end. "2134" has no blank after
// the code, so it is not read as size 4.
TEST(ftp_size, reads_the_size_reply) {
    EXPECT_EQ(parse_size_reply("213 6442450944\r\n"), 6442450944LL);
    EXPECT_EQ(parse_size_reply("213 17"), 17);
    EXPECT_EQ(parse_size_reply("550 not a plain file"), std::nullopt);
    EXPECT_EQ(parse_size_reply("2134"), std::nullopt);
}

// The first blank in a line ends the facts and the rest is the name, which is why blanks and
// semicolons inside a name survive. Fact names and type values are read without regard to case.
TEST(ftp_mlsd, reads_types_sizes_and_names_in_server_order) {
    const std::string body =
        "type=cdir;perm=el; .\r\n"
        "type=pdir;perm=el; ..\r\n"
        "type=file;size=5368709120;modify=20240101000000; big.dbf\r\n"
        "Type=DIR;Size=4096; 20240101_zam\r\n"
        "type=file;size=12; name with  blanks;and semicolon.txt\r\n"
        "garbage-without-blank\r\n"
        "type=OS.unix=slink:/etc;size=9; link\n"
        "type=file; nosize.ans\n";
    const auto e = parse_mlsd(body);
    // Eight lines give five entries: the folder itself, its parent and the line without a blank
    // are dropped.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].name, "big.dbf");
    EXPECT_FALSE(e[0].is_dir);
    EXPECT_EQ(e[0].size, 5368709120LL);
    EXPECT_EQ(e[1].name, "20240101_zam");
    EXPECT_TRUE(e[1].is_dir);
    EXPECT_EQ(e[2].name, "name with  blanks;and semicolon.txt");
    EXPECT_EQ(e[2].size, 12);
    EXPECT_EQ(e[3].name, "link");
    // A type that is not a directory, such as this link, counts as a file.
    EXPECT_FALSE(e[3].is_dir);
    EXPECT_EQ(e[4].name, "nosize.ans");
    // An absent size stays nullopt instead of 0, so it can be told from an empty file.
    EXPECT_EQ(e[4].size, std::nullopt);
}

// Only line ends separate names, so "c d.ans" stays whole. Empty lines yield nothing, and the last
// name needs no line end.
TEST(ftp_nlst, one_name_a_line_either_line_end) {
    EXPECT_EQ(parse_nlst("a.dbf\r\nb.drl\n\r\n\nc d.ans"),
              (std::vector<std::string>{"a.dbf", "b.drl", "c d.ans"}));
    EXPECT_TRUE(parse_nlst("").empty());
}

// Two dots in a row are refused anywhere, even in "a..b", but a single leading dot passes. Control
// characters including 0x7f are refused, while the UTF-8 bytes of accented letters are accepted.
TEST(ftp_names, only_bare_names_pass) {
    struct {
        const char* name;
        bool ok;
    } cases[] = {
        {"20240101120000_00001234_000123.zmp", true},
        {"name with blank.txt", true},
        {"zażółć.txt", true},
        {".hidden", true},
        {"", false},
        {".", false},
        {"..", false},
        {"a..b", false},
        {"../etc", false},
        {"sub/file", false},
        {"/abs", false},
        {"sub\\file", false},
        {"line\nbreak", false},
        {"cr\r", false},
        {"tab\tname", false},
        {"del\x7f", false},
    };
    for (const auto& c : cases) EXPECT_EQ(listing_name_ok(c.name), c.ok) << c.name;
}

// A valid port in the host text wins over the given one: "ftp.example.com:2100" with 21 yields
// 2100. If the part after the colon is 0, too large or not a number, the text stays whole and the
// given port is used. An unbracketed "::1" is an address, so its last 1 is not taken for a port.
TEST(ftp_path, host_names_a_port_or_takes_the_given_one) {
    struct {
        const char* host;
        int port;
        const char* want_host;
        int want_port;
    } cases[] = {
        {"ftp.example.com", 0, "ftp.example.com", 0},
        {"ftp.example.com", 2121, "ftp.example.com", 2121},
        {"ftp.example.com:2100", 21, "ftp.example.com", 2100},
        {"127.0.0.1:0", 21, "127.0.0.1:0", 21},
        {"host:99999", 21, "host:99999", 21},
        {"host:21x", 21, "host:21x", 21},
        {"[::1]:2121", 0, "[::1]", 2121},
        {"::1", 21, "::1", 21},
    };
    for (const auto& c : cases) {
        const host_port hp = split_host(c.host, c.port);
        EXPECT_EQ(hp.host, c.want_host) << c.host;
        EXPECT_EQ(hp.port, c.want_port) << c.host;
    }
}

// Characters such as @, /, ? and # would change how the request address is split up, so a host
// containing them is refused. Brackets must enclose something and close at the very end.
TEST(ftp_path, only_host_names_pass_as_hosts) {
    struct {
        const char* host;
        bool ok;
    } cases[] = {
        {"ftp.example.com", true},
        {"127.0.0.1", true},
        {"ftp-1.dostawca_x.pl", true},
        {"[::1]", true},
        {"[fe80::1]", true},
        {"", false},
        {"user:pw@host", false},
        {"host/path", false},
        {"host?x", false},
        {"host#x", false},
        {"ho st", false},
        {"[::1", false},
        {"[]", false},
        {"[::1]x", false},
        {"host\r\nUSER x", false},
    };
    for (const auto& c : cases) EXPECT_EQ(host_name_ok(c.host), c.ok) << c.host;
}

// Blanks around the host are trimmed, and slashes inside the path stay as separators. A leading
// slash becomes %2F, which makes the path start at the server's root instead of the login folder.
// Encoding works byte by byte, so ż gives two escapes.
TEST(ftp_path, request_address_encodes_the_path) {
    ftp_config cfg;
    cfg.host = "  ftp.example.com ";
    cfg.port = 21;
    cfg.user = "u";
    cfg.password = "p";
    EXPECT_EQ(ftp_url(cfg, ""), "ftp://ftp.example.com:21/");
    EXPECT_EQ(ftp_url(cfg, "kat/000123/a b#1%.zmc"),
              "ftp://ftp.example.com:21/kat/000123/a%20b%231%25.zmc");
    EXPECT_EQ(ftp_url(cfg, "/kat/x.dbf"), "ftp://ftp.example.com:21/%2Fkat/x.dbf");
    EXPECT_EQ(ftp_url(cfg, "ż"), "ftp://ftp.example.com:21/%C5%BC");
    // With no port configured, the one written in the host text ends up in the address.
    cfg.port = 0;
    cfg.host = "h:2000";
    EXPECT_EQ(ftp_url(cfg, "a"), "ftp://h:2000/a");
}

TEST(ftp_path, control_characters_never_reach_a_command) {
    EXPECT_TRUE(remote_path_ok("kat/000123/a b.zmc"));
    EXPECT_FALSE(remote_path_ok("a.zmc\r\nDELE other"));
    // The explicit length keeps the zero byte and what follows; built from the bare literal, the
    // string would end after "a".
    EXPECT_FALSE(remote_path_ok(std::string("a\0b", 3)));
}

// The folder keeps its closing slash, so folder plus name gives the input back. Either part may be
// empty.
TEST(ftp_path, split_remote_folder_and_name) {
    EXPECT_EQ(split_remote("kat/000123/a.zmc").folder, "kat/000123/");
    EXPECT_EQ(split_remote("kat/000123/a.zmc").name, "a.zmc");
    EXPECT_EQ(split_remote("a.zmc").folder, "");
    EXPECT_EQ(split_remote("/a.zmc").folder, "/");
    EXPECT_EQ(split_remote("kat/").name, "");
}

TEST(transfer_log, one_line_with_tabs_and_no_secret) {
    const date_time t{2024, 3, 7, 9, 5, 1};
    EXPECT_EQ(transfer_log_line(t, "GET", "kat/a.dbf", "/d/import/a.dbf", "ok", 5000000000LL, "pw"),
              "2024.03.07 09:05:01\tGET\tkat/a.dbf\t/d/import/a.dbf\tok\t5000000000\n");
    // The last argument is the password, and each occurrence in the text is replaced by ***. The
    // line break in "y\nz" becomes a question mark, leaving the closing one as the only line end.
    const std::string line = transfer_log_line(
        t, "PUT", "x", "y\nz", "failed: Access denied for Tajne!haslo twice Tajne!haslo", 0,
        "Tajne!haslo");
    EXPECT_EQ(line.find("Tajne!haslo"), std::string::npos);
    EXPECT_NE(line.find("failed: Access denied for *** twice ***"), std::string::npos);
    EXPECT_NE(line.find("y?z"), std::string::npos);
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
}

}  // namespace
}  // namespace orb::transfer
