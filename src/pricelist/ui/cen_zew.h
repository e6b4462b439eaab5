// The price-list work screen cen_zew: a modeless window showing one of the
// five price lists in a read-only grid, with the incremental search, the two
// sort labels, the detail fields of the current item with its net and gross
// price in zloty, the list buttons, the current-order summary and the
// buttons that reach the other forms.
//
// The window only paints what the core answers: list_switch (the switch),
// pole_ref (the record display), incremental_search / sort_staying, ref_zam
// (the summary), ask_update (the update prompt), substitutes_wanted /
// after_substitutes and import_cennika. The forms of other parts of the
// program are reached through hooks; a hook not given does nothing, and a
// missing "opcje", import, transfer or rebuild_order hook falls back to the
// settings form, import_cennika, transfer_data and load_current_order.
//
// Keys: Enter on a grid row adds the item to the order as a double click
// does; Tab leaves the grid; Down in the search box moves into the grid on
// the found item; Alt+0 .. Alt+4 press the list buttons, and the other
// buttons have access letters other than P, S, N and K, which reach the
// main menu from here.
//
// Lifecycle: the window deletes itself when closed (Esc, the title bar,
// "opcje" saved, "Koniec pracy"); it empties its grid before any table
// under it closes. Every time it becomes the active window it runs the
// order summary, remembers akt_uzup (last_update_stamp) and, once per
// opening, asks the update prompt; Yes runs the transfer hook. The import
// and the transfer may reopen the tables the grid shows: the grid lets go of
// them first, still showing the rows it holds, and the list switch runs
// again when they end. While an import
// runs, its progress texts show in the screen's progress label.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string>

#include "pricelist/screen/list_switch.h"
#include "pricelist/screen/record_display.h"
#include "pricelist/screen/screen_order.h"
#include "shell/context.h"
#include "shell/work_screens.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace orb::pricelist::ui {

class list_model;

struct cen_zew_hooks {
    std::function<void()> end_program;  // "Koniec pracy"
    // "Pobierz / Wyślij dane". Default: transfer_data with the list shown and
    // the remembered update stamp.
    std::function<void(shell::context&, QWidget*)> transfer;
    std::function<void(shell::context&, QWidget*)> tab_nbp;  // "Tabela kursów"
    // "Bieżące zamówienie" (only while ZM is open): type letter, supplier number.
    std::function<void(shell::context&, QWidget*, const std::string&, double)> zam_akt;
    std::function<void(shell::context&, QWidget*)> zam_arch;  // "Archiwum zamówień"
    // The substitutes viewer of a code; leaves the chosen code in glob_kdp.
    std::function<void(shell::context&, QWidget*, const std::string&)> zam_show;
    // The add-to-order form (double-click): the list's type letter and the
    // new line of the item shown.
    std::function<void(shell::context&, QWidget*, const std::string&, const orders::new_line&)>
        zam_dod;
    // "Wyślij zapytanie" with the current item's catalogue index.
    std::function<void(shell::context&, QWidget*, double)> send_zap;
    // Rebuilds the current order of a type letter (at every list switch).
    // Default: orders::load_current_order.
    std::function<void(shell::context&, const std::string&)> rebuild_order;
    // The settings form; true when it saved. Default: edit_list_settings.
    std::function<bool(shell::context&, QWidget*)> opcje;
    // The import of a list. Default: import_cennika.
    std::function<bool(shell::context&, int)> import_list;
};

class cen_zew : public QWidget {
    Q_OBJECT
  public:
    cen_zew(shell::context& ctx, cen_zew_hooks hooks, QWidget* parent = nullptr);
    ~cen_zew() override;

    // Setting the current list number runs the list switch.
    void set_pole_num(int n);
    int pole_num() const { return state_.pole_num; }
    const list_state& state() const { return state_; }
    const std::string& last_update_stamp() const { return last_stamp_; }
    bool update_prompt_shown() const { return prompt_shown_; }

