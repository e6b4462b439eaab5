// The availability query form.
#include "orders/ui/send_zap_form.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "orders/ui/form_text.h"

namespace orb::orders::ui {
namespace {

QLineEdit* shown(const QString& text) {
    auto* e = new QLineEdit;
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setText(text);
    e->setCursorPosition(0);
    return e;
}

}  // namespace

QPointer<send_zap_form> send_zap_form::send_obj;

send_zap_form* send_zap_form::open(shell::context& ctx, double indeks, QWidget* parent) {
    if (send_obj) {
        send_obj->activateWindow();
        send_obj->bt_koniec()->setFocus();
        return send_obj;
    }
    auto* form = new send_zap_form(ctx, indeks, parent);
    form->setAttribute(Qt::WA_DeleteOnClose);
    send_obj = form;
    form->show();
    return form;
}

send_zap_form::send_zap_form(shell::context& ctx, double indeks, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(ctx, current_query_item(ctx, indeks)) {
    setWindowTitle(QStringLiteral("Zapytanie o dostępność"));
    setObjectName(QStringLiteral("send_obj"));
    setWindowModality(Qt::NonModal);

    const query_item& item = session_.item();
    indeks_ = shown(QString());
    indeks_->setInputMask(QStringLiteral("99999999"));
    indeks_->setText(QString::number(static_cast<qlonglong>(std::llround(item.indeks))));
    kod_ = shown(qs(item.kod_prod));
    nazwa_ = shown(qs(item.nazwa));
    odpowiedz_ = new QPlainTextEdit;
    odpowiedz_->setReadOnly(true);

    wyslij_ = new QPushButton(QStringLiteral("Wyślij zapytanie"));
    archiwum_ = new QPushButton(QStringLiteral("Archiwum zapytań"));
    koniec_ = new QPushButton(QStringLiteral("Koniec pracy"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Indeks")), 0, 0);
    grid->addWidget(indeks_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Oznaczenie")), 1, 0);
    grid->addWidget(kod_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nazwa")), 2, 0);
    grid->addWidget(nazwa_, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Odpowiedź")), 3, 0, Qt::AlignTop);
    grid->addWidget(odpowiedz_, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(wyslij_);
    buttons->addWidget(archiwum_);
    buttons->addStretch();
    buttons->addWidget(koniec_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(wyslij_, &QPushButton::clicked, this, &send_zap_form::send_query);
    connect(koniec_, &QPushButton::clicked, this, &QWidget::close);
    // "Archiwum zapytań" has no action.

    life_ = new QTimer(this);
    life_->setSingleShot(true);
    life_->setInterval(query_form_life_ms);
    connect(life_, &QTimer::timeout, this, &QWidget::close);
    life_->start();

    poll_ = new QTimer(this);
    poll_->setInterval(query_poll_ms);
    connect(poll_, &QTimer::timeout, this, &send_zap_form::poll_once);
}

void send_zap_form::send_query() {
    wyslij_->setStyleSheet(QString());  // the plain grey of a button
    if (!session_.send()) return;       // an earlier query's state stays
    show_answer();
    poll_->start();
    koniec_->setFocus();
}

void send_zap_form::poll_once() {
    session_.poll();
    if (!session_.polling()) poll_->stop();
    show_answer();
}

void send_zap_form::closeEvent(QCloseEvent* e) {
    poll_->stop();  // polling ends with the form
    life_->stop();
    QWidget::closeEvent(e);
}

void send_zap_form::show_answer() {
    QString text = qs(session_.answer());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    odpowiedz_->setPlainText(text);
}

}  // namespace orb::orders::ui
