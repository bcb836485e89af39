#include "model/AppModel.h"

namespace brx {

// Still missing: the usage event "card_opened" with the card's properties,
// once per card in a run and never for samples.
void AppModel::reportCardOpened(const QString&) {}

} // namespace brx
