#include "vehicles/ui/fields.h"

#include <QValidator>

#include "common/dates.h"

namespace orb::vehicles::ui {

namespace {

class upper_validator : public QValidator {
  public:
    upper_validator(bool alnum_only, QObject* parent) : QValidator(parent), alnum_(alnum_only) {}
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        if (alnum_) {
            for (const QChar c : input) {
                const bool ok = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                                (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                                c == QLatin1Char(' ');
                if (!ok) return Invalid;
            }
        }
        return Acceptable;
    }

  private:
    bool alnum_;
};

}  // namespace

QString date_text(const date_time& d) {
    return qs(dtoc(d));
}

QLineEdit* make_date_field(const char* name, const date_time& value, QWidget* parent) {
    auto* f = new QLineEdit(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setInputMask(QStringLiteral("9999.99.99;_"));
    f->setMaximumWidth(110);
    set_field_date(f, value);
    return f;
}

date_time field_date(const QLineEdit* field) {
    const std::string t = ss(field->text());
    auto d = ctod(t);
    return d ? *d : date_time{};
}

void set_field_date(QLineEdit* field, const date_time& value) {
    field->setText(value.empty() ? QString() : date_text(value));
}

void force_upper(QLineEdit* field, bool alnum_only) {
    field->setValidator(new upper_validator(alnum_only, field));
}

void limit_typed(QLineEdit* field, int n) {
    QObject::connect(field, &QLineEdit::textEdited, field, [field, n](const QString& t) {
        if (t.size() > n) field->setText(t.left(n));
    });
}

}  // namespace orb::vehicles::ui
