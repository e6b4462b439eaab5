// The program information window.
#include "shell/ui/info_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "common/codepage.h"
#include "shell/app_version.h"
#include "shell/sys_dir.h"
#include "shell/ui/sys_dir_form.h"

namespace orb::shell::ui {

const char* const author_lines[3] = {
    "Dravel - oprogramowanie dla dealerów i warsztatów",
    "ul. Przemysłowa 12, 60-001 Poznań",
    "tel. 61 000 00 00, pomoc@dravel.example",
};

namespace {

std::string trim(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

QLabel* heading(const QString& text, QWidget* parent, int grow = 0) {
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    if (grow) f.setPointSize(f.pointSize() + grow);
    l->setFont(f);
    return l;
}

}  // namespace

info_window::info_window(orb::shell::context& ctx, const std::string& title, QWidget* parent,
                         int timeout_ms)
    : maly_form(parent, Qt::FramelessWindowHint), ctx_(ctx) {
    setModal(true);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto* box = new QVBoxLayout(frame);
    auto* title_label = heading(qs(title), frame, 3);
    title_label->setAlignment(Qt::AlignHCenter);
    box->addWidget(title_label);
    auto* version =
        new QLabel(qs(std::string(ap_name) + "  " + ap_ver + "  z dnia " + ap_ver_data), frame);
    version->setAlignment(Qt::AlignHCenter);
    box->addWidget(version);
    box->addSpacing(8);

    const std::string folder =
        ctx.sys_dir.empty() ? trim(ctx.settings.text("sys_dir")) : ctx.sys_dir;
    box->addWidget(heading(QStringLiteral("Położenie foldera danych"), frame));
    auto* folder_label = new QLabel(qs(orb::lower(folder)), frame);
    folder_label->setObjectName(QStringLiteral("lab_folder"));
    box->addWidget(folder_label);
    box->addSpacing(8);

    box->addWidget(heading(QStringLiteral("Dane adresowe użytkownika"), frame));
    const auto& p = ctx.profile;
    for (const std::string* line : {&p.line_adr1, &p.line_adr2, &p.line_adr3}) {
        auto* l = new QLabel(qs(trim(*line)), frame);
        l->setObjectName(QStringLiteral("lab_adres"));
        box->addWidget(l);
    }
    box->addSpacing(8);

    box->addWidget(heading(QStringLiteral("AUTOR"), frame));
    for (const char* line : author_lines) box->addWidget(new QLabel(qs(line), frame));
    box->addSpacing(8);

    bt_wroc_ = new QPushButton(QStringLiteral("Wystarczy, wróć do programu"), frame);
    bt_wroc_->setDefault(true);
    bt_zmien_ = new QPushButton(QStringLiteral("zmień"), frame);
    bt_zmien_->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bt_zmien_);
    buttons->addStretch();
    buttons->addWidget(bt_wroc_);
    box->addLayout(buttons);
    setMinimumWidth(460);

    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(timeout_ms);
    connect(timer_, &QTimer::timeout, this, &QDialog::reject);
    connect(bt_wroc_, &QPushButton::clicked, this, &QDialog::reject);
    connect(bt_zmien_, &QPushButton::clicked, this, &info_window::zmien);
}

void info_window::showEvent(QShowEvent* e) {
    maly_form::showEvent(e);
    timer_->start();
}

void info_window::zmien() {
    timer_->stop();
    get_sys_dir(ctx_, this, "", false);
    const status st = save_sys_dir(ctx_.settings, ctx_.cur_dir);
    if (!st && ctx_.note)
        ctx_.note->message("Nic z tego...", st.message(), msg_icon::exclamation, msg_buttons::ok,
                           4000);
    ends_program_ = true;
    accept();
}

}  // namespace orb::shell::ui
