// orb-tarif: the desktop program.
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow w;
    w.setWindowTitle(QString::fromUtf8("CENNIK DOSTAWCY (Dravel-ORB_TARIF v.1.14) "));
    w.menuBar()->addMenu(QString::fromUtf8("1 - CZĘŚCI "));
    w.resize(750, 60);
    w.show();
    return app.exec();
}
