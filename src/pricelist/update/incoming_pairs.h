// The supplier's data pairs as kinds of incoming file
// (orders/incoming_file.h): the catalogue update ("_info"), the stock
// ("_stan") and the substitutes ("_zami"), each a table stem.dbf with its
// companion stem.drl in the shared folder glob_fol, kept on the server (the
// update stamp says which set is new).
//
// Only the first listed entry (the newest set) is taken, by its stem. It is
// not fetched when a file of that stem has been set aside before, or when
// its first 14 characters equal the remembered update stamp: the local
// files stay. Else stem.drl is fetched as text and stem.dbf byte for byte
// into "import" (a failure shows the kind's first or second problem message
// for 2 s, with the cause as its detail). The pair is checked before
// anything of it is written, so a damaged set is set aside whole
// (orders/bad_files.h) instead of half read in:
//   update       the table opens, has INDEKS and KOD_PROD and every record
//                reads; the companion is a text of field names
//                (parse_companion)
//   stock        the table opens, has INDEKS and every record reads (the
//                companion is not read)
//   substitutes  the table opens, has KOD_PROD and KOD_PROD_Z and every
//                record reads (the companion only has to be there)
// A good pair replaces the older local files of the kind, and the follow-up
// runs: the update import read_uzup, the stock table applied to CENY_XX, or
// the substitutes import read_zami.
#pragma once

#include <string>

#include "common/result.h"
#include "orders/incoming_file.h"
#include "pricelist/update/transfer.h"

namespace orb::pricelist {

// Whether the pair can be read as its kind; a failure says what is wrong,
// naming the file.
status check_pair(pair_kind kind, const std::string& dbf, const std::string& drl);

// The kind as the set-aside message names it ("aktualizacja katalogu" ...).
std::string pair_kind_name(pair_kind kind);

class pair_file_kind : public orders::incoming_kind {
  public:
    pair_file_kind(pair_kind kind, std::string remembered_stamp)
        : kind_(kind), remembered_(std::move(remembered_stamp)) {}

    // What skip() answers for a set it does not fetch.
    static constexpr const char* skip_set_aside = "set aside before";
    static constexpr const char* skip_same_stamp = "the remembered update";

    std::string name() const override { return pair_kind_name(kind_); }
    std::string remote_folder(const shell::context& ctx) const override;
    std::string remote_mask(const shell::context&) const override { return pair_mask(kind_); }
    std::string local_folder() const override { return "import/"; }
    std::vector<orders::incoming_part> parts() const override;
    orders::server_copy on_server() const override { return orders::server_copy::kept; }
    bool wanted(const transfer::cs_result_row&) const override { return true; }
    bool first_only() const override { return true; }
    bool clear_probe_text() const override { return true; }
    std::string skip(shell::context& ctx, const std::string& stem) override;
    orders::incoming_verdict check(shell::context& ctx, const orders::incoming_file& f) override;
    bool read(shell::context& ctx, const orders::incoming_file& f) override;

  private:
    pair_kind kind_;
    std::string remembered_;
};

}  // namespace orb::pricelist
