/*
 * Holds the record code of MoveOffer and the makers of its states. Each maker sets the kind
 * together with its payload, so going through them keeps the two in step.
 */
#include "model/records/MoveOffer.h"

#include "foundation/CodecImpl.h"

namespace brx {

BRX_RECORD_IMPL(MoveOffer::State, BRX_MOVEOFFER_STATE_FIELDS)
BRX_RECORD_IMPL(MoveOffer, BRX_MOVEOFFER_FIELDS)

MoveOffer::State MoveOffer::State::slot(DateInterval interval) {
    State s;
    s.kind = Kind::slot;
    s.interval = interval;
    return s;
}

MoveOffer::State MoveOffer::State::failed(QString text) {
    State s;
    s.kind = Kind::failed;
    s.text = std::move(text);
    return s;
}

MoveOffer::State MoveOffer::State::finding() {
    // Relies on finding being the default kind in the header's field list.
    return State{};
}

MoveOffer::State MoveOffer::State::moving() {
    State s;
    s.kind = Kind::moving;
    return s;
}

MoveOffer::State MoveOffer::State::noTime() {
    State s;
    s.kind = Kind::noTime;
    return s;
}

} // namespace brx
