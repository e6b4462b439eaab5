// The command-line window.
#include "shell/ui/command_line_form.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "shell/ui/maly_form.h"

namespace orb::shell::ui {

command_line_form::command_line_form(orb::shell::context& ctx, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::CustomizeWindowHint),
      ctx_(ctx),
      engine_(ctx) {
    setWindowTitle(QStringLiteral("Wiersz poleceń"));
    setModal(true);
    centre_when_shown(this);

    pole_polecenie_ = new QComboBox(this);
    pole_polecenie_->setObjectName(QStringLiteral("pole_polecenie"));
    pole_polecenie_->setEditable(true);
    pole_polecenie_->setInsertPolicy(QComboBox::NoInsert);
    pole_polecenie_->setMaxVisibleItems(20);

    pole_log_ = new QPlainTextEdit(this);
    pole_log_->setObjectName(QStringLiteral("pole_log"));
    pole_log_->setReadOnly(true);
    pole_log_->setLineWrapMode(QPlainTextEdit::NoWrap);
    pole_log_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    bt_wykonaj_ = new QPushButton(QStringLiteral("Wykonaj"), this);
    bt_koniec_ = new QPushButton(QStringLiteral("Koniec"), this);
    // Enter belongs to the command field, not to a default button.
    bt_wykonaj_->setAutoDefault(false);
    bt_koniec_->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(pole_polecenie_, 1);
    top->addWidget(bt_wykonaj_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(bt_koniec_);
    auto* box = new QVBoxLayout(this);
    box->addLayout(top);
    box->addWidget(pole_log_, 1);
    box->addLayout(bottom);
    resize(720, 420);

    connect(bt_wykonaj_, &QPushButton::clicked, this, &command_line_form::wykonaj);
    // Enter (Return or the keypad's Enter) in the field runs the line. The
    // key reaches the combo box, which hands it to its line edit directly,
    // so both are watched; the event stops here, so the drop-down does not
    // act on it as well.
    pole_polecenie_->installEventFilter(this);
    pole_polecenie_->lineEdit()->installEventFilter(this);
    connect(bt_koniec_, &QPushButton::clicked, this, &QDialog::reject);
    pole_polecenie_->setFocus();
}

bool command_line_form::eventFilter(QObject* watched, QEvent* e) {
    if ((watched == pole_polecenie_ || watched == pole_polecenie_->lineEdit()) &&
        e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            wykonaj();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void command_line_form::wykonaj() {
    const QString line = pole_polecenie_->currentText();
    const size_t before = engine_.history().size();
    engine_.execute(ss(line));

    const std::string& log = engine_.log();
    if (log.size() > shown_) {
        QTextCursor end(pole_log_->document());
        end.movePosition(QTextCursor::End);
        end.insertText(qs(log.substr(shown_)));
        shown_ = log.size();
        pole_log_->verticalScrollBar()->setValue(pole_log_->verticalScrollBar()->maximum());
    }
    if (engine_.history().size() != before) {
        pole_polecenie_->clear();
        for (const auto& h : engine_.history()) pole_polecenie_->addItem(qs(h));
    }
    pole_polecenie_->setEditText(line);
    pole_polecenie_->lineEdit()->selectAll();
    pole_polecenie_->setFocus();
    if (ctx_.ending) reject();
}

}  // namespace orb::shell::ui
