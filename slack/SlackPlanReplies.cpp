/*
 * Turns a reply in the thread of the day's plan into changes to the cards that plan lists, then
 * reports the outcome in the same thread. handleSlackPlanReply matches channel and thread,
 * slackPlanCommands cuts the text into clauses and reads an action and card numbers from each, and
 * the commands run in the order written, each adding one line to the report. The report is posted
 * without being awaited, and without a token it is left out while the cards still change.
 */
#include "slack/SlackPlanReplies.h"

#include "foundation/TextCharacters.h"
#include "list/Answers.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/DayTextFormat.h"
#include "model/SourcesState.h"
#include "model/records/Moment.h"
#include "sending/PutOff.h"
#include "sending/RestForTomorrow.h"
#include "slack/SlackClient.h"
#include "slack/SlackText.h"

#include <QStringList>
#include <optional>

namespace brx {

namespace {

constexpr double kPlanSnoozeFallback = 86400; // seconds, when tomorrow morning cannot be formed

// Each clause has its own action, so "done 1, later 2" gives two different commands. A full stop
// is no break: "done 1. later 2" is one clause, whose first keyword, done, takes both numbers.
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

// The card number a word names: a whole decimal number from 1 to `listed`.
std::optional<qsizetype> planCardNumber(const QString& word, qsizetype listed) {
    // Nine digits at most keep the number far below the range of toLongLong, so the conversion
    // cannot overflow.
    if (word.isEmpty() || word.size() > 9)
        return std::nullopt;
    // Words may hold digits of other scripts, as QChar::isDigit accepts them; only 0 to 9 count as
    // a card number.
    for (const QChar c : word)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qsizetype n = word.toLongLong();
    if (n < 1 || n > listed)
        return std::nullopt;
    return n;
}

// The first keyword of the clause applies to all its numbers, wherever they stand: "1 and 3 done"
// gives done 1 and done 3. A keyword does not carry over to the next clause, so in "done 1, 2" the
// 2 gives no command. A number written twice gives two commands.
void readPlanClause(const std::vector<QString>& words, qsizetype listed, std::vector<slack::SlackPlanCommand>& out) {
    std::optional<slack::SlackPlanAction> action;
    for (const QString& word : words)
        if ((action = planKeyword(word)))
            break;
    if (!action)
        return;
    for (const QString& word : words)
        if (const std::optional<qsizetype> n = planCardNumber(word, listed))
            out.push_back({*action, *n});
}

void postInPlanThread(AppModel& model, const QString& token, const QString& text, const SlackPlanPost& plan) {
    // A QCoro task starts at once and goes on when its Task object is destroyed, so leaving this
    // function does not cancel the post.
    QCoro::Task<> posting = slack::replyInSlackPlanThread(model, token, text, plan);
    Q_UNUSED(posting); // runs on; nobody waits for it
}

} // namespace

std::vector<slack::SlackPlanCommand> slack::slackPlanCommands(QStringView text, qsizetype listed) {
    std::vector<SlackPlanCommand> out;
    if (listed < 1)
        return out;
    std::vector<QString> words;
    QString word;
    const auto endWord = [&] {
        if (!word.isEmpty())
            words.push_back(std::exchange(word, QString()));
    };
    // Lowercasing comes first because planKeyword compares exactly. Going by whole code points
    // keeps a letter outside the basic plane in one piece. Marks such as "*" and "#" only end a
    // word, so "*done #1*" reads as "done" and "1", while "done1" stays one word and matches
    // nothing.
    for (const char32_t c : text.toString().toLower().toUcs4()) {
        if (isPlanClauseBreak(c)) {
            endWord();
            readPlanClause(words, listed, out);
            words.clear();
        } else if (QChar::isLetter(c) || QChar::isDigit(c)) {
            word.append(QString::fromUcs4(&c, 1));
        } else {
            endWord();
        }
    }
    // No break follows the last clause, so its last word and the clause itself are closed here.
    endWord();
    readPlanClause(words, listed, out);
    return out;
}

bool slack::handleSlackPlanReply(AppModel& model, const SlackMessageEvent& event) {
    if (!model.day().slackPlan || !event.threadTs)
        return false;
    // A copy, so that the ids and the thread stay the same while the commands below change the
    // model.
    const SlackPlanPost plan = *model.day().slackPlan;
    if (event.channel != plan.channel || *event.threadTs != plan.ts)
        return false;

    const QString reply = strippingInvisibles(slackPlainText(event.text, model.sources().slackNames));
    const std::vector<SlackPlanCommand> commands = slackPlanCommands(reply, qsizetype(plan.ids.size()));
    std::optional<QString> token = list::slackUserToken(model);
    if (token && token->isEmpty())
        token.reset();
    if (commands.empty()) {
        if (token)
            postInPlanThread(model, *token,
                             QStringLiteral("Reply *done 1*, *later 2* or *dismiss 3* (a number from the plan). "
                                            "Sending waits for you in Brenvix."),
                             plan);
        // A reply without a command still counts as handled, even when no token allows the hint to
        // be posted.
        return true;
    }

    QStringList lines;
    for (const SlackPlanCommand& command : commands) {
        // slackPlanCommands lets through only 1 to plan.ids.size(), so the index stays within the
        // list.
        const QString& id = plan.ids[size_t(command.number - 1)];
        const QString number = QString::number(command.number);
        // Looked up afresh for each command, because an earlier one in the same reply may have
        // closed this card.
        const Loop* found = model.findLoop(id);
        if (!found || found->status != Loop::Status::open) {
            lines.append(number + QStringLiteral(". Already closed."));
            continue;
        }
        // Copied before the action runs: the calls below change the model, and `found` must not be
        // relied on after them.
        const Loop card = *found;
        const QString title = card.displayTitle();
        switch (command.action) {
        case SlackPlanAction::done:
            list::markDone(model, id);
            lines.append(number + QStringLiteral(". Done: ") + title);
            break;
        case SlackPlanAction::later: {
            const Timestamp until =
                sending::tomorrowMorning(model).value_or(model.core().exactNow + kPlanSnoozeFallback);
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
        // Titles are free text, so each line is escaped before Slack reads it as message markup.
        for (QString& line : lines)
            line = slackEscaped(line);
        postInPlanThread(model, *token, lines.join(u'\n'), plan);
    }
    return true;
}

QCoro::Task<> slack::replyInSlackPlanThread(AppModel& model, QString token, QString text, SlackPlanPost plan) {
    // The model is used only here, before the first wait; the post then runs on the client and the
    // parameters held by value, so no check for the model is needed afterwards.
    const SlackClient client = SlackClient::of(model, std::move(token));
    auto posted = co_await client.postMessage(text + u'\n' + kSlackSignature, plan.channel, plan.ts,
                                              /*unfurl=*/true, /*broadcast=*/false);
    Q_UNUSED(posted); // the answer's ts is not needed, and a failure is dropped
}

} // namespace brx
