// The rate form tab_nbp: modal, captioned "Tabela kursów NBP", without a
// close box (it closes through "Rezygnacja", or by itself when a download
// times out). 48 currency buttons (the currencies of the newest stored
// date; the chosen one green, the others grey, empty ones disabled), the
// read-only grid over TAB_KUR filtered to the chosen currency, newest first,
// the details of the grid's current record, the two progress fields and the
// buttons "Odśwież od pocz.roku" and "Rezygnacja".
//
// When first shown it runs the opening of the core (rates/tab_nbp.h): the
// question and the catch-up download, with the form disabled and its
// progress fields filled while it runs. TAB_KUR (the session's open table,
// opened shared when the session has none) gets its filter and order from
// the form; every way out of the form removes the filter, since other
// screens share the table.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "rates/tab_nbp.h"
#include "shell/context.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace orb::store {
class table;
}

namespace orb::rates::ui {

class rate_grid_model;

class tab_nbp_form : public QDialog {
    Q_OBJECT
  public:
    tab_nbp_form(shell::context& ctx, QWidget* parent = nullptr, download_options opts = {});
    ~tab_nbp_form() override;

    // The chosen currency ("EUR" when the form opens).
    const std::string& chosen() const { return chosen_; }
    // Makes code the chosen currency and filters the grid to it.
    void choose(const std::string& code);
    // True once the opening (question, download, buttons) has run.
    bool opening_done() const { return opening_done_; }
    // True when a download timed out and closed the form.
    bool closed_by_timeout() const { return timed_out_; }
    // What the last download answered (none yet: end normal, nothing read).
    const download_outcome& last_download() const { return last_; }

    QPushButton* bt_waluta(int k) const { return buttons_[size_t(k)]; }  // k = 0..47
    QTableView* grid() const { return grid_; }
    rate_grid_model* model() const { return model_; }
    QLabel* lab_kod() const { return heading_; }
    QLineEdit* pole_nazwa() const { return name_; }
    QLineEdit* pole_tabela() const { return number_; }
    QLineEdit* pole_data() const { return date_; }
    QLineEdit* pole_kurs() const { return mid_; }
    QLabel* lab_jednostka() const { return unit_; }
    QLineEdit* pole_postep() const { return working_; }
    QLineEdit* pole_licznik() const { return countdown_; }
    QPushButton* bt_odswiez() const { return refresh_; }
    QPushButton* bt_rezygnacja() const { return cancel_; }

    static QColor green() { return QColor(0, 192, 0); }
    static QColor grey() { return QColor(192, 192, 192); }

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

  private:
    class view;
    void build();
    void opening();
    void refresh_from_year_start();
    void after_download(bool ran);
    void build_buttons();
    void filter_and_highlight();
    void show_details(int row);
    void clear_filter();
    void leave();

    shell::context& ctx_;
    download_options opts_;
    store::table* kur_ = nullptr;
    std::string chosen_ = "EUR";
    bool opened_ = false;
    bool opening_done_ = false;
    bool timed_out_ = false;
    bool closing_ = false;
    download_outcome last_;

    std::array<QPushButton*, currency_buttons> buttons_{};
    rate_grid_model* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QLabel* heading_ = nullptr;
    QLineEdit* name_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLineEdit* date_ = nullptr;
    QLineEdit* mid_ = nullptr;
    QLabel* unit_ = nullptr;
    QLineEdit* working_ = nullptr;
    QLineEdit* countdown_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// The "Tabela kursów" button of the price-list screen: the form, modal to
// parent, for the run's context.
void open_tab_nbp(shell::context& ctx, QWidget* parent);

}  // namespace orb::rates::ui
