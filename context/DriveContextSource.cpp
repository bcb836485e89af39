/*
 * Answers context queries from Google Drive in three steps: driveQuery turns the query into
 * Drive's search syntax, searchAccount runs that one text against each account, and fileItem turns
 * the files into items. Accounts are searched side by side and their answers merged by
 * itemsOfAccounts. Reading makes no request, since the body is built from the link that fileItem
 * stored in the ref.
 */
#include "context/DriveContextSource.h"

#include "context/ContextIndexSearch.h"
#include "foundation/TaskGroup.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "google/DriveClient.h"

#include <QStringList>
#include <algorithm>

namespace brx {

namespace {

using Items = std::vector<ContextItem>;
using AccountAnswer = context::AccountItems;

QCoro::Task<AccountAnswer> searchAccount(DriveContextSource::Account account, QString query, int count,
                                         CancelToken cancel) {
    std::expected<std::vector<DriveFile>, RequestError> files = co_await account.files(query, count, cancel);
    if (!files) co_return AccountAnswer(std::unexpected(std::move(files.error())));
    Items items;
    for (const DriveFile& file : *files)
        items.push_back(DriveContextSource::fileItem(file, account.email));
    co_return items;
}

} // namespace

bool DriveContextSource::takesPart(const ContextQuery& query) const {
    return ContextSource::takesPart(query) && !accounts_.empty();
}

// If the search terms are "q3", "budget", "plan", "berlin" and "draft", "q3" is too short and the
// next three are kept. Short terms are dropped before the cut, so they take no place.
std::optional<QString> DriveContextSource::driveQuery(const ContextQuery& query) {
    QStringList words;
    for (const QString& term : context::searchTerms(query.text))
        if (characterCount(term) > 2) words.append(term);
    if (words.size() > 3) words = words.mid(0, 3);
    std::optional<QString> person;
    if (query.scope && query.scope->kind == ContextQuery::Scope::Kind::person && !query.scope->emails.empty())
        person = query.scope->emails.front();
    if (!words.isEmpty()) {
        QString text = DriveClient::nameContainsQuery(words);
        // The parentheses matter: without them the "or" would let in files the person can write to
        // whatever their names are.
        if (person) {
            const QString quoted = DriveClient::quoted(*person);
            text += QStringLiteral(" and (") + quoted + QStringLiteral(" in readers or ") + quoted +
                    QStringLiteral(" in writers)");
        }
        return text;
    }
    if (person) return DriveClient::sharedWithQuery(*person);
    return std::nullopt;
}

ContextItem DriveContextSource::fileItem(const DriveFile& file, const QString& account) {
    const QString owner = lowercased(account);
    ContextRef ref;
    ref.account = owner;
    ref.link = file.link.text;
    ref.file = file.id;
    ContextItem item;
    item.key = QStringLiteral("drive:") + owner + u':' + file.id;
    item.source = ContextItem::Source::drive;
    item.ref = ref.json();
    item.at = file.modified.value_or(kDistantPast);
    item.title = file.name;
    item.gist = DriveFile::kindLabel(file.mimeType);
    return item;
}

ContextSource::Result<std::vector<ContextItem>> DriveContextSource::search(ContextQuery query,
                                                                           CancelToken cancel) const {
    const std::optional<QString> text = driveQuery(query);
    if (!text) co_return Items{};
    // A limit of 0 asks each account for 1 file, a limit of 50 for 10.
    const int count = std::clamp(query.limit, 1, kMaxPerAccount);
    std::vector<QCoro::Task<AccountAnswer>> searches;
    for (const Account& account : accounts_)
        searches.push_back(searchAccount(account, *text, count, cancel));
    const std::vector<AccountAnswer> answers = co_await inFinishingOrder(std::move(searches));
    std::expected<Items, ContextSourceError> items = context::itemsOfAccounts(answers);
    if (items)
        std::erase_if(*items, [&](const ContextItem& item) {
            // The Drive text carries no dates, so the window is applied here. It includes "after"
            // and excludes "before": an item exactly at "before" is dropped.
            return (query.after && item.at < *query.after) || (query.before && !(item.at < *query.before));
        });
    co_return items;
}

ContextSource::Result<ContextBody> DriveContextSource::read(ContextRef ref, qint64 limit, qint64 offset,
                                                            CancelToken) const {
    // The link is all there is to show, so a ref without one counts as not found.
    if (!ref.link) co_return std::unexpected(ContextSourceProblem::notFound());
    const QString full = QStringLiteral("A file in Google Drive: ") + *ref.link +
                         QStringLiteral("\nBrenvix reads Drive files' names, not what's in them. Open the link to "
                                        "read it.");
    co_return context::bodyWindow(ContextItem::Source::drive, QStringLiteral("Drive file"), std::nullopt, full, limit,
                                  offset);
}

} // namespace brx
