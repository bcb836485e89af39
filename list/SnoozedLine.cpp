/*
 * Constructs the line's model around an AppModel that must outlive it.
 */
#include "list/SnoozedLine.h"

namespace brx {

SnoozedLineModel::SnoozedLineModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {}

} // namespace brx
