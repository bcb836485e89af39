// Feeds arbitrary text to the reader of answers to the morning plan in Slack;
// the first byte gives the number of cards the plan listed (0 to 7), the rest
// is the answer (UTF-8). Nothing may crash; every answer names a card the
// plan listed; the answers acted on take each answer once, in its first
// place, at most three per card; and the thread's reply, with the answer
// itself for every card's title, stays within Slack's limit and ends in the
// signature, no entity cut short.
#include "fuzz/FuzzCheck.h"
#include "day/SlackPlanPost.h"
#include "day/SlackPlanReplies.h"
#include "slack/SlackText.h"

#include <QStringList>
#include <algorithm>

namespace {

using namespace brx;
using fuzz::check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const qsizetype listed = data[0] % 8;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const std::vector<slack::SlackPlanCommand> commands = slack::slackPlanCommands(text, listed);
    for (const slack::SlackPlanCommand& c : commands)
        check(c.number >= 1 && c.number <= listed);
    const std::vector<slack::SlackPlanCommand> answers = slack::slackPlanAnswers(text, listed);
    // Each answer taken once, at its first place among the commands, in
    // their order; no answer of the commands is left out.
    std::vector<slack::SlackPlanCommand> distinct;
    for (const slack::SlackPlanCommand& c : commands)
        if (std::find(distinct.begin(), distinct.end(), c) == distinct.end())
            distinct.push_back(c);
    check(answers == distinct);
    check(answers.size() <= size_t(listed) * 3);

    // A title long enough to pass the limit, made of the answer.
    QString title = text.isEmpty() ? QStringLiteral("x") : text;
    while (title.size() < slack::kSlackTextLimit / 4)
        title += title;
    QStringList lines;
    for (const slack::SlackPlanCommand& a : answers)
        lines.append(slack::slackEscaped(QString::number(a.number) + QStringLiteral(". Done: ") + title));
    const QString reply = slack::signedSlackText(lines.join(u'\n'));
    check(reply.size() <= slack::kSlackTextLimit);
    const QString tail = u'\n' + slack::kSlackSignature;
    check(reply.endsWith(tail));
    const QStringView body = QStringView(reply).chopped(tail.size());
    const qsizetype amp = body.lastIndexOf(u'&');
    check(amp < 0 || body.indexOf(u';', amp) > amp);
    return 0;
}
