// A data folder the desktop program starts in, for its process tests: the
// profile of one operator (ADM / ADMIN1, command-line password SERWIS)
// issued, ORB_CEN.MEM naming the folder itself and, when asked, the
// container verified. And the key script's login that opens the price-list
// screen on such a folder.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/cli_process.h"

namespace orb::test {

inline const char* const start_profile_source = R"({"customer_number": 100234,
 "supplier_lines": ["Dostawca", "ul. Długa 5", "00-001 Warszawa"],
 "customer_lines": ["Auto-Serwis", "Nowak", "ul. Krótka 1", "30-002 Kraków"],
 "ftp": {"host": "127.0.0.1", "port": 2121, "folder": "/kat/", "user": "u", "password": "p"},
 "operators": [{"code": "ADM", "password": "ADMIN1", "first_name": "Anna", "surname": "Nowak"}],
 "command_password": "SERWIS"})";

inline void make_start_folder(const std::string& dir, bool verify) {
    if (verify) {
        const cli_result v = run_cli_in(dir, {"--data", dir, "verify"});
        ASSERT_EQ(v.exit_code, 0) << v.err;
    }
    ASSERT_EQ(run_cli_in(dir, {"--data", dir, "set", "sys_dir", dir}).exit_code, 0);
    const std::string source = dir + "/zrodlo.json";
    {
        std::FILE* f = std::fopen(source.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(start_profile_source, f);
        std::fclose(f);
    }
    const cli_result p = run_cli_in(dir, {"--data", dir, "profile", "issue", source});
    ASSERT_EQ(p.exit_code, 0) << p.err;
    std::remove(source.c_str());
}

}  // namespace orb::test

// The screen's update question comes up on a folder never updated; it is
// answered No (Escape).
#define LOGIN_ADM "@main Alt+S Alt+S ?Podaj =ADM Tab =ADMIN1 Tab ?W Escape ~500"
