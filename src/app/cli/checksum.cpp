// checksum FILE: the data-file checksum of a supplier text file, without a
// data folder. Exit 0 when the file passes; 1 when it fails or cannot be
// read, with the reason on standard error; 2 for bad usage.
#include "common/checksum.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/cli/cli.h"
#include "common/atomic_file.h"

namespace orb::cli {
namespace {

std::string number_text(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.15g", v);
    return b;
}

int run_checksum(const env&, const std::vector<std::string>& args) {
    if (args.size() != 1) return usage("checksum needs one FILE");
    const std::string& file = args[0];
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        std::cerr << "orb-tarif-cli: checksum: " << file
                  << (std::filesystem::exists(file, ec) ? " is not a file\n" : " does not exist\n");
        return exit_failed;
    }
    auto content = read_file(file);
    if (!content) {
        std::cerr << "orb-tarif-cli: checksum: " << content.message() << "\n";
        return exit_failed;
    }
    const c_sum_report r = c_sum_scan(*content);
    if (r.passes()) return exit_ok;
    std::cerr << "orb-tarif-cli: checksum: " << file << " fails: " << r.lines << " data lines, sum "
              << r.sum << "; ";
    if (r.has_trailer)
        std::cerr << "the trailer states " << number_text(r.expected_lines) << " lines, sum "
                  << number_text(r.expected_sum) << "\n";
    else
        std::cerr << "no C_SUM= trailer\n";
    return exit_failed;
}

const command reg{"checksum", "checksum FILE",
                  "exit 0 when FILE passes the data-file checksum, 1 when it fails", run_checksum};

}  // namespace
}  // namespace orb::cli
