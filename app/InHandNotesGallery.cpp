// The gallery's picture of the notes to a fix card's reporters in the item
// panel: one reporter told by mail with their note, one left out. Outside
// texts carry markup, which must show as it stands.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "sending/InHandNotes.h"
#include <vector>

namespace inhandnotesgallery {

using brx::FixReporter;
using brx::Loop;

constexpr brx::Timestamp kNow{800000000};
// This is added to a reporter's name and to one draft. A text drawn as rich text would lose these
// characters and try to load an image instead, which the picture would show.
const QString kMarkup = QStringLiteral(" <img src=http://127.0.0.1:9/x>");

// Makes a reporter who wrote two hours before kNow and is known by a mail thread. The markup is
// added to the name here, so both reporters carry it.
FixReporter byMail(const char* name, const char* thread, const QString& draft, bool leftOut) {
    FixReporter r;
    r.name = QString::fromUtf8(name) + kMarkup;
    r.email = QStringLiteral("someone@shop.example");
    r.words = QStringLiteral("Checkout fails");
    r.reportedAt = kNow - 7200;
    brx::FixThread gmail;
    gmail.threadId = QString::fromLatin1(thread);
    gmail.subject = QStringLiteral("Checkout fails");
    r.gmail = gmail;
    r.draft = draft;
    // The field is written only for a reporter who is left out; otherwise it keeps what a new
    // FixReporter starts with.
    if (leftOut)
        r.leftOut = true;
    return r;
}

QVariantMap fixture(QObject& owner) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kNow;
    Loop card;
    card.id = QStringLiteral("fix:checkout");
    card.kind = Loop::Kind::promise;
    card.source = Loop::Source::gmail;
    card.status = Loop::Status::open;
    card.title = QStringLiteral("Fix “Checkout fails”");
    card.receivedAt = kNow - 7200;
    // The promise has to hold a value before its fields are written through the arrow below.
    card.promise = brx::PromiseRef{};
    card.promise->fixes = brx::CustomerReport::bug;
    // The second reporter starts as a mail one for the shared fields, then loses the mail thread
    // and gets a Slack message in its place. The thread id t2 goes with it, and the empty draft is
    // replaced.
    FixReporter slack = byMail("Cy Ortiz", "t2", {}, true);
    slack.gmail.reset();
    brx::SlackRef ref;
    ref.channel = QStringLiteral("C1");
    ref.ts = QStringLiteral("1700000000.000100");
    slack.slack = ref;
    slack.draft = QStringLiteral("Hi Cy, a fix is on its way.");
    card.promise->reporters = brx::FixReporterList{
        byMail("Bea Lund", "t1", QStringLiteral("Hi Bea, thanks for telling us: a fix for checkout is in hand.") + kMarkup,
               false),
        slack};
    // The card goes into the model before the view is made, since the view is given just the
    // card's id and has to find the reporters through the model.
    coreState(*model).setLoops({card});
    auto* view = new brx::InHandNotesView(*model, card.id, &owner);
    return {{QStringLiteral("view"), QVariant::fromValue(view)}};
}

const GalleryCases inHandCases{[] {
    // The root's view property is an alias, so the view that fixture() returns under that key goes
    // straight to the notes. Their width of 496 leaves 12 on both sides.
    return std::vector<ComponentCase>{
        {QStringLiteral("InHandNotes"), QStringLiteral("leftOut"), {}, fixture, {}, galleryQml(R"(Rectangle {
    id: root
    color: Theme.windowPaper
    width: 520
    height: notes.implicitHeight + 24
    property alias view: notes.view
    InHandNotes {
        id: notes
        x: 12
        y: 12
        width: 496
    }
})")},
    };
}};

} // namespace inhandnotesgallery
