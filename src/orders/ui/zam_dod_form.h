// The add-to-order form: modal, centred, caption "Dodaj do zamówienia". It
// shows the item read-only and out of the tab order ("Nazwa", "Oznaczenie",
// "Jedn.m.", "VAT:" with "%", "Cena sprz.netto" ("999,999.99") and
// "Cena sprz.brutto" ("9,999,999.99") with "zł"), takes "Ilość"
// (0 .. 9999.99, two decimals typed with a comma or a point, preset to 1 and
// selected on entry) and on "Dodaj do zamówienia" adds the line to ZM and
// rewrites the workbook of the item's type, then closes. With ZM not open
// the button does nothing and the form stays open. "Rezygnacja" and Esc
// close it without adding.
#pragma once

#include <QDialog>

#include "orders/ui/decimal_spin_box.h"
#include "orders/ui/order_forms.h"

class QLineEdit;
class QPushButton;

namespace orb::orders::ui {

class zam_dod_form : public QDialog {
    Q_OBJECT
  public:
    zam_dod_form(shell::context& ctx, std::string type_letter, new_line item,
                 QWidget* parent = nullptr);

    decimal_spin_box* pole_ilosc() const { return ilosc_; }
    QLineEdit* pole_nazwa() const { return nazwa_; }
    QLineEdit* pole_oznaczenie() const { return kod_; }
    QLineEdit* pole_jedn() const { return jedn_; }
    QLineEdit* pole_vat() const { return vat_; }
    QLineEdit* pole_netto() const { return netto_; }
    QLineEdit* pole_brutto() const { return brutto_; }
    QPushButton* bt_dodaj() const { return dodaj_; }
    QPushButton* bt_rezygnacja() const { return rezygnacja_; }

    // "Dodaj do zamówienia"; true when the line went into ZM.
    bool add();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    shell::context& ctx_;
    std::string type_letter_;
    new_line item_;
    QLineEdit* nazwa_ = nullptr;
    QLineEdit* kod_ = nullptr;
    QLineEdit* jedn_ = nullptr;
    QLineEdit* vat_ = nullptr;
    QLineEdit* netto_ = nullptr;
    QLineEdit* brutto_ = nullptr;
    decimal_spin_box* ilosc_ = nullptr;
    QPushButton* dodaj_ = nullptr;
    QPushButton* rezygnacja_ = nullptr;
};

}  // namespace orb::orders::ui
