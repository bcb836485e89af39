// The AI clients of the model: the drafter, built afresh for every use.

#include "ai/AIClients.h"

#include "model/CoreState.h"
#include "model/FieldIds.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/TickGate.h"

#include "ai/AIPause.h"
#include "ai/ClaudeClient.h"
#include "ai/Decisions.h"
#include "ai/Drafter.h"
#include "ai/OpenAIClient.h"
#include "data/DataSharing.h"
#include "foundation/HttpClient.h"
#include "foundation/Keychain.h"
#include "ai/AboutYou.h"
#include "service/HostedAI.h"
#include "state/WorkRole.h"

#include <QPointer>
#include <QUrl>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx {

namespace {

// Given to both clients that speak the responses API, with the user's own key or the hosted
// session; the Anthropic client takes no effort.
const QString kDraftEffort = QStringLiteral("low");

// The pointer is taken by value so that the coroutine keeps its own copy. It is null once the
// model is gone, and the drafter then gets no note instead of reading a dead model.
QCoro::Task<std::optional<QString>> currentAboutYou(ConstModelPointer model) {
    if (!model)
        co_return std::nullopt;
    co_return people::sharedAboutYou(*model);
}

} // namespace

// A stored role passes two filters: text that names no known role ends at the first return, and
// `other` is known but says nothing useful, so it gives none too.
std::optional<QString> ai::workRoleSentence(const std::optional<QString>& role) {
    const std::optional<windows::WorkRole> known = role ? windows::workRoleNamed(*role) : std::nullopt;
    if (!known)
        return std::nullopt;
    switch (*known) {
    case windows::WorkRole::founder: return QStringLiteral("The user works as a startup founder or executive.");
    case windows::WorkRole::engineer: return QStringLiteral("The user works as a software engineer.");
    case windows::WorkRole::product: return QStringLiteral("The user works as a product manager or designer.");
    case windows::WorkRole::manager: return QStringLiteral("The user works as a manager who leads a team.");
    case windows::WorkRole::sales:
        return QStringLiteral("The user works in sales or partnerships, with customers and prospects.");
    case windows::WorkRole::other: return std::nullopt;
    }
    return std::nullopt;
}

// Agreement to share data is checked before any secret is read. The first credential found then
// picks the client, and the drafter is filled with the writing rules and role as they stand at
// this moment.
std::optional<Drafter> ai::drafter(const AppModel& appModel) {
    if (!data::dataSharingAgreed(appModel))
        return std::nullopt;
    const Preferences& settings = coreState(appModel).prefs();

    std::shared_ptr<const TextModel> model;
    // The first credential present settles the choice, even if its endpoint cannot be built. With
    // an Anthropic key and an unusable Anthropic address, the OpenAI key is not tried: `model`
    // stays null and the result is none.
    if (const std::optional<QString> key = secret(appModel, Keychain::anthropicApiKey)) {
        const std::optional<QUrl> endpoint =
            appendingPathSegments(envOf(appModel).endpoints.anthropic, {"v1", "messages"});
        if (endpoint)
            model = std::make_shared<ClaudeClient>(*key, settings.draftModel, *endpoint);
    } else if (const std::optional<QString> key = secret(appModel, Keychain::openaiApiKey)) {
        const std::optional<QUrl> endpoint =
            appendingPathSegments(envOf(appModel).endpoints.openAI, {"v1", "responses"});
        if (endpoint)
            model = std::make_shared<OpenAIClient>(*key, settings.openAIDraftModel, kDraftEffort, *endpoint,
                                                   QStringLiteral("OpenAI"));
    } else if (const std::optional<QString> token = service::hostedAISessionToken(appModel)) {
        // The hosted relay is reached through the OpenAI client, with the session token in place
        // of a key and the same draft model setting. Its last argument is the same text that
        // ai/AIPause.cpp compares an error's service with, so the two must change together.
        const std::optional<QUrl> endpoint = appendingPathSegments(
            QUrl(sourcesState(appModel).brenvixServer.base.text), {"api", "ai", "responses"});
        if (endpoint)
            model = std::make_shared<OpenAIClient>(*token, settings.openAIDraftModel, kDraftEffort, *endpoint,
                                                   QStringLiteral("Brenvix"));
    }
    if (!model)
        return std::nullopt;

    const WritingMemory& memory = listState(appModel).writing();
    Drafter d;
    d.model = std::move(model);
    d.emailRules = memory.rulesForDrafter(WritingChannel::email);
    d.slackRules = memory.rulesForDrafter(WritingChannel::slack);
    d.about = ai::workRoleSentence(settings.role);
    // Unlike the rules and the role above, the note is fetched at each call, so a drafter kept for
    // a while still sees later changes. The guarded pointer lets the drafter outlive the model.
    d.currentNote = [self = ConstModelPointer(&appModel)] { return currentAboutYou(self); };
    return d;
}

} // namespace brx
