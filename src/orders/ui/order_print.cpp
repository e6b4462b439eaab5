// The printed order's page layout and the print dialog.
#include "orders/ui/order_print.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>

#include "orders/ui/form_text.h"

namespace orb::orders::ui {
namespace {

struct column {
    const char* caption;
    double share;  // of the page width
    Qt::Alignment align;
};

const column k_columns[] = {
    {"Lp.", 0.05, Qt::AlignRight},           {"Oznaczenie", 0.17, Qt::AlignLeft},
    {"Nazwa", 0.30, Qt::AlignLeft},          {"Ilość", 0.11, Qt::AlignRight},
    {"J.m.", 0.06, Qt::AlignLeft},           {"Cena netto", 0.14, Qt::AlignRight},
    {"Wartość netto", 0.17, Qt::AlignRight},
};
constexpr int k_column_count = int(sizeof k_columns / sizeof k_columns[0]);

QString cell_of(const printed_line& l, int c) {
    switch (c) {
        case 0:
            return qs(l.lp);
        case 1:
            return qs(l.kod_prod);
        case 2:
            return qs(l.nazwa);
        case 3:
            return qs(l.ilosc);
        case 4:
            return qs(l.jedn_miary);
        case 5:
            return qs(l.cena);
        default:
            return qs(l.wartosc);
    }
}

}  // namespace

int paint_order_pages(QPainter& p, const QRectF& page, double dpi,
                      const std::function<void()>& new_page, const printed_order& o) {
    const double mm = dpi / 25.4;
    const QRectF area = page.adjusted(15 * mm, 15 * mm, -15 * mm, -15 * mm);
    QFont body(QStringLiteral("Sans Serif"));
    body.setPointSizeF(9);
    QFont bold = body;
    bold.setBold(true);
    QFont title = body;
    title.setPointSizeF(14);
    title.setBold(true);
    // Point sizes mean the same on every device: scale them to this one.
    const double font_scale = dpi / double(p.device()->logicalDpiY());
    for (QFont* f : {&body, &bold, &title}) f->setPointSizeF(f->pointSizeF() * font_scale);

    const double line_h = QFontMetricsF(body, p.device()).height() * 1.35;
    const double title_h = QFontMetricsF(title, p.device()).height() * 1.6;
    const double pad = 1.5 * mm;

    // Every column but the name is as wide as its caption and its widest
    // cell; the name takes the rest of the line, at least its share of it,
    // so a name prints in full wherever the line has room for it. Only when
    // the other columns need more than is left do they give up room, each
    // in proportion to what it needs.
    constexpr int name_column = 2;
    std::vector<double> widths(k_column_count, 0);
    {
        const QFontMetricsF body_fm(body, p.device()), bold_fm(bold, p.device());
        double others = 0;
        for (int c = 0; c < k_column_count; ++c) {
            if (c == name_column) continue;
            double w = bold_fm.horizontalAdvance(QString::fromUtf8(k_columns[c].caption));
            for (const auto& l : o.lines) w = std::max(w, body_fm.horizontalAdvance(cell_of(l, c)));
            widths[c] = w + 2 * pad + 1;
            others += widths[c];
        }
        widths[name_column] =
            std::max(area.width() - others, k_columns[name_column].share * area.width());
        const double room = area.width() - widths[name_column];
        if (others > room)
            for (int c = 0; c < k_column_count; ++c)
                if (c != name_column) widths[c] *= room / others;
    }
    std::vector<double> x(k_column_count + 1, area.left());
    for (int c = 0; c < k_column_count; ++c) x[c + 1] = x[c] + widths[c];

    // First page: title, parties, dates; then the table until the foot.
    const size_t party_lines = std::max(o.customer.size(), o.supplier.size()) + 1;
    const double head_h = title_h + double(party_lines) * line_h + line_h * 0.5 +
                          double(o.facts.size()) * line_h + line_h * 0.5;
    const double foot_top = area.bottom() - line_h;
    const double totals_h = double(o.totals.size()) * line_h + line_h * 0.5;
    const auto rows_fitting = [&](double top) {
        return std::max(1, int((foot_top - top - line_h) / line_h));
    };

    // Work out the pages first, so the foot can say how many there are.
    std::vector<std::pair<size_t, size_t>> pages;  // first line, line count
    {
        size_t at = 0;
        double top = area.top() + head_h;
        do {
            const size_t n = std::min(o.lines.size() - at, size_t(rows_fitting(top)));
            pages.push_back({at, n});
            at += n;
            top = area.top();
        } while (at < o.lines.size());
        // The totals go under the last line, or on a page of their own.
        const auto& last = pages.back();
        const double last_top = pages.size() == 1 ? area.top() + head_h : area.top();
        if (last_top + double(last.second + 1) * line_h + totals_h > foot_top)
            pages.push_back({o.lines.size(), 0});
    }

    const auto text_at = [&](const QRectF& r, Qt::Alignment a, const QString& s) {
        p.drawText(r, int(a | Qt::AlignVCenter), s);
    };

    for (size_t pg = 0; pg < pages.size(); ++pg) {
        if (pg > 0) new_page();
        double y = area.top();
        if (pg == 0) {
            p.setFont(title);
            text_at(QRectF(area.left(), y, area.width(), title_h), Qt::AlignLeft, qs(o.title));
            y += title_h;
            const double half = area.width() / 2;
            p.setFont(bold);
            text_at(QRectF(area.left(), y, half, line_h), Qt::AlignLeft,
                    QStringLiteral("Zamawiający:"));
            text_at(QRectF(area.left() + half, y, half, line_h), Qt::AlignLeft,
                    QStringLiteral("Dostawca:"));
            p.setFont(body);
            for (size_t i = 0; i + 1 < party_lines; ++i) {
                const double ly = y + double(i + 1) * line_h;
                if (i < o.customer.size())
                    text_at(QRectF(area.left(), ly, half - pad, line_h), Qt::AlignLeft,
                            qs(o.customer[i]));
                if (i < o.supplier.size())
                    text_at(QRectF(area.left() + half, ly, half, line_h), Qt::AlignLeft,
                            qs(o.supplier[i]));
            }
            y += double(party_lines) * line_h + line_h * 0.5;
            for (const auto& f : o.facts) {
                text_at(QRectF(area.left(), y, area.width(), line_h), Qt::AlignLeft, qs(f));
                y += line_h;
            }
            y += line_h * 0.5;
        }
        const auto [first, count] = pages[pg];
        if (count > 0 || first < o.lines.size() || o.lines.empty()) {
            p.setFont(bold);
            for (int c = 0; c < k_column_count; ++c)
                text_at(QRectF(x[c] + pad, y, x[c + 1] - x[c] - 2 * pad, line_h),
                        k_columns[c].align, QString::fromUtf8(k_columns[c].caption));
            p.drawLine(QPointF(area.left(), y + line_h), QPointF(area.right(), y + line_h));
            y += line_h;
            p.setFont(body);
            const QFontMetricsF fm(body, p.device());
            for (size_t i = first; i < first + count; ++i) {
                for (int c = 0; c < k_column_count; ++c) {
                    const double w = x[c + 1] - x[c] - 2 * pad;
                    const QString s = fm.elidedText(cell_of(o.lines[i], c), Qt::ElideRight, w);
                    text_at(QRectF(x[c] + pad, y, w, line_h), k_columns[c].align, s);
                }
                y += line_h;
            }
        }
        if (pg + 1 == pages.size()) {
            p.drawLine(QPointF(area.left(), y), QPointF(area.right(), y));
            y += line_h * 0.5;
            p.setFont(bold);
            for (const auto& t : o.totals) {
                text_at(QRectF(area.left(), y, area.width(), line_h), Qt::AlignRight, qs(t));
                y += line_h;
            }
        }
        p.setFont(body);
        text_at(QRectF(area.left(), foot_top, area.width(), line_h), Qt::AlignRight,
                QStringLiteral("Strona %1 z %2").arg(pg + 1).arg(pages.size()));
    }
    return int(pages.size());
}

int paint_order(QPagedPaintDevice& device, const printed_order& o) {
    QPainter p(&device);
    if (!p.isActive()) return 0;
    const QRectF page(0, 0, device.width(), device.height());
    return paint_order_pages(
        p, page, double(device.logicalDpiY()), [&] { device.newPage(); }, o);
}

void print_order(QWidget* parent, const printed_order& o) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(qs(o.title));
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(QStringLiteral("Wydruk zamówienia"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&o](QPrinter* pr) { paint_order(*pr, o); });
    preview.exec();
}

}  // namespace orb::orders::ui
