// The vehicle catalogue files as kinds of incoming file (orders/
// incoming_file.h): the stock ("??????????????_cars.*", fetched as the
// listed stem + ".xml"), the makes, models, versions and equipment
// ("??????????????_mar.xml" ...). Each is taken from the FTP folder glob_fol
// itself, the first listed file only, byte for byte into "import", and is
// kept on the server. Before the fetch the local files of the same mask are
// deleted; a failed fetch shows "Problem z importem katalogu, czekaj..." for
// 2 s. A fetched file shows "Import katalogu, czekaj..." (the caller clears
// it); the stock and the equipment run their import then (stock_import.h,
// catalogue_import.h), whose reports the kind keeps.
#pragma once

#include <string>
#include <vector>

#include "orders/incoming_file.h"
#include "vehicles/catalogue_import.h"
#include "vehicles/stock_import.h"

namespace orb::vehicles {

enum class vehicle_file { stock, makes, models, versions, equipment };

// The remote mask of a kind: "??????????????_cars.*", "_mar.xml", ...
std::string vehicle_mask(vehicle_file kind);

class vehicle_incoming : public orders::incoming_kind {
  public:
    explicit vehicle_incoming(vehicle_file kind) : kind_(kind) {}

    std::string name() const override;
    std::string remote_folder(const shell::context& ctx) const override;
    std::string remote_mask(const shell::context& ctx) const override;
    std::string local_folder() const override { return "import/"; }
    std::vector<orders::incoming_part> parts() const override;
    orders::server_copy on_server() const override { return orders::server_copy::kept; }
    bool first_only() const override { return true; }
    bool clear_probe_text() const override { return true; }
    // Deletes the local files of the kind before the listed one is fetched;
    // never skips.
    std::string skip(shell::context& ctx, const std::string& stem) override;
    bool read(shell::context& ctx, const orders::incoming_file& file) override;

    // What the kind's import found (not_run unless it ran).
    const stock_import_report& stock_report() const { return stock_; }
    const catalogue_import_report& catalogue_report() const { return catalogue_; }

  private:
    vehicle_file kind_;
    stock_import_report stock_;
    catalogue_import_report catalogue_;
};

}  // namespace orb::vehicles
