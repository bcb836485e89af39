/*
 * Keeps the connected state, the account's address and the notes in the day state in step with the
 * sign-in held by one client of the meeting-notes service. The look at start, the later look, the
 * browser sign-in and the sign-out all begin from the same client lookup. They run as coroutines
 * during which the model may go away, so each holds a ModelPointer and tests it after a wait
 * before touching the model again. The address is read only once a sign-in is known, and failing
 * to read it leaves the connection standing.
 */
#include "meetings/GranolaConnect.h"

#include "connectors/GranolaNotes.h"
#include "connectors/MCPClient.h"
#include "data/TrackUsage.h"
#include "foundation/APIError.h"
#include "meetings/MeetingNotesRead.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "service/GraphDevice.h"
#include "service/LoopbackSignIn.h"
#include "model/Loop.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/ModelProblems.h"
#include "model/Problems.h"
#include "model/TickGate.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "model/records/MeetingNotes.h"
#include "model/records/Today.h"
#include "model/ProblemTexts.h"

#include <QPointer>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

const ErrorSource kGranolaSource{ErrorSource::Kind::granola, {}};

// The meeting-notes connector's client; none while the state has no
// connector over one.
std::shared_ptr<MCPClient> granolaClient(const AppModel& model) {
    const std::shared_ptr<GranolaNotes>& notes = dayState(model).granola;
    // A client without an auth object counts as none, so callers may use `client->auth()` once
    // they have tested the client itself.
    if (!notes || !notes->client() || !notes->client()->auth())
        return nullptr;
    return notes->client();
}

// Reads the signed-in account's address into `granolaEmail`: the first
// address in the answer's text; none after a failure or an error result.
QCoro::Task<void> lookUpAccount(ModelPointer model, std::shared_ptr<MCPClient> client) {
    // The client is held by value in the coroutine's frame, which keeps it alive through this wait
    // even when the task was handed off and its starter has ended.
    const MCPClient::ToolAnswer info = co_await client->callTool(QStringLiteral("get_account_info"), {});
    if (!model)
        co_return;
    std::optional<QString> email;
    if (info && !info->isError)
        email = GranolaNotes::firstEmail(info->text);
    // Set even when no address was found, so one from an earlier account does not stay.
    dayState(*model).setGranolaEmail(email);
}

// Starts the reads the user is likely to look at next: the focused item's
// person, then today's next meeting.
void warmNotes(AppModel& model) {
    if (const std::optional<QString>& focused = coreState(model).focusedLoopID()) {
        const std::vector<Loop> shown = listLoops(model);
        const auto it = std::find_if(shown.begin(), shown.end(), [&](const Loop& l) { return l.id == *focused; });
        if (it != shown.end())
            meetings::readMeetingNotesForItem(model, *it);
    }
    if (const std::optional<Meeting> next = day::nextMeetingToday(model))
        meetings::readMeetingNotes(model, *next);
}

// `granolaConnected` follows the stored sign-in, loaded from the keyring;
// gives the client when it holds one.
QCoro::Task<std::shared_ptr<MCPClient>> loadSignIn(AppModel& model) {
    // Taken before the first wait: afterwards the plain reference may refer to a model that is
    // gone, and only this pointer can tell.
    ModelPointer self(&model);
    const std::shared_ptr<MCPClient> client = granolaClient(model);
    if (client) co_await client->auth()->load();
    if (!self) co_return std::shared_ptr<MCPClient>();
    const bool connected = client && client->auth()->hasCredentials();
    dayState(model).setGranolaConnected(connected);
    co_return connected ? client : std::shared_ptr<MCPClient>();
}

} // namespace

QString meetings::granolaSignedInText() {
    return QStringLiteral("Brenvix can read your meeting notes now. You can close this tab; Brenvix lives in your "
                          "system tray.");
}

QCoro::Task<void> meetings::startMeetingNotes(AppModel& model) {
    ModelPointer self(&model);
    const std::shared_ptr<MCPClient> client = co_await loadSignIn(model);
    if (self && client) co_await lookUpAccount(self, client);
}

