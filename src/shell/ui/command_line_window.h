// The command-line window com_line ("Wiersz poleceń", modal).
//
// com_line closes the open work screen and every table and container
// (close_work_areas), asks the password prompt
// tak_nie ("Obsługa wiersza polecenia") against the profile's command-line
// password hash, and without access returns at once. With access it shows
// the window: a command field with the history as its drop-down list, the
// log of executed commands, "Wykonaj" and "Koniec". Each command is one SQL
// statement run on the container of the data folder; a query's rows appear
// in the log as a small table. A failing command goes to the error handler
// (ctx.errors); the window stays usable. When the handler ends the program
// (ctx.ending) the window closes. Closing the window ("Koniec", Escape)
// closes every table and container again; the work screens reopen what
// they need.
#pragma once

#include "shell/context.h"

class QWidget;

namespace orb::shell::ui {

void com_line(orb::shell::context& ctx, QWidget* parent);

}  // namespace orb::shell::ui
