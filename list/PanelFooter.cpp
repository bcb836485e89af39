/*
 * Keeps references to the model and view state, which must outlive it.
 */
#include "list/PanelFooter.h"

namespace brx {

PanelFooterModel::PanelFooterModel(AppModel& model, PanelViewState& state, QObject* parent)
    : QObject(parent), model_(model), state_(state) {}

} // namespace brx
