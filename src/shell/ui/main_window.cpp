// The main window's menu strip.
#include "shell/ui/main_window.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>

#include "shell/app_version.h"

namespace orb::shell {

namespace {

QString u(const std::string& s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

const std::string version = std::string(ap_name) + " " + ap_ver;

// A pop-up whose items' shortcuts answer while it is open. Qt would treat
// keys shared by several items as ambiguous and run none; here the first
// enabled item with the key runs, and an item with a sub-pop-up opens it.
class shortcut_menu : public QMenu {
  public:
    using QMenu::QMenu;

  protected:
    // The first enabled item whose shortcut is the key, or nullptr.
    QAction* item_of(QKeyEvent* e) const {
        if (!(e->modifiers() & Qt::AltModifier)) return nullptr;
        QKeySequence pressed(e->keyCombination());
        for (QAction* a : actions())
            if (a->isEnabled() && !a->isSeparator() && a->shortcut() == pressed) return a;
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

// Item shortcuts are shown in the pop-up and handled by shortcut_menu; in
// widget context they never fire from elsewhere in the window.
QAction* item(QMenu* m, const char* prompt, const char* key, const std::string& tip) {
    QAction* a = m->addAction(QString::fromUtf8(prompt));
    a->setShortcut(QKeySequence(QString::fromLatin1(key)));
    a->setShortcutContext(Qt::WidgetShortcut);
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
    verify_item->setShortcut(QKeySequence(QStringLiteral("Alt+W")));
    verify_item->setShortcutContext(Qt::WidgetShortcut);
    verify_item->setStatusTip(u("Sprawdzenie wewnętrznej struktury przechowywanych informacji"));
    connect(item(verify_, "&Struktura baz danych", "Alt+S", ""), &QAction::triggered, this,
            [this] { run(actions_.check_sys); });
    connect(item(verify_, "Wiersz  pole&cenia", "Alt+C", ""), &QAction::triggered, this,
            [this] { run(actions_.com_line); });
    games_ = new shortcut_menu(QString::fromUtf8("&Rozrywka"), verify_);
    games_->setObjectName(QStringLiteral("pop_games"));
    QAction* games_item = verify_->addMenu(games_);
    games_item->setShortcut(QKeySequence(QStringLiteral("Alt+R")));
    games_item->setShortcutContext(Qt::WidgetShortcut);
    connect(item(games_, "&Biorytmy", "Alt+B", ""), &QAction::triggered, this,
            [this] { run(actions_.game1); });
    connect(item(games_, "&Powinowactwa", "Alt+P", ""), &QAction::triggered, this,
            [this] { run(actions_.game2); });

    end_ = pad("&Koniec", "Alt+K", "Koniec pracy - powrót do systemu operacyjnego", "pad_end");
    connect(item(end_, "&Zakończenie pracy programu", "Alt+Z", ""), &QAction::triggered, this,
            [this] { run(actions_.end_full); });
}

window_geometry main_window::geometry_now() const {
    return window_geometry{y(), x(), height(), width()};
}

void main_window::apply_geometry(const window_geometry& g) {
    move(g.left, g.top);
    resize(g.width, g.height);
}

void main_window::closeEvent(QCloseEvent* e) {
    e->ignore();
}

}  // namespace orb::shell
