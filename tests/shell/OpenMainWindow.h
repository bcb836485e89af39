#pragma once

// The main window of a test's registry, opened as the app opens it, made the
// active window and settled: the keys pressed on it reach it as a user's do.

#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "shell/MainWindowState.h"
#include "shell/WindowRegistry.h"
#include "state/Preferences.h"
#include "tests/support/ServedModel.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace brx::test {

// Lets the window follow the model: its changes come on the next turns of
// the event loop.
inline void settleWindow() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// The full look for a user past the first run, out of demo mode, in the
// glass look; `previousItemView`: the user chose the previous item view, so
// no item panel shows beside the list.
inline void useFullLook(AppModel& model, bool previousItemView = false) {
    coreState(model).mutatePrefs([&](Preferences& p) {
        p.glassSea = true;
        p.hasOnboarded = true;
        p.demoMode = false;
        if (previousItemView)
            p.previousItemViewChoice = true;
    });
}

// The opened window and its state; both null when it did not open or never
// became active.
struct OpenedMainWindow {
    QQuickWindow* window = nullptr;
    shell::MainWindowState* state = nullptr;
};

inline OpenedMainWindow openMainWindow(QQmlEngine& engine, shell::WindowRegistry& windows) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQuickWindow* window = windows.open(QString::fromLatin1(shell::kMainWindow));
    if (!window)
        return {};
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window))
        return {};
    settleWindow();
    return {window, qvariant_cast<shell::MainWindowState*>(window->property("view"))};
}

// The sample day of a user past the first run, in the glass look.
inline void useSampleDay(AppModel& model) {
    coreState(model).mutatePrefs([](Preferences& p) {
        p.glassSea = true;
        p.hasOnboarded = true;
        p.demoMode = true;
    });
    loadDemoData(model);
}

// A test of the main window over a served model with secrets: `open()`
// opens the window as the app does and fills in `window` and `state`.
class MainWindowTest : public ::testing::Test {
  protected:
    // Whether the window opened and became active.
    bool open() {
        const OpenedMainWindow opened = openMainWindow(engine, windows);
        window = opened.window;
        state = opened.state;
        return window && state;
    }

    ServedModelWithSecrets served;
    AppModel& model = *served.model;
    QQmlEngine engine;
    shell::WindowRegistry windows{engine, model};
    QQuickWindow* window = nullptr;
    shell::MainWindowState* state = nullptr;
};

} // namespace brx::test
