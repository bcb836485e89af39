// The windows the program opens at launch import none of the graphical
// effects' modules by their first frame: the effects of their layers, which
// no first frame turns on, come from files of their own, read as a layer
// first turns on.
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

namespace brx {
namespace {

TEST(FirstFrameModules, NoWindowAtLaunchImportsTheGraphicalEffects) {
    struct Case {
        const char* window;
        bool glass;
        // The simple run's window, in place of the full run's.
        bool simple;
    };
    const Case cases[] = {{shell::kMainWindow, true, false},     {shell::kMainWindow, false, false},
                          {shell::kSettingsWindow, true, false}, {shell::kSettingsWindow, true, true},
                          {shell::kWelcomeWindow, true, false},  {shell::kWelcomeWindow, true, true}};
    const QRegularExpression import(QStringLiteral(R"re(addLibraryImport: \S+ "([^"]+)")re"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + (c.glass ? " glass" : " paper") + (c.simple ? " simple" : ""));
        test::ServedModelWithSecrets served;
        AppModel& model = *served.model;
        test::useSampleDay(model);
        coreState(model).mutatePrefs([&](Preferences& p) {
            p.glassSea = c.glass;
            p.simpleWindow = c.simple;
            p.classicLook = !c.simple;
        });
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
        QStringList imported;
        for (const QString& line : std::as_const(lines))
            if (const QRegularExpressionMatch m = import.match(line); m.hasMatch())
                imported << m.captured(1);
        ASSERT_TRUE(imported.contains(u"QtQuick")) << "the engine traces its imports";
        for (const QString& module : std::as_const(imported))
            EXPECT_FALSE(module.startsWith(u"Qt5Compat")) << module.toStdString();
    }
}

} // namespace
} // namespace brx
