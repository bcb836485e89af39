// Phone capture: the capture key, switching off, and taking captured lines.

#include "capture/PhoneCaptures.h"

#include "foundation/Codec.h"
#include "foundation/CodecImpl.h"
#include "foundation/HttpClient.h"
#include "foundation/JSONValue.h"
#include "foundation/Keychain.h"
#include "foundation/LocalCipher.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/ModelToasts.h"
#include "model/SaveJSONFile.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"
#include "service/BrenvixServer.h"
#include "service/ServiceSession.h"
#include "service/TypedAnswer.h"
#include "state/JSONFileStore.h"
#include "triage/CaptureToSelf.h"
#include "model/ProblemTexts.h"

#include <QPointer>
#include <QScopeGuard>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>
#include <vector>

namespace brx {

namespace capturewire {

// The answer to making a key.
struct Made {
#define BRX_CAPTUREMADE_FIELDS(F) F(QString, key)
    BRX_FIELDS(BRX_CAPTUREMADE_FIELDS)
};
BRX_RECORD(Made)
BRX_RECORD_IMPL(Made, BRX_CAPTUREMADE_FIELDS)

struct TakenLine {
#define BRX_TAKENLINE_FIELDS(F) F(QString, text)
    BRX_FIELDS(BRX_TAKENLINE_FIELDS)
};
BRX_RECORD(TakenLine)
BRX_RECORD_IMPL(TakenLine, BRX_TAKENLINE_FIELDS)

// The answer to taking the waiting lines.
struct Taken {
#define BRX_TAKEN_FIELDS(F) F(std::vector<TakenLine>, captures)
    BRX_FIELDS(BRX_TAKEN_FIELDS)
};
BRX_RECORD(Taken)
BRX_RECORD_IMPL(Taken, BRX_TAKEN_FIELDS)

// The file of the lines taken and not yet added, and whether the key of a
// switched-off capture still has to be dropped at the service.
struct Queued {
#define BRX_QUEUEDCAPTURES_FIELDS(F) F(TextList, lines) F(std::optional<bool>, keyToDrop)
    BRX_FIELDS(BRX_QUEUEDCAPTURES_FIELDS)
};
BRX_RECORD(Queued)
BRX_RECORD_IMPL(Queued, BRX_QUEUEDCAPTURES_FIELDS)

} // namespace capturewire

namespace {

const QString kKeyPath = QStringLiteral("api/capture/key");
const QString kTakePath = QStringLiteral("api/capture");
const QString kQueueLabel = QStringLiteral("phone captures");

std::optional<QString> sessionToken(const AppModel& model) {
    std::optional<QString> token = secret(model, Keychain::brenvixSession);
    if (!token || token->isEmpty())
        return std::nullopt;
    return token;
}

std::optional<QString> queuePath(const AppModel& model) {
    const std::optional<QString>& folder = envOf(model).folder;
    if (!folder)
        return std::nullopt;
    return *folder + QStringLiteral("/phone-captures.json");
}

// The lines still to add: the memory's, else the file's.
std::vector<QString>& queuedLines(AppModel& model) {
    std::optional<std::vector<QString>>& queue = dayState(model).capturesToAdd;
    if (!queue) {
        // The key's state reads the file first: one that waits for its key
        // is read again, and joined with these lines, once the key comes.
        capture::PhoneKeyState::of(model);
        std::optional<capturewire::Queued> stored;
        if (const std::optional<QString> path = queuePath(model))
            stored = JSONFileStore::load<capturewire::Queued>(*path, kQueueLabel);
        queue = stored ? std::move(stored->lines) : TextList{};
    }
    return *queue;
}

void saveQueue(AppModel& model) {
    if (const std::optional<QString> path = queuePath(model)) {
        const bool drop = capture::PhoneKeyState::of(model).dropPending();
        saveJSONFile(capturewire::Queued{queuedLines(model), drop ? std::optional<bool>(true) : std::nullopt}, *path,
                     kQueueLabel);
    }
}

bool mayTakeCaptures(const AppModel& model) {
    const Preferences& prefs = coreState(model).prefs();
    return prefs.phoneCaptureOn && !prefs.demoMode && sessionToken(model);
}

// Adds the queued lines one after another, each taken off the queue once it
// was added. False when the model went away.
QCoro::Task<bool> addQueued(ModelPointer self) {
    while (self && !queuedLines(*self).empty()) {
        const QString line = queuedLines(*self).front();
        QCoro::Task<void> adding = triage::takeCapture(*self, line);
        co_await std::move(adding);
        if (!self)
            break;
        std::vector<QString>& queue = queuedLines(*self);
        if (!queue.empty())
            queue.erase(queue.begin());
        saveQueue(*self);
    }
    co_return bool(self);
}

} // namespace

capture::PhoneKeyState::PhoneKeyState(AppModel& model) : QObject(modelObject(model)), model_(model) {
    setObjectName(QStringLiteral("phoneKeyState"));
    const std::optional<QString> path = queuePath(model);
    if (!path)
        return;
    if (const std::optional<capturewire::Queued> stored = JSONFileStore::load<capturewire::Queued>(*path, kQueueLabel))
        dropPending_ = stored->keyToDrop.value_or(false);
    else if (JSONFileStore::isHeldForKey(*path))
        connect(&LocalCipher::keyEvents(), &LocalCipher::KeyEvents::loadEnded, this, &PhoneKeyState::readWhenKeyCame);
}

void capture::PhoneKeyState::readWhenKeyCame() {
    const std::optional<QString> path = queuePath(model_);
    if (!path || LocalCipher::keyState() != LocalCipher::KeyState::had)
        return;
    const std::optional<capturewire::Queued> stored = JSONFileStore::load<capturewire::Queued>(*path, kQueueLabel);
    if (JSONFileStore::isHeldForKey(*path))
        return;
    disconnect(&LocalCipher::keyEvents(), nullptr, this, nullptr);
    // The lines taken meanwhile were taken after the file's: they follow
    // them. Lines never asked for are read from the file at their first use.
    std::optional<std::vector<QString>>& queue = dayState(model_).capturesToAdd;
    const bool takenMeanwhile = queue && !queue->empty();
    if (queue && stored)
        queue->insert(queue->begin(), stored->lines.begin(), stored->lines.end());
    // A drop set or ended meanwhile is newer than the file's.
    const bool dropMeanwhile = std::exchange(dropSetMeanwhile_, false);
    const bool wasPending = dropPending_;
    if (!dropMeanwhile && stored)
        dropPending_ = stored->keyToDrop.value_or(false);
    if (takenMeanwhile || dropMeanwhile)
        saveQueue(model_);
    if (dropPending_ != wasPending)
        emit dropPendingChanged();
}

capture::PhoneKeyState& capture::PhoneKeyState::of(AppModel& model) {
    if (auto* state = modelObject(model)->findChild<PhoneKeyState*>(QStringLiteral("phoneKeyState"),
                                                                    Qt::FindDirectChildrenOnly))
        return *state;
    return *new PhoneKeyState(model);
}

void capture::PhoneKeyState::make() {
    if (making_)
        return;
    making_ = true;
    emit makingChanged();
    QPointer<PhoneKeyState> self(this);
    handOff(
        [](QPointer<PhoneKeyState> self, AppModel& model) -> QCoro::Task<> {
            QCoro::Task<CaptureKeyOutcome> asking = makeCaptureKey(model);
            CaptureKeyOutcome outcome = co_await std::move(asking);
            if (!self)
                co_return;
            self->making_ = false;
            emit self->makingChanged();
            emit self->made(outcome);
        }(self, model_),
        "capture key");
}

void capture::PhoneKeyState::setDropPending(bool pending) {
    // Set while the file waits for its key, it wins over what the file says
    // once it is read, also when it did not change what is known now.
    if (const std::optional<QString> path = queuePath(model_); path && JSONFileStore::isHeldForKey(*path))
        dropSetMeanwhile_ = true;
    if (pending == dropPending_)
        return;
    dropPending_ = pending;
    saveQueue(model_);
    emit dropPendingChanged();
}

QCoro::Task<capture::CaptureKeyOutcome> capture::makeCaptureKey(AppModel& model) {
    const std::optional<QString> token = sessionToken(model);
    if (!token)
        co_return CaptureKeyOutcome{CaptureKeyOutcome::SignedOut{}};
    ModelPointer self(&model);
    const BrenvixServer server = sourcesState(model).brenvixServer;
    QCoro::Task<BrenvixServer::Result<JSONValue>> asking =
        server.call(service::serviceHttp(model), kKeyPath, QByteArray(BrenvixServer::kPost), std::nullopt, *token);
    BrenvixServer::Result<JSONValue> answer = co_await std::move(asking);
    BrenvixServer::Result<capturewire::Made> made =
        service::typedAnswer<capturewire::Made>(std::move(answer), "capture key");
    if (!made) {
        if (isHttpError(made.error(), QStringLiteral("Brenvix"), 503))
            co_return CaptureKeyOutcome{CaptureKeyOutcome::NotSwitchedOn{}};
        if (answerNeverCame(made.error()))
            co_return CaptureKeyOutcome{CaptureKeyOutcome::Unanswered{}};
        co_return CaptureKeyOutcome{CaptureKeyOutcome::Failed{tryAgainByHand(describe(made.error()))}};
    }
    if (self) {
        coreState(*self).mutatePrefs([](Preferences& p) { p.phoneCaptureOn = true; });
        savePrefs(*self);
        // The new key replaced the old one at the service: nothing to drop,
        // and a late delete would end the new key.
        PhoneKeyState::of(*self).setDropPending(false);
    }
    co_return CaptureKeyOutcome{CaptureKeyOutcome::Made{made->key}};
}

QCoro::Task<> capture::stopPhoneCapture(AppModel& model) {
    coreState(model).mutatePrefs([](Preferences& p) { p.phoneCaptureOn = false; });
    savePrefs(model);
    if (!sessionToken(model))
        co_return;
    // Until the service has dropped it, the key still adds lines there.
    PhoneKeyState::of(model).setDropPending(true);
    QCoro::Task<bool> dropping = dropOldCaptureKey(model);
    (void)co_await std::move(dropping);
}

QCoro::Task<bool> capture::dropOldCaptureKey(AppModel& model) {
    PhoneKeyState& state = PhoneKeyState::of(model);
    const std::optional<QString> token = sessionToken(model);
    if (!state.dropPending() || coreState(model).prefs().phoneCaptureOn) co_return true;
    if (!token)
        co_return false;
    QPointer<PhoneKeyState> self(&state);
    const BrenvixServer server = sourcesState(model).brenvixServer;
    QCoro::Task<BrenvixServer::Result<HttpResponse>> deleting = server.request(
        service::serviceHttp(model), server.endpoint(kKeyPath), QByteArray(BrenvixServer::kDelete), std::nullopt,
        *token);
    const BrenvixServer::Result<HttpResponse> answer = co_await std::move(deleting);
    if (!self || !answer)
        co_return false;
    self->setDropPending(false);
    co_return true;
}

QCoro::Task<> capture::takePhoneCaptures(AppModel& model) {
    // One run at a time: a poll that comes while one runs is skipped, so one
    // answer held open never turns into two calls that take the same lines.
    if (dayState(model).takingCaptures) co_return;
    if (!coreState(model).prefs().phoneCaptureOn) {
        if (PhoneKeyState::of(model).dropPending() && sessionToken(model)) {
            dayState(model).takingCaptures = true;
            ModelPointer self(&model);
            QCoro::Task<bool> dropping = dropOldCaptureKey(model);
            (void)co_await std::move(dropping);
            if (self) dayState(*self).takingCaptures = false;
        }
        co_return;
    }
    if (!mayTakeCaptures(model))
        co_return;
    dayState(model).takingCaptures = true;
    ModelPointer self(&model);
    const auto done = qScopeGuard([self] {
        if (self) dayState(*self).takingCaptures = false;
    });

    QCoro::Task<bool> leftOver = addQueued(self);
    if (!co_await std::move(leftOver) || !mayTakeCaptures(*self))
        co_return;
    const std::optional<QString> token = sessionToken(*self);
    const BrenvixServer server = sourcesState(*self).brenvixServer;
    QCoro::Task<BrenvixServer::Result<JSONValue>> asking =
        server.call(service::serviceHttp(*self), kTakePath, QByteArray(BrenvixServer::kGet), std::nullopt, *token);
    BrenvixServer::Result<JSONValue> answer = co_await std::move(asking);
    if (!self)
        co_return;
    BrenvixServer::Result<capturewire::Taken> taken =
        service::typedAnswer<capturewire::Taken>(std::move(answer), "captured lines");
    if (!taken || taken->captures.empty())
        co_return;
    std::vector<QString>& queue = queuedLines(*self);
    for (const capturewire::TakenLine& line : taken->captures)
        queue.push_back(line.text);
    saveQueue(*self);
    QCoro::Task<bool> adding = addQueued(self);
    co_await std::move(adding);
}

} // namespace brx
