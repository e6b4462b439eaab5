// orb-tarif-cli dbf-dump FILE, run as a process: the field list, then the
// records as TSV; deleted records only with --deleted; the reader's message
// and exit 1 for a damaged table; exit 2 for bad usage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cli_process.h"
#include "formats/dbf.h"
#include "support/temp_dir.h"

namespace {

// Runs the CLI in an empty folder (no data folder is needed), collecting both streams.
orb::test::cli_result run_cli(const std::vector<std::string>& args) {
    orb::test::temp_dir cwd;
    return orb::test::run_cli_in(cwd.str(), args);
}

std::string fixture(const std::string& rel) {
    return orb::test::fixture("dbf/" + rel).string();
}

TEST(dbf_dump_cli, fields_then_records_without_the_deleted_ones) {
    auto r = run_cli({"dbf-dump", fixture("dbfread/people.dbf")});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out,
              "CODEPAGE\tWindows-1250\t0x00\tnone named, read as Windows-1250\n"
              "FIELD\tTYPE\tWIDTH\tDEC\n"
              "NAME\tC\t16\t0\n"
              "BIRTHDATE\tD\t8\t0\n"
              "\n"
              "NAME\tBIRTHDATE\n"
              "Alice\t1987.03.01\n"
              "Bob\t1980.11.12\n");
    auto all = run_cli({"dbf-dump", fixture("dbfread/memotest.dbf"), "--deleted"});
    EXPECT_EQ(all.exit_code, 0) << all.err;
    EXPECT_NE(all.out.find("\n\tNAME\tBIRTHDATE\tMEMO\n"
                           "\tAlice\t1987.03.01\tAlice memo\n"
                           "\tBob\t1980.11.12\tBob memo\n"
                           "*\tDeleted Guy\t1979.12.22\tDeleted Guy memo\n"),
              std::string::npos)
        << all.out;
}

TEST(dbf_dump_cli, value_forms_of_every_type) {
    orb::test::temp_dir d;
    const std::string path = (d.path() / "W.DBF").string();
    using namespace orb::formats;
    ASSERT_TRUE(
        write_dbf(path,
                  {{"KOD", 'C', 8, 0},
                   {"CENA", 'N', 9, 2},
                   {"DATA", 'D', 8, 0},
                   {"OK", 'L', 1, 0},
                   {"KIEDY", 'T', 8, 0}},
                  {{false,
                    {std::string("Żółw\tA"), 12.5, orb::date_time{2012, 6, 28}, true,
                     orb::date_time{2012, 6, 28, 7, 5, 9}}},
                   {false, {std::string(""), null_value{}, null_value{}, false, null_value{}}}},
                  orb::codepage::cp852, orb::date_time{2024, 1, 1}));
    auto r = run_cli({"dbf-dump", path});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.out.find("KOD\tCENA\tDATA\tOK\tKIEDY\n"
                         "Żółw A\t12.50\t2012.06.28\tT\t2012.06.28 07:05:09\n"
                         "\t\t\tF\t\n"),
              std::string::npos)
        << r.out;
    // I, Y, B and memo values of a later-version table.
    auto v = run_cli({"dbf-dump", fixture("php-xbase/vfp.dbf")});
    EXPECT_EQ(v.exit_code, 0) << v.err;
    EXPECT_NE(v.out.find("\t1.2000\t1800.01.01 01:01:01\t2.3000\t0\t1\tqwe\t"), std::string::npos)
        << v.out;
}

// Every fixture as dbfread reads it in the same code page (the expected files
// are made by scripts/dbf_expected.py): the code page the header names, the
// default for none or an unknown one, and a page named on the command line.
TEST(dbf_dump_cli, every_fixture_reads_as_dbfread_reads_it_in_its_code_page) {
    struct dump_case {
        const char* file;
        const char* codepage;  // --codepage, or nullptr
        const char* expected;
    };
    const dump_case cases[] = {
        {"dbfread/people.dbf", nullptr, "people.tsv"},
        {"dbfread/memotest.dbf", nullptr, "memotest.tsv"},
        {"infused-dbf/dbase_03.dbf", nullptr, "dbase_03.tsv"},
        {"infused-dbf/dbase_30.dbf", nullptr, "dbase_30.tsv"},
        {"infused-dbf/dbase_31.dbf", nullptr, "dbase_31.tsv"},  // Windows-1252: "Tourtière"
        {"infused-dbf/dbase_83.dbf", nullptr, "dbase_83.tsv"},
        {"infused-dbf/dbase_8b.dbf", nullptr, "dbase_8b.tsv"},
        {"infused-dbf/cp1251.dbf", nullptr, "cp1251.tsv"},
        {"infused-dbf/mazovia.dbf", nullptr, "mazovia.tsv"},
        {"infused-dbf/dbase_03_cyrillic.dbf", nullptr, "dbase_03_cyrillic.tsv"},  // byte 0xF0
        {"infused-dbf/dbase_03_cyrillic.dbf", "utf-8", "dbase_03_cyrillic_utf8.tsv"},
        {"infused-dbf/cp1251.dbf", "CP866", "cp1251_as_cp866.tsv"},
        {"infused-dbf/later-format/calls.dbf", nullptr, "calls.tsv"},
        {"infused-dbf/later-format/contacts.dbf", nullptr, "contacts.tsv"},
        {"infused-dbf/later-format/setup.dbf", nullptr, "setup.tsv"},
        {"infused-dbf/later-format/types.dbf", nullptr, "types.tsv"},
        {"php-xbase/currency.dbf", nullptr, "currency.tsv"},
        {"php-xbase/dBaseIII.dbf", nullptr, "dBaseIII.tsv"},
        {"php-xbase/dBaseIII_nomemo.dbf", nullptr, "dBaseIII_nomemo.tsv"},
        {"DbfDataReader/currency_01.dbf", nullptr, "currency_01.tsv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<std::string> args = {"dbf-dump", fixture(c.file)};
        if (c.codepage) args.insert(args.end(), {"--codepage", c.codepage});
        auto r = run_cli(args);
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.out, orb::test::temp_dir::read(fixture(std::string("expected/") + c.expected)));
    }
    // The Western page's letters, which Windows-1250 would read as "Tourtičre".
    const std::string western = orb::test::temp_dir::read(fixture("expected/dbase_31.tsv"));
    EXPECT_NE(western.find("Tourtière"), std::string::npos);
}

TEST(dbf_dump_cli, damaged_or_missing_tables_fail_with_the_readers_message) {
    orb::test::temp_dir d;
    auto cut =
        d.write("CUT.DBF", orb::test::temp_dir::read(fixture("dbfread/people.dbf")).substr(0, 150));
    const std::pair<std::string, std::string> cases[] = {
        {cut.string(), "obcięty"},
        {(d.path() / "NONE.DBF").string(), "NONE.DBF"},
        {fixture("infused-dbf/dbase_02.dbf"), "dBase II"},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        auto r = run_cli({"dbf-dump", file});
        EXPECT_EQ(r.exit_code, 1);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST(dbf_dump_cli, bad_usage_exits_2) {
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"dbf-dump"},
                                               {"dbf-dump", "A.DBF", "B.DBF"},
                                               {"dbf-dump", "A.DBF", "--codepage"},
                                               {"dbf-dump", "A.DBF", "--codepage", "cp9999"}}) {
        auto r = run_cli(args);
        EXPECT_EQ(r.exit_code, 2);
        EXPECT_NE(r.err.find("dbf-dump"), std::string::npos) << r.err;
    }
}

}  // namespace
