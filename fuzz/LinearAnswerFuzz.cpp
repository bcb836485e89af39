// Feeds arbitrary bytes, read as a JSON answer, to every reader of Linear's
// answers: none may crash, and what each gives must hold its own promises
// (items with a valid address and a named actor, snoozes still to come, a
// cursor only before a next page, due lists and agents sorted, a created
// issue only with a valid address).
#include "foundation/JSONValue.h"
#include "foundation/Url.h"
#include "trackers/LinearClient.h"
#include "FuzzCheck.h"

#include <algorithm>

namespace {

using namespace brx;

template <class Issue> bool sortedByDueDate(const std::vector<Issue>& issues) {
    return std::ranges::is_sorted(issues, [](const Issue& a, const Issue& b) { return a.dueDate < b.dueDate; });
}

void checkAnswer(const JSONValue& answer) {
    const Timestamp now{800000000};
    if (const auto page = LinearClient::inboxPage(answer, now)) {
        for (const LinearItem& item : page->inbox.items) {
            fuzz::check(Url::isValidText(item.url.text));
            fuzz::check(!item.actor.isNull());
        }
        for (const auto& [id, until] : page->inbox.snoozedUntil)
            fuzz::check(until > now);
        // Only a page with a next one gives a cursor.
        fuzz::check(!page->last || !page->cursor);
    }
    if (const auto due = LinearClient::readDueIssues(answer)) {
        fuzz::check(sortedByDueDate(*due));
        for (const LinearClient::DueIssue& issue : *due)
            fuzz::check(Url::isValidText(issue.url.text));
    }
    if (const auto delegated = LinearClient::readDelegatedIssues(answer))
        fuzz::check(sortedByDueDate(*delegated));
    if (const auto workspace = LinearClient::workspace(answer))
        for (const LinearTeam& team : workspace->teams)
            fuzz::check(!team.id.isNull() && !team.name.isNull());
    const std::vector<LinearAgent> agents = LinearClient::agents(answer);
    fuzz::check(std::ranges::is_sorted(
        agents, [](const LinearAgent& a, const LinearAgent& b) { return a.name.toLower() < b.name.toLower(); }));
    LinearClient::readAttached(answer, QStringLiteral("acme/app"));
    LinearClient::closingState(answer);
    LinearClient::readStates(answer);
    if (const auto issue = LinearClient::readCreatedIssue(answer))
        fuzz::check(Url::isValidText(issue->url.text));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView text(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto answer = JSONValue::parse(text))
        checkAnswer(*answer);
    return 0;
}
