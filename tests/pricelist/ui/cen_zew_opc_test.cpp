#include "pricelist/ui/cen_zew_opc.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>
#include <functional>

#include "../../shell/ui/modal_driver.h"
#include "shell/settings_groups.h"
#include "support/price_folder.h"
#include "support/screenshot.h"

namespace orb::pricelist::ui {
namespace {

std::string cen_file(const test::price_folder& f) {
    return test::temp_dir::read(f.dir.path() / "CEN_ZEW.MEM");
}

struct cen_zew_opc_form : ::testing::Test {
    test::price_folder f;
    void SetUp() override {
        f.set("cen_naz1", "Hurtownia A");
        f.set("cen_frm1", "P");
        f.set("cen_wal1", "EUR");
        f.set("cen_src1", "/srv/cenniki");
        f.set("cen_plk1", "ceny.txt");
        f.set_number("cen_dst1", 4711);
        f.set("cen_trg1", "CENY_PG");
        f.set("cen_naz0", "Podstawowy");
        f.set_number("cen_dst0", 123);
        ASSERT_TRUE(f.ctx.settings.save((f.dir.path() / "CEN_ZEW.MEM").string(), "cen_"));
    }

    // Opens the form modally, runs act on it, answers whether it saved.
    bool run(const std::function<void(cen_zew_opc*)>& act) {
        test::on_modal<cen_zew_opc>([&](cen_zew_opc* form) {
            test::activate(form);
            act(form);
            if (form->isVisible()) {
                ADD_FAILURE() << "the form stayed open";
                form->reject();
            }
        });
        return edit_list_settings(f.ctx, nullptr);
    }
};

TEST_F(cen_zew_opc_form, opening_reloads_the_file_and_fills_every_group) {
    // Memory differs from the file: the file wins when the form opens.
    f.set("cen_naz1", "changed in memory");
    cen_zew_opc form(f.ctx, nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Parametry cenników zewnętrznych"));
    EXPECT_EQ(form.fields(1).naz->text(), QStringLiteral("Hurtownia A"));
    EXPECT_EQ(f.ctx.settings.text("cen_naz1"), "Hurtownia A");
    EXPECT_EQ(form.fields(1).frm->text(), QStringLiteral("P"));
    EXPECT_EQ(form.fields(1).wal->text(), QStringLiteral("EUR"));
    EXPECT_EQ(form.fields(1).src->text(), QStringLiteral("/srv/cenniki"));
    EXPECT_EQ(form.fields(1).plk->text(), QStringLiteral("ceny.txt"));
    EXPECT_EQ(form.fields(1).dst->text(), QStringLiteral("4711"));
    EXPECT_EQ(form.fields(2).naz->text(), QStringLiteral("Cennik - 2"));
    EXPECT_EQ(form.fields(2).wal->text(), QStringLiteral("PLN"));
    EXPECT_EQ(form.fields(0).naz->text(), QStringLiteral("Podstawowy"));
    EXPECT_EQ(form.fields(0).frm->text(), QStringLiteral("X"));
    EXPECT_TRUE(form.fields(0).frm->isReadOnly());
    EXPECT_EQ(form.fields(0).dst->text(), QStringLiteral("123"));
    EXPECT_EQ(form.fields(0).src, nullptr);
    EXPECT_TRUE(form.pole_mgz()->isReadOnly());
    EXPECT_TRUE(form.pole_mgz()->text().isEmpty());
    EXPECT_EQ(form.pole_num_mag()->text(), QStringLiteral("1"));
    EXPECT_TRUE(form.pole_num_mag()->isReadOnly());
}

// Every field shows its longest value whole: a fixed-length field its
// widest characters, a free-text field a realistic name, folder and file
// name. A value is whole when its text fits inside the field's frame.
TEST_F(cen_zew_opc_form, no_field_cuts_off_its_longest_value) {
    cen_zew_opc form(f.ctx, nullptr);
    form.show();
    QApplication::processEvents();
    struct c {
        const char* what;
        QLineEdit* field;
        const char* longest;
    };
    std::vector<c> cases;
    for (int n = 0; n <= 4; ++n) {
        const cen_zew_opc::list_fields& l = form.fields(n);
        cases.push_back({"Nazwa cennika", l.naz, "Hurtownia Motoryzacyjna Łódź"});
        cases.push_back({"Dostawca", l.dst, "888888"});
        if (n == 0) continue;
        cases.push_back({"Położenie", l.src, "/home/sklep/cenniki/hurtownia_motoryzacja"});
        cases.push_back({"Nazwa pliku", l.plk, "cennik_hurtowni_2012_07.txt"});
        cases.push_back({"Typ cennika", l.frm, "W"});
        cases.push_back({"Waluta", l.wal, "WWW"});
    }
    cases.push_back({"Num.magazynu", form.pole_num_mag(), "88"});
    for (const auto& x : cases) {
        SCOPED_TRACE(x.what);
        x.field->setText(QString::fromUtf8(x.longest));
        ASSERT_EQ(x.field->text(), QString::fromUtf8(x.longest));  // within its length
        QStyleOptionFrame opt;
        opt.initFrom(x.field);
        const QRect inside =
            x.field->style()->subElementRect(QStyle::SE_LineEditContents, &opt, x.field);
        EXPECT_GE(inside.width() - 4, x.field->fontMetrics().horizontalAdvance(x.field->text()))
            << x.longest;
    }
    test::screenshot(&form, "cen_zew_opc_longest");
}

TEST_F(cen_zew_opc_form, focus_starts_in_the_basic_list_name) {
    run([](cen_zew_opc* form) {
        EXPECT_EQ(QApplication::focusWidget(), form->fields(0).naz);
        form->reject();
    });
}

TEST_F(cen_zew_opc_form, input_rules_as_typed) {
    struct rule_case {
        const char* name;
        int list;
        QLineEdit* cen_zew_opc::list_fields::*field;
        const char* typed;  // typed into the emptied field
        const char* shown;
    };
    const rule_case cases[] = {
        {"type letter upper-cased", 2, &cen_zew_opc::list_fields::frm, "m", "M"},
        {"type letter keeps one character", 2, &cen_zew_opc::list_fields::frm, "dz", "D"},
        {"currency upper-cased, three characters", 3, &cen_zew_opc::list_fields::wal, "eurx",
         "EUR"},
        {"currency with a Polish letter", 3, &cen_zew_opc::list_fields::wal, "zł", "ZŁ"},
        {"supplier digits only", 4, &cen_zew_opc::list_fields::dst, "1a2-3 4", "1234"},
        {"supplier at most six digits", 4, &cen_zew_opc::list_fields::dst, "12345678", "123456"},
        {"basic list supplier digits only", 0, &cen_zew_opc::list_fields::dst, "x9y8", "98"},
        {"name is free text", 1, &cen_zew_opc::list_fields::naz, "abc ąę 1", "abc ąę 1"},
    };
    cen_zew_opc form(f.ctx, nullptr);
    form.show();
    test::activate(&form);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QLineEdit* field = form.fields(c.list).*c.field;
        field->clear();
        field->setFocus();
        test::type_text(field, QString::fromUtf8(c.typed));
        EXPECT_EQ(field->text(), QString::fromUtf8(c.shown));
    }
    // The read-only type of the basic list takes no typing.
    test::type_text(form.fields(0).frm, QStringLiteral("p"));
    EXPECT_EQ(form.fields(0).frm->text(), QStringLiteral("X"));
}

TEST_F(cen_zew_opc_form, gotowe_saves_every_cen_setting) {
    f.set("cen_zzz", "kept");  // a cen_ setting the form does not show
    ASSERT_TRUE(f.ctx.settings.save((f.dir.path() / "CEN_ZEW.MEM").string(), "cen_"));
    const bool saved = run([](cen_zew_opc* form) {
        form->fields(2).naz->setText(QStringLiteral("Druga"));
        form->fields(2).frm->setFocus();
        test::type_text(form->fields(2).frm, QStringLiteral("d"));
        form->fields(2).wal->clear();
        form->fields(2).wal->setFocus();
        test::type_text(form->fields(2).wal, QStringLiteral("usd"));
        form->fields(2).dst->setFocus();
        test::type_text(form->fields(2).dst, QStringLiteral("77"));
        form->fields(0).naz->setText(QStringLiteral("Mój cennik"));
        form->fields(0).dst->setText(QStringLiteral("000555"));
        form->fields(1).frm->clear();
        QTest::mouseClick(form->bt_gotowe(), Qt::LeftButton);
    });
    EXPECT_TRUE(saved);
    shell::settings_store back;
    ASSERT_TRUE(back.restore((f.dir.path() / "CEN_ZEW.MEM").string()));
    EXPECT_EQ(back.text("cen_naz2"), "Druga");
    EXPECT_EQ(back.text("cen_frm2"), "D");
    EXPECT_EQ(back.text("cen_wal2"), "USD");
    EXPECT_EQ(back.number("cen_dst2"), 77);
    EXPECT_EQ(back.text("cen_trg2"), "CENY_DB");  // a configured list can be opened
    EXPECT_EQ(back.text("cen_naz0"), "Mój cennik");
    EXPECT_EQ(back.number("cen_dst0"), 555);
    EXPECT_EQ(back.text("cen_frm1"), "");  // list 1's button hides on the next opening
    EXPECT_EQ(back.text("cen_trg1"), "");
    EXPECT_EQ(back.text("cen_src1"), "/srv/cenniki");
    EXPECT_EQ(back.text("cen_zzz"), "kept");
    EXPECT_EQ(back.text("cen_wal3"), "PLN");
    // Memory holds what was saved.
    EXPECT_EQ(f.ctx.settings.text("cen_frm2"), "D");
    EXPECT_TRUE(f.note.messages().empty());
}

TEST_F(cen_zew_opc_form, rezygnacja_escape_and_close_change_nothing) {
    const std::function<void(cen_zew_opc*)> leave[] = {
        [](cen_zew_opc* form) { QTest::mouseClick(form->bt_rezygnacja(), Qt::LeftButton); },
        [](cen_zew_opc* form) { QTest::keyClick(form->fields(1).naz, Qt::Key_Escape); },
        [](cen_zew_opc* form) { form->close(); },
    };
    const std::string before = cen_file(f);
    for (const auto& way : leave) {
        const bool saved = run([&](cen_zew_opc* form) {
            form->fields(1).naz->setText(QStringLiteral("edited"));
            form->fields(1).frm->setText(QStringLiteral("Z"));
            way(form);
        });
        EXPECT_FALSE(saved);
        EXPECT_EQ(cen_file(f), before);
        EXPECT_EQ(f.ctx.settings.text("cen_naz1"), "Hurtownia A");
        EXPECT_EQ(f.ctx.settings.text("cen_frm1"), "P");
    }
    EXPECT_TRUE(f.note.messages().empty());
}

TEST_F(cen_zew_opc_form, a_file_that_cannot_be_written_is_reported_and_the_form_stays) {
    // A data folder that does not exist: the settings file cannot be written.
    test::price_folder g;
    g.ctx.sys_dir = (g.dir.path() / "missing" / "").string();
    g.ctx.cur_dir = g.ctx.sys_dir;
    bool clicked = false;
    test::on_modal<cen_zew_opc>([&](cen_zew_opc* form) {
        QTest::mouseClick(form->bt_gotowe(), Qt::LeftButton);
        clicked = true;
        EXPECT_TRUE(form->isVisible());
        form->reject();
    });
    EXPECT_FALSE(edit_list_settings(g.ctx, nullptr));
    EXPECT_TRUE(clicked);
    ASSERT_EQ(g.note.messages().size(), 1u);
    EXPECT_EQ(g.note.messages()[0].title, "Nic z tego...");
}

}  // namespace
}  // namespace orb::pricelist::ui
