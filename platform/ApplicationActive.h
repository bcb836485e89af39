#pragma once

// The application becoming the active one (one of its windows got the focus
// after another program had it).

#include <QObject>
#include <functional>

namespace brx {

// Calls `became` on the event loop each time the application becomes active,
// for as long as `context` lives. Nothing without a GUI application.
void whenApplicationBecomesActive(QObject* context, std::function<void()> became);

} // namespace brx
