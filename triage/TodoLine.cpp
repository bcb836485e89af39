// The AI-written to-do line: its request, the split off a drafted reply,
// its cleaning, and the two readers' ways of asking for it.

#include "triage/TodoLine.h"

#include "ai/TodoLineAsk.h"

#include "ai/AIClients.h"
#include "ai/AIPause.h"
#include "ai/AboutYou.h"
#include "ai/Drafter.h"
#include "foundation/APIError.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelToasts.h"
#include "model/records/SlackMessageEvent.h"
#include "triage/Triage.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>
#include <unicode/uchar.h>

namespace brx {

namespace {

constexpr qsizetype kSlackMessageLimit = 3000;

// Asks for a new line for the card `id` unless AI requests are paused or
// there is no drafter; only the service's daily limit is told (it pauses AI
// requests), any other failure gives no line.
QCoro::Task<std::optional<QString>> askForTodoLine(AppModel& model, std::function<QString()> input) {
    if (ai::isAIPaused(model) || !envOf(model).http) co_return std::nullopt;
    std::optional<Drafter> drafter = ai::drafter(model);
    if (!drafter)
        co_return std::nullopt;
    QString text = input();
    const ModelPointer alive(&model);
    const std::expected<std::optional<QString>, RequestError> answer =
        co_await writeTodoLine(*envOf(model).http, std::move(text), std::move(*drafter));
    if (!alive)
        co_return std::nullopt;
    if (!answer) {
        if (ai::isDailyLimitAnswer(answer.error()))
            ai::aiErrorNote(model, answer.error());
        co_return std::nullopt;
    }
    co_return *answer;
}

} // namespace

QString slackTodoInput(const AppModel& model, const QString& text, const QString& sender, const QString& place) {
    const QString& firstName = coreState(model).prefs().firstName;
    QStringList lines{QStringLiteral("The user: ") +
                      (firstName.isEmpty() ? QStringLiteral("the account owner") : firstName)};
    lines += Triage::aboutLines(people::sharedAboutYou(model));
    lines << QString() << QStringLiteral("Latest message, on Slack (") + place + QStringLiteral("):")
          << QStringLiteral("From: ") + sender << QString() << cutText(text, kSlackMessageLimit);
    return lines.join(u'\n');
}

} // namespace brx

namespace brx::list {

QCoro::Task<std::optional<QString>> todoTitleForMail(AppModel& model, QString id,
                                                     std::function<bool(const Loop&)> matches,
                                                     std::function<QString()> input) {
    if (const Loop* kept = findLoop(model, id); kept && matches(*kept) && kept->todoTitle)
        co_return kept->todoTitle;
    co_return co_await askForTodoLine(model, std::move(input));
}

QCoro::Task<std::optional<QString>> todoTitleForSlack(AppModel& model, QString id, SlackMessageEvent message,
                                                      QString text, QString sender, QString place) {
    if (const Loop* kept = findLoop(model, id);
        kept && kept->slack && kept->slack->ts == message.ts && kept->todoTitle)
        co_return kept->todoTitle;
    std::function<QString()> input = [&model, text, sender, place] { return slackTodoInput(model, text, sender, place); };
    co_return co_await askForTodoLine(model, std::move(input));
}

} // namespace brx::list
