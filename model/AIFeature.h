#pragma once

// The feature an AI text request serves. Requests relayed through the
// system's own service send the feature's request name and its purpose; the
// service counts the user's daily allowance by purpose. The order of the
// cases is fixed: the first twelve are drafts, the rest are extras.

#include <QJsonObject>
#include <QString>

#include <array>

namespace brx {

enum class AIFeature {
    reply,
    replySlack,
    nudge,
    nudgeSlack,
    revise,
    promiseEmail,
    fixOnSlack,
    introduction,
    investorUpdate,
    checkMeeting,
    askAbout,
    meetingRecap,
    recapPromises,
    meetingPromises,
    meetingSummary,
    promisePlan,
    nextPrompts,
    learnRules,
    threadFacts,
    workstreamPlace,
    workstreamBuild,
    planHeadline,
    todoTitle,
};

inline constexpr int kAIFeatureCount = 23;

// Every feature, in order (for tests).
std::array<AIFeature, kAIFeatureCount> allAIFeatures();

// The name a request sends for the feature ("reply_slack" for replySlack).
QString requestName(AIFeature feature);
// "draft" for the first twelve features, "extra" for the others.
QString purpose(AIFeature feature);

// Adds "feature" (the request name) and "purpose" to a Responses-style
// request body when the request goes through the system's own service
// (service name "Brenvix"); a request under the user's own key gets neither.
void addFeatureKeys(QJsonObject& body, AIFeature feature, const QString& serviceName);

} // namespace brx
