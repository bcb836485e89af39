#include "ui/FontsAhead.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace brx {

FontsAhead::FontsAhead() {
    if (QGuiApplication::instance())
        looking_ = std::thread([] { QFontDatabase::families(); });
}

FontsAhead::~FontsAhead() {
    if (looking_.joinable())
        looking_.join();
}

} // namespace brx
