/*
 * Passes the model's closing sounds and list clearing on to the ui functions.
 */
#include "model/AppModel.h"
#include "ui/Shells.h"

namespace brx {

void AppModel::playCloseSound(const QString& id, bool wasSending, bool listJustCleared) {
    ui::playClosingSound(*this, id, wasSending, listJustCleared);
}

void AppModel::markListCleared() { ui::markCleared(*this); }

} // namespace brx
