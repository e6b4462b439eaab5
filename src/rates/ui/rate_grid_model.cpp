#include "rates/ui/rate_grid_model.h"

#include "common/dates.h"
#include "common/text.h"
#include "store/table.h"

namespace orb::rates::ui {
namespace {

QString qs(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

QString rate_text(double v) {
    bool negative = false;
    const std::string d = decimal_text(v, 8, negative);
    return qs((negative ? "-" : "") + d);
}

}  // namespace

void rate_grid_model::reload(store::table* t) {
    beginResetModel();
    rows_.clear();
    if (t) {
        const auto& fields = t->def().fields;
        auto index_of = [&](const char* name) {
            for (size_t i = 0; i < fields.size(); ++i) {
                if (fields[i].name == name) return int(i);
            }
            return -1;
        };
        const int f_data = index_of("DATA"), f_tabela = index_of("TABELA"),
                  f_waluta = index_of("WALUTA"), f_sr = index_of("KURS_SR"),
                  f_kd = index_of("KURS_KD"), f_sd = index_of("KURS_SD");
        auto text = [](const store::row& r, int i) {
            return i >= 0 ? trim_right(std::get<std::string>(r.values[size_t(i)])) : std::string();
        };
        auto number = [](const store::row& r, int i) {
            return i >= 0 ? std::get<double>(r.values[size_t(i)]) : 0.0;
        };
        constexpr int window = 500;
        t->go_top();
        while (!t->eof()) {
            const std::vector<store::row> batch = t->fetch(window);
            for (const store::row& r : batch) {
                rate_row x;
                x.recno = r.recno;
                if (f_data >= 0) x.data = std::get<date_time>(r.values[size_t(f_data)]);
                x.tabela = text(r, f_tabela);
                x.waluta = text(r, f_waluta);
                x.kurs_sr = number(r, f_sr);
                x.kurs_kd = number(r, f_kd);
                x.kurs_sd = number(r, f_sd);
                rows_.push_back(std::move(x));
            }
            if (batch.size() < size_t(window)) break;
            t->go(batch.back().recno);
            t->skip(1);
        }
        t->go_top();
    }
    endResetModel();
}

const rate_row* rate_grid_model::row_at(int r) const {
    return r >= 0 && size_t(r) < rows_.size() ? &rows_[size_t(r)] : nullptr;
}

int rate_grid_model::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int rate_grid_model::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 6;
}

QVariant rate_grid_model::data(const QModelIndex& index, int role) const {
    const rate_row* r = row_at(index.row());
    if (!r) return {};
    if (role == Qt::TextAlignmentRole) {
        const bool number = index.column() >= 2 && index.column() <= 4;
        return QVariant::fromValue(
            Qt::Alignment((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    }
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
        case 0:
            return qs(dtoc(r->data));
        case 1:
            return qs(r->tabela);
        case 2:
            return rate_text(r->kurs_sr);
        case 3:
            return rate_text(r->kurs_kd);
        case 4:
            return rate_text(r->kurs_sd);
        case 5:
            return qs(r->waluta);
    }
    return {};
}

QVariant rate_grid_model::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
    static const char* const captions[] = {"Data tabeli", "Tabela",   "Średni",
                                           "Kupno",       "Sprzedaż", "Waluta"};
    if (section < 0 || section >= 6) return {};
    return QString::fromUtf8(captions[section]);
}

}  // namespace orb::rates::ui
