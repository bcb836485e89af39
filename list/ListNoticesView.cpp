/*
 * Keeps references to both models, which must outlive this object.
 */
#include "list/ListNoticesView.h"

namespace brx {

ListNoticesModel::ListNoticesModel(AppModel& model, PanelViewState& state, QObject* parent)
    : QObject(parent), model_(model), state_(state) {}

} // namespace brx
