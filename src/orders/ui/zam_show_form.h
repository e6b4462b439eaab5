// The substitutes viewer: modal, caption "Zamienniki kodu: " + the code, a
// grid "Lp.", "Oznaczenie", "Nazwa" in code order (yellow rows for
// substitutes in the catalogue on display, grey for the others) and the hint
// "podwójny klik - skok do zamiennika". A double click (or Enter) on a row
// chooses it: a substitute in the catalogue leaves its code in glob_kdp and
// closes the viewer; one that is not there gives the core's message and the
// viewer stays. Esc closes it with glob_kdp untouched.
#pragma once

#include <QDialog>
#include <vector>

#include "orders/substitute_list.h"

class QLabel;
class QTableView;

namespace orb::orders::ui {

class substitutes_model;

class zam_show_form : public QDialog {
    Q_OBJECT
  public:
    zam_show_form(shell::context& ctx, const std::string& kod_prod, QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    substitutes_model* model() const { return model_; }
    QLabel* lab_hint() const { return hint_; }

    // Chooses the substitute on a row; true when the viewer closed.
    bool choose(int row);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    shell::context& ctx_;
    substitutes_model* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* hint_ = nullptr;
};

}  // namespace orb::orders::ui
