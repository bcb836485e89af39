// The gallery's pictures of the item's context in the glass look: Dana's
// mail under "Where it came from" with her other open items and the link to
// everything with her, and a promise from a meeting, the last lines of its
// notes set out by speaker (the user's own line set off, a label line
// quoted), over the one other thing open with her.

#include "app/GalleryMailReply.h"
#include "app/GalleryStillClock.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemContextSections.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"

#include <functional>
#include <vector>

namespace itemcontextsectionsgallery {

using brx::Loop;

// The times in this gallery are counted back from this clock, so the ages shown don't depend on
// the day the pictures are made.
brx::Timestamp stillNow() {
    return GalleryStillClock::shared().now();
}

Loop danaMail() {
    Loop l = galleryMailReply(QStringLiteral("context:budget"), stillNow() - 2 * 3600);
    // The text holds bold marks around the amount and a signature after the line of two dashes and
    // a space, the usual mail sign for one, so the picture shows how the body deals with both.
    l.message = QStringLiteral(
        "Hi Sam,\n\nThe final numbers for the spring launch are in. We came in at **$48,200**, a little over the "
        "plan because the venue raised its rate in March.\n\nCould you sign off on the budget before Friday's "
        "review? Finance needs it by noon to book the deposit.\n\nThanks,\nDana\n\n-- \nDana Whitfield\n"
        "Events lead, Acme");
    return l;
}

// Another open item with Dana, `hours` old.
Loop withDana(const char* id, double hours, Loop::Kind kind, Loop::Source source, const char* title,
              const char* message) {
    // The age is turned into seconds: 26 hours is 93,600 seconds before the clock's time. The rest
    // of the card, the person included, comes from galleryMailReply(), which is what links these
    // items to Dana.
    Loop l = galleryMailReply(QString::fromLatin1(id), stillNow() - hours * 3600);
    l.kind = kind;
    l.source = source;
    l.title = QString::fromUtf8(title);
    l.message = QString::fromUtf8(message);
    // A card from another source must not keep the mail reference that galleryMailReply() gave it.
    // Of the four below, this clears it for the Slack one.
    if (source != Loop::Source::gmail)
        l.gmail.reset();
    return l;
}

// The items run from newest to oldest, 26 to 120 hours old. The notes picture takes the front one,
// so the order decides which item it shows.
std::vector<Loop> othersWithDana() {
    return {
        withDana("context:quote", 26, Loop::Kind::followUp, Loop::Source::gmail, "Venue quote",
                 "Hi Dana,\n\nJust checking on the venue quote. Is the signed copy back yet?"),
        withDana("context:deck", 50, Loop::Kind::reply, Loop::Source::slack, "Launch deck review",
                 "Slides 4 to 9 changed since Friday. Can you look over the deck?"),
        withDana("context:travel", 80, Loop::Kind::reply, Loop::Source::gmail, "Travel rates",
                 "The travel line still has last year's rates."),
        withDana("context:print", 120, Loop::Kind::reply, Loop::Source::gmail, "Print estimate",
                 "The print estimate is missing from the sheet."),
    };
}

Loop planningPromise() {
    // The promise starts as a mail card to get Dana as its person, and the lines below then change
    // its source and kind and drop the mail reference.
    Loop l = galleryMailReply(QStringLiteral("promise:planning@1781000000:0"), stillNow() - 3 * 3600);
    l.source = Loop::Source::granola;
    l.kind = Loop::Kind::promise;
    l.title = QStringLiteral("Send Dana the revised budget");
    l.gmail.reset();
    // The third line holds two speakers, Sam and then Dana, so setting the notes out by speaker
    // means splitting inside a line. The last line also starts with words and a colon, but they
    // are a label and not a person.
    l.message = QString::fromUtf8(
        "Dana Whitfield: We're over by about two thousand, mostly the venue.\n"
        "Dana Whitfield: Can we get the revised budget by Friday?\n"
        "Sam: I'll send it over on Thursday. Dana Whitfield: Perfect, thanks.\n"
        "Action items: revised budget to Dana");
    brx::PromiseRef promise;
    promise.meeting = QStringLiteral("Launch planning");
    // The meeting ends at the moment the card came in, three hours ago.
    promise.meetingEnd = stillNow() - 3 * 3600;
    l.promise = promise;
    return l;
}

// The cards are given as functions and not as values, so they are built when a picture is made and
// read the clock then.
struct Setup {
    std::function<Loop()> card;
    std::function<std::vector<Loop>()> others;
};

ComponentCase contextCase(const char* state, Setup setup, QSize size) {
    return {QStringLiteral("ItemContextSections"), QString::fromLatin1(state), {},
            [setup](QObject& owner) {
                // The model is made without a parent here and is handed to the body further down,
                // which then deletes it.
                auto* model = newStillModel();
                // The first name matches the speaker of one line in the meeting's notes, which
                // lets that line be known as the user's own.
                coreState(*model).mutatePrefs(
                    [](brx::Preferences& p) { p.firstName = QStringLiteral("Sam"); });
                const Loop card = setup.card();
                std::vector<Loop> loops{card};
                for (const Loop& other : setup.others())
                    loops.push_back(other);
                // The card and the others go in together, before the body is given its id, so the
                // other open items are there when the sections are worked out.
                coreState(*model).setLoops(loops);
                auto* body = new brx::windows::ItemBody(*model, &owner);
                // The body keeps the typed reply in the model when it goes:
                // the model goes after it.
                model->setParent(body);
                body->setGlassSea(true);
                // The body must have its card before the view below is made on it; the card is
                // named by id and read from the model filled above.
                body->setLoopId(card.id);
                return QVariantMap{
                    {QStringLiteral("view"), QVariant::fromValue(new brx::ItemContextSectionsView(*body, &owner))}};
            },
            size, galleryQml(R"(Item {
    id: root
    Environment.glassSea: true
    width: 600
    height: context.height + 48
    property alias view: context.view
    ItemContextSections { id: context; x: 24; y: 24; width: 552 }
})")};
}

const GalleryCases itemContextSectionsCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back(contextCase("source-and-earlier", {danaMail, othersWithDana}, QSize(600, 370)));
    // Only the first of the other items is given, so the list under the notes has a single row.
    cases.push_back(contextCase("notes-grid",
                                {planningPromise, [] { return std::vector<Loop>{othersWithDana().front()}; }},
                                QSize(600, 280)));
    return cases;
}};

} // namespace itemcontextsectionsgallery
