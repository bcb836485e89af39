/*
 * Reads Qt's font families on a worker thread; without an application object the thread is empty.
 */
#include "ui/FontsAhead.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace brx {

std::jthread lookUpFontsAhead() {
    if (!QGuiApplication::instance())
        return {};
    return std::jthread([] { QFontDatabase::families(); });
}

} // namespace brx
