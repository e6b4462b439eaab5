// The price configurator's state and rules (get_cen, "Kalkulacja ceny
// katalogowej"): the make, model and version buttons, the chosen model and
// version with the version's prices, the option list WP_TMP and the net
// totals in zloty. Nothing is stored: the configurator only reads the makes
// (ces_k_n / ces_m_n), MODELE (MD), WERSJE (WR), WYPOSAZ (WP) and TAB_KUR.
//
// Make button n reads "(" + ces_k_n + ") - " + ces_m_n and is enabled when
// both are non-empty; a model button of position 1..21 of the chosen make
// reads "(" + code + ") - " + name, a version button of position 1..20 of
// the chosen model likewise; every other button reads "....." and is
// disabled. Choosing a make resets the models and versions and chooses
// model 1; choosing a model resets the versions and chooses version 1;
// choosing a version shows its name, code, dealer and customer price,
// takes its purchase price, rebuilds WP_TMP (one row per option of the
// version in WYPOSAZ's first index order, none chosen) and totals.
//
// Totals: the version's purchase, dealer and customer price, each by cnv_c
// (rates/zloty_converter.h), plus the same of every option row that is
// standard ("T") or chosen; each amount is rounded before it is added.
// Marking a row switches its choice, except on standard rows.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "shell/context.h"
#include "store/catalogue.h"
#include "store/table.h"

namespace orb::vehicles {

inline constexpr int make_count = 7;
inline constexpr int model_count = 21;
inline constexpr int version_count = 20;
inline constexpr const char* empty_button = ".....";
inline constexpr const char* price_mask = "999,999,999.99";
inline constexpr const char* wp_tmp_alias = "WP_TMP";

struct choice_button {
    std::string caption = empty_button;
    bool enabled = false;
    std::string code;  // the make, model or version code (trimmed) of an enabled button
};

// One row of the option list, as WP_TMP holds it (texts without trailing
// blanks).
struct option_row {
    std::string kod_wp, opis_1, opis_2;
    double cena_z = 0, cena_r = 0, cena_s = 0;
    std::string waluta_z, waluta_r, waluta_s;
    std::string standard, opcja;
    int64_t rekord = 0;  // the option's record number in WYPOSAZ
    std::string wybor;   // "T" when chosen
    std::string wyklucz;
    bool is_standard() const { return standard == "T"; }
    bool chosen() const { return wybor == "T"; }
    // The "Opcja" column: "S", "O", "SO" or "".
    std::string kind_text() const;
    // The "Opis" column: both lines trimmed, joined by a blank.
    std::string description() const;
};

struct price_totals {
    double zakup = 0, dealer = 0, klient = 0;
};

// The structure of WP_TMP.
store::table_def wp_tmp_def();

// A number by the price mask without its leading blanks ("0.00" for 0); a
// value too large for the mask is shown with more groups of digits.
std::string price_text(double v);

// "RAZEM (netto): cena zakupu: Z zł, cena dla dealera: Dzł, cena dla
// klienta: Kzł".
std::string totals_text(const price_totals& t);

class price_config {
  public:
    // Labels the make buttons and chooses make 1.
    explicit price_config(shell::context& ctx);

    void choose_make(int n);     // 1..7
    void choose_model(int m);    // 1..21
    void choose_version(int v);  // 1..20
    // Marks or unmarks option row i (0-based); false when nothing changed
    // (a standard row, no such row).
    bool toggle(size_t i);

    const std::array<choice_button, make_count>& makes() const { return makes_; }
    const std::array<choice_button, model_count>& models() const { return models_; }
    const std::array<choice_button, version_count>& versions() const { return versions_; }
    int make() const { return make_; }
    int model() const { return model_; }
    int version() const { return version_; }

    const std::string& model_name() const { return model_name_; }
    const std::string& model_code() const { return model_code_; }
    const std::string& version_name() const { return version_name_; }
    const std::string& version_code() const { return version_code_; }
    double dealer_price() const { return cena_r_; }
    const std::string& dealer_currency() const { return waluta_r_; }
    double customer_price() const { return cena_s_; }
    const std::string& customer_currency() const { return waluta_s_; }

    // "Wersje" or "Wersje modelu (" + model code + ")".
    std::string versions_label() const;
    // "Lista opcji" or "Lista opcji wersji (model) (version)".
    std::string options_label() const;

    const std::vector<option_row>& options() const { return options_; }
    const price_totals& totals() const { return totals_; }
    std::string totals_line() const { return totals_text(totals_); }

  private:
    void build_options();
    void compute_totals();
    std::string make_code() const;

    shell::context& ctx_;
    std::array<choice_button, make_count> makes_{};
    std::array<choice_button, model_count> models_{};
    std::array<choice_button, version_count> versions_{};
    int make_ = 0, model_ = 0, version_ = 0;
    std::string model_name_, model_code_, version_name_, version_code_;
    double cena_z_ = 0, cena_r_ = 0, cena_s_ = 0;
    std::string waluta_z_, waluta_r_, waluta_s_;
    bool version_shown_ = false;
    std::vector<option_row> options_;
    std::vector<int64_t> tmp_recnos_;  // WP_TMP's record of each option row
    price_totals totals_;
};

}  // namespace orb::vehicles
