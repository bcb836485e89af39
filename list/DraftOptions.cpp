/*
 * Builds the rewrite chips for a draft and carries out a press on one. The title is the link
 * between the two: a press brings back only the title, the options are built again for the current
 * moment, and the one with that title supplies the instruction for the rewrite. Titles must
 * therefore stay distinct, and a changed title changes what a press looks for.
 */
#include "list/DraftOptions.h"

#include "ai/AIClients.h"
#include "ai/Drafter.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "sending/RewriteDraft.h"

#include <cmath>
#include <vector>

namespace brx::list {

std::vector<DraftOption> draftOptions(const Loop& loop, Timestamp now) {
    std::vector<DraftOption> out;
    // Whole days, cut toward zero: an item from the future counts no days.
    const double days = std::trunc((now - loop.receivedAt) / 86400.0);
    // The test and the sentence use the same cut number: 47 hours is 1.96, cut to 1, so no chip;
    // 60 hours is 2.5, cut to 2, and the instruction says "2 days".
    if (days >= 2)
        out.push_back({QStringLiteral("Note the delay"),
                       QStringLiteral("This reply goes out ") + QString::number(qint64(days)) +
                           QStringLiteral(" days after their email. Open with one short, natural line that owns the "
                                          "late reply (no excuses, no grovelling), and keep everything else."),
                       QStringLiteral("Rewrite the draft to open by owning that it's late")});
    out.push_back({QStringLiteral("Shorter"), QStringLiteral("Make it shorter. Keep every fact and question."),
                   QStringLiteral("Rewrite the draft shorter, keeping every fact and question")});
    out.push_back({QStringLiteral("Say no"),
                   QStringLiteral("Turn it into a polite, clear no, with a short reason or an alternative if the "
                                  "thread suggests one."),
                   QStringLiteral("Rewrite the draft as a polite, clear no")});
    out.push_back({QStringLiteral("Not now"),
                   QStringLiteral("Turn it into a short, friendly reply that says you can't get to this right now and "
                                  "will come back to it. Don't promise a specific day unless the thread already names "
                                  "one."),
                   QStringLiteral("Rewrite the draft to say you can't get to this yet")});
    return out;
}

bool offersDraftOptions(const Loop& loop, const AppModel& model) {
    // The drafter is asked for last, so none is made for a card the cheaper tests already rule
    // out.
    return loop.status == Loop::Status::open && loop.kind == Loop::Kind::reply && !loop.repliesToNoReply() &&
           ai::drafter(model).has_value();
}

void pressDraftOption(AppModel& model, const QString& id, const QString& title) {
    const Loop* loop = findLoop(model, id);
    // The card may have gone since the chips were drawn. A rewrite running on another card doesn't
    // block this one; a second press on the same card is dropped.
    if (!loop || listState(model).rewritingLoopID() == id) return;
    // The age of the item is measured at the press, so the day count in the instruction is current
    // even if the chip was drawn earlier.
    for (const DraftOption& option : draftOptions(*loop, coreState(model).exactNow))
        if (option.title == title) {
            handOff(sending::rewriteDraft(model, id, option.instruction), "draft rewrite");
            return;
        }
}

} // namespace brx::list
