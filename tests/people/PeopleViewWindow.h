#pragma once

// What the People views' tests share: texts from literals, and a window of a
// view that fails the test on any QML warning and presses keys in it.

#include "tests/support/QmlWindow.h"
#include "tests/support/Text.h"

#include <QList>
#include <QQmlError>
#include <QString>
#include <QTest>
#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

namespace brx::test {

inline std::vector<QString> texts(std::initializer_list<const char*> list) {
    std::vector<QString> out;
    for (const char* t : list)
        out.push_back(q(t));
    return out;
}

struct PeopleViewWindow {
    explicit PeopleViewWindow(const char* qml) : window(qml) {
        QObject::connect(&window.engine, &QQmlEngine::warnings,
                         [this](const QList<QQmlError>& w) { warnings += w; });
    }
    ~PeopleViewWindow() {
        for (const QQmlError& w : warnings)
            ADD_FAILURE() << str(w.toString());
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(window.window, key, mods); }

    QmlWindow window;
    QList<QQmlError> warnings;
};

} // namespace brx::test
