// The service work screen cen_ser ("Rejestracja przeglądów - " and the
// operator's name) with its five sections: the inspection report and its
// grid "Zgłoszone przeglądy", the assistance extension, the warranty block,
// the history question, and the histories that came back.
//
// The window collects what is typed and paints what the core answers: the
// VIN lookup and completion (vehicles/vin_lookup.h) from any of the four VIN
// fields into the shared vehicle fields and the warranty caption, the dates
// (service_dates.h), the four sends (przeglad.h, vehicle_terms.h,
// history_query.h) and the histories (histories.h, history_fetch.h).
//
// Lifecycle: modeless, deleted when closed. Esc and the close box close it
// without storing anything; reporting an inspection closes it before its
// last message; the other sends leave it open with their fields as they
// were; "Koniec pracy" closes every table and ends the program (hook). An
// inspection whose report did not reach the server can be sent again from
// its grid with "Wyślij ponownie".
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "service/histories.h"
#include "service/przeglad.h"
#include "shell/context.h"
#include "shell/work_screens.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace orb::vehicles::ui {
class text_rows_model;
}

namespace orb::service::ui {

struct cen_ser_hooks {
    std::function<void()> end_program;  // "Koniec pracy"
};

class cen_ser : public QWidget {
    Q_OBJECT
  public:
    cen_ser(shell::context& ctx, cen_ser_hooks hooks, QWidget* parent = nullptr);
    ~cen_ser() override;

    // The buttons' work.
    void wyslij_przeglad();  // "Wyślij zgłoszenie"
    void wyslij_assistance();
    void wyslij_blokade();
    void wyslij_zapytanie();
    void plus_rok();
    void dzis();
    void odswiez();  // "odśwież": fetch, then rebuild the list
    void resend_current();
    void refresh_inspections();
    void rebuild_histories();

    inspection_entry inspection() const;
    const std::string& remembered_vin() const { return remembered_vin_; }
    const std::vector<history_row>& histories() const { return histories_; }

    // The controls, for the wiring and for tests. Sections 1..4.
    QLineEdit* pole_vin(int section) const { return vin_[size_t(section - 1)]; }
    QLineEdit* pole_marka() const { return marka_; }
    QLineEdit* pole_model() const { return model_; }
    QLineEdit* pole_wersja() const { return wersja_; }
    QLineEdit* pole_nr_rej() const { return nr_rej_; }
    QLineEdit* pole_zlec_nr() const { return zlec_nr_; }
    QLineEdit* pole_zlec_dt() const { return zlec_dt_; }
    QLineEdit* pole_przebieg() const { return przebieg_; }
    QRadioButton* opc_typ(int n) const { return typ_[size_t(n - 1)]; }  // 1, 2
    QPushButton* bt_pgl() const { return pgl_; }
    QTableView* grid_przeglady() const { return grid1_; }
    QPushButton* bt_ponownie() const { return ponownie_; }
    QLineEdit* pole_data_ass() const { return data_ass_; }
    QPushButton* bt_rok() const { return rok_; }
    QPushButton* bt_ass() const { return ass_; }
    QLineEdit* pole_data_blk() const { return data_blk_; }
    QPushButton* bt_dzis() const { return dzis_; }
    QLineEdit* pole_powod() const { return powod_; }
    QPushButton* bt_gwr() const { return gwr_; }
    QLabel* lab_gwar() const { return lab_gwar_; }
    QPushButton* bt_ahs() const { return ahs_; }
    QTableView* grid_historie() const { return grid2_; }
    QPlainTextEdit* info() const { return info_; }
    QPushButton* bt_odswiez() const { return odswiez_; }
    QPushButton* bt_end() const { return end_; }

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void build();
    void wire();
    void open_screen();
    void vin_changed(int index);
    void vin_left(int index);
    void block_date_changed();
    void show_history(int row);
    void update_resend_button();
    void koniec_pracy();

    shell::context& ctx_;
    cen_ser_hooks hooks_;
    std::string remembered_vin_;  // the last VIN a lookup found
    std::vector<inspection_row> inspections_;
    std::vector<history_row> histories_;

    std::array<QLineEdit*, 4> vin_{};
    QLineEdit *marka_ = nullptr, *model_ = nullptr, *wersja_ = nullptr, *nr_rej_ = nullptr,
              *zlec_nr_ = nullptr, *zlec_dt_ = nullptr, *przebieg_ = nullptr, *data_ass_ = nullptr,
              *data_blk_ = nullptr, *powod_ = nullptr;
    std::array<QRadioButton*, 2> typ_{};
    QLabel* lab_gwar_ = nullptr;
    QTableView *grid1_ = nullptr, *grid2_ = nullptr;
    vehicles::ui::text_rows_model *grid1_model_ = nullptr, *grid2_model_ = nullptr;
    QPlainTextEdit* info_ = nullptr;
    QPushButton *pgl_ = nullptr, *ponownie_ = nullptr, *rok_ = nullptr, *ass_ = nullptr,
                *dzis_ = nullptr, *gwr_ = nullptr, *ahs_ = nullptr, *odswiez_ = nullptr,
                *end_ = nullptr;
};

// The opener of the service screen for the work-screen registry ("S").
shell::screen_opener cen_ser_opener(cen_ser_hooks hooks);

}  // namespace orb::service::ui
