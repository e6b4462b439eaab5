// The settings form of the price lists, cen_zew_opc ("Parametry cenników
// zewnętrznych"): modal, centred on the desktop, four framed groups "1" .. "4"
// (name, source folder, source file, type letter, currency, supplier) and
// one "0" (name, the read-only type "X", supplier), the accepted type
// letters, and a read-only group that nothing fills or saves.
//
// Opening reloads CEN_ZEW.MEM (load_list_settings) and puts the focus in
// list 0's name. Type letter (one character) and currency (three) turn to
// upper case as typed; a supplier number takes digits only, at most six.
// "Gotowe" saves every cen_ setting (save_list_settings) and closes with
// accepted(); "Rezygnacja", Esc and the title bar's close button close
// without saving. edit() answers whether the form saved.
#pragma once

#include <QDialog>
#include <array>

#include "shell/context.h"

class QLineEdit;
class QPushButton;

namespace orb::pricelist::ui {

class cen_zew_opc : public QDialog {
    Q_OBJECT
  public:
    cen_zew_opc(shell::context& ctx, QWidget* parent);

    // The fields of list n (0..4); list 0 has no folder, file or currency
    // (nullptr), and its type field is read-only.
    struct list_fields {
        QLineEdit* naz = nullptr;
        QLineEdit* src = nullptr;
        QLineEdit* plk = nullptr;
        QLineEdit* frm = nullptr;
        QLineEdit* wal = nullptr;
        QLineEdit* dst = nullptr;
    };
    const list_fields& fields(int n) const { return fields_[n]; }
    QPushButton* bt_gotowe() const { return gotowe_; }
    QPushButton* bt_rezygnacja() const { return rezygnacja_; }
    QLineEdit* pole_mgz() const { return mgz_; }
    QLineEdit* pole_num_mag() const { return num_mag_; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void fill();
    void save();

    shell::context& ctx_;
    std::array<list_fields, 5> fields_;
    QPushButton* gotowe_ = nullptr;
    QPushButton* rezygnacja_ = nullptr;
    QLineEdit* mgz_ = nullptr;
    QLineEdit* num_mag_ = nullptr;
};

// Shows the form modally; true when "Gotowe" saved.
bool edit_list_settings(shell::context& ctx, QWidget* parent);

}  // namespace orb::pricelist::ui
