// The confirmations intake against a real FTP server: files in the
// customer's folder fetched, checked, removed there and read into ZAM_PART
// and ZAM_POTW, then moved to "import/old" as "._mp"; a copy failing the
// checksum deleted locally and left on the server; an unreadable file kept;
// another customer's file left alone; an order the archive lacks.
#include "orders/confirmations.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "formats/record_xml.h"
#include "support/transfer_folder.h"

namespace orb::test {
namespace {

namespace fs = std::filesystem;

struct line {
    double licz_porz;
    std::string kod_prod;
    double ilosc;  // thousandths
    double indeks;
};

long long byte_sum(const std::string& s) {
    long long n = 0;
    for (unsigned char c : s) n += c;
    return n;
}

// A confirmation as the supplier writes it: the record file of its lines
// with a checksum record, and inside the root the line-numbered text of the
// lines with the "C_SUM=" trailer that check_c_sum reads. spoil: a wrong sum.
std::string confirmation(const std::vector<line>& lines, bool spoil = false) {
    formats::record_table t;
    t.name = "t_zmp";
    t.fields = {{"licz_porz", 'N', 6, 0},
                {"kod_prod", 'C', 20, 0},
                {"ilosc", 'N', 12, 0},
                {"indeks", 'N', 8, 0}};
    std::string text;
    long long sum = 0;
    char buf[64];
    for (const auto& l : lines) {
        t.rows.push_back({l.licz_porz, l.kod_prod, l.ilosc, l.indeks});
        std::snprintf(buf, sizeof buf, "%06d|%s|%.0f", int(l.licz_porz), l.kod_prod.c_str(),
                      l.ilosc);
        sum += byte_sum(buf);
        text += std::string(buf) + "\r\n";
    }
    if (spoil) ++sum;
    std::snprintf(buf, sizeof buf, "%06d|C_SUM=%lld", int(lines.size()), sum);
    text += std::string(buf) + "\r\n";
    t.rows.push_back({0.0, "C_SUM=" + std::to_string(sum), 0.0, 0.0});
    auto xml = formats::write_record_xml(t);
    EXPECT_TRUE(xml) << xml.message();
    std::string s = xml ? *xml : "";
    const auto end = s.rfind("</orb_records>");
    EXPECT_NE(end, std::string::npos);
    if (end != std::string::npos) s.insert(end, text);
    return s;
}

const date_time k_order_time{2012, 3, 2, 9, 5, 3};
const date_time k_order_day{2012, 3, 2};
const char* const k_stem = "20120302090503_000007_000123";

struct confirmations : ::testing::Test {
    transfer_folder f;

    void SetUp() override {
        f.add("ZAM_ARCH", {{{"DATA", k_order_day}, {"NUM_EWID", 7.0}, {"TIME_REJ", k_order_time}}});
        f.add("ZAM_PART", {{{"DATA", k_order_day},
                            {"NUM_EWID", 7.0},
                            {"TIME_REJ", k_order_time},
                            {"KOD_PROD", std::string("AAA-1")},
                            {"NAZWA", std::string("Tarcza")},
                            {"CENA", 10.5},
                            {"ILOSC", 3.0},
                            {"LICZ_PORZ", 1.0}},
                           {{"DATA", k_order_day},
                            {"NUM_EWID", 7.0},
                            {"TIME_REJ", k_order_time},
                            {"KOD_PROD", std::string("BBB-2")},
                            {"NAZWA", std::string("Klocki")},
                            {"CENA", 4.0},
                            {"ILOSC", 1.0},
                            {"LICZ_PORZ", 2.0}}});
    }

