// service-report inspection|assistance|block|history SOURCE.json: sends a
// service message handed over by a workshop's management system (the JSON
// form in service/service_source.h) as the service screen's section does:
// the same checks, question (answered by --yes), messages, register writes
// and file. Exit 0 when the message reached the server, 1 when it was
// refused, not stored or not sent (an inspection registered but not sent
// stays registered and can be sent again from the screen's grid).
#include "app/cli/run.h"
#include "common/atomic_file.h"
#include "service/service_source.h"

namespace orb::cli {
namespace {

int run_service_report(const env& e, const std::vector<std::string>& args) {
    if (args.size() != 2 || args[1].empty())
        return usage(
            "service-report takes a kind (inspection, assistance, block, history) and "
            "one source file");
    const auto kind = service::source_kind_of(args[0]);
    if (!kind)
        return usage("service-report: unknown kind " + args[0] +
                     " (inspection, assistance, block, history)");
    auto ctx = open_run(e, {.need_profile = true});
    if (!ctx) return exit_failed;
    auto refuse = [&](const std::string& text) {
        ctx->note->message("Nic z tego...", text, msg_icon::stop, msg_buttons::ok, 0);
        return exit_failed;
    };
    auto bytes = read_file(args[1]);
    if (!bytes) return refuse(bytes.message());
    auto source = service::source_from_json(*kind, *bytes);
    if (!source) return refuse(args[1] + ": " + source.message());
    const service::service_outcome r = service::send_from_source(*ctx, std::move(*source));
    ctx->areas.close_all();
    return r.sent ? exit_ok : exit_failed;
}

const command reg{"service-report",
                  "service-report inspection|assistance|block|history SOURCE.json",
                  "send an inspection report, assistance extension, warranty block or history "
                  "question from a JSON file, as the service screen does",
                  run_service_report};

}  // namespace
}  // namespace orb::cli
