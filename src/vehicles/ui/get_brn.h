// The line-of-business picker get_brn ("Określ branżę klienta"): modal, no
// close box, the list "Kod", "Grupa", "Opis branży" of BRN on its first row,
// "OK" and "Rezygnacja". "OK" or a double click on a row that is not a group
// heading picks its code and closes; on a heading nothing happens.
// "Rezygnacja" (or Esc) closes without a pick.
#pragma once

#include <QDialog>
#include <optional>
#include <string>

#include "shell/context.h"

class QPushButton;
class QTableView;

namespace orb::vehicles::ui {

class text_rows_model;

class get_brn_form : public QDialog {
    Q_OBJECT
  public:
    get_brn_form(shell::context& ctx, QWidget* parent = nullptr);

    // The picked code (glob_opis), nothing after "Rezygnacja".
    const std::optional<std::string>& picked() const { return picked_; }

    QTableView* grid() const { return grid_; }
    QPushButton* bt_ok() const { return ok_; }
    QPushButton* bt_cancel() const { return cancel_; }
    void choose();  // "OK" on the current row

  private:
    std::optional<std::string> picked_;
    text_rows_model* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Opens the picker modally; the code picked, nothing when cancelled.
std::optional<std::string> get_brn(shell::context& ctx, QWidget* parent);

}  // namespace orb::vehicles::ui
