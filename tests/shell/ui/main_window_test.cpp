// The main window's menu strip: every pad and item with its prompt, access
// letter, shortcut and status-bar text; the shortcuts at work; the close
// box that does not close; a picture of the window with "Program" open.
#include "shell/ui/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTest>

namespace orb::shell::ui {
namespace {

QString q(const char* s) {
    return QString::fromUtf8(s);
}

struct expected_item {
    const char* text;  // the prompt with "&" before the access letter; "-" a separator
    const char* shortcut;
    const char* status;
    const char* opens;  // the object name of the sub-pop-up it opens, or ""
};

struct expected_menu {
    const char* name;
    std::vector<expected_item> items;
};

const std::vector<expected_menu> expected_menus = {
    {"pad_program",
     {
         {"1 - &CZĘŚCI ", "Alt+S", "Uruchomienie programu Dravel-ORB_TARIF v.1.14", ""},
         {"2 - &POJAZDY", "Alt+S", "Uruchomienie programu Dravel-ORB_TARIF v.1.14", ""},
         {"3 - &SERWIS", "Alt+S", "Uruchomienie programu Dravel-ORB_TARIF v.1.14", ""},
         {"-", "", "", ""},
         {"&Zakończenie pracy", "Alt+Z",
          "Wyjście z programu  Dravel-ORB_TARIF v.1.14 - powrót do Windows", ""},
     }},
    {"pad_tools",
     {
         {"&Informacje o programie", "Alt+I", "", ""},
         {"&Weryfikacja struktury programu", "Alt+W",
          "Sprawdzenie wewnętrznej struktury przechowywanych informacji", "pop_verify"},
     }},
    {"pop_verify",
     {
         {"&Struktura baz danych", "Alt+S", "", ""},
         {"Wiersz  pole&cenia", "Alt+C", "", ""},
         {"&Rozrywka", "Alt+R", "", "pop_games"},
     }},
    {"pop_games",
     {
         {"&Biorytmy", "Alt+B", "", ""},
         {"&Powinowactwa", "Alt+P", "", ""},
     }},
    {"pad_end", {{"&Zakończenie pracy programu", "Alt+Z", "", ""}}},
};

struct recorded_actions {
    std::string calls;  // one letter per call
    menu_actions actions() {
        return menu_actions{
            [this](char c) { calls += c; }, [this] { calls += 'z'; }, [this] { calls += 'i'; },
            [this] { calls += 'v'; },       [this] { calls += 'l'; }, [this] { calls += 'b'; },
            [this] { calls += 'a'; },       [this] { calls += 'k'; },
        };
    }
};

// A strip shown and active, its menu choices recorded.
struct active_strip {
    main_window w;
    recorded_actions rec;
    active_strip() {
        w.set_actions(rec.actions());
        w.show();
        QApplication::setActiveWindow(&w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
    }
};

TEST(main_window, the_bar_has_three_pads_with_their_letters_keys_and_texts) {
    main_window w;
    struct pad {
        QMenu* menu;
        const char* text;
        const char* key;
        const char* status;
    } pads[] = {
        {w.pad_program(), "&Program", "Alt+S",
         "Rozpoczęcie pracy z programem Dravel-ORB_TARIF v.1.14"},
        {w.pad_tools(), "&Narzędzia pomocnicze", "Alt+N",
         "Opcje pomocnicze możliwe do wykonania bez uruchomienia systemu"},
        {w.pad_end(), "&Koniec", "Alt+K", "Koniec pracy - powrót do systemu operacyjnego"},
    };
    auto bar_actions = w.menuBar()->actions();
    ASSERT_EQ(bar_actions.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(pads[i].text);
        EXPECT_EQ(bar_actions[i], pads[i].menu->menuAction());
        EXPECT_EQ(pads[i].menu->title(), q(pads[i].text));
        EXPECT_EQ(pads[i].menu->menuAction()->statusTip(), q(pads[i].status));
    }
}

TEST(main_window, each_pad_key_opens_its_pop_up) {
    struct c {
        const char* pad;
        Qt::Key key;
    } cases[] = {
        {"pad_program", Qt::Key_S},
        {"pad_program", Qt::Key_P},
        {"pad_tools", Qt::Key_N},
        {"pad_end", Qt::Key_K},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.pad);
        main_window w;
        w.show();
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        auto* m = w.findChild<QMenu*>(q(x.pad));
        QTest::keyClick(&w, x.key, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m->isVisible(); }, 2000));
        EXPECT_EQ(w.menuBar()->activeAction(), m->menuAction());
        m->hide();
    }
}

