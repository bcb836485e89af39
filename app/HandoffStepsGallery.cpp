// The gallery's pictures of the steps a coding agent handed over: the first
// step next (its detail with a command), half of them ticked, all done, and
// the command just copied.

#include "app/KitGallery.h"

#include "agents/HandoffStepsModel.h"

namespace handoffstepsgallery {

// Makes one list of four steps at different stages and hands it to the ring and the step list as
// plain values, with no model behind them. stepsCase has billingSteps tick the first `done` steps,
// derives the rows and the ring's label from that list, and returns them under the property names
// its QML root declares. The pictures do not react to ticking, as `toggle` does nothing.
brx::HandoffStep step(const char* title, const char* detail = nullptr, bool done = false) {
    brx::HandoffStep s;
    s.title = QString::fromUtf8(title);
    if (detail)
        s.detail = QString::fromUtf8(detail);
    if (done)
        s.doneAt = brx::Timestamp{700000000};
    return s;
}

// `done` must be from 0 to 4, as it indexes the list directly. With 2, the first two steps are
// ticked and the redeploy is next. The details differ in form on purpose of the pictures: a link
// with bold, a fenced command, italics, and none at all.
brx::HandoffStepList billingSteps(int done) {
    brx::HandoffStepList steps{
        step("Create a Stripe restricted key",
             "Open the [API keys page](https://dashboard.stripe.com/apikeys) and make a **restricted** key with "
             "write access to Billing."),
        step("Add the key to Vercel", "Run this in the project folder:\n```sh\nvercel env add STRIPE_KEY production\n"
                                      "```\nThen paste the key when it asks."),
        step("Redeploy the api project", "Press *Redeploy* on the latest deployment."),
        step("Check a test invoice goes out"),
    };
    for (int i = 0; i < done; ++i)
        steps[std::size_t(i)].doneAt = brx::Timestamp{700000000};
    return steps;
}

ComponentCase stepsCase(const char* state, int done, bool copied = false) {
    return {QStringLiteral("HandoffSteps"), QString::fromLatin1(state), {},
            [=](QObject&) {
                const brx::HandoffStepList steps = billingSteps(done);
                // The rows and the ring get the same `done`, so the ring's count agrees with the
                // ticks, as in 2 of 4 for "half".
                return QVariantMap{{QStringLiteral("steps"), brx::agents::stepRows(steps)},
                                   {QStringLiteral("done"), done},
                                   {QStringLiteral("total"), int(steps.size())},
                                   {QStringLiteral("ringLabel"), brx::agents::stepsRingLabel(done, qsizetype(steps.size()))},
                                   {QStringLiteral("copied"), copied}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    property var steps
    property int done
    property int total
    property string ringLabel
    property bool copied
    color: Theme.cardSurface
    width: 420
    height: box.implicitHeight + 48
    StepsRing { x: 16; y: 12; done: root.done; total: root.total; label: root.ringLabel }
    HandoffStepsView {
        id: box
        x: 16; y: 36; width: 388
        steps: root.steps
        commandsCopied: root.copied
        toggle: (index, done) => {}
    }
})")};
}

const GalleryCases handoffStepsCases{[] {
    // "commandCopied" ticks one step because the command sits in the second, which is then the
    // next one.
    return std::vector<ComponentCase>{stepsCase("first", 0), stepsCase("half", 2), stepsCase("done", 4),
                                      stepsCase("commandCopied", 1, true)};
}};

} // namespace handoffstepsgallery
