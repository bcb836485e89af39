#include "model/records/CardWork.h"

#include "foundation/CodecImpl.h"

#include <algorithm>

namespace brx {

namespace {

// A state is text; text that names no case reads as `started`.
template <class State> bool readStateOrStarted(JsonReader& r, State& v, DecodeContext& c) {
    QString text;
    if (!r.readString(text, c))
        return false;
    v = enumFromText<State>(text).value_or(State::started);
    return true;
}

} // namespace

// Found by argument lookup in place of the codec's strict reading of
// enumerations.
static bool readValue(JsonReader& r, CardWork::State& v, DecodeContext& c) { return readStateOrStarted(r, v, c); }
static bool readValue(JsonReader& r, CardWork::Row::State& v, DecodeContext& c) {
    return readStateOrStarted(r, v, c);
}

bool CardWork::isWorking() const {
    if (run && run->state == State::running)
        return true;
    if (!then)
        return false;
    return std::any_of(then->begin(), then->end(), [](const Row& row) { return row.state == Row::State::running; });
}

BRX_RECORD_IMPL(CardWork::Run, BRX_CARDWORK_RUN_FIELDS)
BRX_RECORD_IMPL(CardWork::Row, BRX_CARDWORK_ROW_FIELDS)
BRX_RECORD_IMPL(CardWork, BRX_CARDWORK_FIELDS)

} // namespace brx
