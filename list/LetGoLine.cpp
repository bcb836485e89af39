/*
 * Ties the model to the app's model, which must outlive it.
 */
#include "list/LetGoLine.h"

namespace brx {

LetGoLineModel::LetGoLineModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {}

} // namespace brx
