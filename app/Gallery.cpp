// The view gallery: opens every view in its main states, light and dark,
// with fixture data, and writes a picture of each as <View>-<state>.png into
// the folder given. Fails (exit 1) on any QML warning or error, or when a
// view could not be made or pictured.
//
//   brenvix-gallery <folder>

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "shell/LocalOnlyNetwork.h"
#include "shell/WindowRegistry.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickWindow>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

QStringList problems;

// Warnings of QML and Qt Quick (the engine's own come through its signal);
// the offscreen platform's notes on what it cannot do are only shown.
void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    const QString category = QString::fromLatin1(context.category ? context.category : "");
    const QString file = QString::fromUtf8(context.file ? context.file : "");
    if (category.startsWith(QLatin1String("qml")) || category.startsWith(QLatin1String("js")) ||
        category.startsWith(QLatin1String("qt.qml")) || category.startsWith(QLatin1String("qt.quick")) ||
        file.endsWith(QLatin1String(".qml")))
        problems << QStringLiteral("%1: %2").arg(category, text);
}

brx::Loop item(const QString& id, const QString& title, const QString& counterpart, double rank) {
    brx::Loop l;
    l.id = id;
    l.source = brx::LoopSource::gmail;
    l.kind = brx::LoopKind::reply;
    l.status = brx::LoopStatus::open;
    l.title = title;
    l.counterpart = counterpart;
    l.why = QStringLiteral("Asks you directly");
    l.rank = rank;
    l.receivedAt = brx::Timestamp::now();
    return l;
}

void withItems(brx::AppModel& model) {
    model.core().mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
    model.addLoop(item(QStringLiteral("gmail:1"), QStringLiteral("Lunch on Friday?"), QStringLiteral("Ana"), 0.9));
    model.addLoop(item(QStringLiteral("gmail:2"), QStringLiteral("Contract draft for the Zürich office"),
                       QStringLiteral("Jonas"), 0.8));
    model.addLoop(item(QStringLiteral("gmail:3"), QStringLiteral("<b>Budget</b> numbers for Q3 <img src=x>"),
                       QStringLiteral("Mei"), 0.7));
}

void empty(brx::AppModel& model) {
    model.core().mutatePrefs([](brx::Preferences& p) { p.demoMode = false; });
}

struct Case {
    QString view;
    QString state;
    QString window;
    std::function<void(brx::AppModel&)> fixture;
};

bool picture(QQmlEngine& engine, const Case& c, bool dark, const QDir& out) {
    brx::AppModel model;
    c.fixture(model);
    brx::shell::WindowRegistry windows(engine, model);
    windows.setDark(dark);
    QQuickWindow* window = windows.open(c.window);
    const QString name = QStringLiteral("%1-%2-%3.png").arg(c.view, c.state, dark ? "dark" : "light");
    if (!window) {
        problems << name + QStringLiteral(": the view could not be made");
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (!window->isExposed() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The list follows the model's changes on the next turn of the loop.
    QCoreApplication::processEvents();
    const QImage image = window->grabWindow();
    if (image.isNull() || !image.save(out.filePath(name))) {
        problems << name + QStringLiteral(": no picture");
        return false;
    }
    std::printf("%s\n", qPrintable(out.filePath(name)));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    qInstallMessageHandler(collectWarnings);
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: brenvix-gallery <folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "brenvix-gallery: cannot make %s\n", argv[1]);
        return 2;
    }

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    brx::shell::restrictToLocalFiles(engine);
    QObject::connect(&engine, &QQmlEngine::warnings, [](const QList<QQmlError>& warnings) {
        for (const QQmlError& w : warnings)
            problems << w.toString();
    });

    const std::vector<Case> cases{
        {QStringLiteral("Main"), QStringLiteral("items"), QStringLiteral("main"), withItems},
        {QStringLiteral("Main"), QStringLiteral("empty"), QStringLiteral("main"), empty},
        {QStringLiteral("Welcome"), QStringLiteral("placeholder"), QStringLiteral("welcome"), empty},
        {QStringLiteral("Settings"), QStringLiteral("placeholder"), QStringLiteral("settings"), empty},
    };
    for (const Case& c : cases)
        for (const bool dark : {false, true})
            picture(engine, c, dark, out);

    for (const QString& p : problems)
        std::fprintf(stderr, "brenvix-gallery: %s\n", qPrintable(p));
    return problems.isEmpty() ? 0 : 1;
}
