// The widget program: "Up next" in a small window of its own.
//   BrenvixWidget [--data-dir <folder>] [--family small|medium|large] [--preview]
#include "platform/AtomicFile.h"
#include "ui/LocalOnlyNetwork.h"
#include "widget/UpNextEntry.h"
#include "widget/WidgetProgram.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlEngine>
#include <cstdio>

namespace {

void writeEntry(const QString& path, bool atLogin) {
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return;
    brx::writeFileAtomically(path, brx::widget::desktopEntry(QCoreApplication::applicationFilePath(), atLogin),
                             QFile::ReadOwner | QFile::WriteOwner);
}

// The first start puts the widget in the application menu and has it come
// back at every login from then on; taking it out of autostart is the
// user's (or deleting all of Brenvix's data) and stays so.
void setUpOnFirstStart(const QString& settingsPath) {
    if (settingsPath.isEmpty() || QFileInfo::exists(settingsPath))
        return;
    writeEntry(brx::widget::menuEntryPath(), false);
    writeEntry(brx::widget::autostartEntryPath(), true);
    brx::widget::writeWindowSettings(settingsPath, {});
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("BrenvixWidget"));
    QGuiApplication::setDesktopFileName(QStringLiteral("brenvix-widget"));
    QGuiApplication::setQuitOnLastWindowClosed(true);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("What needs you, and your next meeting."));
    parser.addHelpOption();
    const QCommandLineOption dataDir(QStringLiteral("data-dir"), QStringLiteral("The folder that holds widget.json."),
                                     QStringLiteral("folder"));
    const QCommandLineOption family(QStringLiteral("family"), QStringLiteral("The size: small, medium or large."),
                                    QStringLiteral("size"));
    const QCommandLineOption preview(QStringLiteral("preview"), QStringLiteral("Show the example, not the file."));
    parser.addOptions({dataDir, family, preview});
    parser.process(app);

    brx::widget::WidgetOptions options;
    options.dataFolder = parser.isSet(dataDir) ? parser.value(dataDir) : brx::widget::defaultDataFolder();
    options.preview = parser.isSet(preview);
    if (parser.isSet(family)) {
        options.family = brx::widget::familyNamed(parser.value(family));
        if (!options.family) {
            std::fprintf(stderr, "BrenvixWidget: --family takes small, medium or large\n");
            return 2;
        }
    }
    // A folder given on the command line is a trial run: nothing of the
    // user's is kept or set up.
    const bool ownRun = !parser.isSet(dataDir) && !options.preview;
    if (ownRun) {
        options.settingsPath = brx::widget::windowSettingsPath();
        setUpOnFirstStart(options.settingsPath);
    }

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    brx::shell::restrictToLocalFiles(engine);
    brx::widget::WidgetProgram program(engine, std::move(options));
    if (!program.show())
        return 1;
    return app.exec();
}
