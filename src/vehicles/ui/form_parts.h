// The controls the report windows (cen_car, cen_ser) build alike: named
// fields and buttons, captions, the mileage field, the resend button under a
// list of reports, and a grid of caption / field rows.
#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <initializer_list>
#include <utility>

namespace orb::vehicles::ui {

// A text field under the object name; max_length 0 leaves its length free.
QLineEdit* text_field(QWidget* parent, const char* name, int max_length);
// A button under the object name that Enter in a field does not press.
QPushButton* button(QWidget* parent, const char* name, const char* caption);
QLabel* label(QWidget* parent, const char* text);

// A mileage: whole kilometres from 0 to 99,999,999.
QLineEdit* mileage_field(QWidget* parent, const char* name);

// "Wyślij ponownie" (bt_ponownie), for a report the server has not taken.
QPushButton* resend_button(QWidget* parent);

// One row a caption and its field, from the grid's first row; the answer is
// the first row left free.
int add_caption_rows(QGridLayout* grid, QWidget* parent,
                     std::initializer_list<std::pair<const char*, QWidget*>> rows);

}  // namespace orb::vehicles::ui
