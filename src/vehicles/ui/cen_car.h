// The vehicle work screen cen_car ("Rejestracja pojazdów sprzedanych  - "
// and the operator's name): the list of registered sales "Zgłoszone pojazdy"
// and the release report "Zgłoszenie wydania pojazdu" with its fields,
// consents, assistance, warranty, financing and the two pickers.
//
// The window collects what is typed and paints what the core answers: the
// VIN lookup and completion (vin_lookup.h), the end dates (end_dates.h), the
// registration and its report (sale_register.h), the pickers (get_brn,
// get_src), the vehicle lists (list_car) and the editable view of the stock
// (a double click on the picture).
//
// Lifecycle: modeless, deleted when closed. Esc and the close box close it
// without storing anything; a registration closes it after its messages;
// "Koniec pracy" closes every table and ends the program (hook). The vehicle
// lists opened from it close with it. A failed report can be sent again
// from the list with "Wyślij ponownie" (enabled on a sale not yet sent).
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shell/context.h"
#include "shell/work_screens.h"
#include "vehicles/sale_entry.h"
#include "vehicles/sale_register.h"
#include "vehicles/ui/list_car.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace orb::vehicles::ui {

class text_rows_model;

struct cen_car_hooks {
    std::function<void()> end_program;                       // "Koniec pracy"
    std::function<void(shell::context&, QWidget*)> update;   // "Pobierz / Wyślij dane"
    std::function<void(shell::context&, QWidget*)> get_cen;  // "Kalkulacja ceny pojazdu"
};

class cen_car : public QWidget {
    Q_OBJECT
  public:
    cen_car(shell::context& ctx, cen_car_hooks hooks, QWidget* parent = nullptr);
    ~cen_car() override;

    // What the report's controls hold now.
    sale_entry entry() const;
    // "Wyślij zgłoszenie".
    void wyslij();
    // "Wyślij ponownie" on the list's current row.
    void resend_current();
    void refresh_list();
    list_car_form* open_list(char kind);
    const std::string& remembered_vin() const { return remembered_vin_; }

    // The controls, for the wiring and for tests.
    QTableView* grid() const { return grid_; }
    text_rows_model* grid_model() const { return grid_model_; }
    QLabel* picture() const { return picture_; }
    QLineEdit* pole_vin() const { return vin_; }
    QLineEdit* pole_marka() const { return marka_; }
    QLineEdit* pole_model() const { return model_; }
    QLineEdit* pole_wersja() const { return wersja_; }
    QLineEdit* pole_nr_rej() const { return nr_rej_; }
    QLineEdit* pole_fakt() const { return fakt_; }
    QLineEdit* pole_data() const { return data_; }
    QLineEdit* pole_dwyd() const { return dwyd_; }
    QLineEdit* pole_przebieg() const { return przebieg_; }
    QLineEdit* p_n(int k) const { return n_[size_t(k)]; }  // 0..3
    QLineEdit* p_nnp() const { return nnp_; }
    QLineEdit* p_u(int k) const { return u_[size_t(k)]; }
    QLineEdit* p_unp() const { return unp_; }
    QLineEdit* p_uem() const { return uem_; }
    QLineEdit* p_utl() const { return utl_; }
    QCheckBox* ch_zA() const { return za_; }
    QCheckBox* ch_zB() const { return zb_; }
    QCheckBox* ch_zE() const { return ze_; }
    QCheckBox* ch_zF() const { return zf_; }
    QRadioButton* opc_as(int n) const { return as_[size_t(n - 1)]; }  // 1, 2
    QCheckBox* ch_unia() const { return unia_; }
    QLineEdit* pole_dataA() const { return data_a_; }
    QRadioButton* opc_gw(int n) const { return gw_[size_t(n - 1)]; }  // 1, 2
    QLineEdit* pole_dataB() const { return data_b_; }
    QLineEdit* pole_branza() const { return branza_; }
    QPushButton* bt_br() const { return bt_br_; }
    QLineEdit* pole_src() const { return src_; }
    QPushButton* bt_sr() const { return bt_sr_; }
    QRadioButton* opc_fn(int n) const { return fn_[size_t(n - 1)]; }  // 1..3
    QPushButton* bt_wyslij() const { return wyslij_; }
    QPushButton* bt_ponownie() const { return ponownie_; }
    QPushButton* bt_ref() const { return ref_; }
    QPushButton* bt_wolne() const { return wolne_; }
    QPushButton* bt_sprzedane() const { return sprzedane_; }
    QPushButton* bt_cen() const { return cen_; }
    QPushButton* bt_opcje() const { return opcje_; }
    QPushButton* bt_end() const { return end_; }

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void build();
    void wire();
    void open_screen();
    void vin_changed();
    void vin_left();
    void recompute_assistance();
    void recompute_warranty();
    void pick_branza();
    void pick_source();
    void show_stock();
    void koniec_pracy();
    void update_resend_button();
    void focus_field(sale_focus f);

    shell::context& ctx_;
    cen_car_hooks hooks_;
    std::string remembered_vin_;
    std::vector<sale_row> sales_;
    std::array<QPointer<list_car_form>, 2> lists_{};  // 'W', 'S'

    QTableView* grid_ = nullptr;
    text_rows_model* grid_model_ = nullptr;
    QLabel* picture_ = nullptr;
    QLineEdit *vin_ = nullptr, *marka_ = nullptr, *model_ = nullptr, *wersja_ = nullptr,
              *nr_rej_ = nullptr, *fakt_ = nullptr, *data_ = nullptr, *dwyd_ = nullptr,
              *przebieg_ = nullptr;
    std::array<QLineEdit*, 4> n_{}, u_{};
    QLineEdit *nnp_ = nullptr, *unp_ = nullptr, *uem_ = nullptr, *utl_ = nullptr;
    QCheckBox *za_ = nullptr, *zb_ = nullptr, *ze_ = nullptr, *zf_ = nullptr, *unia_ = nullptr;
    std::array<QRadioButton*, 2> as_{}, gw_{};
    std::array<QRadioButton*, 3> fn_{};
    QButtonGroup *as_group_ = nullptr, *gw_group_ = nullptr, *fn_group_ = nullptr;
    QLineEdit *data_a_ = nullptr, *data_b_ = nullptr, *branza_ = nullptr, *src_ = nullptr;
    QPushButton *bt_br_ = nullptr, *bt_sr_ = nullptr, *wyslij_ = nullptr, *ponownie_ = nullptr,
                *ref_ = nullptr, *wolne_ = nullptr, *sprzedane_ = nullptr, *cen_ = nullptr,
                *opcje_ = nullptr, *end_ = nullptr;
};

// The opener of the vehicle screen for the work-screen registry ("P").
shell::screen_opener cen_car_opener(cen_car_hooks hooks);

}  // namespace orb::vehicles::ui
