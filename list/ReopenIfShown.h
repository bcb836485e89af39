#pragma once

#include <QString>

namespace brx {
class AppModel;
}

namespace brx::windows {

// When the item `id` is both the shown and the focused item, focuses it
// again and answers yes; otherwise answers no.
bool reopenIfShown(AppModel& model, const QString& id);

} // namespace brx::windows
