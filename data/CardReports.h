#pragma once

#include <QString>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::data {

// Reports that the card `id` was opened (data/StandIns.cpp).
void reportCardOpened(AppModel& model, const QString& id);

} // namespace brx::data
