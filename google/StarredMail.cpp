/*
 * Pages through a Gmail search for recently starred mail and gives back the messages still to be
 * read. Refs whose star key is already in `processedIDs` are dropped as each page comes in; what
 * is left at the end must also pass starIsNew, so the result can be shorter than the cap. Nothing
 * is marked as processed here.
 */
#include "google/StarredMail.h"

#include "foundation/APIError.h"
#include "google/GoogleAccounts.h"
#include "google/MailReading.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/SourcesState.h"
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

constexpr qint64 kStarredPage = 100;
constexpr size_t kStarredKept = 25;
constexpr qint64 kStarredSeenLimit = 500;

} // namespace

QCoro::Task<std::vector<GmailClient::MessageRef>> google::starredToRead(AppModel& model, GmailClient client,
                                                                         QString account) {
    static const QString query = QStringLiteral("is:starred -from:me newer_than:30d");
    std::vector<GmailClient::MessageRef> collected;
    qint64 seen = 0;
    std::optional<QString> token;
    do {
        GmailClient::Result<GmailClient::MessagePage> page = co_await client.listMessagesPage(query, kStarredPage, token);
        if (!page) {
            if (google::hasGoogleAccount(model, account))
                recordProblem(model, describe(page.error()), ErrorSource::google(account));
            co_return {};
        }
        for (GmailClient::MessageRef& ref : page->refs) {
            // Counts handled messages too, so a long run of them still ends the search, after five
            // full pages of 100.
            ++seen;
            if (!sourcesState(model).processedIDs.contains(google::starKey(ref.id)))
                collected.push_back(std::move(ref));
        }
        // The caps are tested between pages, not within one: 20 new refs after the first page ask
        // for a second, and if that makes 45, the resize below keeps the first 25.
        token = std::move(page->nextPageToken);
    } while (token && collected.size() < kStarredKept && seen < kStarredSeenLimit);
    if (collected.size() > kStarredKept)
        collected.resize(kStarredKept);
    std::vector<GmailClient::MessageRef> out;
    for (GmailClient::MessageRef& ref : collected)
        if (google::starIsNew(model, ref.id, account))
            out.push_back(std::move(ref));
    co_return out;
}

} // namespace brx
