// The AI clients of the model: the drafter and the sorting engine, built
// afresh for every use.

#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"

#include "ai/ClaudeClient.h"
#include "ai/Drafter.h"
#include "ai/OpenAIClient.h"
#include "ai/WritingRules.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "triage/Triage.h"

#include <QPointer>

namespace brx {

namespace {

// Used for both OpenAIClient branches below; ClaudeClient sets its own effort.
const QString kDraftEffort = QStringLiteral("low");

// The pointer is taken by value so that the coroutine holds its own copy. A model destroyed in the
// meantime gives no profile.
QCoro::Task<std::optional<QString>> currentAboutYou(QPointer<const AppModel> model) {
    if (!model)
        co_return std::nullopt;
    co_return model->sharedAboutYou();
}

} // namespace

// The match is exact and case-sensitive: "founder" gives a sentence, while "Founder" or an unknown
// role gives none, just as no role does.
std::optional<QString> AppModel::workRoleSentence(const std::optional<QString>& role) {
    if (!role)
        return std::nullopt;
    if (*role == u"founder")
        return QStringLiteral("The user works as a startup founder or executive.");
    if (*role == u"engineer")
        return QStringLiteral("The user works as a software engineer.");
    if (*role == u"product")
        return QStringLiteral("The user works as a product manager or designer.");
    if (*role == u"manager")
        return QStringLiteral("The user works as a manager who leads a team.");
    if (*role == u"sales")
        return QStringLiteral("The user works in sales or partnerships, with customers and prospects.");
    return std::nullopt;
}

// The first credential found decides the service: the Anthropic key, then the OpenAI key, then the
// hosted session. With both keys stored, Claude drafts. If the chosen service's endpoint can't be
// formed, the result is no drafter; the next credential is not tried.
std::optional<Drafter> AppModel::drafter() const {
    if (!dataSharingAgreed())
        return std::nullopt;
    const Preferences& settings = core().prefs();

    std::shared_ptr<const TextModel> model;
    if (const std::optional<QString> key = secret(Keychain::anthropicApiKey)) {
        const std::optional<QUrl> endpoint = appendingPathSegments(env().endpoints.anthropic, {"v1", "messages"});
        if (endpoint)
            model = std::make_shared<ClaudeClient>(*key, settings.draftModel, *endpoint);
    } else if (const std::optional<QString> key = secret(Keychain::openaiApiKey)) {
        const std::optional<QUrl> endpoint = appendingPathSegments(env().endpoints.openAI, {"v1", "responses"});
        if (endpoint)
            model = std::make_shared<OpenAIClient>(*key, settings.openAIDraftModel, kDraftEffort, *endpoint,
                                                   QStringLiteral("OpenAI"));
    } else if (const std::optional<QString> token = hostedAISessionToken()) {
        // The hosted service is reached through the same client class as OpenAI, with the session
        // token in place of the key and its own base address and name.
        const std::optional<QUrl> endpoint =
            appendingPathSegments(QUrl(sources().brenvixServer.base.text), {"api", "ai", "responses"});
        if (endpoint)
            model = std::make_shared<OpenAIClient>(*token, settings.openAIDraftModel, kDraftEffort, *endpoint,
                                                   QStringLiteral("Brenvix"));
    }
    if (!model)
        return std::nullopt;

    const WritingMemory& memory = list().writing();
    Drafter d;
    d.model = std::move(model);
    // The rules and the role sentence are fixed when the drafter is built, so later changes reach
    // only a drafter built after them.
    d.emailRules = writingRules(WritingChannel::email, memory);
    d.slackRules = writingRules(WritingChannel::slack, memory);
    d.about = workRoleSentence(settings.role);
    // The profile is fetched through a function instead of being copied, so each call asks the
    // model for what may be shared at that moment. The weak pointer lets the drafter outlive the
    // model.
    d.currentNote = [self = QPointer<const AppModel>(this)] { return currentAboutYou(self); };
    return d;
}

Triage AppModel::makeTriage() {
    Triage t;
    // During a pause `decisions` keeps its default value, while the callbacks and settings below
    // are still filled in.
    if (!modelPaused())
        t.decisions = decisionsClient();
    // The callbacks capture this weak pointer, not `this`, so one that fires after the model is
    // gone does nothing.
    const QPointer<AppModel> self(this);
    // The session is renewed in a task of its own, after the sorting's turn.
    t.brenvixSignedOut = [self] {
        if (!self)
            return;
        // The queued call runs from the event loop, not inside the callback. With the model as its
        // context object, Qt drops the call if the model is destroyed first.
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (self)
                    handOff(self->resumeBrenvixSession(), "session resume");
            },
            Qt::QueuedConnection);
    };
    t.unavailable = [self](const RequestError& error) {
        if (self)
            self->serviceUnavailable(error);
    };
    t.answered = [self] {
        if (self)
            self->modelAnswered();
    };
    // Without a model the answer is false, meaning that this failure starts no pause.
    t.failed = [self](const QString& id) { return self ? self->sortingFailed(id) : false; };
    // Unlike the drafter's `currentNote`, this is a copy taken now, so a Triage should not be kept
    // across changes to the profile or the agreement.
    t.about = sharedAboutYou();
    t.todoMode = core().prefs().todoMode;
    return t;
}

} // namespace brx
