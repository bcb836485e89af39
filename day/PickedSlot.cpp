#include "day/PickedSlot.h"

namespace brx {

namespace {

day::PickedSlotReader& reader() {
    static day::PickedSlotReader set;
    return set;
}

} // namespace

std::optional<DateInterval> day::pickedSlot(const AppModel& model, const Loop& reply) {
    if (reader())
        return reader()(model, reply);
    return std::nullopt;
}

void day::setPickedSlotReader(PickedSlotReader made) { reader() = std::move(made); }

} // namespace brx
