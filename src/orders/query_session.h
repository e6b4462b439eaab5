// The availability query form without its window: the item asked about,
// the last query's time stamp, the answer box's text and whether it is
// polling. The window drives it with its timers: send() on "Wyślij
// zapytanie", poll() every 10 s while polling() is true.
//
//   send()  send_zap with the form's index and code; an empty result changes
//           nothing; otherwise the stamp becomes the query's, the box reads
//           "wysłano zapytanie, czekaj na odpowiedź..." and polling starts
//           (a later send waits for the newest query's answer).
//   poll()  the answer of the query taken in as an incoming file
//           (answer_kind of answers.h over orders/incoming_file.h): the
//           connection probe (failed: polling stops, the probe has said
//           why); a scan of the customer's folder for exactly
//           stamp + "_" + index as 8 digits + "_" + customer + ".ans";
//           none: the clock's now (YYYY.MM.DD hh:mm:ss) and CR LF go in
//           front of the box's text; found: it is fetched as text into
//           "ask_ans/" (replacing an earlier copy, the copy stays there) and,
//           when that worked, deleted on the server; when that worked too
//           polling stops and the box holds the answer's linia values, each
//           followed by CR LF (empty for a document without records or one
//           that cannot be read; one that is no answer document is set
//           aside to "import/bad"). A fetch or deletion that fails leaves
//           polling on: the next poll tries again. The scanner's login stays
//           open while the file is fetched and deleted.
#pragma once

#include <string>
#include <string_view>

#include "common/result.h"
#include "shell/context.h"

namespace orb::orders {

inline constexpr const char* query_waiting_text = "wysłano zapytanie, czekaj na odpowiedź...";

// The item the form asks about: the index it was opened with, code and name
// from the current record of CEN_ZEW ("" when CEN_ZEW is not open or has no
// current record).
struct query_item {
    double indeks = 0;
    std::string kod_prod;
    std::string nazwa;
};
query_item current_query_item(shell::context& ctx, double indeks);

// The answer document's linia values, each followed by CR LF ("" when it
// has no records); a failure saying why when it is not an answer document.
result<std::string> read_answer(std::string_view bytes);

// The answer file's name for a query's stamp.
std::string answer_name(const shell::context& ctx, const std::string& stamp, double indeks);

class query_session {
  public:
    query_session(shell::context& ctx, query_item item) : ctx_(ctx), item_(std::move(item)) {}

    bool send();  // true when a query went out
    enum class poll_result { not_polling, no_answer, retry, answered, probe_failed };
    poll_result poll();

    const query_item& item() const { return item_; }
    const std::string& stamp() const { return stamp_; }
    const std::string& answer() const { return answer_; }
    bool polling() const { return polling_; }

  private:
    shell::context& ctx_;
    query_item item_;
    std::string stamp_;
    std::string answer_;
    bool polling_ = false;
};

}  // namespace orb::orders
