// cen_zew_opc: the form; every value decision is in pricelist/screen_settings.
#include "pricelist/ui/cen_zew_opc.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

#include "pricelist/screen/screen_settings.h"

namespace orb::pricelist::ui {

namespace {

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}
std::string ss(const QString& s) {
    return s.toUtf8().toStdString();
}

// Typed letters turn into upper case at once, the cursor staying where it was.
void upper_as_typed(QLineEdit* f) {
    QObject::connect(f, &QLineEdit::textEdited, f, [f](const QString& t) {
        const QString u = t.toUpper();
        if (u == t) return;
        const int pos = f->cursorPosition();
        f->setText(u);
        f->setCursorPosition(pos);
    });
}

// A field wide enough to show `chars` characters of ordinary text (or, for
// fields of a fixed length, its widest sample) without cutting any off.
void fit_width(QLineEdit* f, int chars, const QString& widest = QString()) {
    const QFontMetrics fm = f->fontMetrics();
    const int text =
        widest.isEmpty() ? fm.averageCharWidth() * chars : fm.horizontalAdvance(widest);
    QStyleOptionFrame opt;
    opt.initFrom(f);
    opt.lineWidth = f->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, f);
    const QMargins m = f->textMargins();
    // The line edit keeps 2 pixels either side of its text inside the frame.
    const QSize hint(text + m.left() + m.right() + 4 + 2, fm.height());
    const int w = f->style()->sizeFromContents(QStyle::CT_LineEdit, &opt, hint, f).width();
    f->setMinimumWidth(w);
    if (!widest.isEmpty()) f->setMaximumWidth(w + 8);
}

QLineEdit* supplier_field(QWidget* parent) {
    auto* f = new QLineEdit(parent);
    f->setMaxLength(6);
    f->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), f));
    fit_width(f, 6, QStringLiteral("888888"));
    return f;
}

// What the free-text fields show in full: a list's name, a folder, a file name.
constexpr int name_chars = 30;
constexpr int folder_chars = 45;
constexpr int file_chars = 30;

}  // namespace

