// The availability query form: modeless, caption "Zapytanie o dostępność",
// opened by the price-list screen with the catalogue index of its current
// row; code and name come from the current record of CEN_ZEW. It shows
// read-only "Indeks" (mask "99999999"), "Oznaczenie", "Nazwa" and the answer
// box "Odpowiedź"; buttons "Wyślij zapytanie", "Archiwum zapytań" (no action)
// and "Koniec pracy".
//
// The form lives under the public name send_obj: open() makes one only when
// none exists, otherwise it moves the focus to the existing form's "Koniec
// pracy". It closes (and is deleted) ten minutes after it was opened,
// whatever its state, or by "Koniec pracy"; polling ends with it. A query
// sent starts polling every 10 s (query_session.h holds what a poll does).
#pragma once

#include <QPointer>
#include <QWidget>

#include "orders/query_session.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace orb::orders::ui {

inline constexpr int query_form_life_ms = 10 * 60 * 1000;
inline constexpr int query_poll_ms = 10 * 1000;

class send_zap_form : public QWidget {
    Q_OBJECT
  public:
    // The open form, or nullptr.
    static QPointer<send_zap_form> send_obj;
    // The form of send_obj, made and shown when there was none.
    static send_zap_form* open(shell::context& ctx, double indeks, QWidget* parent = nullptr);

    send_zap_form(shell::context& ctx, double indeks, QWidget* parent = nullptr);

    QLineEdit* pole_indeks() const { return indeks_; }
    QLineEdit* pole_oznaczenie() const { return kod_; }
    QLineEdit* pole_nazwa() const { return nazwa_; }
    QPlainTextEdit* pole_odpowiedz() const { return odpowiedz_; }
    QPushButton* bt_wyslij() const { return wyslij_; }
    QPushButton* bt_archiwum() const { return archiwum_; }
    QPushButton* bt_koniec() const { return koniec_; }
    QTimer* life_timer() const { return life_; }
    QTimer* poll_timer() const { return poll_; }
    const query_session& session() const { return session_; }

    // What the button and the timers do.
    void send_query();
    void poll_once();

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void show_answer();

    query_session session_;
    QLineEdit* indeks_ = nullptr;
    QLineEdit* kod_ = nullptr;
    QLineEdit* nazwa_ = nullptr;
    QPlainTextEdit* odpowiedz_ = nullptr;
    QPushButton* wyslij_ = nullptr;
    QPushButton* archiwum_ = nullptr;
    QPushButton* koniec_ = nullptr;
    QTimer* life_ = nullptr;
    QTimer* poll_ = nullptr;
};

}  // namespace orb::orders::ui
