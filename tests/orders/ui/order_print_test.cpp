// The printed order: what the page says (read back through a paint engine
// that records every text it is given), the lines kept together as rows,
// pages with their repeated table header, a PDF written by the PDF writer,
// the content of current and archived orders, and "Wydrukuj" opening the
// print preview.
#include "orders/ui/order_print.h"

#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTest>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "orders/forms_print.h"
#include "orders/ui/form_text.h"
#include "orders/ui/zam_akt_form.h"
#include "orders/ui/zam_arch_form.h"
#include "shell/ui/modal_driver.h"
#include "support/forms_fixture.h"
#include "support/temp_dir.h"

namespace orb::orders::ui {
namespace {

struct drawn {
    int page;
    QString text;
    QPointF at;
};

class text_engine : public QPaintEngine {
  public:
    text_engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& ti) override {
        texts.push_back({page, ti.text(), p});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<drawn> texts;
    int page = 0;
};

// An A4 page at 300 dots per inch that keeps what is written on it.
class text_page : public QPaintDevice {
  public:
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable text_engine engine;

  protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
            case PdmWidth:
                return 2480;
            case PdmHeight:
                return 3508;
            case PdmWidthMM:
                return 210;
            case PdmHeightMM:
                return 297;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 300;
            case PdmNumColors:
                return 0x7fffffff;
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return 0;
        }
    }
};

struct painted {
    int pages = 0;
    std::vector<drawn> texts;
    int count(const QString& s, int page = -1) const {
        int n = 0;
        for (const auto& t : texts)
            if (t.text == s && (page < 0 || t.page == page)) ++n;
        return n;
    }
    const drawn* find(const QString& s) const {
        for (const auto& t : texts)
            if (t.text == s) return &t;
        return nullptr;
    }
};

painted paint(const printed_order& o) {
    text_page dev;
    QPainter p(&dev);
    painted out;
    out.pages = paint_order_pages(
        p, QRectF(0, 0, 2480, 3508), 300, [&] { ++dev.engine.page; }, o);
    p.end();
    out.texts = dev.engine.texts;
    return out;
}

printed_order sample(int lines) {
    printed_order o;
    o.title = "Zamówienie nr 7";
    o.customer = {"Auto-Serwis Kowalski s.c.", "ul. Długa 5", "00-950 Warszawa"};
    o.supplier = {"Hurtownia Części", "ul. Krótka 1"};
    o.facts = {"Data zamówienia: 2012.07.03", "Zarejestrowano: 2012.07.03 08:00:00"};
    for (int i = 1; i <= lines; ++i) {
        const std::string n = std::to_string(i);
        o.lines.push_back(
            {n, "KOD-" + n, "Nazwa " + n, n + ".00", "szt", "1.50", print_amount(1.5 * i)});
    }
    o.totals = {"ilość pozycji: " + std::to_string(lines), "ilość sztuk: 3.00 szt.",
                "wartość zamówienia: 4.50 zł"};
    return o;
}

TEST(order_print, a_page_holds_parties_dates_lines_as_rows_and_totals) {
    const printed_order o = sample(2);
    const painted p = paint(o);
    EXPECT_EQ(p.pages, 1);
    std::vector<QString> wanted = {"Zamówienie nr 7", "Zamawiający:",  "Dostawca:",   "Lp.",
                                   "Oznaczenie",      "Nazwa",         "Ilość",       "J.m.",
                                   "Cena netto",      "Wartość netto", "Strona 1 z 1"};
    for (const auto* group : {&o.customer, &o.supplier, &o.facts, &o.totals})
        for (const auto& s : *group) wanted.push_back(qs(s));
    for (const auto& w : wanted) EXPECT_EQ(p.count(w), 1) << w.toStdString();
    // Each line's cells stand on one row, in column order, below the header.
    const drawn* header = p.find("Oznaczenie");
    ASSERT_TRUE(header);
    double last_y = header->at.y();
    for (const auto& l : o.lines) {
        SCOPED_TRACE(l.kod_prod);
        const drawn* code = p.find(qs(l.kod_prod));
        ASSERT_TRUE(code);
        EXPECT_GT(code->at.y(), last_y);
        last_y = code->at.y();
        double last_x = -1;
        for (const auto& cell :
             {l.lp, l.kod_prod, l.nazwa, l.ilosc, l.jedn_miary, l.cena, l.wartosc}) {
            bool found = false;
            for (const auto& t : p.texts)
                if (t.text == qs(cell) && t.at.y() == code->at.y() && t.at.x() > last_x) {
                    last_x = t.at.x();
                    found = true;
                    break;
                }
            EXPECT_TRUE(found) << cell;
        }
    }
    // The totals come after the last line.
    const drawn* total = p.find(qs(o.totals[2]));
    ASSERT_TRUE(total);
    EXPECT_GT(total->at.y(), last_y);
}

