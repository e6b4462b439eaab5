// The customer-source picker get_src ("Źródła pozyskania klienta"): modal;
// the list "Kod", "Opis" of ZRODLA in code order, the fields "Kod" and "Opis"
// showing the current row read-only, and "Nowe źródło", "OK", "Rezygnacja".
// "OK" or a double click picks the current row's code (0 on an empty list);
// "Rezygnacja" (or Esc) closes without a pick. "Nowe źródło" turns into
// "zapisz" with both fields editable, the code proposing the highest code
// plus 1 and the description empty with the focus; "zapisz" stores the
// description under the code (a new source, or a new description of an
// existing one), refreshes the list on that source and turns back.
#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "shell/context.h"
#include "vehicles/sources.h"

class QLineEdit;
class QPushButton;
class QTableView;

namespace orb::vehicles::ui {

class text_rows_model;

class get_src_form : public QDialog {
    Q_OBJECT
  public:
    get_src_form(shell::context& ctx, QWidget* parent = nullptr);

    // The picked code (glob_src), nothing after "Rezygnacja".
    const std::optional<int>& picked() const { return picked_; }

    QTableView* grid() const { return grid_; }
    QLineEdit* pole_kod() const { return kod_; }
    QLineEdit* pole_opis() const { return opis_; }
    QPushButton* bt_new() const { return new_; }
    QPushButton* bt_ok() const { return ok_; }
    QPushButton* bt_cancel() const { return cancel_; }
    void choose();
    void new_or_save();

  private:
    void refresh(int select_code);
    void show_current();

    shell::context& ctx_;
    std::optional<int> picked_;
    std::vector<source_row> rows_;
    bool editing_ = false;
    text_rows_model* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* kod_ = nullptr;
    QLineEdit* opis_ = nullptr;
    QPushButton* new_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

std::optional<int> get_src(shell::context& ctx, QWidget* parent);

}  // namespace orb::vehicles::ui
