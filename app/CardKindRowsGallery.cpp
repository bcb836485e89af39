// The gallery's pictures of a card's short rows: a review request (on
// GitHub, and on Linear with time held for it), a calendar invitation (and
// the same in a narrow card, where its answers keep their width), a
// reminder, and a hand-off's steps (more to go, and the last one).

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include <vector>

namespace cardkindrowsgallery {

using brx::Loop;

// The card's age, the held time and the finished steps are all set relative to this instant, which
// is also the clock of each model made below.
constexpr brx::Timestamp kKindRowsNow{800000000};

// A step counts as done by having a time, here ten minutes before the clock. An open step leaves
// the time unset.
brx::HandoffStep kindRowsStep(const char* title, bool done) {
    brx::HandoffStep step;
    step.title = QString::fromUtf8(title);
    if (done)
        step.doneAt = kKindRowsNow - 600;
    return step;
}

// Turns a state's name into its item. The names are matched here and listed again in
// kindRowsCases; a name that no branch knows becomes a hand-off, so a misspelt one still gives a
// picture, but of the wrong row.
Loop kindRowsCard(const char* state) {
    const QString s = QString::fromLatin1(state);
    Loop l;
    l.id = QStringLiteral("gallery:") + s;
    l.status = Loop::Status::open;
    l.receivedAt = kKindRowsNow - 2 * 3600;
    if (s == u"github" || s == u"linear-held") {
        l.kind = Loop::Kind::review;
        l.source = s == u"github" ? Loop::Source::github : Loop::Source::linear;
        l.counterpart = QStringLiteral("Cy Park");
        l.title = QStringLiteral("Faster start-up");
        // The held time runs from 3600 to 5400 seconds after the clock: it starts in one hour and
        // lasts half an hour.
        if (s == u"linear-held")
            l.hold = brx::HoldRef{QStringLiteral("ev1"), QStringLiteral("me@acme.com"), kKindRowsNow + 3600,
                                  kKindRowsNow + 5400};
    } else if (s.startsWith(u"invitation")) {
        // Matched by the start of the name, so "invitation" and "invitation-narrow" get the same
        // content and differ only in ID and in the width the case asks for.
        l.kind = Loop::Kind::review;
        l.source = Loop::Source::calendar;
        l.counterpart = QStringLiteral("Dana Whitfield");
        l.counterpartEmail = QStringLiteral("dana@acme.com");
        l.title = QStringLiteral("Budget review");
    } else if (s == u"reminder") {
        l.kind = Loop::Kind::reminder;
        l.source = Loop::Source::added;
        l.counterpart = QStringLiteral("Ana Souza");
        l.title = QStringLiteral("Ask about the offsite");
    } else {
        l.kind = Loop::Kind::handoff;
        l.source = Loop::Source::claudeCode;
        l.counterpart = QStringLiteral("Claude Code");
        l.title = QStringLiteral("Finish the release");
        // The first step is always done and the third always open, so the middle one decides. In
        // "last-step" two are done and one remains; in "next-step" one is done and two remain.
        const bool last = s == u"last-step";
        l.steps = std::vector<brx::HandoffStep>{kindRowsStep("Tag the release", true),
                                                kindRowsStep("Paste the key", last),
                                                kindRowsStep("Tell the team", false)};
    }
    return l;
}

// The view's name only labels the picture. The source is the same LoopCardActionRow for all of
// them, and the item's kind and source are what differ between the rows, so the label has to be
// kept in line with the state by hand. The state is held as a pointer and read later, which is why
// literals are passed.
ComponentCase kindRowCase(const char* view, const char* state, int width) {
    return {QString::fromLatin1(view),
            QString::fromLatin1(state),
            {},
            [=](QObject& owner) {
                // A new model for each call, with the single item in it before the card is made by
                // that item's ID.
                auto* model = brx::newModel(&owner);
                coreState(*model).exactNow = kKindRowsNow;
                coreState(*model).setShownNow(kKindRowsNow);
                const Loop loop = kindRowsCard(state);
                coreState(*model).setLoops({loop});
                auto* card = new brx::LoopCardView(*model, loop.id, &owner);
                // The width given here replaces the 436 written in the source. The picture is 24
                // wider than the row, so 436 gives 460 and the narrow 300 gives 324.
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(card)},
                                   {QStringLiteral("rowWidth"), width}};
            },
            QSize(width + 24, 56),
            galleryQml(R"(Rectangle {
    id: root
    color: Theme.windowPaper
    width: 1; height: 1
    property alias card: row.card
    property int rowWidth: 436
    LoopCardActionRow { id: row; width: root.rowWidth }
})")};
}

// The narrow invitation is the only row that departs from the usual 436.
const GalleryCases kindRowsCases{[] {
    return std::vector<ComponentCase>{
        kindRowCase("LoopCardReviewRow", "github", 436),
        kindRowCase("LoopCardReviewRow", "linear-held", 436),
        kindRowCase("LoopCardInvitationRow", "invitation", 436),
        kindRowCase("LoopCardInvitationRow", "invitation-narrow", 300),
        kindRowCase("LoopCardReminderRow", "reminder", 436),
        kindRowCase("LoopCardStepsRow", "next-step", 436),
        kindRowCase("LoopCardStepsRow", "last-step", 436),
    };
}};

} // namespace cardkindrowsgallery
