// main() of the window test programs: a QApplication on the offscreen
// platform, and the recorder that keeps a picture of every form a test
// shows (support/screenshot.h).
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include "support/screenshot.h"

namespace {

// Saves a top-level window when it is hidden, and every one still shown
// when the test ends, named after the test.
class forms_recorder : public QObject, public ::testing::EmptyTestEventListener {
  public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Hide && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (recordable(w)) save(w);
        }
        return false;
    }
    void OnTestStart(const ::testing::TestInfo&) override { count_ = 0; }
    void OnTestEnd(const ::testing::TestInfo&) override {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (recordable(w) && w->isVisible()) save(w);
    }

  private:
    static bool recordable(const QWidget* w) {
        if (!w->isWindow() || w->width() < 20 || w->height() < 20) return false;
        const Qt::WindowType t = w->windowType();
        return t != Qt::Popup && t != Qt::ToolTip && t != Qt::SplashScreen &&
               t != Qt::Desktop;
    }
    void save(QWidget* w) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        if (!info) return;
        QString what = w->objectName();
        if (what.isEmpty()) what = QString::fromLatin1(w->metaObject()->className());
        what.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")), QStringLiteral("_"));
        const QString name = QStringLiteral("%1.%2-%3-%4.png")
                                 .arg(QString::fromUtf8(info->test_suite_name()))
                                 .arg(QString::fromUtf8(info->name()))
                                 .arg(++count_)
                                 .arg(what)
                                 .replace(QLatin1Char('/'), QLatin1Char('_'));
        w->grab().save(orb::test::screenshot_dir(QStringLiteral("forms")) + QLatin1Char('/') +
                       name);
    }
    int count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    auto* recorder = new forms_recorder;
    app.installEventFilter(recorder);
    ::testing::UnitTest::GetInstance()->listeners().Append(recorder);
    const int result = RUN_ALL_TESTS();
    app.removeEventFilter(recorder);
    ::testing::UnitTest::GetInstance()->listeners().Release(recorder);
    delete recorder;
    return result;
}
