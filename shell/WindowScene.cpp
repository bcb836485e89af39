#include "shell/WindowScene.h"

#include "shell/NeedsYouList.h"

#include <utility>

namespace brx {

WindowScene::WindowScene(Setup setup, NeedsYouList* needsYou, QObject* parent)
    : QObject(parent), setup_(std::move(setup)), needsYou_(needsYou) {}

QString WindowScene::emptyText() const { return QStringLiteral("Nothing needs you right now."); }

void WindowScene::setDark(bool dark) {
    if (dark_ == dark)
        return;
    dark_ = dark;
    emit darkChanged();
}

QColor WindowScene::background() const { return dark_ ? QColor(28, 32, 40) : QColor(250, 248, 244); }

QColor WindowScene::ink() const { return dark_ ? QColor(236, 232, 226) : QColor(28, 36, 48); }

QColor WindowScene::faintInk() const { return dark_ ? QColor(150, 150, 150) : QColor(110, 116, 124); }

} // namespace brx