TEST(order_print, long_orders_run_over_pages_with_the_header_on_each) {
    const printed_order o = sample(150);
    const painted p = paint(o);
    ASSERT_GE(p.pages, 3);
    for (int pg = 0; pg < p.pages; ++pg) {
        SCOPED_TRACE(pg);
        const QString foot = QStringLiteral("Strona %1 z %2").arg(pg + 1).arg(p.pages);
        EXPECT_EQ(p.count(foot, pg), 1);
    }
    for (const auto& l : o.lines) EXPECT_EQ(p.count(qs(l.kod_prod)), 1) << l.kod_prod;
    int header_pages = 0;
    for (int pg = 0; pg < p.pages; ++pg) header_pages += p.count("Oznaczenie", pg);
    EXPECT_GE(header_pages, p.pages - 1);  // a last page may hold only the totals
    EXPECT_EQ(p.count("Zamawiający:", 0), 1);
    EXPECT_EQ(p.count("Zamawiający:"), 1);  // the parties only on the first page
    const drawn* total = p.find(qs(o.totals[0]));
    ASSERT_TRUE(total);
    EXPECT_EQ(total->page, p.pages - 1);
    // No line is painted into the foot of its page.
    const drawn* foot = p.find(QStringLiteral("Strona 1 z %1").arg(p.pages));
    ASSERT_TRUE(foot);
    for (const auto& t : p.texts)
        if (t.page == 0 && t.text.startsWith("KOD-")) {
            EXPECT_LT(t.at.y(), foot->at.y());
        }
}

// A name prints in full wherever the line has room for it (the other
// columns take only what their contents need); one that does not fit even
// then is shortened with "…", never cut without a sign.
TEST(order_print, names_print_in_full_where_they_fit_and_are_shortened_otherwise) {
    struct c {
        const char* what;
        std::string code, nazwa, amount;
        bool full;
    } cases[] = {
        {"a long name beside short cells", "KOD-1", "Klocki hamulcowe przednie komplet z czujn.",
         "1.50", true},
        {"a long name beside a 20-character code", "0986494294-BOSCH-PL1",
         "Klocki hamulcowe przednie komplet z czujn.", "1.50", false},
        {"a short name beside a 20-character code", "0986494294-BOSCH-PL1", "Klocki przód", "1.50",
         true},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.what);
        printed_order o = sample(1);
        o.lines[0].kod_prod = x.code;
        o.lines[0].nazwa = x.nazwa;
        o.lines[0].cena = o.lines[0].wartosc = x.amount;
        const painted p = paint(o);
        const QString full = qs(x.nazwa);
        EXPECT_EQ(p.count(full), x.full ? 1 : 0);
        EXPECT_EQ(p.count(qs(x.code)), 1);  // the code keeps what it needs
        bool shortened = false;
        for (const auto& t : p.texts)
            if (t.text.endsWith(QChar(0x2026)) && full.startsWith(t.text.chopped(1)) &&
                t.text.size() > 5)
                shortened = true;
        EXPECT_EQ(shortened, !x.full);
    }
}

TEST(order_print, an_order_without_lines_still_prints_its_frame) {
    printed_order o = sample(0);
    const painted p = paint(o);
    EXPECT_EQ(p.pages, 1);
    EXPECT_EQ(p.count("Oznaczenie"), 1);
    EXPECT_EQ(p.count(qs(o.totals[0])), 1);
}

TEST(order_print, a_pdf_has_one_page_per_painted_page) {
    test::temp_dir dir;
    for (int lines : {3, 150}) {
        SCOPED_TRACE(lines);
        const std::string path = dir.str() + "/order" + std::to_string(lines) + ".pdf";
        int pages = 0;
        {
            QPdfWriter pdf(QString::fromStdString(path));
            pdf.setPageSize(QPageSize(QPageSize::A4));
            pdf.setResolution(300);
            pages = paint_order(pdf, sample(lines));
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        const std::string pdf = all.str();
        ASSERT_GT(pdf.size(), 1000u);
        EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
        const std::regex page_object("/Type\\s*/Page[^s]");
        const auto n = std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page_object),
                                     std::sregex_iterator());
        EXPECT_EQ(n, pages);
        EXPECT_EQ(pages, lines == 3 ? 1 : paint(sample(lines)).pages);
    }
}

