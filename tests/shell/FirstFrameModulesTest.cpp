// The windows the program opens at launch import none of the graphical
// effects' modules by their first frame: the effects of their layers, which
// no first frame turns on, come from files of their own, read as a layer
// first turns on. The full welcome window and the main window's glass look
// import none of the controls' modules (the Basic style and its parts)
// either: their tooltips attach from the templates, and their menus, the
// menu bar's entries and the list's scroll bar come from files of their
// own.
// A window opened at launch imports only the modules read ahead for it.
#include "shell/WindowRegistry.h"

#include "model/CoreState.h"
#include "state/Preferences.h"
#include "tests/shell/OpenMainWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ServedModel.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>
#include <string_view>

namespace brx {
namespace {

TEST(FirstFrameModules, NoWindowAtLaunchImportsTheGraphicalEffects) {
    struct Case {
        const char* window;
        bool glass;
        // The simple run's window, in place of the full run's.
        bool simple;
        // Whether its first frame may import the controls' modules.
        bool controls;
    };
    const Case cases[] = {
        {shell::kMainWindow, true, false, false},    {shell::kMainWindow, false, false, true},
        {shell::kSettingsWindow, true, false, true}, {shell::kSettingsWindow, true, true, true},
        {shell::kWelcomeWindow, true, false, false}, {shell::kWelcomeWindow, true, true, true}};
    // The importing file and the module.
    const QRegularExpression import(QStringLiteral(R"re(addLibraryImport: (\S+) "([^"]+)")re"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + (c.glass ? " glass" : " paper") + (c.simple ? " simple" : ""));
        test::ServedModelWithSecrets served;
        AppModel& model = *served.model;
        test::useSampleDay(model);
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.glassSea = c.glass;
            p.simpleWindow = c.simple;
            // The classic look would put the paper look in place of the glass.
            p.classicLook = false;
            p.hasOnboarded = c.window != std::string_view(shell::kWelcomeWindow);
        });
        const bool launched = c.window != std::string_view(shell::kSettingsWindow);
        const QStringList ahead = shell::modulesAtLaunch(coreState(model).prefs());
        // A fresh engine reads every import of the views again.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QStringList lines;
        bool shown = false;
        {
            QLoggingCategory::setFilterRules(QStringLiteral("qt.qml.import.debug=true"));
            test::LogCapture log;
            shell::WindowRegistry windows(engine, model);
            if (QQuickWindow* window = windows.open(QString::fromLatin1(c.window))) {
                shown = QTest::qWaitForWindowExposed(window);
                QCoreApplication::processEvents();
            }
            QLoggingCategory::setFilterRules(QString());
            lines = log.take();
        }
        ASSERT_TRUE(shown);
        bool traced = false;
        for (const QString& line : std::as_const(lines)) {
            const QRegularExpressionMatch m = import.match(line);
            if (!m.hasMatch())
                continue;
            const QString module = m.captured(2);
            const std::string where = module.toStdString() + " in " + m.captured(1).toStdString();
            traced |= module == u"QtQuick";
            EXPECT_FALSE(module.startsWith(u"Qt5Compat")) << where;
            if (!c.controls) {
                EXPECT_FALSE(module.startsWith(u"QtQuick.Controls")) << where;
            }
            // QtQuick brings the QtQml modules in.
            if (launched && !module.startsWith(u"QtQml") && module != u"Brenvix") {
                EXPECT_TRUE(ahead.contains(module)) << where << " is not read ahead";
            }
        }
        EXPECT_TRUE(traced) << "the engine traces its imports";
    }
}

} // namespace
} // namespace brx
