/*
 * Holds the model by reference, so the model must outlive this object.
 */
#include "list/UpdateNotice.h"

namespace brx {

UpdateNoticeModel::UpdateNoticeModel(AppModel& model, QObject* parent) : QObject(parent), model_(model) {}

} // namespace brx
