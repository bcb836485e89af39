// The gallery's pictures of the top of the item panel: the title of a mail
// reply with its reason line and the room kept for the closing buttons, a
// real mail folded on its card, a coding agent's card, and what the panel
// knows about a thread, folded to one line and open.

#include "app/GalleryMailReply.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "foundation/APIError.h"
#include "foundation/Codec.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "itempanel/ItemBody.h"
#include "itempanel/KeyFacts.h"
#include "itempanel/PanelHeadline.h"
#include "itempanel/PanelMessage.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/records/MeetingNotes.h"
#include "model/records/PullDetails.h"
#include "model/records/ThreadBrief.h"

#include <QDateTime>
#include <functional>
#include <optional>
#include <vector>

namespace panelheadlinegallery {

using brx::Loop;

// A Wednesday at 10 in the morning, wherever the gallery runs.
brx::Timestamp headlineNow() {
    // A QDateTime made without a zone is in local time, so the instant differs between machines
    // but reads as 10:00 on each. The ages in these pictures are subtracted from this moment and
    // not from the real clock, which keeps a picture the same on any day.
    const QDateTime morning(QDate(2026, 6, 10), QTime(10, 0));
    return brx::Timestamp::fromUnixSeconds(double(morning.toSecsSinceEpoch()));
}

// The card behind four of the nine pictures: both KeyFacts ones, the headline and the "gmail"
// message. A change to its wording shows in all four. It arrives two hours before the fixed
// morning, at 08:00.
Loop budgetReply() {
    Loop l = galleryMailReply(QStringLiteral("panel:budget"), headlineNow() - 2 * 3600);
    l.gist = QStringLiteral("Dana needs your sign-off on the spring launch budget before Friday's review");
    l.why = QStringLiteral("Asks you directly · Due Friday");
    // Written through gmail without a test, so this relies on galleryMailReply handing back a card
    // whose gmail part is filled.
    l.gmail->subject = QStringLiteral("Re: Spring launch: final numbers");
    // The text holds the parts a real mail brings along: a bold amount, a bare link, a signature
    // under the "-- " line and a quoted earlier mail. Keep each of them when rewording, or the
    // picture shows less than it did.
    l.message = QStringLiteral(
        "Hi Sam,\n\nThe final numbers for the spring launch are in. We came in at **$48,200**, a little over the "
        "plan because the venue raised its rate in March.\n\nCould you sign off on the budget before Friday's "
        "review? Finance needs it by noon to book the deposit.\n\nThe breakdown is in the sheet I shared, and "
        "the venue's quote is at https://example.com/quote if you want to check it.\n\nThanks,\nDana\n\n-- \n"
        "Dana Whitfield\nEvents lead, Acme\n\nOn Tue, Sam wrote:\n> Send me the final numbers when you have "
        "them.");
    l.draft = QStringLiteral("Thanks Dana, signed off.");
    return l;
}

// A follow-up with no gist of its own: the card gives its kind's wording.
Loop quietFollowUp() {
    // The five days here and the "5 days" in the reason below are written separately, so change
    // them together. Counted back from Wednesday 10 June, the mail arrived on Friday 5 June at
    // 10:00.
    Loop l = galleryMailReply(QStringLiteral("panel:follow-up"), headlineNow() - 5 * 86400);
    l.kind = Loop::Kind::followUp;
    l.title = QStringLiteral("Spring launch: final numbers");
    l.why = QStringLiteral("No answer in 5 days");
    return l;
}

// A pull request asking for the user's review, with its size and checks.
Loop reviewWithChecks(std::optional<brx::PullDetails::Checks> checks, std::optional<qint64> failed) {
    // Built from an empty Loop and not from galleryMailReply, so id, source, kind and status have
    // to be set by hand here.
    Loop l;
    l.id = QStringLiteral("github:4182");
    l.source = Loop::Source::github;
    l.kind = Loop::Kind::review;
    l.status = Loop::Status::open;
    l.receivedAt = headlineNow() - 3 * 3600;
    l.counterpart = QStringLiteral("Priya Raman");
    l.title = QStringLiteral("Review: Cache the search index between launches");
    l.message = QStringLiteral("Keeps the index on disk and rebuilds it only when the schema changes. "
                               "Cold start drops from 2.1 s to 0.4 s on my machine.");
    l.link = brx::Url(QStringLiteral("https://github.com/acme/app/pull/4182"));
    // The values are filled in by position, so their order must follow the record's own. Checks
    // and failed pass through as given, and the last value repeats the card's arrival time, 07:00,
    // so the two cannot drift apart.
    l.pullDetails = brx::PullDetails{12, 340, 25, checks, failed, l.receivedAt};
    return l;
}
// Both wrappers take no arguments and return a Loop. That gives them one pointer type, which the
// loop over the two check states further down needs. A passed run carries no failure count, a
// failed one carries 2.
Loop reviewChecksPassed() { return reviewWithChecks(brx::PullDetails::Checks::passed, std::nullopt); }
Loop reviewChecksFailed() { return reviewWithChecks(brx::PullDetails::Checks::failed, 2); }

// Also the starting point of agentFinishedTurn, so fields set here and not overwritten there show
// in both agent pictures.
Loop agentApproval() {
    Loop l;
    l.id = QStringLiteral("agent:approval");
    l.source = Loop::Source::claudeCode;
    l.kind = Loop::Kind::approval;
    l.status = Loop::Status::open;
    l.receivedAt = headlineNow() - 300;
    l.counterpart = QStringLiteral("Claude Code");
    l.title = QStringLiteral("Wants to run the test suite");
    // Mixes bold, code and emphasis marks with a raw HTML tag whose own words say it is not bold,
    // so the picture shows how each of them is drawn.
    l.message = QStringLiteral("I changed **the date parser** to read ISO weeks in `parseWeek`. Running the "
                               "tests to make sure *nothing else* moved. <b>not bold</b>");
    brx::AgentRef agent;
    agent.sessionId = QStringLiteral("s1");
    agent.cwd = QStringLiteral("/home/sam/code/brenvix");
    agent.tool = QStringLiteral("Bash");
    agent.detail = QStringLiteral("ctest --test-dir build -R dates --output-on-failure");
    l.agent = agent;
    return l;
}

// A finished turn that changed five files and left two tests failing.
Loop agentFinishedTurn() {
    // Starts from the approval card and overwrites what differs. Source, status, arrival time,
    // counterpart, session id and folder stay as they were. Writing through agent below needs no
    // test, because agentApproval fills it on its single path.
    Loop l = agentApproval();
    l.id = QStringLiteral("agent:turn");
    l.kind = Loop::Kind::waiting;
    l.title = QStringLiteral("Finished the week parser");
    l.message = QStringLiteral("Moved **week numbers** to ISO rules; two tests still expect the old ones.");
    l.agent->tool = QStringLiteral("Stop");
    // Without this the ctest command of the approval card would stay on the finished turn.
    l.agent->detail.reset();
    brx::TurnWork work;
    work.files = {QStringLiteral("day/WeekParser.cpp"), QStringLiteral("day/WeekParser.h"),
                  QStringLiteral("tests/day/WeekParserTest.cpp"), QStringLiteral("day/DayBook.cpp"),
                  QStringLiteral("day/qml/DayBook.qml")};
    work.commands = 4;
    work.ranTests = true;
    work.tests = true;
    work.testsPassed = 38;
    // This count, the two names in failingTests and the "two tests" in the message describe the
    // same failures. They are separate literals, so keep them in step.
    work.testsFailed = 2;
    work.failingTests = brx::TextList{QStringLiteral("WeekParser.IsoWeekOne"), QStringLiteral("DayBook.WeekTitle")};
    // The card gets a copy, so a field of work set after this line would not reach it.
    l.agent->work = work;
    return l;
}

brx::ThreadBrief budgetBrief() {
    brx::ThreadFile sheet;
    sheet.id = QStringLiteral("1SheetId");
    sheet.name = QStringLiteral("Spring launch budget");
    sheet.mimeType = QStringLiteral("application/vnd.google-apps.spreadsheet");
    sheet.link = brx::Url(QStringLiteral("https://docs.google.com/spreadsheets/d/1SheetId"));
    // The same "m1" opens the brief returned below, so the sheet and the brief name one message.
    // Change both or neither.
    sheet.messageId = QStringLiteral("m1");
    sheet.from = QStringLiteral("Dana");
    sheet.at = headlineNow() - 86400;
    return {QStringLiteral("m1"),
            6,
            {sheet},
            brx::TextList{QStringLiteral("The venue raised its rate by 12% in March."),
                          QStringLiteral("Finance books the deposit at noon on Friday."),
                          QStringLiteral("Marketing's share stays at $15,000.")}};
}

// Plain pointers that own nothing. The body belongs to the owner and the model to the body, so
// both stay valid for as long as the owner keeps the body.
struct Fixture {
    brx::AppModel* model;
    brx::windows::ItemBody* body;
};

// Fills a fresh model first, then makes the body on it and picks the card last. All nine pictures
// come through here, so each card gets the same brief and the same meeting note.
Fixture fixture(QObject& owner, const Loop& loop, bool glass) {
    // The body keeps the typed reply in the model when it goes, so the model
    // goes after it, as the body's child.
    auto* model = new brx::AppModel;
    const brx::Timestamp now = headlineNow();
    // Both times get the same fixed moment, so an age counted from either comes out the same.
    coreState(*model).exactNow = now;
    coreState(*model).setShownNow(now);
    coreState(*model).setLoops({loop});
    brx::ThreadBriefs briefs;
    // Keyed by the id of whichever card was passed in, so the budget brief also hangs on the
    // review and agent cards. The meeting note below is keyed by a fixed person instead and does
    // not depend on the card.
    briefs.briefs.insert({loop.id, budgetBrief()});
    sourcesState(*model).setThreadBriefs(briefs);
    brx::TextMap<brx::MeetingNotes> notes;
    notes.insert({QStringLiteral("person:dana@acme.com"),
                  brx::MeetingNotes::found(
                      QStringLiteral("Dana wants the budget signed before the **Friday review**; the quote is in "
                                     "[the venue's page](https://example.com/quote)."),
                      now - 3600)});
    dayState(*model).setMeetingNotes(notes);
    auto* body = new brx::windows::ItemBody(*model, &owner);
    // Qt deletes a QObject's children in the base destructor, after ItemBody's own destructor has
    // run, so the model is still whole while the body lets go. With the owner as its parent, the
    // model could go in the wrong order.
    model->setParent(body);
    body->setGlassSea(glass);
    // The body is given just the id. The card with that id already stands in the model through
    // setLoops above.
    body->setLoopId(loop.id);
    return {model, body};
}

// View must be constructible from an ItemBody and a parent, and the QML text in body must expose a
// property named view, since that is the key its object is passed under.
template <typename View>
ComponentCase viewCase(const char* name, const char* state, std::function<Loop()> loop, bool glass,
                       std::function<void(brx::windows::ItemBody&)> adjust, QSize size, const char* body) {
    // Everything is captured by value because this function can run after viewCase has returned.
    // The card is made inside it, so each run starts from a new one.
    return {QString::fromLatin1(name), QString::fromLatin1(state), {},
            [loop, glass, adjust](QObject& owner) {
                const Fixture f = fixture(owner, loop(), glass);
                // Most cases pass {}, which makes an empty std::function, and calling that would
                // throw. The adjustment comes before the view is made, so the view finds the body
                // already changed.
                if (adjust)
                    adjust(*f.body);
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(new View(*f.body, &owner))}};
            },
            size, galleryQml(body)};
}