QCoro::Task<void> meetings::readMeetingNotesSignInAgain(AppModel& model) {
    const std::shared_ptr<MCPClient> client = granolaClient(model);
    // Goes on only when the store could not be read and the state is still unconnected; otherwise
    // the stored sign-in is not loaded again.
    if (!client || !client->auth()->storeUnavailable() || dayState(model).granolaConnected())
        co_return;
    ModelPointer self(&model);
    const std::shared_ptr<MCPClient> found = co_await loadSignIn(model);
    // The keyring round waits for this, and a send for the round: the
    // account's address is read from Granola without holding either.
    if (self && found) handOff(lookUpAccount(self, found), "Granola account");
}

QCoro::Task<void> meetings::connectMeetingNotes(AppModel& model) {
    ModelPointer self(&model);
    const std::shared_ptr<MCPClient> client = granolaClient(model);
    // Starts out as a failure, so that having no client is reported like a sign-in that failed.
    std::expected<void, RequestError> signedIn =
        std::unexpected(RequestError{APIError::of(APIError::Kind::notConnected, QStringLiteral("Granola"))});
    if (client)
        signedIn = co_await client->auth()->signIn(granolaSignedInText());
    if (!self)
        co_return;
    // An attempt given up for a newer one ends quietly: no problem, no event, and the connected
    // state stays as it is.
    if (!signedIn && LoopbackSignIn::wasStartedAgain(signedIn.error()))
        co_return;
    // Past this block the client is not null, since without one `signedIn` still holds its initial
    // error.
    if (!signedIn) {
        recordProblem(model, tryAgainByHand(describe(signedIn.error())), kGranolaSource);
        data::trackUsage(model, QStringLiteral("account_connect_failed"),
                         {{QStringLiteral("service"), QStringLiteral("granola")},
                          {QStringLiteral("reason"), data::connectFailedReason(signedIn.error())}});
        co_return;
    }
    // New tokens: the next call opens a new session with them.
    client->resetSession();
    dayState(model).setGranolaConnected(true);
    recordHealth(model, kGranolaSource, kDistantFuture);
    data::trackUsage(model, QStringLiteral("account_connected"), {{QStringLiteral("service"), QStringLiteral("granola")}});
    // Only failed entries go, and before the reads at the end start; notes already read stay.
    dayState(model).mutateMeetingNotes([](TextMap<MeetingNotes>& notes) {
        std::erase_if(notes, [](const auto& entry) { return entry.second.kind == MeetingNotes::Kind::failed; });
    });
    // This gives back no result, so the reads below start even when the address could not be had.
    co_await lookUpAccount(self, client);
    if (!self)
        co_return;
    warmNotes(model);
}

QCoro::Task<void> meetings::disconnectMeetingNotes(AppModel& model) {
    ModelPointer self(&model);
    // Without a client only this part is skipped; the local state below is cleared all the same.
    if (const std::shared_ptr<MCPClient> client = granolaClient(model)) {
        // Loaded first, so that `hasCredentials` answers for the stored sign-in even when nothing
        // has read it yet in this run.
        co_await client->auth()->load();
        if (!self)
            co_return;
        if (client->auth()->hasCredentials())
            (void)co_await client->callTool(QStringLiteral("sign_out"), {});
        if (!self)
            co_return;
        // Comes after the "sign_out" call, which still needs the tokens that are dropped here.
        client->auth()->signOut();
        client->resetSession();
    }
    // There is no wait from here to the end, so the model needs no further test and the state is
    // cleared in one go.
    DayState& day = dayState(model);
    day.setGranolaConnected(false);
    day.setGranolaEmail(std::nullopt);
    // Every running read drops what it brings back.
    for (auto& [key, read] : day.meetingNotesReads)
        read.cancel();
    day.meetingNotesReads.clear();
    day.setMeetingNotes({});
    service::forgetAccount(model, QStringLiteral("granola"));
    runStep(appWiring().forgetMeetingNotesInContext, model);
    recordHealth(model, kGranolaSource, kDistantFuture);
}

} // namespace brx
