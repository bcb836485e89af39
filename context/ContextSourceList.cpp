/*
 * Turns the model's present state into a list of searchable sources. Calendar events and cards are
 * copied out of the model, while the other sources get functions that hold their own client or
 * file access, so a search can go on without reading the model again. Slow file reading is moved
 * to a pool thread and awaited. A list held by the context layer replaces all of this, and demo
 * mode stops after the three local sources.
 */
#include "context/ContextSourceList.h"

#include "connectors/CustomConnectors.h"
#include "connectors/GranolaNotes.h"
#include "connectors/MCPClient.h"
#include "context/CalendarContextSource.h"
#include "context/CardContextSource.h"
#include "context/ConnectorContextSource.h"
#include "context/ContextLayer.h"
#include "context/DriveContextSource.h"
#include "context/GmailContextSource.h"
#include "context/GranolaContextSource.h"
#include "context/MeetingRecordsContextSource.h"
#include "context/SlackContextSource.h"
#include "data/DataSharing.h"
#include "foundation/Clock.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/DriveClient.h"
#include "google/GmailClient.h"
#include "meetings/MeetingFiles.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/GoogleAccount.h"
#include "model/records/Meeting.h"
#include "model/records/Moment.h"

#include <QFuture>
#include <QPromise>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

// `work` run on a pool thread; its value handed back to the caller's thread.
template <class T> QCoro::Task<T> onPool(std::function<T()> work) {
    // The job and the waiting coroutine both hold the answer and the promise, so the job can still
    // write and finish safely if the coroutine is destroyed first.
    auto answer = std::make_shared<T>();
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> done = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([work = std::move(work), answer, promise] {
        *answer = work();
        // Must come after the answer is written: finishing is what wakes the waiting coroutine,
        // which then moves the answer out.
        promise->finish();
    });
    co_await done;
    co_return std::move(*answer);
}

// Gives the source three functions over the same meeting files: all records, one record by id, and
// the search text of a record. Without files the first two answer with nothing and the third stays
// unset.
std::shared_ptr<const ContextSource> meetingRecordsSource() {
    const std::shared_ptr<meetings::MeetingFiles> files = meetings::appMeetingFiles();
    MeetingRecordsContextSource::Records all = [files]() -> QCoro::Task<std::vector<MeetingRecord>> {
        if (!files) co_return {};
        // The pool's task is named before it is awaited: GCC 12 destroys the
        // temporaries of an awaited call twice, here the capture of `files`.
        QCoro::Task<std::vector<MeetingRecord>> reading =
            onPool<std::vector<MeetingRecord>>([files] { return files->loadAll(); });
        co_return co_await std::move(reading);
    };
    MeetingRecordsContextSource::Load one = [files](QString id) -> QCoro::Task<std::optional<MeetingRecord>> {
        if (!files) co_return std::nullopt;
        QCoro::Task<std::optional<MeetingRecord>> reading =
            onPool<std::optional<MeetingRecord>>([files, id] { return files->load(id); });
        co_return co_await std::move(reading);
    };
    MeetingRecordsContextSource::SearchText text;
    // Runs directly on the thread that calls it, unlike the two loaders above.
    if (files) text = [files](const MeetingRecord& record) { return files->searchText(record); };
    return std::make_shared<MeetingRecordsContextSource>(std::move(all), std::move(one), std::move(text));
}

// Loops from the three coding tools count only as handoffs: a codex loop of kind `handoff` is a
// card, a codex loop of another kind is not. Loops from elsewhere count whatever their kind, and
// demo loops never do.
bool isCard(const Loop& loop) {
    if (loop.isDemo) return false;
    const bool coding = loop.source == LoopSource::claudeCode || loop.source == LoopSource::codex ||
                        loop.source == LoopSource::cursor;
    return !coding || loop.kind == LoopKind::handoff;
}

} // namespace