    // The controls, for the program's wiring and for tests.
    QLineEdit* pole_szukaj() const { return szukaj_; }
    QTableView* grid() const { return grid_; }
    list_model* model() const { return model_; }
    QPushButton* bt_list(int n) const { return lists_[n]; }
    QLabel* lab_oznaczenie() const { return lab_ozn_; }
    QLabel* lab_nazwa() const { return lab_naz_; }
    QLineEdit* pole_indeks() const { return indeks_; }
    QLineEdit* pole_nazwa() const { return nazwa_; }
    QLineEdit* pole_oznaczenie() const { return oznaczenie_; }
    QLineEdit* pole_jedn() const { return jedn_; }
    QLineEdit* pole_pkwiu() const { return pkwiu_; }
    QLineEdit* pole_vat() const { return vat_; }
    QLineEdit* pole_netto() const { return netto_; }
    QLabel* lab_brutto() const { return brutto_; }
    QLabel* lab_waluta() const { return waluta_; }
    QLabel* lab_kurs() const { return kurs_; }
    QLabel* lab_tabela() const { return tabela_; }
    QLabel* lab_aktualizacja() const { return aktualizacja_; }
    QLabel* lab_postep() const { return postep_; }
    QPlainTextEdit* pole_zam() const { return zam_; }
    QPushButton* bt_import() const { return import_; }
    QPushButton* bt_opcje() const { return opcje_; }
    QPushButton* bt_kursy() const { return kursy_; }
    QPushButton* bt_biezace() const { return biezace_; }
    QPushButton* bt_archiwum() const { return archiwum_; }
    QPushButton* bt_transfer() const { return transfer_; }
    QPushButton* bt_zapytanie() const { return zapytanie_; }
    QPushButton* bt_koniec() const { return koniec_; }

    // Before the tables close under the screen (verification, the command
    // line): the grid lets go of every table it shows.
    void let_go();
    // After they were opened again: opens the shared tables it reads
    // (TAB_KUR, ZAMIEN as ZMM) unless their aliases are in use and switches
    // to the same list again, so the rows, their substitute
    // colours, the rate and the record display are read afresh; the item
    // shown stays when it is still there. False when the tables or the list
    // could not be opened (what failed has been shown).
    bool reread();

    // The record display (pole_ref) and the order summary (ref_zam).
    void pole_ref();
    void ref_zam();
    // The search as a change of the search box's text runs it.
    void search(const QString& text);
    // The sort labels: 1 "Oznaczenie", 2 "Nazwa".
    void sort_by(int tag);
    // The grid's right-click and double-click.
    void show_substitutes();
    void add_to_order();
    // The detail boxes as they hold them now, typed edits included.
    shown_details details() const;

    static QColor green() { return QColor(0, 192, 0); }
    static QColor grey() { return QColor(192, 192, 192); }

  protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void build();
    void open_screen();
    void activated();
    void show_rows();
    void show_details(const record_fields& f);
    void update_gross();
    void run_import();
    void run_transfer();
    void run_opcje();
    void koniec_pracy();
    void release_tables();
    void hold_rows();
    store::table* list_table() const;

    shell::context& ctx_;
    cen_zew_hooks hooks_;
    list_state state_;  // the last switch
    list_state shown_;  // the list the grid shows (kept by a switch to an unknown type)
    std::string last_stamp_;
    bool prompt_shown_ = false;
    bool activation_pending_ = false;
    bool quiet_rows_ = false;
    int64_t kept_item_ = 0;  // the item shown when let_go ran, for reread  // the search moves the
                             // grid without a record display

    list_model* model_ = nullptr;
    QLineEdit* szukaj_ = nullptr;
    QTableView* grid_ = nullptr;
    std::array<QPushButton*, 5> lists_{};
    QLabel* lab_ozn_ = nullptr;
    QLabel* lab_naz_ = nullptr;
    QLineEdit* indeks_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QLineEdit* oznaczenie_ = nullptr;
    QLineEdit* jedn_ = nullptr;
    QLineEdit* pkwiu_ = nullptr;
    QLineEdit* vat_ = nullptr;
    QLineEdit* netto_ = nullptr;
    QLabel* brutto_ = nullptr;
    QLabel* waluta_ = nullptr;
    QLabel* kurs_ = nullptr;
    QLabel* tabela_ = nullptr;
    QLabel* aktualizacja_ = nullptr;
    QLabel* postep_ = nullptr;
    QPlainTextEdit* zam_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* opcje_ = nullptr;
    QPushButton* kursy_ = nullptr;
    QPushButton* biezace_ = nullptr;
    QPushButton* archiwum_ = nullptr;
    QPushButton* transfer_ = nullptr;
    QPushButton* zapytanie_ = nullptr;
    QPushButton* koniec_ = nullptr;
};

// The opener of the price-list screen for the work-screen registry ("C"):
// opens and shows a new cen_zew, answered as the registry keeps it.
shell::screen_opener cen_zew_opener(cen_zew_hooks hooks);

}  // namespace orb::pricelist::ui
