// The work screens the shell can open, without knowing any of them: the
// desktop program registers one opener per letter ("C" price list, "P"
// vehicles, "S" service). At most one work screen is open at a time; the
// registry keeps it (cen_obj) and asks it whether it is still open.
//
// A letter without an opener opens nothing. An opener that declines (answers
// nothing) leaves no screen open.
#pragma once

#include <functional>
#include <map>
#include <optional>

namespace orb::shell {

struct context;

// What the registry keeps of an open work screen.
struct open_screen {
    std::function<bool()> is_open;      // false once the user has closed it
    std::function<void()> focus_close;  // moves the focus to its "Koniec pracy" button
    // Closes it as its "Koniec pracy" does (its forms first, its tables let
    // go of), without ending the program.
    std::function<void()> close;
};

using screen_opener = std::function<std::optional<open_screen>(context&)>;

class work_screens {
  public:
    // Registers (or replaces) the opener of a letter.
    void set_opener(char tpc, screen_opener open);
    bool has_opener(char tpc) const;

    // True while the last opened screen is open (cen_obj refers to a form).
    bool is_open() const;
    // Moves the focus to the open screen's "Koniec pracy" button; false when
    // no screen is open.
    bool focus_open() const;
    // Opens the screen of tpc when none is open; true when it opened.
    bool open(context& ctx, char tpc);
    // Closes the open screen (open_screen::close) and forgets it once it is
    // closed; nothing when none is open.
    void close_open();

  private:
    std::map<char, screen_opener> openers_;
    std::optional<open_screen> cen_obj_;
};

}  // namespace orb::shell
