// The gallery's pictures of a fix card's reporters block: a fix nobody else
// reported (no block), reporters only the other computer holds, a merged fix
// with a reporter told, one left out and one still to write to, a note open
// in the editor, and everyone told.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/CardView.h"
#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/LoopChanges.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/SyncState.h"
#include "trackers/FixParts.h"
#include <functional>
#include <optional>
#include <vector>

namespace fixpartsgallery {

using brx::FixReporter;
using brx::Loop;

// A fixed moment that every time in this file is counted from, so the pictures don't change with
// the day they are taken.
constexpr brx::Timestamp kPartsNow{800000000};

// Makes a reporter reachable by mail, by Slack or by neither: a null thread or slackTs leaves that
// reference empty. Draft, told time and left-out mark are for the caller to add.
FixReporter reporter(const char* name, const char* thread, const char* slackTs) {
    FixReporter r;
    r.name = QString::fromUtf8(name);
    r.words = QStringLiteral("The CSV export stops at 10,000 rows.");
    r.reportedAt = kPartsNow - 7200;
    // The reference must hold a value before its fields can be written through the arrow.
    if (thread) {
        r.gmail = brx::FixThread{};
        r.gmail->threadId = QString::fromUtf8(thread);
    }
    if (slackTs) {
        r.slack = brx::SlackRef{};
        r.slack->channel = QStringLiteral("C042");
        r.slack->ts = QString::fromUtf8(slackTs);
    }
    return r;
}

// Builds the promise card the block belongs to. The promise is filled in first and copied into the
// card at the end, so a caller that wants to change it must go through the card's own promise.
Loop fixCard(brx::FixReporterList reporters, bool merged) {
    Loop l;
    l.id = QStringLiteral("fix:gallery");
    l.status = Loop::Status::open;
    l.source = Loop::Source::gmail;
    l.kind = Loop::Kind::promise;
    l.receivedAt = kPartsNow - 86400;
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.title = QStringLiteral("Fix \u201CCSV export stops at 10,000 rows\u201D");
    brx::PromiseRef promise;
    promise.fixes = brx::CustomerReport::bug;
    // An empty list leaves the field as it was made instead of storing a list with nobody in it.
    if (!reporters.empty())
        promise.reporters = std::move(reporters);
    // Ten minutes ago, earlier than the told times used below, so nobody is told before the fix is
    // merged.
    if (merged)
        promise.mergedAt = kPartsNow - 600;
    l.promise = promise;
    return l;
}

// Puts the card into a new model and returns a view on it. Model and view both get the owner as
// parent, so the caller deletes neither.
brx::LoopCardView* partsCardView(QObject& owner, const Loop& loop, const std::optional<QString>& editing) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kPartsNow;
    coreState(*model).setShownNow(kPartsNow);
    // The view is given only the card's id, so the card has to be in the model before the view is
    // made.
    coreState(*model).setLoops({loop});
    syncState(*model).graph.accountID = QStringLiteral("acct-gallery");
    auto* view = new brx::LoopCardView(*model, loop.id, &owner);
    view->setFocused(true);
    // Opens the note the way a click would, by pressing the reporter's button. The key must belong
    // to a reporter on this card.
    if (editing)
        view->fixParts()->press(*editing, QStringLiteral("writeOrSave"));
    return view;
}

// Wraps a card maker into a gallery case. The maker runs anew for each picture, so no look sees
// what another changed. A state that draws nothing needs emptyBecause, since a picture of one flat
// colour otherwise counts as a failure.
ComponentCase partsCase(const char* state, std::function<Loop()> make, std::optional<QString> editing = {},
                        QString emptyBecause = {}) {
    return {QStringLiteral("FixParts"), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(partsCardView(owner, make(), editing))}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    color: Theme.windowPaper
    width: 460
    height: parts.implicitHeight + 24
    property alias card: parts.card
    FixParts {
        id: parts
        x: 12
        y: 12
        width: 436
    }
})"),
            {}, emptyBecause};
}

const GalleryCases partsCases{[] {
    // Already told: the note went out two minutes ago, eight minutes after the merge.
    const FixReporter ann = [] {
        FixReporter r = reporter("Ann Lee", "t-ann", nullptr);
        r.draft = QStringLiteral("Hi Ann, the export now writes every row, however long the file. Thanks for "
                                 "telling us about it.");
        r.toldAt = kPartsNow - 120;
        return r;
    }();
    // Left out on purpose, and reachable only through Slack.
    const FixReporter bo = [] {
        FixReporter r = reporter("Bo Park", nullptr, "1700000000.000200");
        r.leftOut = true;
        return r;
    }();
    // Neither draft nor told time: the one still to be written to.
    const FixReporter cy = reporter("Cy Okafor", "t-cy", nullptr);
    // Has a draft but no told time, so the "editing" case opens a note that already has words in
    // it.
    const FixReporter dee = [] {
        FixReporter r = reporter("Dee Moss", nullptr, "1700000000.000300");
        r.draft = QStringLiteral("Hey Dee, the long exports are fixed: give it another go when you can.");
        return r;
    }();
    return std::vector<ComponentCase>{
        partsCase("noReporters", [] { return fixCard({}, true); }, {},
                  QStringLiteral("a fix nobody else reported shows no reporters block")),
        partsCase("otherComputer",
                  [] {
                      Loop l = fixCard({}, true);
                      // fixCard sets the promise on every card, so it can be written to here. The
                      // card has no reporters of its own, only these two keys.
                      l.promise->othersToTell = brx::TextList{QStringLiteral("00000000000000aa"),
                                                              QStringLiteral("00000000000000bb")};
                      return l;
                  }),
        partsCase("merged-leftOut", [=] { return fixCard({ann, bo, cy, dee}, true); }),
        partsCase("editing", [=] { return fixCard({ann, dee, cy}, true); }, brx::LoopChanges::reporterKey(dee)),
        partsCase("told",
                  [=] {
                      // The captured reporter is const and shared with the other cases, so the
                      // told time goes on a copy.
                      FixReporter told = dee;
                      told.toldAt = kPartsNow - 60;
                      return fixCard({ann, told}, true);
                  }),
    };
}};

} // namespace fixpartsgallery
