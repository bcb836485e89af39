// The gallery's pictures of four pages of the first run, each over a flow
// of its own on a model in demo mode: the sample morning before and after
// the pretend send, the voice page plain and chosen, the first card as a
// sample, while the inbox is read and found, and the ready page.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "windows/OnboardingFlow.h"
#include "windows/OnboardingReady.h"
#include "windows/OnboardingSample.h"
#include <vector>

namespace onboardingsamplegallery {

using brx::windows::OnboardingFlow;

constexpr brx::Timestamp kOnboardingNow{800000000};

struct OnboardingGalleryState {
    bool sent = false;
    bool voice = false;
    bool gmail = false;
    bool reading = false;
    bool found = false;
};

OnboardingFlow* onboardingFlow(QObject& owner, const OnboardingGalleryState& s) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kOnboardingNow;
    coreState(*model).setShownNow(kOnboardingNow);
    coreState(*model).savingStopped = true;
    coreState(*model).mutatePrefs([&](brx::Preferences& p) {
        p.demoMode = !s.gmail;
        p.firstName = QStringLiteral("Dana <img src=\"http://127.0.0.1:9/x\">");
        p.role = QStringLiteral("founder");
        p.priorityPeople = {QStringLiteral("name:rhona vale")};
        if (s.gmail)
            p.serverGmail = {QStringLiteral("dana@acme.com")};
    });
    loadDemoData(*model);
    if (s.found) {
        brx::Loop real;
        real.id = QStringLiteral("gmail:first");
        real.source = brx::Loop::Source::gmail;
        real.kind = brx::Loop::Kind::reply;
        real.status = brx::Loop::Status::open;
        real.receivedAt = kOnboardingNow - 600;
        real.rank = 2;
        real.counterpart = QStringLiteral("Bo Lind <img src=\"http://127.0.0.1:9/y\">");
        real.title = QStringLiteral("Can we move Thursday's call?");
        real.draft = QStringLiteral("Hi Bo,\n\nFriday at 10 works. I'll move the invite.\n\nDana");
        coreState(*model).mutateLoops([&](std::vector<brx::Loop>& loops) { loops.push_back(real); });
    }
    if (s.reading) {
        brx::ReadingProgress progress;
        progress.done = 120;
        progress.total = 480;
        listState(*model).setReadingProgress(progress);
    }
    if (s.voice)
        brx::windows::applyVoice(*model, {brx::windows::VoiceChoice::Length::brief,
                                          brx::windows::VoiceChoice::Tone::warm});
    auto* flow = new OnboardingFlow(*model, &owner);
    flow->setPicked({QStringLiteral("email"), QStringLiteral("slack"), QStringLiteral("meetings")});
    flow->setNotificationsOn(true);
    if (s.sent)
        brx::windows::sendSampleCard(*flow);
    return flow;
}

ComponentCase onboardingPageCase(const char* view, const char* state, const char* type, OnboardingGalleryState s) {
    return {QString::fromLatin1(view), QString::fromLatin1(state), QString::fromLatin1(type),
            [=](QObject& owner) {
                return QVariantMap{{QStringLiteral("flow"), QVariant::fromValue(onboardingFlow(owner, s))},
                                   {QStringLiteral("width"), 520},
                                   {QStringLiteral("height"), 470}};
            },
            QSize(520 + 32, 470 + 32),
            // The look the first run's window gives its pages.
            QStringLiteral("import Brenvix\n%1 { Environment.glassSea: flow.glass }\n").arg(QLatin1String(type))};
}

// The first card's page, pictured once a card that came after the page was
// made has faded in (a change of card fades out, then in).
ComponentCase firstCardPageCase(const char* state, OnboardingGalleryState s) {
    ComponentCase c = onboardingPageCase("FirstCardPage", state, "OnboardingFirstCardPage", s);
    c.arrivesInMs = 2 * brx::windows::FirstCardPage::metrics().value(QStringLiteral("fade")).toInt() + 100;
    return c;
}

const GalleryCases onboardingSampleCases{[] {
    return std::vector<ComponentCase>{
        onboardingPageCase("SamplePage", "morning", "OnboardingSamplePage", {}),
        onboardingPageCase("SamplePage", "sent", "OnboardingSamplePage", {.sent = true}),
        onboardingPageCase("VoicePage", "plain", "OnboardingVoicePage", {}),
        onboardingPageCase("VoicePage", "short-warm", "OnboardingVoicePage", {.voice = true}),
        firstCardPageCase("sample", {}),
        firstCardPageCase("reading", {.gmail = true, .reading = true}),
        firstCardPageCase("found", {.gmail = true, .found = true}),
        onboardingPageCase("ReadyPage", "sample", "OnboardingReadyPage", {.sent = true, .voice = true}),
        onboardingPageCase("ReadyPage", "connected-reading", "OnboardingReadyPage", {.gmail = true, .reading = true}),
    };
}};

} // namespace onboardingsamplegallery
