// One SQL statement per command line, its log and history.
#include "shell/command_line.h"

#include <algorithm>

#include "common/codepage.h"
#include "store/database.h"

namespace orb::shell {

namespace {

std::string_view trim_space(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

constexpr size_t max_cell_chars = 60;

// A value as one line of bounded width.
std::string cell(const std::string& v) {
    std::string out = v;
    std::replace(out.begin(), out.end(), '\n', ' ');
    std::replace(out.begin(), out.end(), '\r', ' ');
    std::replace(out.begin(), out.end(), '\t', ' ');
    if (utf8_length(out) > max_cell_chars) out = utf8_left(out, max_cell_chars - 3) + "...";
    return out;
}

}  // namespace

std::string format_rows(const std::vector<std::vector<std::string>>& rows, size_t total) {
    if (rows.empty()) return "";
    const size_t ncol = rows.front().size();
    const size_t shown = rows.size() - 1;
    total = std::max(total, shown);
    std::vector<std::vector<std::string>> cells;
    std::vector<size_t> width(ncol, 0);
    for (size_t r = 0; r <= shown; ++r) {
        std::vector<std::string> line;
        for (size_t c = 0; c < ncol; ++c) {
            line.push_back(cell(c < rows[r].size() ? rows[r][c] : std::string()));
            width[c] = std::max(width[c], utf8_length(line.back()));
        }
        cells.push_back(std::move(line));
    }
    std::string out;
    auto put = [&](const std::vector<std::string>& line) {
        std::string text;
        for (size_t c = 0; c < ncol; ++c) {
            if (c) text += " | ";
            text += c + 1 < ncol ? utf8_pad(line[c], width[c]) : line[c];
        }
        out += "\n" + text;
    };
    put(cells.front());
    std::string rule;
    for (size_t c = 0; c < ncol; ++c) {
        if (c) rule += "-+-";
        rule += std::string(std::max<size_t>(width[c], 1), '-');
    }
    out += "\n" + rule;
    for (size_t r = 1; r < cells.size(); ++r) put(cells[r]);
    if (total > shown) out += "\n(pominięto wierszy: " + std::to_string(total - shown) + ")";
    out += "\n(wierszy: " + std::to_string(total) + ")";
    return out;
}

namespace {

// Forwards every report to the run's handler and counts them, so a failure
// the store has reported itself is not reported a second time.
class counting_sink : public error_sink {
  public:
    explicit counting_sink(error_sink* target) : target_(target) {}
    error_action report(const error_info& e) override {
        ++count;
        return target_ ? target_->report(e) : error_action::resume;
    }
    int count = 0;

  private:
    error_sink* target_;
};

}  // namespace

bool command_line::execute(std::string_view line) {
    const std::string_view command = trim_space(line);
    if (command.empty()) return true;
    log_ += "\n" + std::string(command);
    history_.emplace_back(command);
    if (ctx_.ending) return false;

    counting_sink sink(ctx_.errors);
    for (;;) {
        const int before = sink.count;
        auto db = store::database::open_container(ctx_.sys_dir, ctx_.glob_sys,
                                                  store::access::shared, false, sink);
        if (!db) return false;
        // Only the rows the log shows are kept; the others are counted.
        std::vector<std::vector<std::string>> rows;
        size_t total = 0;
        bool header = true;
        const status st = db->exec_sql(command, [&](const std::vector<std::string>& row) {
            if (!header) {
                ++total;
                if (rows.size() > max_shown_rows) return;
            }
            header = false;
            rows.push_back(row);
        });
        db.reset();
        if (st) {
            log_ += format_rows(rows, total);
            return true;
        }
        if (sink.count != before || ctx_.ending) return false;
        error_info e;
        e.number = err::command_error;
        e.message = st.message();
        e.operation = std::string(command);
        e.procedure = "com_line";
        if (sink.report(e) != error_action::retry) return false;
    }
}

}  // namespace orb::shell