ContextSourceList context::contextSources(AppModel& model) {
    // This comes before every other check, so a list held by the layer is used as it is, even in
    // demo mode.
    if (agentsState(model).contextLayer && agentsState(model).contextLayer->sources)
        return *agentsState(model).contextLayer->sources;
    ContextSourceList sources;
    const Timestamp now = coreState(model).exactNow;

    std::vector<CalendarContextSource::Event> events;
    // A copy, because the week's meetings are appended to it below and the model's own map must
    // stay unchanged.
    TextMap<std::vector<Meeting>> byAccount = dayState(model).meetingsByAccount;
    for (const auto& [account, list] : dayState(model).weekMeetingsByAccount) {
        std::vector<Meeting>& into = byAccount[account];
        into.insert(into.end(), list.begin(), list.end());
    }
    for (const auto& [account, list] : byAccount)
        for (const Meeting& meeting : list)
            events.push_back({account, meeting});
    const std::vector<GoogleAccount>& google = sourcesState(model).googleAccounts();
    // With no meetings filed by account, the model's plain day and week lists are used under the
    // first Google account's address. If that account has no address, the calendar source is still
    // added, but empty.
    if (events.empty() && !google.empty() && google.front().email) {
        for (const Meeting& meeting : coreState(model).meetings())
            events.push_back({*google.front().email, meeting});
        for (const Meeting& meeting : dayState(model).weekMeetings())
            events.push_back({*google.front().email, meeting});
    }
    // Added even without events, so the calendar is always the first source of a list built here.
    sources.push_back(std::make_shared<CalendarContextSource>(std::move(events), now));

    std::vector<Loop> cards;
    for (const Loop& loop : coreState(model).loops())
        if (isCard(loop)) cards.push_back(loop);
    sources.push_back(std::make_shared<CardsContextSource>(std::move(cards)));
    sources.push_back(meetingRecordsSource());
    // Everything below reaches a connected service, so demo mode has to return before it.
    if (coreState(model).prefs().demoMode) return sources;

    std::vector<GmailContextSource::Account> mail;
    std::vector<DriveContextSource::Account> drive;
    for (const GoogleAccount& account : google) {
        // The address labels the account in both the mail and the drive list, so an account
        // without one is in neither.
        if (!account.email) continue;
        mail.push_back(
            {*account.email, gmailReading(GmailClient(account.auth, envOf(model).endpoints.gmail))});
        // Mail needs only the account, but Drive must also be switched on for it. The set is asked
        // with the lowercased address, so its entries have to be lowercase to be found.
        if (!sourcesState(model).driveAccounts().contains(lowercased(*account.email))) continue;
        const DriveClient client{GoogleAPI{account.auth}};
        // The client is captured by value, as the loop's own copy is gone before the source is
        // asked.
        drive.push_back({*account.email, [client](QString query, qint64 count, CancelToken cancel) {
                             return client.listFiles(std::move(query), count, std::move(cancel));
                         }});
    }
    if (!mail.empty()) sources.push_back(std::make_shared<GmailContextSource>(std::move(mail)));
    if (!drive.empty()) sources.push_back(std::make_shared<DriveContextSource>(std::move(drive)));

    const std::optional<QString> slackToken = list::slackUserToken(model);
    // The token alone is not enough: the source also needs the team id, which comes from the
    // identity.
    if (slackToken && sourcesState(model).slackIdentity)
        sources.push_back(std::make_shared<SlackContextSource>(
            sourcesState(model).slackIdentity->teamId, slackSearching(SlackClient::of(model, *slackToken)),
            sourcesState(model).slackNames));

    // Being connected does not guarantee a client, so the pointer is checked too. The function
    // then shares ownership of the client and keeps it alive while the source exists.
    if (dayState(model).granolaConnected() && dayState(model).granola)
        if (std::shared_ptr<MCPClient> client = dayState(model).granola->client())
            sources.push_back(std::make_shared<GranolaContextSource>(
                [client](QString question, CancelToken cancel) {
                    return client->queryGranolaMeetings(std::move(question), std::move(cancel));
                },
                now));

    // The user's own connectors are asked only after data sharing has been agreed to; the sources
    // above do not depend on it here.
    if (data::dataSharingAgreed(model)) {
        std::vector<ConnectorContextSource::Connector> connectors;
        for (const CustomConnector& app : coreState(model).prefs().customConnectors) {
            // The question is sent as the one argument of one tool, so a connector that lacks the
            // tool or the parameter name cannot be asked.
            if (!app.tool || !app.parameter) continue;
            std::shared_ptr<MCPClient> client = connectors::customClient(model, app);
            if (!client) continue;
            // Tool and parameter are copied into the function, because `app` refers to the
            // preferences, which may change before a search calls it.
            connectors.push_back({app.id, app.name,
                                  [client, tool = *app.tool, parameter = *app.parameter](QString question,
                                                                                          CancelToken cancel) {
                                      // With the parameter `query` and the question `budget`, the
                                      // tool receives {"query": "budget"}.
                                      return client->callTool(tool, QJsonObject{{parameter, question}}, cancel);
                                  }});
        }
        // All usable connectors share one source, and none is added when the loop kept no
        // connector.
        if (!connectors.empty()) sources.push_back(std::make_shared<ConnectorContextSource>(std::move(connectors), now));
    }
    return sources;
}

} // namespace brx
