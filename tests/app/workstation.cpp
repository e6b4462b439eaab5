// One workstation of the several-copies tests: a process of its own over a
// data folder, with the program's own notifier, clock and error handler,
// that waits for a start file and then does one kind of work again and again
// through the real store and order code, one line on standard output for
// every operation that succeeded:
//
//   orb_test_workstation DATA START STOP append MIN
//       appends records to TOWARY (KOD "A<i>", NR i, CENA i/8), each its own
//       transaction; prints "<i> <record number>"
//   orb_test_workstation DATA START STOP register MIN LETTER
//       collects an order of 1 to 4 lines in the current order of type
//       LETTER and registers it as "Zarejestruj" does; prints
//       "<number> <lines> <value> <first code>"
//
// It works until it has done MIN operations and the file STOP exists. An
// operation refused with the lock notice is tried again as a user would,
// a few times, each refusal a line on standard error; any other failure
// stops it, exit status 1 with the operation on standard error (the
// handler's own message is there too).
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "common/error_numbers.h"
#include "orders/current_order.h"
#include "orders/current_order_form.h"
#include "shell/console_notifier.h"
#include "shell/context.h"
#include "shell/error_handler.h"
#include "store/access.h"
#include "store/database.h"
#include "store/table.h"

namespace {

namespace fs = std::filesystem;
using namespace orb;

int fail(const std::string& what) {
    std::fprintf(stderr, "workstation: %s\n", what.c_str());
    return 1;
}

// The program's own error handler, noting the number of the last report.
struct noting_handler : error_sink {
    explicit noting_handler(error_sink& h) : handler(h) {}
    error_action report(const error_info& e) override {
        last = e.number;
        return handler.report(e);
    }
    error_sink& handler;
    int last = 0;
};

// What the user does with the lock notice ("spróbuj ponownie za kilka
// sekund..."): tries again a few seconds later, a few times; each refusal
// is a line on standard error.
template <class Op>
bool with_retries(noting_handler& h, const std::string& what, Op op) {
    for (int attempt = 1;; ++attempt) {
        h.last = 0;
        if (op()) return true;
        if (h.last != err::file_locked || attempt == 5) return false;
        std::fprintf(stderr, "workstation: %s refused (locked), tried again\n", what.c_str());
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

bool keep_going(int done, int min, const std::string& stop) {
    std::error_code ec;
    return done < min || !fs::exists(stop, ec);
}

int append_records(shell::context& ctx, noting_handler& h, int min, const std::string& stop) {
    store::database* db = store::use_container(ctx, ctx.glob_sys);
    if (!db) return fail("no container");
    auto t = db->open("TOWARY", store::access::shared);
    if (!t) return fail("TOWARY cannot be opened");
    for (int i = 1; keep_going(i - 1, min, stop); ++i) {
        const std::string what = "append " + std::to_string(i);
        if (!with_retries(h, what, [&] {
                return t->append({{"KOD", "A" + std::to_string(i)},
                                  {"NR", static_cast<double>(i)},
                                  {"CENA", i / 8.0}});
            }))
            return fail(what);
        std::printf("%d %lld\n", i, static_cast<long long>(t->recno()));
        std::fflush(stdout);
    }
    return 0;
}

int register_orders(shell::context& ctx, noting_handler& h, int min, const std::string& stop,
                    const std::string& letter) {
    for (int i = 1; keep_going(i - 1, min, stop); ++i) {
        if (!orders::load_current_order(ctx, letter)) return fail("current order " + letter);
        const int lines = 1 + i % 4;
        for (int j = 1; j <= lines; ++j) {
            orders::new_line l;
            l.kod_prod = letter + std::to_string(i) + "-" + std::to_string(j);
            l.nazwa = "Część " + std::to_string(j);
            l.jedn_miary = "szt";
            l.cena = 10 + j * 0.25;
            l.vat = 23;
            l.ilosc = j;
            l.indeks = i;
            if (!orders::add_line(ctx, letter, l))
                return fail("line of order " + std::to_string(i));
        }
        orders::current_order_form form(ctx, letter, 1000);
        const std::string what = "registration of order " + std::to_string(i);
        if (!with_retries(h, what, [&] { return form.register_order(); })) return fail(what);
        std::printf("%d %d %.2f %s-1\n", form.registered_number(), form.registered_lines(),
                    form.registered_value(), (letter + std::to_string(i)).c_str());
        std::fflush(stdout);
        form.close();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) return fail("usage: DATA START STOP append|register MIN [LETTER]");
    const std::string data = argv[1], start = argv[2], stop = argv[3], work = argv[4];
    int min = 0;
    const std::string m = argv[5];
    if (std::from_chars(m.data(), m.data() + m.size(), min).ec != std::errc()) return fail(m);

    shell::context ctx;
    ctx.sys_dir = data.back() == '/' ? data : data + "/";
    ctx.cur_dir = ctx.sys_dir;
    ctx.own_note = std::make_unique<shell::console_notifier>(true);
    ctx.note = ctx.own_note.get();
    ctx.own_clock = make_system_clock();
    ctx.clock = ctx.own_clock.get();
    ctx.own_errors = std::make_unique<shell::error_handler>(ctx);
    noting_handler handler(*ctx.own_errors);
    ctx.errors = &handler;
    ctx.glob_open = "NOSELECT";

    // Everyone starts at once: the test makes the start file when every copy
    // is running.
    std::error_code ec;
    while (!fs::exists(start, ec)) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    int rc = 1;
    if (work == "append")
        rc = append_records(ctx, handler, min, stop);
    else if (work == "register" && argc == 7)
        rc = register_orders(ctx, handler, min, stop, argv[6]);
    else
        rc = fail("unknown work " + work);
    ctx.areas.close_all();
    return ctx.ending ? 1 : rc;
}
