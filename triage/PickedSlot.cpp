/*
 * Finds the time a card can offer for booking: a reader set through setPickedSlotReader answers
 * alone when there is one, otherwise the offered times are tried before the other side's own
 * proposal.
 */
#include "triage/PickedSlot.h"

#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "triage/PickedTime.h"
#include <optional>

namespace brx {

namespace {

// Starts empty, which selects the default path in pickedSlot.
day::PickedSlotReader& reader() {
    static day::PickedSlotReader set;
    return set;
}

} // namespace

std::optional<DateInterval> day::pickedSlot(const AppModel& model, const Loop& reply) {
    if (reader())
        return reader()(model, reply);
    if (reply.booked || !reply.counterpartEmail || !reply.gmail)
        return std::nullopt;
    const Timestamp now = coreState(model).exactNow;
    if (reply.offeredEarlier && !reply.offeredEarlier->empty()) {
        const std::optional<QString>& said = reply.message ? reply.message : reply.preview;
        if (said) {
            // The refusal patterns spell contractions with a straight apostrophe, so a typed
            // "Can’t" must become "can't" or pickedOfferedSlot would miss the refusal.
            const QString text = said->toLower().replace(QChar(0x2019), u'\'');
            const Calendar calendar = Calendar::current();
            const std::optional<DateInterval> picked = pickedOfferedSlot(text, *reply.offeredEarlier, calendar);
            if (picked && !mentionsOtherTimeZone(text, picked->start, calendar) && picked->start > now)
                return picked;
        }
    }
    if (reply.proposedFree && reply.proposedFree->start > now)
        return reply.proposedFree;
    return std::nullopt;
}

void day::setPickedSlotReader(PickedSlotReader made) { reader() = std::move(made); }

} // namespace brx