TEST(main_window, every_pop_up_item_as_listed) {
    main_window w;
    for (const auto& m : expected_menus) {
        SCOPED_TRACE(m.name);
        auto* menu = w.findChild<QMenu*>(q(m.name));
        ASSERT_NE(menu, nullptr);
        auto acts = menu->actions();
        ASSERT_EQ(acts.size(), qsizetype(m.items.size()));
        for (size_t i = 0; i < m.items.size(); ++i) {
            const auto& e = m.items[i];
            QAction* a = acts[qsizetype(i)];
            SCOPED_TRACE(e.text);
            if (std::string(e.text) == "-") {
                EXPECT_TRUE(a->isSeparator());
                continue;
            }
            EXPECT_EQ(main_window::item_prompt(a), q(e.text));
            EXPECT_EQ(main_window::item_key(a), QKeySequence(q(e.shortcut)));
            // The key is shown beside the prompt, and never handed to Qt's
            // shortcut map, where shared keys would be ambiguous.
            EXPECT_TRUE(
                a->text().endsWith(QLatin1Char('\t') +
                                   QKeySequence(q(e.shortcut)).toString(QKeySequence::NativeText)));
            EXPECT_TRUE(a->shortcut().isEmpty());
            EXPECT_EQ(a->statusTip(), q(e.status));
            EXPECT_EQ(a->menu() ? a->menu()->objectName() : QString(), q(e.opens));
        }
    }
}

TEST(main_window, a_highlighted_item_shows_its_status_text) {
    main_window w;
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto open = [&](QMenu* m) {
        w.menuBar()->setActiveAction(m->menuAction());
        EXPECT_TRUE(QTest::qWaitFor([m] { return m->isVisible(); }, 2000));
    };
    auto hover = [](QMenu* menu, int i) {
        QTest::mouseMove(menu, menu->actionGeometry(menu->actions()[i]).center());
        QApplication::processEvents();
    };
    QMenu* m = w.pad_program();
    open(m);
    hover(m, 4);
    EXPECT_EQ(w.statusBar()->currentMessage(),
              q("Wyjście z programu  Dravel-ORB_TARIF v.1.14 - powrót do Windows"));
    hover(m, 0);
    EXPECT_EQ(w.statusBar()->currentMessage(), q("Uruchomienie programu Dravel-ORB_TARIF v.1.14"));
    m->hide();

    QMenu* tools = w.pad_tools();
    open(tools);
    hover(tools, 1);
    EXPECT_EQ(w.statusBar()->currentMessage(),
              q("Sprawdzenie wewnętrznej struktury przechowywanych informacji"));
    // An item without a text of its own leaves the status bar empty.
    hover(tools, 0);
    EXPECT_EQ(w.statusBar()->currentMessage(), QString());
    tools->hide();
}

