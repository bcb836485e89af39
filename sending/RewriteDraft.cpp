/*
 * Has the AI rewrite a card's draft and puts the answer back only if the draft stayed the same
 * meanwhile. rewriteDraft fetches the drafter; rewriteDraftWith copies the card, marks it as being
 * rewritten and waits; applyRewrite looks the card up again and compares it with that copy. The
 * mark spans the whole wait, and sendLoop refuses the card as long as it is set. Each way out
 * after the wait clears the mark, except when the model itself is gone.
 */
#include "sending/RewriteDraft.h"
#include "data/TrackUsage.h"

#include "ai/AIClients.h"
#include "ai/Drafter.h"
#include "foundation/APIError.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopChanges.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/Toast.h"
#include "model/ProblemTexts.h"

#include <QPointer>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

// The rewriting mark goes only when it still names this card.
void endRewriting(AppModel& model, const QString& id) {
    // There is one mark for all cards. If a rewrite of another card has started meanwhile, the
    // mark names that card, and clearing it here would end the other's state too early.
    if (listState(model).rewritingLoopID() == id) listState(model).setRewritingLoopID(std::nullopt);
}

} // namespace

// With the name "Ana" the text opens "The user, Ana, has a draft email to"; without one the commas
// go too. A missing draft leaves the passage between the dashes empty.
QString sending::rewriteInput(const Loop& card, const QString& userFirstName, const QString& instruction) {
    QString text = QStringLiteral("The user");
    if (!userFirstName.isEmpty())
        text += QStringLiteral(", ") + userFirstName + u',';
    text += QStringLiteral(" has a draft email to ") + card.counterpart + QStringLiteral(" about \"") + card.title +
            QStringLiteral("\":\n\n---\n") + card.draft.value_or(QString()) +
            QStringLiteral("\n---\n\nRewrite the draft following this instruction from the user: ") + instruction +
            QStringLiteral("\n\nKeep every fact, date, and [bracketed placeholder] unless the instruction says "
                           "otherwise. Write only the new draft.");
    return text;
}

// `id` and `instruction` are taken by value so that the coroutine owns them: references could
// dangle once the caller has moved on during the wait.
QCoro::Task<> sending::rewriteDraft(AppModel& model, QString id, QString instruction) {
    std::optional<Drafter> drafter = ai::drafter(model);
    if (!drafter)
        co_return;
    co_await rewriteDraftWith(model, std::move(id), std::move(instruction), std::move(*drafter));
}

QCoro::Task<> sending::rewriteDraftWith(AppModel& model, QString id, QString instruction, Drafter drafter) {
    const Loop* found = findLoop(model, id);
    if (!found || found->repliesToNoReply() || !found->draft)
        co_return;
    // A copy, since `found` may no longer be valid after the wait, and applyRewrite needs the
    // draft as it was when the AI was asked.
    const Loop before = *found;

    if (coreState(model).focusedLoopID() != id) coreState(model).setFocusedLoopID(id);
    if (listState(model).rewritingLoopID() != id) listState(model).setRewritingLoopID(id);

    const QString input = rewriteInput(before, coreState(model).prefs().firstName, instruction);
    // `model` is a plain reference and can't tell whether it outlived the wait; this pointer can,
    // and it is checked before the model is touched again.
    const ModelPointer alive(&model);
    const Drafter::TextResult answer =
        co_await drafter.generate(*envOf(model).http, Drafter::emailReplyRules(), input, AIFeature::revise);
    if (!alive)
        co_return;

    if (!answer) {
        recordProblem(model, QStringLiteral("Couldn't rewrite: ") + tryAgainByHand(describe(answer.error())),
                      ErrorSource{ErrorSource::Kind::ai, QString()});
        endRewriting(model, id);
        co_return;
    }
    applyRewrite(model, id, before, *answer);
    // Sample cards aren't counted. `has_draft` can be false here, because a draft of blanks only
    // passes the check at the start, which refuses just a missing one.
    if (!before.isDemo)
        data::trackUsage(model, QStringLiteral("draft_rewritten"),
                         {{QStringLiteral("source"), enumText(before.source)},
                          {QStringLiteral("kind"), enumText(before.kind)},
                          {QStringLiteral("has_draft"), before.draft && !trimmedText(*before.draft).isEmpty()}});
    endRewriting(model, id);
}

void sending::applyRewrite(AppModel& model, const QString& id, const Loop& before, const QString& text) {
    const Timestamp now = coreState(model).exactNow;
    const Loop* current = findLoop(model, id);
    // Compares the whole text: one added letter keeps the user's version, while an edit that was
    // typed and taken back does not.
    if (!current || current->status != Loop::Status::open || current->draft != before.draft) {
        coreState(model).setToast(
            Toast::plain(QStringLiteral("Kept your version; the draft changed while rewriting"), now));
        return;
    }
    // Undo goes back to the card as it is now, not to `before`: other fields may have changed
    // during the wait, and only the status and the draft were checked.
    const Loop previous = *current;
    changeLoop(model, id, [&](Loop& l) {
        LoopChanges::editStamp(l, now);
        l.draft = text;
        l.modelDraft = text;
    });
    Toast done = Toast::plain(QStringLiteral("Draft rewritten"), now);
    done.undo = previous;
    coreState(model).setToast(done);
}

} // namespace brx