    std::string remote_zmp(const std::string& stem) { return "dane/000123/" + stem + ".zmp"; }
};

TEST_F(confirmations, fetched_deleted_there_entered_and_two_files_for_one_order_add_up) {
    f.put_text(remote_zmp(k_stem),
               confirmation({{1, "AAA-1", 2000, 111}, {2, "BBB-2Z", 500, 222}}));
    // Another customer's file lying in "import" is neither read nor moved.
    const std::string other = "20120302090503_000007_000999.zmp";
    f.dir.write("import/" + other, confirmation({{1, "AAA-1", 9000, 1}}));

    auto rep = orders::get_ptz(f.ctx);
    EXPECT_TRUE(rep.connected);
    EXPECT_EQ(rep.fetched, 1);
    EXPECT_EQ(rep.remote_deleted, 1);
    EXPECT_EQ(rep.files_read, 1);
    EXPECT_EQ(rep.lines, 2);  // the checksum record adds nothing
    EXPECT_FALSE(fs::exists(f.remote(remote_zmp(k_stem))));
    EXPECT_FALSE(fs::exists(f.local(std::string("import/") + k_stem + ".zmp")));
    EXPECT_TRUE(fs::exists(f.local(std::string("import/old/") + k_stem + "._mp")));
    EXPECT_TRUE(fs::exists(f.local("import/" + other)));

    // A second confirmation of the same order, fetched by the next transfer
    // at a later moment.
    f.put_text(remote_zmp(k_stem), confirmation({{1, "AAA-1", 1500, 111}}));
    f.clock.set(date_time{2026, 3, 15, 8, 0, 0});
    rep = orders::get_ptz(f.ctx);
    EXPECT_EQ(rep.files_read, 1);
    EXPECT_EQ(rep.lines, 1);

    const auto part = f.rows("ZAM_PART");
    ASSERT_EQ(part.size(), 2u);
    EXPECT_DOUBLE_EQ(number_of(part[0], "ILOSC_POT"), 3.5);  // 2 + 1.5
    EXPECT_EQ(std::get<date_time>(part[0].at("TIME_POT")), (date_time{2026, 3, 15, 8, 0, 0}));
    EXPECT_DOUBLE_EQ(number_of(part[0], "INDEKS"), 111);
    EXPECT_DOUBLE_EQ(number_of(part[1], "ILOSC_POT"), 0.5);
    EXPECT_EQ(std::get<date_time>(part[1].at("TIME_POT")), (date_time{2026, 3, 14, 10, 30, 0}));
    EXPECT_EQ(trimmed(part[1].at("KOD_PROD")), "BBB-2");  // the order line keeps its code

    const auto potw = f.rows("ZAM_POTW");
    ASSERT_EQ(potw.size(), 3u);
    EXPECT_EQ(std::get<date_time>(potw[1].at("DATA")), k_order_day);
    EXPECT_DOUBLE_EQ(number_of(potw[1], "NUM_EWID"), 7);
    EXPECT_EQ(std::get<date_time>(potw[1].at("TIME_REJ")), k_order_time);
    EXPECT_EQ(trimmed(potw[1].at("KOD_PROD")), "BBB-2Z");
    EXPECT_EQ(trimmed(potw[1].at("KOD_ORG")), "BBB-2");
    EXPECT_EQ(trimmed(potw[1].at("NAZWA")), "Klocki");
    EXPECT_DOUBLE_EQ(number_of(potw[1], "CENA"), 4.0);
    EXPECT_DOUBLE_EQ(number_of(potw[1], "ILOSC"), 0.5);
    EXPECT_DOUBLE_EQ(number_of(potw[1], "LICZ_PORZ"), 2);
    EXPECT_DOUBLE_EQ(number_of(potw[1], "INDEKS"), 222);
    EXPECT_DOUBLE_EQ(number_of(potw[2], "ILOSC"), 1.5);
    // The order header is not changed.
    EXPECT_EQ(f.rows("ZAM_ARCH").size(), 1u);
}

TEST_F(confirmations, a_copy_failing_the_checksum_is_deleted_locally_and_left_on_the_server) {
    const std::string stem = "20120302090503_000008_000123";
    f.put_text(remote_zmp(stem), confirmation({{1, "AAA-1", 2000, 111}}, true));
    for (int run = 0; run < 2; ++run) {  // fetched again at every transfer
        const auto rep = orders::get_ptz(f.ctx);
        EXPECT_EQ(rep.fetched, 1);
        EXPECT_EQ(rep.failed_checksum, 1);
        EXPECT_EQ(rep.remote_deleted, 0);
        EXPECT_TRUE(fs::exists(f.remote(remote_zmp(stem))));
        EXPECT_FALSE(fs::exists(f.local("import/" + stem + ".zmp")));
    }
    EXPECT_TRUE(f.rows("ZAM_POTW").empty());
    EXPECT_TRUE(f.note.messages().empty());  // nothing is reported
}

TEST_F(confirmations, files_that_are_no_confirmations_are_set_aside_and_do_not_stop_the_others) {
    struct bad_t {
        const char* stem;
        const char* bytes;
    };
    // Each passes the checksum (no line-numbered lines) but cannot be read:
    // not XML, XML cut short, a quantity that is not a number, no valid
    // order time in the name.
    const bad_t bad[] = {
        {"20120302090503_000007_000123", "to nie jest XML\n"},
        {"20120302090504_000007_000123", "<?xml version=\"1.0\"?><orb_records><t_zmp>"},
        {"20120302090505_000007_000123",
         "<orb_records><t_zmp><licz_porz>1</licz_porz><ilosc>dwa</ilosc></t_zmp></orb_records>"},
        {"20121399990000_000007_000123", "<orb_records/>"},
    };
    for (const auto& b : bad) f.put_text(remote_zmp(b.stem), b.bytes);
    // A confirmation of an order the archive does not hold is still entered.
    const std::string unknown = "20120401120000_000009_000123";
    f.put_text(remote_zmp(unknown), confirmation({{1, "ZZZ-9", 4000, 9}}));

    const auto rep = orders::get_ptz(f.ctx);
    EXPECT_EQ(rep.fetched, 5);
    EXPECT_EQ(rep.remote_deleted, 5);
    EXPECT_EQ(rep.files_read, 1);
    EXPECT_EQ(rep.set_aside, 4);
    EXPECT_EQ(rep.files_kept, 0);
    EXPECT_TRUE(rep.ok());
    // The real handler was never asked: no table repair, no end of the program.
    EXPECT_FALSE(f.ctx.ending);
    // Each bad file lies in "import/bad" as it came, named in a message of
    // its own with the reason as its detail, and logged.
    const auto msgs = f.note.messages();
    ASSERT_EQ(msgs.size(), 4u);
    const std::string log = temp_dir::read(f.local("ftp.log"));
    for (size_t i = 0; i < 4; ++i) {
        const auto& b = bad[i];
        SCOPED_TRACE(b.stem);
        const std::string name = std::string(b.stem) + ".zmp";
        EXPECT_FALSE(fs::exists(f.local("import/" + name)));
        EXPECT_EQ(temp_dir::read(f.local("import/bad/" + name + ".20260314103000")), b.bytes);
        EXPECT_EQ(msgs[i].title, "Nic z tego...");
        EXPECT_NE(msgs[i].text.find(name), std::string::npos) << msgs[i].text;
        EXPECT_FALSE(msgs[i].detail.text.empty());
        EXPECT_NE(log.find("\tSET ASIDE\t\t" + f.ctx.sys_dir + "import/bad/" + name),
                  std::string::npos)
            << log;
    }
    EXPECT_EQ(f.ctx.bad_files.size(), 4u);
    EXPECT_TRUE(fs::exists(f.local("import/old/" + unknown + "._mp")));
    // A second intake finds nothing more to do: the bad files are not read again.
    f.note.calls.clear();
    const auto again = orders::get_ptz(f.ctx);
    EXPECT_EQ(again.files_read + again.set_aside, 0);
    EXPECT_TRUE(f.note.messages().empty());

    const auto potw = f.rows("ZAM_POTW");
    ASSERT_EQ(potw.size(), 1u);
    EXPECT_TRUE(std::get<date_time>(potw[0].at("DATA")).empty());
    EXPECT_EQ(trimmed(potw[0].at("KOD_PROD")), "ZZZ-9");
    EXPECT_EQ(trimmed(potw[0].at("NAZWA")), "");
    EXPECT_EQ(trimmed(potw[0].at("KOD_ORG")), "");
    EXPECT_DOUBLE_EQ(number_of(potw[0], "CENA"), 0);
    EXPECT_DOUBLE_EQ(number_of(potw[0], "ILOSC"), 4);
    for (const auto& r : f.rows("ZAM_PART")) EXPECT_DOUBLE_EQ(number_of(r, "ILOSC_POT"), 0);
}

TEST(confirmations_offline, a_failed_probe_reads_nothing_already_in_import) {
    transfer_folder f;
    f.dir.write(std::string("import/") + k_stem + ".zmp", confirmation({{1, "AAA-1", 2000, 1}}));
    f.server.stop();
    const auto rep = orders::get_ptz(f.ctx);
    EXPECT_FALSE(rep.connected);
    EXPECT_TRUE(fs::exists(f.local(std::string("import/") + k_stem + ".zmp")));
    EXPECT_TRUE(f.rows("ZAM_POTW").empty());
    ASSERT_EQ(f.note.messages().size(), 1u);
    EXPECT_EQ(f.note.messages()[0].text, "Nie można nawiązać połączenia z serwerem...");
}

}  // namespace
}  // namespace orb::test
