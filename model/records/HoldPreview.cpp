/*
 * Implements the records of a hold preview and builds its states, each setting the kind together
 * with the payload that belongs to it.
 */
#include "model/records/HoldPreview.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(HoldPreview::State, BRX_HOLDPREVIEW_STATE_FIELDS)
BRX_RECORD_IMPL(HoldPreview, BRX_HOLDPREVIEW_FIELDS)

HoldPreview::State HoldPreview::State::slot(DateInterval interval, QString account) {
    State s;
    s.kind = Kind::slot;
    s.interval = interval;
    s.account = std::move(account);
    return s;
}

HoldPreview::State HoldPreview::State::failed(QString text) {
    State s;
    s.kind = Kind::failed;
    s.text = std::move(text);
    return s;
}

HoldPreview::State HoldPreview::State::finding() {
    // Relies on the default of `kind` in the field list, which is `finding`; changing that default
    // would change this state.
    return State{};
}

HoldPreview::State HoldPreview::State::adding() {
    State s;
    s.kind = Kind::adding;
    return s;
}

HoldPreview::State HoldPreview::State::noTime() {
    State s;
    s.kind = Kind::noTime;
    return s;
}

} // namespace brx
