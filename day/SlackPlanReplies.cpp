/*
 * Reads a reply in the morning plan's thread as commands, carries them out on the cards and
 * answers in the same thread. handleSlackPlanReply matches the event to the stored plan,
 * slackPlanCommands parses the text clause by clause, and slackPlanAnswers drops repeats. Numbers
 * index the ids saved with the plan rather than the current list, so "2" still means the card
 * posted as 2 after the list has changed. The answer is posted without being waited for, so the
 * handler returns at once.
 */
#include "day/SlackPlanReplies.h"

#include "day/SlackPlanPost.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "sending/PutOff.h"
#include "sending/RestForTomorrow.h"
#include "slack/SlackClient.h"
#include "slack/SlackText.h"
#include "triage/Answers.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace brx {

namespace {

constexpr double kPlanSnoozeFallback = 86400; // seconds, when tomorrow morning cannot be formed

// A clause ends at a line break, comma or semicolon, which keeps "done 1, later 2" from applying
// one action to both cards.
bool isPlanClauseBreak(char32_t c) {
    switch (c) {
    case U'\n':
    case U'\r':
    case U'\v':
    case U'\f':
    case U'\u0085':
    case U'\u2028':
    case U'\u2029':
    case U',':
    case U';':
        return true;
    default:
        return false;
    }
}

// Compares whole words in lower case, so the caller must lower the text first; "undone" does not
// match "done".
std::optional<slack::SlackPlanAction> planKeyword(const QString& word) {
    using A = slack::SlackPlanAction;
    static const std::pair<const char16_t*, A> keywords[] = {
        {u"done", A::done},      {u"did", A::done},   {u"finished", A::done}, {u"later", A::later},
        {u"snooze", A::later},   {u"tomorrow", A::later}, {u"dismiss", A::dismiss}, {u"skip", A::dismiss},
        {u"drop", A::dismiss}};
    for (const auto& [keyword, action] : keywords)
        if (word == QStringView(keyword))
            return action;
    return std::nullopt;
}

// A word of a clause; `negative` when a minus sign stands right before it
// and is no hyphen between two words ("-1", not "1-2").
struct PlanWord {
    QString text;
    bool negative = false;
};

// Takes the typed hyphen and the true minus sign (U+2212) alike.
bool isMinus(char32_t c) { return c == U'-' || c == U'\u2212'; }
bool isWordCharacter(char32_t c) { return QChar::isLetter(c) || QChar::isDigit(c); }

// The card number a word names: a whole decimal number from 1 to `listed`.
std::optional<qsizetype> planCardNumber(const PlanWord& planWord, qsizetype listed) {
    const QString& word = planWord.text;
    // Nine digits at most keep the conversion far from overflow.
    if (planWord.negative || word.isEmpty() || word.size() > 9)
        return std::nullopt;
    // Only ASCII digits pass, though words may hold letters and other scripts' digits: "1st" names
    // no card.
    for (const QChar c : word)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qsizetype n = word.toLongLong();
    if (n < 1 || n > listed)
        return std::nullopt;
    return n;
}

void readPlanClause(const std::vector<PlanWord>& words, qsizetype listed,
                    std::vector<slack::SlackPlanCommand>& out) {
    // The first keyword decides for the whole clause, and numbers may stand on either side of it:
    // "1 and 3 done" gives done 1 and done 3. A clause without a keyword, or without a valid
    // number, adds nothing.
    std::optional<slack::SlackPlanAction> action;
    for (const PlanWord& word : words)
        if ((action = planKeyword(word.text)))
            break;
    if (!action)
        return;
    for (const PlanWord& word : words)
        if (const std::optional<qsizetype> n = planCardNumber(word, listed))
            out.push_back({*action, *n});
}

void postInPlanThread(AppModel& model, const QString& token, const QString& text, const SlackPlanPost& plan) {
    QCoro::Task<> posting = slack::replyInSlackPlanThread(model, token, text, plan);
    Q_UNUSED(posting); // runs on; nobody waits for it
}

} // namespace

std::vector<slack::SlackPlanCommand> slack::slackPlanCommands(QStringView text, qsizetype listed) {
    std::vector<SlackPlanCommand> out;
    if (listed < 1)
        return out;
    std::vector<PlanWord> words;
    PlanWord word;
    const auto endWord = [&] {
        // The exchange also clears `negative`, so a minus sign marks one word only.
        if (!word.text.isEmpty())
            words.push_back(std::exchange(word, PlanWord{}));
    };
    // The two characters before the current one in its clause (0: none).
    char32_t before = 0, beforeThat = 0;
    // Walks whole code points, so a letter outside the basic plane is not seen as two surrogates.
    for (const char32_t c : text.toString().toLower().toUcs4()) {
        if (isPlanClauseBreak(c)) {
            endWord();
            readPlanClause(words, listed, out);
            words.clear();
            // A minus sign is judged within its own clause, so the end of the clause before cannot
            // make it look like a hyphen.
            before = beforeThat = 0;
            continue;
        }
        if (isWordCharacter(c)) {
            // Settled at the word's first character. In "done -1" a blank stands before the minus,
            // so the 1 is negative and names no card; in "done 1-2" a digit does, so both cards
            // are named.
            if (word.text.isEmpty())
                word.negative = isMinus(before) && !isWordCharacter(beforeThat);
            word.text.append(QString::fromUcs4(&c, 1));
        } else {
            endWord();
        }
        beforeThat = std::exchange(before, c);
    }
    // The last clause has no break after it, so it is read here.
    endWord();
    readPlanClause(words, listed, out);
    return out;
}

