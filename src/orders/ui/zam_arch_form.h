// The order archive form: modal, caption "Bieżące zamówienie", heading
// "Aktualne zamówienie". The orders grid (newest first), the newest order's
// details shown when the form opens; moving to a row or
// clicking it shows that order's lines, totals, "data wysyłki: " and the
// button states. "Wyślij" sends through send_zam, then reloads the orders
// and moves the focus to "Wydrukuj"; "Ustaw status 'wysłano'" marks the
// order sent at once and reloads the orders. After either the details and
// buttons stay as they were until a row is selected again. "Wydrukuj"
// prints the selected order; "Rezygnacja" and Esc close the form.
#pragma once

#include <QDialog>

#include "orders/order_archive.h"
#include "shell/context.h"

class QLabel;
class QPushButton;
class QTableView;

namespace orb::orders::ui {

class orders_model;
class details_model;

class zam_arch_form : public QDialog {
    Q_OBJECT
  public:
    explicit zam_arch_form(shell::context& ctx, QWidget* parent = nullptr);

    QTableView* orders_grid() const { return orders_; }
    QTableView* lines_grid() const { return lines_; }
    orders_model* orders_data() const { return orders_model_; }
    details_model* lines_data() const { return details_model_; }
    QLabel* lab_naglowek() const { return naglowek_; }
    QLabel* lab_pozycji() const { return pozycji_; }
    QLabel* lab_sztuk() const { return sztuk_; }
    QLabel* lab_wartosc() const { return wartosc_; }
    QLabel* lab_wysylka() const { return wysylka_; }
    QPushButton* bt_wyslij() const { return wyslij_; }
    QPushButton* bt_ustaw() const { return ustaw_; }
    QPushButton* bt_wydrukuj() const { return wydrukuj_; }
    QPushButton* bt_rezygnacja() const { return rezygnacja_; }

    // Shows the details of the order on a row of the orders grid.
    void show_details(int row);
    // The order whose details are shown (nullptr before any).
    const archive_order* shown() const { return shown_valid_ ? &shown_ : nullptr; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void reload_orders();
    void send();
    void mark();
    void print();

    shell::context& ctx_;
    bool opened_ = false;
    archive_order shown_;
    bool shown_valid_ = false;
    orders_model* orders_model_ = nullptr;
    details_model* details_model_ = nullptr;
    QTableView* orders_ = nullptr;
    QTableView* lines_ = nullptr;
    QLabel* naglowek_ = nullptr;
    QLabel* pozycji_ = nullptr;
    QLabel* sztuk_ = nullptr;
    QLabel* wartosc_ = nullptr;
    QLabel* wysylka_ = nullptr;
    QPushButton* wyslij_ = nullptr;
    QPushButton* ustaw_ = nullptr;
    QPushButton* wydrukuj_ = nullptr;
    QPushButton* rezygnacja_ = nullptr;
};

}  // namespace orb::orders::ui