TEST(order_print, content_of_a_current_and_of_an_archived_order) {
    test::forms_folder f;
    f.ctx.profile.line_adr1 = "Auto-Serwis Kowalski";
    f.ctx.profile.line_adr2 = "";
    f.ctx.profile.line_adr3 = "00-950 Warszawa";
    f.ctx.profile.glob_user_nr = 1234;
    f.ctx.profile.glob_adr1 = "Hurtownia Części";
    f.line("A-1", 2, 10.5, "kpl");
    f.line("B-2", 1000, 0.25, "m");

    const printed_order cur = printed_current(f.ctx, current_lines(f.ctx), 0, {});
    EXPECT_EQ(cur.title, "Bieżące zamówienie");
    EXPECT_EQ(cur.customer, (std::vector<std::string>{"Auto-Serwis Kowalski", "00-950 Warszawa",
                                                      "Nr klienta: 1234"}));
    EXPECT_EQ(cur.supplier, (std::vector<std::string>{"Hurtownia Części"}));
    ASSERT_EQ(cur.lines.size(), 2u);
    EXPECT_EQ(cur.lines[1].lp, "2");
    EXPECT_EQ(cur.lines[1].ilosc, "1,000.00");
    EXPECT_EQ(cur.lines[1].jedn_miary, "m");
    EXPECT_EQ(cur.lines[1].cena, "0.25");
    EXPECT_EQ(cur.lines[1].wartosc, "250.00");
    EXPECT_EQ(cur.totals,
              (std::vector<std::string>{"ilość pozycji: 2", "ilość sztuk: 1,002.00 szt.",
                                        "wartość zamówienia: 271.00 zł"}));

    const date_time d{2012, 6, 3}, m{2012, 6, 3, 8, 30, 0};
    f.archive_order(d, 5, m, 7);
    f.archive_line(d, 5, m, 2, "Y-2", 1, 4);  // appended out of line order
    f.archive_line(d, 5, m, 1, "X-1", 3, 1);
    f.archive_line(d, 6, m, 1, "OTHER", 9, 9);  // another order
    archive_order a;
    a.data = d;
    a.num_ewid = 5;
    a.time_rej = m;
    printed_order arch;
    ASSERT_TRUE(printed_archive(f.ctx, a, arch));
    EXPECT_EQ(arch.title, "Zamówienie nr 5");
    ASSERT_EQ(arch.lines.size(), 2u);
    EXPECT_EQ(arch.lines[0].kod_prod, "X-1");
    EXPECT_EQ(arch.lines[0].jedn_miary, "kpl");
    EXPECT_EQ(arch.lines[1].kod_prod, "Y-2");
    EXPECT_EQ(arch.totals[2], "wartość zamówienia: 7.00 zł");
    EXPECT_NE(
        std::find(arch.facts.begin(), arch.facts.end(), "Zarejestrowano: 2012.06.03 08:30:00"),
        arch.facts.end());
    EXPECT_NE(std::find(arch.facts.begin(), arch.facts.end(), "Nie wysłano"), arch.facts.end());
    // ZMP is given back without the order's filter.
    store::table* zmp = f.ctx.areas.at("ZMP");
    ASSERT_TRUE(zmp);
    int all = 0;
    for (zmp->go_top(); !zmp->eof(); zmp->skip()) ++all;
    EXPECT_EQ(all, 3);
}

TEST(order_print, wydrukuj_opens_the_print_preview) {
    test::forms_folder f;
    f.line("A-1", 2, 10.5);
    zam_akt_form form(f.ctx, "X", 1);
    form.show();
    test::settle();
    bool opened = false;
    test::on_modal<QPrintPreviewDialog>([&](QPrintPreviewDialog* d) {
        opened = true;
        test::shoot(d, "wydruk_podglad");
        d->reject();
    });
    QTest::mouseClick(form.bt_wydrukuj(), Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(form.isVisible());  // printing leaves the form open
}

TEST(order_print, wydrukuj_in_the_archive_previews_the_selected_order) {
    test::forms_folder f;
    const date_time d{2012, 6, 3}, m{2012, 6, 3, 8, 30, 0};
    f.archive_order(d, 5, m, 3);
    f.archive_line(d, 5, m, 1, "X-1", 3, 1);
    zam_arch_form form(f.ctx);
    form.show();
    test::settle();
    ASSERT_TRUE(form.bt_wydrukuj()->isEnabled());
    bool opened = false;
    test::on_modal<QPrintPreviewDialog>([&](QPrintPreviewDialog* dlg) {
        opened = true;
        dlg->reject();
    });
    QTest::mouseClick(form.bt_wydrukuj(), Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(form.isVisible());
}

}  // namespace
}  // namespace orb::orders::ui
