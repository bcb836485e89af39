#pragma once

#include <QString>

namespace brx {
class AppModel;
struct Loop;
} // namespace brx

namespace brx::data {

// Reports that the card `id` was opened (data/StandIns.cpp).
void reportCardOpened(AppModel& model, const QString& id);

// Reports a new card on the list (data/StandIns.cpp).
void reportCardArrived(AppModel& model, const Loop& loop);

} // namespace brx::data
