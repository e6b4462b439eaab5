// The main window's menu strip.
#include "shell/ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <algorithm>

#include "shell/app_version.h"

namespace orb::shell::ui {

namespace {

QString u(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

const std::string version = std::string(ap_name) + " " + ap_ver;

const char* const key_property = "orb_item_key";

// A pop-up whose items' shortcuts answer while it is open. The keys are not
// given to Qt as shortcuts: Qt would see the keys shared by several items
// (Alt+S, Alt+Z) and an item's key equal to a pad's access letter (Alt+P)
// as ambiguous whenever the menu bar holds the focus, and run none. Here
// the first enabled item with the key runs, and an item with a sub-pop-up
// opens it.
class shortcut_menu : public QMenu {
  public:
    using QMenu::QMenu;

  protected:
    // The first enabled item whose shortcut is the key, or nullptr.
    QAction* item_of(QKeyEvent* e) const {
        if (!(e->modifiers() & Qt::AltModifier)) return nullptr;
        QKeySequence pressed(e->keyCombination());
        for (QAction* a : actions())
            if (a->isEnabled() && !a->isSeparator() && main_window::item_key(a) == pressed)
                return a;
        return nullptr;
    }

    // While the pop-up is open its own keys come before the window's
    // shortcuts (a pad's key may be an item's key too).
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride && item_of(static_cast<QKeyEvent*>(e))) {
            e->accept();
            return true;
        }
        return QMenu::event(e);
    }

    void keyPressEvent(QKeyEvent* e) override {
        // The Alt key pressed on its own, the first half of an item's key,
        // must not close the pop-up (the toolkit's menus close on it), or
        // the letter that follows would be lost.
        if (e->key() == Qt::Key_Alt) {
            e->accept();
            return;
        }
        if (e->modifiers() & Qt::AltModifier) {
            if (QAction* a = item_of(e)) {
                if (a->menu()) {
                    setActiveAction(a);
                    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
                    QMenu::keyPressEvent(&right);
                } else {
                    // The whole pop-up chain closes first, as on a click, so
                    // a form the item opens is not covered by it.
                    QWidget* w = this;
                    while (auto* m = qobject_cast<QMenu*>(w)) {
                        m->hide();
                        w = m->parentWidget();
                    }
                    a->trigger();
                }
                e->accept();
                return;
            }
        }
        QMenu::keyPressEvent(e);
    }
};

// An item's key is shown beside its prompt (the text after a tab) and
// handled by shortcut_menu only.
void set_item_key(QAction* a, const char* key) {
    const QKeySequence seq(QString::fromLatin1(key));
    a->setProperty(key_property, seq);
    a->setText(a->text() + QLatin1Char('\t') + seq.toString(QKeySequence::NativeText));
}

QAction* item(QMenu* m, const char* prompt, const char* key, const std::string& tip) {
    QAction* a = m->addAction(QString::fromUtf8(prompt));
    set_item_key(a, key);
    a->setStatusTip(u(tip));
    return a;
}

}  // namespace

main_window::main_window(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("orb_main_window"));
    setWindowTitle(u(start_title()));
    build_menu();
    statusBar()->setSizeGripEnabled(false);
    clock_label_ = new QLabel(this);
    clock_label_->setObjectName(QStringLiteral("orb_clock"));
    statusBar()->addPermanentWidget(clock_label_);
    clock_timer_ = new QTimer(this);
    connect(clock_timer_, &QTimer::timeout, this, [this] {
        if (clock_text_) clock_label_->setText(u(clock_text_()));
    });
    setMinimumSize(min_window_width, min_window_height);
    qApp->installEventFilter(this);
}

main_window::~main_window() = default;

void main_window::set_clock(std::function<std::string()> now_text) {
    clock_text_ = std::move(now_text);
    if (clock_text_) clock_label_->setText(u(clock_text_()));
    clock_timer_->start(1000);
}

void main_window::run(const std::function<void()>& f) {
    if (f) f();
}

