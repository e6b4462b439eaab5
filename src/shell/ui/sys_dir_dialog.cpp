// The data folder selection form.
#include "shell/ui/sys_dir_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/app_version.h"

namespace orb::shell::ui {

sys_dir_dialog::sys_dir_dialog(const std::string& proposed, bool read_only, QWidget* parent)
    : maly_form(parent) {
    setWindowTitle(QStringLiteral("Parametry początkowe"));
    setModal(true);
    picker = [](QWidget* p, const QString& start) {
        return QFileDialog::getExistingDirectory(p, QString(), start);
    };

    auto* head = new QLabel(QStringLiteral("Określ folder roboczy systemu ") + qs(ap_name), this);
    QFont bold = head->font();
    bold.setBold(true);
    head->setFont(bold);
    auto* where =
        new QLabel(QStringLiteral("Określ położenie foldera roboczego programu ORB_CEN"), this);
    pole_folder_ = new QLineEdit(qs(proposed), this);
    pole_folder_->setObjectName(QStringLiteral("pole_folder"));
    pole_folder_->setReadOnly(read_only);
    bt_przegladaj_ = new QPushButton(QStringLiteral("Przeglądaj..."), this);
    bt_przegladaj_->setAutoDefault(false);
    auto* note = new QLabel(QStringLiteral("Podane informacje możesz później zmienić w opcji "
                                           "\"narzędzia pomocnicze\", \"informacje o programie\""),
                            this);
    note->setWordWrap(true);
    bt_gotowe_ = new QPushButton(QStringLiteral("Gotowe"), this);
    bt_gotowe_->setDefault(true);
    bt_rezygnacja_ = new QPushButton(QStringLiteral("Rezygnacja"), this);
    bt_rezygnacja_->setAutoDefault(false);

    auto* folder_row = new QHBoxLayout;
    folder_row->addWidget(pole_folder_, 1);
    folder_row->addWidget(bt_przegladaj_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bt_gotowe_);
    buttons->addWidget(bt_rezygnacja_);
    auto* box = new QVBoxLayout(this);
    box->addWidget(head);
    box->addSpacing(6);
    box->addWidget(where);
    box->addLayout(folder_row);
    box->addSpacing(6);
    box->addWidget(note);
    box->addLayout(buttons);
    setMinimumWidth(480);

    connect(bt_przegladaj_, &QPushButton::clicked, this,
            [this] { pole_folder_->setText(picker(this, pole_folder_->text())); });
    connect(bt_gotowe_, &QPushButton::clicked, this, &QDialog::accept);
    connect(bt_rezygnacja_, &QPushButton::clicked, this, &QDialog::reject);
}

std::string sys_dir_dialog::field() const {
    return ss(pole_folder_->text());
}

}  // namespace orb::shell::ui
