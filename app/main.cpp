// The Brenvix program.
#include "BuildConfig.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brenvix"));
    QApplication::setApplicationVersion(QStringLiteral(BRENVIX_VERSION));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Brenvix"));
    window.resize(900, 640);
    window.show();
    return app.exec();
}