TEST(main_window, items_run_their_actions_by_key_and_letter) {
    struct c {
        const char* path;  // pop-ups to open, by object name, separated by blanks
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* calls;
    } cases[] = {
        // Alt+S is shared by the three screens: the first of them answers.
        {"pad_program", Qt::Key_S, Qt::AltModifier, "C"},
        {"pad_program", Qt::Key_P, Qt::NoModifier, "P"},  // access letters
        {"pad_program", Qt::Key_S, Qt::NoModifier, "S"},
        {"pad_program", Qt::Key_Z, Qt::AltModifier, "z"},
        {"pad_tools", Qt::Key_I, Qt::AltModifier, "i"},
        {"pad_tools pop_verify", Qt::Key_S, Qt::AltModifier, "v"},
        {"pad_tools pop_verify", Qt::Key_C, Qt::AltModifier, "l"},
        {"pad_tools pop_verify", Qt::Key_C, Qt::NoModifier, "l"},
        {"pad_tools pop_verify pop_games", Qt::Key_B, Qt::AltModifier, "b"},
        {"pad_tools pop_verify pop_games", Qt::Key_P, Qt::AltModifier, "a"},
        {"pad_end", Qt::Key_Z, Qt::AltModifier, "k"},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(std::string(x.path) + " " + QKeySequence(x.key).toString().toStdString());
        active_strip strip;
        main_window& w = strip.w;
        const recorded_actions& rec = strip.rec;
        QMenu* open = nullptr;
        for (const auto& name : QString::fromLatin1(x.path).split(' ')) {
            auto* m = w.findChild<QMenu*>(name);
            ASSERT_NE(m, nullptr);
            if (!open) {
                w.menuBar()->setActiveAction(m->menuAction());
            } else {
                // Its key in the pop-up above opens the sub-pop-up. The Alt
                // key goes down on its own first, as on a keyboard.
                QAction* a = m->menuAction();
                QKeySequence k = main_window::item_key(a);
                QTest::keyPress(open, Qt::Key_Alt);
                ASSERT_TRUE(open->isVisible()) << "the Alt key alone closed the pop-up";
                QTest::keyClick(open, Qt::Key(k[0].key()), k[0].keyboardModifiers());
                QTest::keyRelease(open, Qt::Key_Alt, Qt::AltModifier);
            }
            ASSERT_TRUE(QTest::qWaitFor([m] { return m->isVisible(); }, 2000));
            open = m;
        }
        if (x.mods & Qt::AltModifier) QTest::keyPress(open, Qt::Key_Alt);
        QTest::keyClick(open, x.key, x.mods);
        if (x.mods & Qt::AltModifier) QTest::keyRelease(open, Qt::Key_Alt, Qt::AltModifier);
        EXPECT_EQ(rec.calls, x.calls);
        EXPECT_TRUE(QTest::qWaitFor([open] { return !open->isVisible(); }, 2000));
    }
}

TEST(main_window, item_keys_do_nothing_while_their_pop_up_is_closed) {
    main_window w;
    recorded_actions rec;
    w.set_actions(rec.actions());
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (Qt::Key k : {Qt::Key_Z, Qt::Key_I, Qt::Key_C, Qt::Key_B})
        QTest::keyClick(&w, k, Qt::AltModifier);
    QApplication::processEvents();
    EXPECT_EQ(rec.calls, "");
    if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
}

// Every pad key works again and again, whatever had the focus before: a
// second Alt+P, an Alt+S after a pop-up was left with Escape, an Alt+Z
// shared by two items. Each opens its pop-up, and the next letter then picks
// in it (nothing is lost to an ambiguous shortcut).
TEST(main_window, pad_keys_work_every_time_and_the_next_letter_picks) {
    struct c {
        Qt::Key pad_key;
        const char* pad;
        Qt::Key letter;
        const char* calls;
    } cases[] = {
        {Qt::Key_P, "pad_program", Qt::Key_C, "C"},
        {Qt::Key_S, "pad_program", Qt::Key_P, "P"},
        {Qt::Key_K, "pad_end", Qt::Key_Z, "k"},
        {Qt::Key_N, "pad_tools", Qt::Key_I, "i"},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.pad);
        active_strip strip;
        main_window& w = strip.w;
        const recorded_actions& rec = strip.rec;
        auto* m = w.findChild<QMenu*>(q(x.pad));
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
            QTest::keyClick(target, x.pad_key, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor([&] { return m->isVisible(); }, 2000));
            if (round == 0) {
                QTest::keyClick(m, Qt::Key_Escape);  // leave it open in the bar
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w,
                                Qt::Key_Escape);
            } else {
                QTest::keyClick(m, x.letter);
            }
            EXPECT_TRUE(QTest::qWaitFor([&] { return !m->isVisible(); }, 2000));
        }
        EXPECT_EQ(rec.calls, std::string(x.calls) + x.calls);
    }
}

