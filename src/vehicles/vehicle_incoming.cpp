#include "vehicles/vehicle_incoming.h"

#include "common/paths.h"

namespace orb::vehicles {

std::string vehicle_mask(vehicle_file kind) {
    switch (kind) {
        case vehicle_file::stock:
            return "??????????????_cars.*";
        case vehicle_file::makes:
            return "??????????????_mar.xml";
        case vehicle_file::models:
            return "??????????????_mod.xml";
        case vehicle_file::versions:
            return "??????????????_wer.xml";
        case vehicle_file::equipment:
            break;
    }
    return "??????????????_wyp.xml";
}

std::string vehicle_incoming::name() const {
    switch (kind_) {
        case vehicle_file::stock:
            return "lista pojazdów";
        case vehicle_file::makes:
            return "marki pojazdów";
        case vehicle_file::models:
            return "modele pojazdów";
        case vehicle_file::versions:
            return "wersje pojazdów";
        case vehicle_file::equipment:
            break;
    }
    return "wyposażenie pojazdów";
}

std::string vehicle_incoming::remote_folder(const shell::context& ctx) const {
    return ctx.profile.glob_fol;
}

std::string vehicle_incoming::remote_mask(const shell::context&) const {
    return vehicle_mask(kind_);
}

std::vector<orders::incoming_part> vehicle_incoming::parts() const {
    return {{".xml", 2, "Problem z importem katalogu, czekaj..."}};
}

std::string vehicle_incoming::skip(shell::context& ctx, const std::string&) {
    del_files(ctx.sys_dir + local_folder(), vehicle_mask(kind_), *ctx.errors);
    return "";
}

bool vehicle_incoming::read(shell::context& ctx, const orders::incoming_file&) {
    ctx.note->wait("Import katalogu, czekaj...");
    switch (kind_) {
        case vehicle_file::stock:
            stock_ = import_stock(ctx);
            return stock_.outcome == step_outcome::done;
        case vehicle_file::equipment:
            catalogue_ = import_catalogue(ctx);
            return catalogue_.ok();
        default:
            return true;
    }
}

}  // namespace orb::vehicles
