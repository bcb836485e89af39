// The smallest Qt Quick program: one window with one Text, from QML. The
// launch benchmark (AppLaunchBench.cpp) starts it beside the program, as the
// anchor of its start-up times and of its processor time at rest.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(import QtQuick
Window {
    width: 480
    height: 320
    visible: true
    Text { anchors.centerIn: parent; text: "Hello" }
}
)",
                    QUrl(QStringLiteral("file:///bare.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
