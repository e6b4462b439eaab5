#include "service/history_fetch.h"

#include "orders/incoming_file.h"
#include "orders/supplier_ftp.h"
#include "service/histories.h"

namespace orb::service {

namespace {

// The service histories as an incoming file kind: fetched as text from the
// customer's folder into "import/", the server's copy deleted once the copy
// is complete; a copy that is no history is set aside with its reason.
class history_kind : public orders::incoming_kind {
  public:
    std::string name() const override { return history_kind_name; }
    std::string remote_folder(const shell::context& ctx) const override {
        return orders::customer_folder(ctx);
    }
    std::string remote_mask(const shell::context&) const override { return history_mask; }
    std::string local_folder() const override { return "import/"; }
    std::vector<orders::incoming_part> parts() const override { return {{".anh", 1, ""}}; }
    orders::server_copy on_server() const override { return orders::server_copy::deleted; }
    orders::incoming_verdict check(shell::context&, const orders::incoming_file& f) override {
        const std::string& path = f.local.front();
        const result<history_row> h = read_history(path, path.substr(path.rfind('/') + 1));
        return h ? orders::incoming_verdict::sound() : orders::incoming_verdict::bad(h.message());
    }
};

}  // namespace

history_fetch_report fetch_histories(shell::context& ctx) {
    history_kind kind;
    const orders::incoming_report in = orders::fetch_incoming(ctx, kind);
    if (in.connected) ctx.note->wait_clear();
    return in.summary();
}

}  // namespace orb::service
