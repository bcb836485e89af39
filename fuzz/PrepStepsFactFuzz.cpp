// Feeds arbitrary bytes, as the body of a prep-steps fact pulled from the
// service, to the fact's decoder and then to the steps: nothing may crash,
// and whatever is taken is within the limits, free of invisible characters,
// at a finite time no more than a day ahead, and under its owner's key.
#include "foundation/CodecImpl.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "model/DayState.h"
#include "model/ModelParts.h"
#include "model/PrepStepsChanges.h"
#include "model/records/PrepSteps.h"
#include "model/records/PrepStepsFact.h"

#include "FuzzCheck.h"
#include "FuzzModel.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace brx;
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    auto fact = decodeJson<PrepStepsFact>(text);
    if (!fact) return 0;
    AppModel& model = fuzz::fuzzModel();
    dayState(model).setPrepSteps({});
    const Timestamp now = coreState(model).exactNow;
    // Filed under another owner's id: never taken.
    fuzz::check(!prep::applyPrepStepsFact(model, *fact, PrepStepsFact::graphID(fact->owner + u'x')));
    if (!prep::applyPrepStepsFact(model, *fact, PrepStepsFact::graphID(fact->owner))) {
        fuzz::check(dayState(model).prepSteps().empty());
        return 0;
    }
    const TextMap<PrepSteps>& stored = dayState(model).prepSteps();
    fuzz::check(stored.size() == 1 && stored.begin()->first == fact->owner);
    const PrepSteps& steps = stored.begin()->second;
    fuzz::check(prepStepsFitLimits(steps.text));
    fuzz::check(strippingInvisibles(steps.text) == steps.text);
    fuzz::check(std::isfinite(steps.updatedAt.seconds) && steps.updatedAt.seconds <= now.seconds + 86400);
    // The same fact again is not newer.
    fuzz::check(!prep::applyPrepStepsFact(model, *fact, PrepStepsFact::graphID(fact->owner)));
    return 0;
}
