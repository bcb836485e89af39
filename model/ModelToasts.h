#pragma once

// Toasts and web links on the app model (model/AppModelToasts.cpp), for
// sources that do not make models: see model/ModelParts.h.

#include "foundation/Timestamp.h"
#include "model/Toast.h"

#include <QUrl>
#include <functional>

namespace brx {

class AppModel;

// Shows `toast`, unless it offers no undo while the current one offers undo
// and is still up.
void showToast(AppModel& model, Toast toast);
// Whether the toast is still up at `t` (false without a toast).
bool toastVisible(const AppModel& model, Timestamp t);
// Opens a web link with the desktop's default handler and tells whether the
// handler took it; tests put a recorder in its place.
std::function<bool(const QUrl&)>& openWebLink(AppModel& model);
bool openWebLinkWithDesktop(const QUrl& url);

} // namespace brx