// From a work screen (a modeless window of the program with a field that
// has the focus) the pads' keys and F10 bring the strip forward with the
// pad open; the letter goes nowhere else. A modal form keeps its keys.
TEST(main_window, the_menu_is_reached_from_a_work_screen) {
    struct c {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char* pad;
    } cases[] = {
        {Qt::Key_K, Qt::AltModifier, "pad_end"},      {Qt::Key_S, Qt::AltModifier, "pad_program"},
        {Qt::Key_P, Qt::AltModifier, "pad_program"},  {Qt::Key_N, Qt::AltModifier, "pad_tools"},
        {Qt::Key_F10, Qt::NoModifier, "pad_program"},
    };
    for (const auto& x : cases) {
        SCOPED_TRACE(x.pad);
        main_window w;
        w.show();
        QWidget screen(nullptr, Qt::Window);
        auto* field = new QLineEdit(&screen);
        screen.show();
        QApplication::setActiveWindow(&screen);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        field->setFocus();
        auto* m = w.findChild<QMenu*>(q(x.pad));
        QTest::keyClick(field, x.key, x.mods);
        EXPECT_TRUE(QTest::qWaitFor([&] { return m->isVisible(); }, 2000));
        EXPECT_EQ(field->text(), QString());
        m->hide();
    }
    // A modal form of the screen keeps the keys to itself.
    main_window w;
    w.show();
    QDialog form;
    auto* field = new QLineEdit(&form);
    form.setModal(true);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_F10);
    QApplication::processEvents();
    EXPECT_FALSE(w.pad_program()->isVisible());
}

TEST(main_window, the_close_box_does_not_close_it) {
    main_window w;
    w.show();
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    QCloseEvent e;
    QApplication::sendEvent(&w, &e);
    EXPECT_FALSE(e.isAccepted());
    EXPECT_TRUE(w.isVisible());
}

TEST(main_window, geometry_round_trip) {
    main_window w;
    w.show();
    w.apply_geometry(window_geometry{120, 40, 50, 700});
    QApplication::processEvents();
    EXPECT_EQ(w.geometry_now(), (window_geometry{120, 40, 50, 700}));
    // The window never gets narrower or lower than its minimums.
    w.resize(100, 2);
    EXPECT_EQ(w.width(), min_window_width);
    EXPECT_EQ(w.height(), min_window_height);
}

// A picture of the strip with the "Program" pad open, for a person to
// compare with the menu as specified.
TEST(main_window, picture_with_the_program_pad_open) {
    main_window w;
    w.setWindowTitle(q("CENNIK DOSTAWCY (Dravel-ORB_TARIF v.1.14) Auto Serwis Nowak"));
    w.apply_geometry(window_geometry{100, 20, 50, 750});
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.menuBar()->setActiveAction(w.pad_program()->menuAction());
    QMenu* m = w.pad_program();
    ASSERT_TRUE(QTest::qWaitFor([m] { return m->isVisible(); }, 2000));
    m->setActiveAction(m->actions()[0]);
    QApplication::processEvents();

    QPixmap win = w.grab();
    QPixmap pop = m->grab();
    // The offscreen platform draws no frame: the title goes in a band on top.
    const int band = 24;
    QPoint at = m->pos() - w.mapToGlobal(QPoint(0, 0)) + QPoint(0, band);
    QSize size(std::max(win.width(), at.x() + pop.width()),
               std::max(win.height() + band, at.y() + pop.height()));
    QImage shot(size, QImage::Format_ARGB32);
    shot.fill(Qt::white);
    {
        QPainter p(&shot);
        p.fillRect(0, 0, win.width(), band, QColor(0x30, 0x50, 0x80));
        p.setPen(Qt::white);
        p.drawText(QRect(6, 0, win.width() - 12, band), Qt::AlignVCenter | Qt::AlignLeft,
                   w.windowTitle());
        p.drawPixmap(0, band, win);
        p.drawPixmap(at, pop);
    }
    QDir dir(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    ASSERT_TRUE(dir.mkpath(QStringLiteral(".")));
    QString file = dir.absoluteFilePath(QStringLiteral("main_window_program.png"));
    ASSERT_TRUE(shot.save(file)) << file.toStdString();
    EXPECT_GT(QImage(file).height(), win.height() + band) << "the pop-up is in the picture";
    m->hide();
}

}  // namespace
}  // namespace orb::shell::ui