const GalleryCases panelHeadlineCases{[] {
    std::vector<ComponentCase> cases;
    // Nothing here folds or opens the facts by hand. This picture and the next use the same card
    // and differ, apart from place and size, in glass: it is set on the body through the argument
    // and again in the QML environment. Change the two settings together.
    cases.push_back(viewCase<brx::KeyFactsView>("KeyFacts", "folded", budgetReply, true, {}, QSize(460, 60),
                                                R"(Item {
    property alias view: facts.view
    KeyFacts { id: facts; x: 24; y: 12; width: 412; Environment.glassSea: true }
})"));
    cases.push_back(viewCase<brx::KeyFactsView>("KeyFacts", "open", budgetReply, false, {}, QSize(460, 260),
                                                R"(Item {
    property alias view: facts.view
    KeyFacts { id: facts; x: 24; y: 8; width: 412 }
})"));
    // The 150 given to the body is the width of the outlined rectangle in the QML. It starts at 24
    // + 512 - 150 = 386 and ends at 536, the headline's right edge. A new width has to be written
    // in all three places.
    cases.push_back(viewCase<brx::PanelHeadlineView>(
        "PanelHeadline", "reply", budgetReply, false,
        [](brx::windows::ItemBody& body) { body.setClusterWidth(150); }, QSize(560, 200), R"(Item {
    property alias view: headline.view
    PanelHeadline { id: headline; x: 24; y: 20; width: 512 }
    // Where the closing buttons float.
    Rectangle {
        x: 24 + 512 - 150; y: 20; width: 150; height: 28; radius: 14
        color: "transparent"; border.color: Theme.hairline
    }
})"));
    cases.push_back(viewCase<brx::PanelMessageView>("PanelMessage", "gmail", budgetReply, false, {}, QSize(560, 320),
                                                    R"(Item {
    property alias view: message.view
    PanelMessage { id: message; x: 24; y: 20; width: 512 }
})"));
    // The list needs elements of one type. std::pair turns both literals into const char* despite
    // their different lengths, and both functions share a signature, so the types match.
    for (const auto& [state, card] : {std::pair{"reviewWithChecks", &reviewChecksPassed},
                                      std::pair{"checksFailed", &reviewChecksFailed}})
        cases.push_back(viewCase<brx::PanelMessageView>("PanelMessage", state, card, false, {}, QSize(560, 200),
                                                        R"(Item {
    property alias view: message.view
    PanelMessage { id: message; x: 24; y: 20; width: 512 }
})"));
    cases.push_back(viewCase<brx::PanelMessageView>("PanelMessage", "gist", quietFollowUp, false, {},
                                                    QSize(560, 120), R"(Item {
    property alias view: message.view
    PanelMessage { id: message; x: 24; y: 20; width: 512 }
})"));
    cases.push_back(viewCase<brx::PanelMessageView>("PanelMessage", "agent", agentApproval, false, {},
                                                    QSize(560, 220), R"(Item {
    property alias view: message.view
    PanelMessage { id: message; x: 24; y: 20; width: 512 }
})"));
    cases.push_back(viewCase<brx::PanelMessageView>("PanelMessage", "agentTurn", agentFinishedTurn, false, {},
                                                    QSize(560, 200), R"(Item {
    property alias view: message.view
    PanelMessage { id: message; x: 24; y: 20; width: 512 }
})"));
    return cases;
}};

} // namespace panelheadlinegallery
