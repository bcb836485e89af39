#pragma once

// The shell's services the list operations call
// (shell/AppModelShellServices.cpp).

#include <QString>
#include <memory>
#include <vector>

class QWindow;

namespace brx {
class AppModel;
class Notifier;
struct Loop;
} // namespace brx

namespace brx::shell {

// The notifier the state holds from its start.
std::shared_ptr<Notifier> firstNotifier(AppModel& model);
// Writes the widget's file for `needsYou` when its content changed or it is
// due for renewal; nothing without a data folder.
void publishWidgetSnapshot(AppModel& model, const std::vector<const Loop*>& needsYou);
// While the program starts, the widget's file waits: what the model would
// write as it is made and started is written once, when the first window
// has drawn its first frame (or a few seconds on, should it draw none).
void holdWidgetFileWhileStarting();
void writeWidgetFileOnceShown(AppModel& model, QWindow* window);
// Takes the card's delivered notifications away.
void removeDeliveredNotifications(AppModel& model, const QString& id);

} // namespace brx::shell
