/*
 * Works out the text around a reply from the loop and the model: where it goes, which part of that
 * line is the recipient mark, and the deadline and label of a second press. recipientsLine asks
 * replyPeople and followUpCopiesOthers whether a line is worth showing before it composes one,
 * while the two press functions take their answers from LookFirst. No state is kept between calls.
 */
#include "windows/SimpleReply.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/LookFirstConfirm.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/SimpleAction.h"
#include "sending/RecipientLines.h"
#include "triage/ReplyRecipients.h"
#include <optional>
#include <vector>

namespace brx::windows {

bool followUpCopiesOthers(const Loop& loop, const AppModel& model) {
    if (loop.kind != Loop::Kind::followUp || !loop.gmail)
        return false;
    const std::optional<std::vector<sending::RecipientRow>> rows = sending::followUpRecipientRows(loop, model);
    if (!rows)
        return false;
    // One row with another role settles it; no rows, or only "To" rows, give false.
    for (const sending::RecipientRow& row : *rows)
        if (row.role != u"To")
            return true;
    return false;
}

std::optional<QString> recipientsLine(const Loop& loop, const AppModel& model) {
    if (loop.agentDraft)
        return std::nullopt;
    if ((loop.kind != Loop::Kind::reply && loop.kind != Loop::Kind::followUp) || !loop.gmail)
        return std::nullopt;
    const ReplyRecipients people = replyPeople(loop, model);
    if (people.to.empty() && people.cc.empty() && !loop.replyGoesElsewhere() && !followUpCopiesOthers(loop, model))
        return std::nullopt;
    const std::optional<QString> phrase = sending::replyRecipientsLine(loop, model);
    // The Gmail check above makes replyTo readable here as the fallback for a missing or empty
    // phrase.
    return QStringLiteral("To ") + (phrase && !phrase->isEmpty() ? *phrase : loop.gmail->replyTo);
}

std::vector<LookSpan> recipientSpans(const QString& line, const std::optional<QString>& mark) {
    if (!mark || mark->isEmpty())
        return {};
    // Each stretch of the mark's length, compared in any case.
    const qsizetype size = mark->size();
    // For "To Ann" and the mark "ann", size is 3 and the match at 3 gives the span 3 to 6. A mark
    // longer than the line never enters the loop.
    for (qsizetype at = 0; at + size <= line.size(); ++at)
        if (equalsIgnoringCase(QStringView(line).mid(at, size), *mark))
            return keptLookSpans(line, {{int(at), int(at + size)}});
    return {};
}

std::optional<Timestamp> confirmDeadline(const Loop& loop, const std::optional<SimpleAction>& primary,
                                         const AppModel& model) {
    if (!primary)
        return std::nullopt;
    const std::optional<Timestamp> until = LookFirst::pressDeadline(loop.id, model);
    // A deadline equal to exactNow already counts as over.
    if (!until || *until <= coreState(model).exactNow) return std::nullopt;
    return until;
}

QString replyLabel(const Loop& loop, const std::optional<QString>& reason,
                   const std::optional<SimpleAction>& primary, Timestamp now, const AppModel& model) {
    if (!primary)
        return reason.value_or(QString());
    return LookFirst::buttonLabel(reason, loop.id, *primary, now, model).value_or(QString());
}

} // namespace brx::windows
