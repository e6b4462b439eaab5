// The current-order form: modal, centred, caption "Bieżące zamówienie",
// heading "Aktualne zamówienie". A grey grid over ZM whose yellow "Ilość"
// column is the only one that can be edited, the three totals, and the
// buttons "Wyzeruj zamówienie" and "Wydrukuj" (enabled while ZM has a line),
// "Zarejestruj" (enabled until this opening registered), "Wyślij" (enabled
// once a registration wrote a line) and "Rezygnacja". The totals are
// recalculated when the form becomes active, after a quantity edit, after
// leaving a cell and after zeroing. Every way of closing (Esc, "Rezygnacja",
// the title bar, after "Wyślij") runs the core's closing once.
#pragma once

#include <QDialog>
#include <memory>

#include "orders/current_order_form.h"

class QLabel;
class QPushButton;
class QTableView;

namespace orb::orders::ui {

class order_lines_model;

class zam_akt_form : public QDialog {
    Q_OBJECT
  public:
    zam_akt_form(shell::context& ctx, const std::string& type_letter, double supplier,
                 QWidget* parent = nullptr);
    ~zam_akt_form() override;

    current_order_form& core() { return *core_; }
    QTableView* grid() const { return grid_; }
    order_lines_model* model() const { return model_; }
    QLabel* lab_pozycji() const { return pozycji_; }
    QLabel* lab_sztuk() const { return sztuk_; }
    QLabel* lab_wartosc() const { return wartosc_; }
    QLabel* lab_naglowek() const { return naglowek_; }
    QPushButton* bt_wyzeruj() const { return wyzeruj_; }
    QPushButton* bt_wydrukuj() const { return wydrukuj_; }
    QPushButton* bt_zarejestruj() const { return zarejestruj_; }
    QPushButton* bt_wyslij() const { return wyslij_; }
    QPushButton* bt_rezygnacja() const { return rezygnacja_; }

    // The totals and the button states, the current row kept.
    void recalculate();

    void done(int r) override;

  protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    void zero();
    void register_order();
    void send();
    void print();
    void buttons();
    void fit_columns();

    shell::context& ctx_;
    std::unique_ptr<current_order_form> core_;
    order_lines_model* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* naglowek_ = nullptr;
    QLabel* pozycji_ = nullptr;
    QLabel* sztuk_ = nullptr;
    QLabel* wartosc_ = nullptr;
    QPushButton* wyzeruj_ = nullptr;
    QPushButton* wydrukuj_ = nullptr;
    QPushButton* zarejestruj_ = nullptr;
    QPushButton* wyslij_ = nullptr;
    QPushButton* rezygnacja_ = nullptr;
    bool sized_ = false;
};

}  // namespace orb::orders::ui