void main_window::build_menu() {
    QMenuBar* bar = menuBar();
    const std::string start_tip = "Uruchomienie programu " + version;

    auto pad = [&](const char* prompt, const char* key, const std::string& tip, const char* name) {
        QMenu* m = new shortcut_menu(QString::fromUtf8(prompt), this);
        m->setObjectName(QString::fromLatin1(name));
        bar->addMenu(m);
        m->menuAction()->setStatusTip(u(tip));
        // The pad's own key opens its pop-up from anywhere in the window; a
        // key equal to the access letter's is the menu bar's already (a
        // second binding would make both ambiguous).
        QKeySequence seq(QString::fromLatin1(key));
        if (seq == QKeySequence::mnemonic(m->title())) return m;
        auto* sc = new QShortcut(seq, this);
        sc->setObjectName(QString::fromLatin1(name) + QStringLiteral("_key"));
        connect(sc, &QShortcut::activated, this,
                [bar, m] { bar->setActiveAction(m->menuAction()); });
        return m;
    };

    program_ = pad("&Program", "Alt+S", "Rozpoczęcie pracy z programem " + version, "pad_program");
    connect(item(program_, "1 - &CZĘŚCI ", "Alt+S", start_tip), &QAction::triggered, this, [this] {
        if (actions_.main_cen) actions_.main_cen('C');
    });
    connect(item(program_, "2 - &POJAZDY", "Alt+S", start_tip), &QAction::triggered, this, [this] {
        if (actions_.main_cen) actions_.main_cen('P');
    });
    connect(item(program_, "3 - &SERWIS", "Alt+S", start_tip), &QAction::triggered, this, [this] {
        if (actions_.main_cen) actions_.main_cen('S');
    });
    program_->addSeparator();
    connect(item(program_, "&Zakończenie pracy", "Alt+Z",
                 "Wyjście z programu  " + version + " - powrót do Windows"),
            &QAction::triggered, this, [this] { run(actions_.end_now); });

    tools_ = pad("&Narzędzia pomocnicze", "Alt+N",
                 "Opcje pomocnicze możliwe do wykonania bez uruchomienia systemu", "pad_tools");
    connect(item(tools_, "&Informacje o programie", "Alt+I", ""), &QAction::triggered, this,
            [this] { run(actions_.info_prg); });
    verify_ = new shortcut_menu(QString::fromUtf8("&Weryfikacja struktury programu"), tools_);
    verify_->setObjectName(QStringLiteral("pop_verify"));
    QAction* verify_item = tools_->addMenu(verify_);
    set_item_key(verify_item, "Alt+W");
    verify_item->setStatusTip(u("Sprawdzenie wewnętrznej struktury przechowywanych informacji"));
    connect(item(verify_, "&Struktura baz danych", "Alt+S", ""), &QAction::triggered, this,
            [this] { run(actions_.check_sys); });
    connect(item(verify_, "Wiersz  pole&cenia", "Alt+C", ""), &QAction::triggered, this,
            [this] { run(actions_.com_line); });
    games_ = new shortcut_menu(QString::fromUtf8("&Rozrywka"), verify_);
    games_->setObjectName(QStringLiteral("pop_games"));
    QAction* games_item = verify_->addMenu(games_);
    set_item_key(games_item, "Alt+R");
    connect(item(games_, "&Biorytmy", "Alt+B", ""), &QAction::triggered, this,
            [this] { run(actions_.game1); });
    connect(item(games_, "&Powinowactwa", "Alt+P", ""), &QAction::triggered, this,
            [this] { run(actions_.game2); });

    end_ = pad("&Koniec", "Alt+K", "Koniec pracy - powrót do systemu operacyjnego", "pad_end");
    connect(item(end_, "&Zakończenie pracy programu", "Alt+Z", ""), &QAction::triggered, this,
            [this] { run(actions_.end_full); });
}

QKeySequence main_window::item_key(const QAction* a) {
    return a->property(key_property).value<QKeySequence>();
}

QString main_window::item_prompt(const QAction* a) {
    return a->text().section(QLatin1Char('\t'), 0, 0);
}

QMenu* main_window::pad_of_key(const QKeyEvent* e) const {
    const int mods = int(e->modifiers() & ~Qt::KeypadModifier);
    if (e->key() == Qt::Key_F10 && mods == 0) return program_;
    if (mods != int(Qt::AltModifier)) return nullptr;
    switch (e->key()) {
        case Qt::Key_S:
        case Qt::Key_P:
            return program_;
        case Qt::Key_N:
            return tools_;
        case Qt::Key_K:
            return end_;
        default:
            return nullptr;
    }
}

bool main_window::eventFilter(QObject* watched, QEvent* e) {
    // The pads' keys and F10 pressed in a work screen (a modeless window of
    // the program other than this strip, with no modal form or pop-up
    // open) open the pad here. Keys the screen itself binds come first:
    // its shortcuts are served before the key press arrives.
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    QMenu* pad = pad_of_key(static_cast<QKeyEvent*>(e));
    if (!pad || !isVisible()) return false;
    QWidget* top = static_cast<QWidget*>(watched)->window();
    if (top == this || qobject_cast<QMenu*>(top) || qobject_cast<QDialog*>(top) || top->isModal() ||
        QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    raise();
    activateWindow();
    menuBar()->setActiveAction(pad->menuAction());
    return true;
}

// The client area's place, not the frame's: before the window is first shown
// the frame is not known yet, so a frame position saved and given back moved
// the strip by the height of its title bar at every save and restore.
window_geometry main_window::geometry_now() const {
    const QRect g = geometry();
    return window_geometry{g.y(), g.x(), g.height(), g.width()};
}

void main_window::apply_geometry(const window_geometry& g) {
    setGeometry(g.left, g.top, std::max(g.width, minimumWidth()),
                std::max(g.height, minimumHeight()));
}

void main_window::closeEvent(QCloseEvent* e) {
    e->ignore();
}

}  // namespace orb::shell::ui
