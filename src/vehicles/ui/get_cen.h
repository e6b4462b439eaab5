// The price configurator get_cen ("Kalkulacja ceny katalogowej"), opened
// modally by "Kalkulacja ceny pojazdu": 7 make buttons under "Marka", 21
// model buttons under "Model", 20 version buttons under "Wersje" (or
// "Wersje modelu (code)"), the chosen model's and version's names and codes,
// the version's dealer and customer price (mask "999,999,999.99") with
// their currencies, the option list Grid1 ("Lista opcji ...") where a double
// click marks or unmarks an option, and the totals line lab_suma. The
// chosen buttons are green, the others light grey. Esc or "Rezygnacja"
// closes it; nothing is stored.
//
// The window paints what the core (vehicles/price_config.h) answers.
#pragma once

#include <QDialog>
#include <array>
#include <memory>

#include "shell/context.h"
#include "vehicles/price_config.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace orb::vehicles::ui {

class options_model;

class get_cen_form : public QDialog {
    Q_OBJECT
  public:
    explicit get_cen_form(shell::context& ctx, QWidget* parent = nullptr);
    ~get_cen_form() override;

    const price_config& config() const { return *cfg_; }

    QPushButton* opc_mr(int n) const { return mr_[size_t(n - 1)]; }  // 1..7
    QPushButton* opc_md(int n) const { return md_[size_t(n - 1)]; }  // 1..21
    QPushButton* opc_wr(int n) const { return wr_[size_t(n - 1)]; }  // 1..20
    QLineEdit* pole_model() const { return model_; }
    QLineEdit* pole_kod_md() const { return kod_md_; }
    QLineEdit* pole_wersja() const { return wersja_; }
    QLineEdit* pole_kod_wr() const { return kod_wr_; }
    QLineEdit* p_cr() const { return cr_; }
    QLineEdit* p_wr() const { return wr_cur_; }
    QLineEdit* p_cs() const { return cs_; }
    QLineEdit* p_ws() const { return ws_; }
    QTableView* Grid1() const { return grid_; }
    QLabel* lab_wersje() const { return lab_wersje_; }
    QLabel* lab_opcje() const { return lab_opcje_; }
    QLabel* lab_suma() const { return suma_; }
    QPushButton* Command1() const { return cancel_; }

    // A double click on option row i.
    void mark(int i);

  private:
    void build();
    void show_all();
    void show_totals();

    shell::context& ctx_;
    std::unique_ptr<price_config> cfg_;
    std::array<QPushButton*, make_count> mr_{};
    std::array<QPushButton*, model_count> md_{};
    std::array<QPushButton*, version_count> wr_{};
    QLineEdit *model_ = nullptr, *kod_md_ = nullptr, *wersja_ = nullptr, *kod_wr_ = nullptr,
              *cr_ = nullptr, *wr_cur_ = nullptr, *cs_ = nullptr, *ws_ = nullptr;
    QTableView* grid_ = nullptr;
    options_model* options_ = nullptr;
    QLabel *lab_wersje_ = nullptr, *lab_opcje_ = nullptr, *suma_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

// Opens the configurator modally.
void get_cen(shell::context& ctx, QWidget* parent);

}  // namespace orb::vehicles::ui
