// The vehicle list list_car ("Lista pojazdów"): modeless; every field of
// POJAZDY as a column headed by its name, filtered by kind ('W' free, 'S'
// sold to dealers; car_list.h). The list is rebuilt from POJAZDY every time
// the window becomes active, so a catalogue update made meanwhile shows.
// "Koniec pracy" and Esc close the list only.
#pragma once

#include <QWidget>

#include "shell/context.h"

class QPushButton;
class QTableView;

namespace orb::vehicles::ui {

class text_rows_model;

class list_car_form : public QWidget {
    Q_OBJECT
  public:
    list_car_form(shell::context& ctx, char kind, QWidget* parent = nullptr);

    char kind() const { return kind_; }
    void set_kind(char kind);
    void rebuild();

    QTableView* grid() const { return grid_; }
    text_rows_model* model() const { return model_; }
    QPushButton* bt_koniec() const { return koniec_; }

  protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    shell::context& ctx_;
    char kind_;
    text_rows_model* model_ = nullptr;
    QTableView* grid_ = nullptr;
    QPushButton* koniec_ = nullptr;
};

}  // namespace orb::vehicles::ui