std::vector<slack::SlackPlanCommand> slack::slackPlanAnswers(QStringView text, qsizetype listed) {
    std::vector<SlackPlanCommand> out;
    // One flag per card and action.
    constexpr size_t kActions = 3;
    // Five cards make 15 flags. The action's enum value is used as an offset below kActions, so a
    // new action needs a larger count.
    std::vector<bool> answered(size_t(std::max<qsizetype>(listed, 0)) * kActions);
    for (const SlackPlanCommand& command : slackPlanCommands(text, listed)) {
        // The number is at least 1 and at most `listed`, as planCardNumber saw to, so the index
        // stays inside the flags. "done 1 1" gives one command, while "done 1, later 1" gives two.
        const size_t pair = size_t(command.number - 1) * kActions + size_t(command.action);
        if (answered[pair])
            continue;
        answered[pair] = true;
        out.push_back(command);
    }
    return out;
}

bool slack::handleSlackPlanReply(AppModel& model, const SlackMessageEvent& event) {
    if (!dayState(model).slackPlan || !event.threadTs) return false;
    // A copy, so the ids stay valid while the commands below change the model.
    const SlackPlanPost plan = *dayState(model).slackPlan;
    if (event.channel != plan.channel || *event.threadTs != plan.ts)
        return false;

    const QString reply = strippingInvisibles(slackPlainText(event.text, sourcesState(model).slackNames));
    const std::vector<SlackPlanCommand> commands = slackPlanAnswers(reply, qsizetype(plan.ids.size()));
    // An empty token counts as none. The commands are still carried out without one; only the
    // answer in the thread is left out.
    std::optional<QString> token = list::slackUserToken(model);
    if (token && token->isEmpty())
        token.reset();
    if (commands.empty()) {
        if (token)
            postInPlanThread(model, *token,
                             QStringLiteral("Reply *done 1*, *later 2* or *dismiss 3* (a number from the plan). "
                                            "Sending waits for you in Brenvix."),
                             plan);
        // True means the event belonged to the plan's thread, even when no command was found in
        // it.
        return true;
    }

    QStringList lines;
    for (const SlackPlanCommand& command : commands) {
        const QString& id = plan.ids[size_t(command.number - 1)];
        const QString number = QString::number(command.number);
        // Looked up afresh for each command, since an earlier one in the same reply may have
        // closed this card.
        const Loop* found = findLoop(model, id);
        if (!found || found->status != Loop::Status::open) {
            lines.append(number + QStringLiteral(". Already closed."));
            continue;
        }
        // Copied before the action, which may change the model's list and leave `found` dangling;
        // the title is still needed afterwards.
        const Loop card = *found;
        const QString title = card.displayTitle();
        switch (command.action) {
        case SlackPlanAction::done:
            list::markDone(model, id);
            lines.append(number + QStringLiteral(". Done: ") + title);
            break;
        case SlackPlanAction::later: {
            // Without a tomorrow morning the card comes back 24 hours from now.
            const Timestamp until =
                sending::tomorrowMorning(model).value_or(coreState(model).exactNow + kPlanSnoozeFallback);
            sending::snoozeLoop(model, id, until);
            lines.append(number + QStringLiteral(". Later, back ") + weekdayAndTimeText(until) +
                         QStringLiteral(": ") + title);
            break;
        }
        case SlackPlanAction::dismiss:
            list::dismissLoop(model, id, 0);
            lines.append(number + QStringLiteral(". Dismissed: ") + title);
            break;
        }
    }
    if (token) {
        // Titles are plain text here, and signedSlackText expects its text already escaped.
        for (QString& line : lines)
            line = slackEscaped(line);
        postInPlanThread(model, *token, lines.join(u'\n'), plan);
    }
    return true;
}

// Token, text and plan are taken by value because the caller does not wait: the coroutine keeps
// its own copies after the caller's locals are gone. This body uses `model` only before the wait,
// so it needs no check afterwards.
QCoro::Task<> slack::replyInSlackPlanThread(AppModel& model, QString token, QString text, SlackPlanPost plan) {
    const SlackClient client = SlackClient::of(model, std::move(token));
    auto posted = co_await client.postMessage(signedSlackText(text), plan.channel, plan.ts,
                                              /*unfurl=*/true, /*broadcast=*/false);
    Q_UNUSED(posted); // the answer's ts is not needed, and a failure is dropped
}

} // namespace brx
