/*
 * Maps each AI feature to the name and purpose that addFeatureKeys puts into a request body, both
 * derived from the feature's position in the enum.
 */
#include "model/AIFeature.h"

namespace brx {

namespace {

// Must stay in the order of the enum, because requestName uses the case's number as the index.
constexpr std::array<const char*, kAIFeatureCount> kRequestNames{
    "reply",          "reply_slack",      "nudge",
    "nudge_slack",    "revise",           "promise_email",
    "fix_on_slack",   "introduction",     "investor_update",
    "check_meeting",  "ask_about",        "meeting_recap",
    "recap_promises", "meeting_promises", "meeting_summary",
    "promise_plan",   "next_prompts",     "learn_rules",
    "thread_facts",   "workstream_place", "workstream_build",
    "plan_headline",  "todo_title",
};

static_assert(int(AIFeature::todoTitle) + 1 == kAIFeatureCount);

// The features before this position are drafts.
constexpr int kFirstExtra = 12;

} // namespace

std::array<AIFeature, kAIFeatureCount> allAIFeatures() {
    std::array<AIFeature, kAIFeatureCount> out{};
    for (int i = 0; i < kAIFeatureCount; ++i)
        out[size_t(i)] = AIFeature(i);
    return out;
}

QString requestName(AIFeature feature) {
    return QString::fromLatin1(kRequestNames.at(size_t(feature)));
}

QString purpose(AIFeature feature) {
    // meetingRecap, at position 11, is the last draft; recapPromises, at 12, is the first extra.
    return int(feature) < kFirstExtra ? QStringLiteral("draft") : QStringLiteral("extra");
}

void addFeatureKeys(QJsonObject& body, AIFeature feature, const QString& serviceName) {
    // The comparison is exact, case included; with another service name the body stays untouched.
    if (serviceName != QLatin1String("Brenvix")) return;
    body.insert(QStringLiteral("feature"), requestName(feature));
    body.insert(QStringLiteral("purpose"), purpose(feature));
}

} // namespace brx
