// What the process tests ask of the desktop program through its environment.
// Read in test builds only (ORB_TEST_HOOKS, set when the tests are built);
// in every other build read_test_hooks answers the defaults and nothing
// here acts.
//
//   ORB_TEST_TIME_SCALE=N  the run's clock goes N times as fast as the
//                          machine's (from the real start time), and the
//                          technical-break monitor's second is N times as
//                          short, so a break of minutes passes in seconds.
//   ORB_TEST_KEYS=SCRIPT   keys played into the running program, one token
//                          after another, 150 ms apart. A token is:
//                          a key sequence as Qt writes it ("Alt+K",
//                          "Return", "Shift+Tab", "Space");
//                          "=TEXT" the characters typed (any, the Polish
//                          letters too);
//                          "~N" a pause of N ms;
//                          "?TITLE" a wait, up to 30 s, for a modal form
//                          whose title starts with TITLE ("?" alone: for a
//                          message box);
//                          "@NAME" the window of that object name made the
//                          active window with its focus widget ("@main" the
//                          main window, "@cen_zew" the price-list screen);
//                          "!CAPTION" a mouse click on the enabled button
//                          of that caption (without its "&") in the open
//                          modal form, else the active window;
//                          "#NAME" a picture of the form in use saved as
//                          NAME.png in the folder ORB_TEST_SHOTS names.
//                          Keys go to the open pop-up, else the widget with
//                          the focus, else the active window, else the main
//                          window.
//   ORB_TEST_KEYS_TRACE=1  each token and the widget it went to, and the
//                          open modal form (a message box with its text),
//                          on standard error (for writing a script and for
//                          a test to see what the program said).
#pragma once

#include <memory>
#include <string>

#include "common/clock.h"

namespace orb::gui {

struct test_hooks {
    int time_scale = 1;
    std::string keys;
};

test_hooks read_test_hooks();

// The machine's clock running `scale` times as fast from now on.
std::unique_ptr<clock_source> make_scaled_clock(int scale);

// Starts playing the script once the event loop runs.
void play_keys(const std::string& script);

}  // namespace orb::gui
