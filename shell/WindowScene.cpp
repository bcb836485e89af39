/*
 * Hands a window's setup values to QML, and holds the needs-you list by a pointer it never
 * deletes.
 */
#include "shell/WindowScene.h"

#include "shell/NeedsYouList.h"

#include <utility>

namespace brx {

WindowScene::WindowScene(Setup setup, NeedsYouList* needsYou, QObject* parent)
    : QObject(parent), setup_(std::move(setup)), needsYou_(needsYou) {}

QString WindowScene::emptyText() const { return QStringLiteral("Nothing needs you right now."); }

} // namespace brx
