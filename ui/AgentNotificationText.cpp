// The words of the notifications that name an item and of a coding agent
// that asks or waits.

#include "ui/Notifier.h"

#include "foundation/Text.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopAsk.h"
#include "model/LoopProperties.h"
#include "model/ModelParts.h"

namespace brx {

namespace {

// The classic look wins when both preferences are set.
bool simpleLook(const AppModel& model) {
    const Preferences& p = coreState(model).prefs();
    return p.simpleWindow && !p.classicLook;
}

// The item's source by name, then where it is ("Claude Code in brenvix").
QString sourceIn(const Loop& loop) { return sourceDisplayName(loop.source) + Notifier::inSuffix(loop.why); }

} // namespace

// Joins who and what, dropping a half that is blank or repeats the other: "Ana" and "Send the
// file" give "Ana · Send the file", "Ana" twice gives "Ana". The heading is worked out for a list
// of this item alone; without one the counterpart's label stands in.
QString Notifier::loopText(const Loop& loop) {
    const TextMap<QString> headings = groupHeadings({loop});
    const auto heading = headings.find(loop.id);
    const QString who = heading != headings.end() ? heading->second : loop.counterpartLabel();
    const QString what = askLine(loop);
    if (trimmedText(who).isEmpty())
        return what;
    if (what.isEmpty() || what == who)
        return who;
    return who + QStringLiteral(" · ") + what;
}

// The leading space belongs to the suffix, so callers append it directly. Trimming serves only the
// blank test; the text itself goes in as it stands.
QString Notifier::inSuffix(const QString& text) {
    return trimmedText(text).isEmpty() ? QString() : QStringLiteral(" in ") + text;
}

Notifier::Text Notifier::agentAskText(const Loop& loop, const AppModel& model) {
    if (simpleLook(model))
        return agentQuestionText(loop);
    return {trimmedText(loop.displayTitle()), sourceIn(loop)};
}

Notifier::Text Notifier::agentQuestionText(const Loop& loop) {
    // A named empty list gives the reference below something to bind to when the item has no agent
    // or no questions.
    const AgentQuestionList none;
    const AgentQuestionList& questions = loop.agent && loop.agent->questions ? *loop.agent->questions : none;
    Text text{loopText(loop), {}};
    // Several questions are counted, not quoted: three with the place "brenvix" give "3 questions
    // in brenvix".
    if (questions.size() >= 2) {
        text.body = QString::number(questions.size()) + QStringLiteral(" questions") + inSuffix(loop.why);
        return text;
    }
    if (questions.size() == 1) {
        const QString asked = trimmedText(questions.front().question);
        // loopText() may already have put the question at the end of the title. Then, as for a
        // blank question, the general words below are used instead of saying it twice.
        if (!asked.isEmpty() && !text.title.endsWith(asked)) {
            text.body = asked;
            return text;
        }
    }
    text.body = QStringLiteral("Has a question") + inSuffix(loop.why);
    return text;
}

Notifier::Text Notifier::agentWaitingText(const Loop& loop, bool hasMessage, const AppModel& model) {
    const bool simple = simpleLook(model);
    if (hasMessage)
        return {simple ? askLine(loop) : loop.displayTitle(), sourceIn(loop)};
    if (simple)
        return {loopText(loop), QStringLiteral("Waiting for your next prompt")};
    // Here the title already names the source, so the body is the bare place, without " in ".
    return {sourceDisplayName(loop.source) + QStringLiteral(" is waiting"), loop.why};
}

} // namespace brx