cen_zew_opc::cen_zew_opc(shell::context& ctx, QWidget* parent) : QDialog(parent), ctx_(ctx) {
    setWindowTitle(QStringLiteral("Parametry cenników zewnętrznych"));
    setModal(true);
    setObjectName(QStringLiteral("cen_zew_opc"));
    auto* root = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    root->addLayout(grid);

    for (int n = 1; n <= 4; ++n) {
        auto* box = new QGroupBox(QString::number(n), this);
        auto* form = new QFormLayout(box);
        list_fields& f = fields_[n];
        f.naz = new QLineEdit(box);
        f.src = new QLineEdit(box);
        f.plk = new QLineEdit(box);
        f.frm = new QLineEdit(box);
        f.frm->setMaxLength(1);
        fit_width(f.frm, 1, QStringLiteral("W"));
        upper_as_typed(f.frm);
        f.wal = new QLineEdit(QStringLiteral("PLN"), box);
        f.wal->setMaxLength(3);
        fit_width(f.wal, 3, QStringLiteral("WWW"));
        upper_as_typed(f.wal);
        f.dst = supplier_field(box);
        fit_width(f.naz, name_chars);
        fit_width(f.src, folder_chars);
        fit_width(f.plk, file_chars);
        form->addRow(QStringLiteral("Nazwa cennika"), f.naz);
        form->addRow(QStringLiteral("Położenie źródłowego pliku tekstowego"), f.src);
        form->addRow(QStringLiteral("Nazwa pliku źródłowego"), f.plk);
        form->addRow(QStringLiteral("Typ cennika"), f.frm);
        form->addRow(QStringLiteral("Waluta"), f.wal);
        form->addRow(QStringLiteral("Dostawca"), f.dst);
        grid->addWidget(box, (n - 1) / 2, (n - 1) % 2);
    }

    auto* box0 = new QGroupBox(QStringLiteral("0"), this);
    auto* form0 = new QFormLayout(box0);
    list_fields& f0 = fields_[0];
    f0.naz = new QLineEdit(box0);
    f0.frm = new QLineEdit(QStringLiteral("X"), box0);
    f0.frm->setReadOnly(true);
    fit_width(f0.frm, 1, QStringLiteral("W"));
    f0.dst = supplier_field(box0);
    fit_width(f0.naz, name_chars);
    form0->addRow(QStringLiteral("Nazwa cennika"), f0.naz);
    form0->addRow(QStringLiteral("Typ cennika"), f0.frm);
    form0->addRow(QStringLiteral("Dostawca"), f0.dst);
    grid->addWidget(box0, 2, 0);

    auto* mgz_box = new QGroupBox(this);
    auto* mgz_form = new QFormLayout(mgz_box);
    mgz_ = new QLineEdit(mgz_box);
    mgz_->setReadOnly(true);
    num_mag_ = new QLineEdit(QStringLiteral("1"), mgz_box);
    num_mag_->setReadOnly(true);
    num_mag_->setMaxLength(2);
    fit_width(num_mag_, 2, QStringLiteral("88"));
    fit_width(mgz_, folder_chars);
    mgz_form->addRow(QStringLiteral("Położenie systemu ORB_MGZ"), mgz_);
    mgz_form->addRow(QStringLiteral("Num.magazynu"), num_mag_);
    grid->addWidget(mgz_box, 2, 1);

    root->addWidget(
        new QLabel(QStringLiteral("Typy cenników: N, P, C, M / D, S(G), Z, V, U, F"), this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    gotowe_ = new QPushButton(QStringLiteral("Gotowe"), this);
    rezygnacja_ = new QPushButton(QStringLiteral("Rezygnacja"), this);
    gotowe_->setAutoDefault(false);
    rezygnacja_->setAutoDefault(false);
    buttons->addWidget(gotowe_);
    buttons->addWidget(rezygnacja_);
    root->addLayout(buttons);

    connect(gotowe_, &QPushButton::clicked, this, [this] { save(); });
    connect(rezygnacja_, &QPushButton::clicked, this, &QDialog::reject);

    fill();
}

void cen_zew_opc::fill() {
    const all_list_settings lists = load_list_settings(ctx_);
    for (int n = 0; n <= 4; ++n) {
        const list_settings& l = lists[n];
        list_fields& f = fields_[n];
        f.naz->setText(qs(l.naz));
        f.dst->setText(qs(l.dst));
        if (n == 0) continue;
        f.src->setText(qs(l.src));
        f.plk->setText(qs(l.plk));
        f.frm->setText(qs(l.frm).toUpper().left(1));
        f.wal->setText(qs(l.wal).toUpper().left(3));
    }
}

void cen_zew_opc::save() {
    all_list_settings lists;
    for (int n = 0; n <= 4; ++n) {
        list_fields& f = fields_[n];
        list_settings& l = lists[n];
        l.naz = ss(f.naz->text());
        l.dst = ss(f.dst->text());
        if (n == 0) continue;
        l.src = ss(f.src->text());
        l.plk = ss(f.plk->text());
        l.frm = ss(f.frm->text());
        l.wal = ss(f.wal->text());
    }
    const status saved = save_list_settings(ctx_, lists);
    if (!saved) {
        if (ctx_.note)
            ctx_.note->message("Nic z tego...", saved.message(), msg_icon::stop, msg_buttons::ok,
                               0);
        return;
    }
    accept();
}

void cen_zew_opc::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
    fields_[0].naz->setFocus(Qt::OtherFocusReason);
}

bool edit_list_settings(shell::context& ctx, QWidget* parent) {
    cen_zew_opc form(ctx, parent);
    return form.exec() == QDialog::Accepted;
}

}  // namespace orb::pricelist::ui
