// The gallery's pictures of the small texts of a to-do and a card: the
// origin line with each kind of source mark (a logo, a connector's symbol,
// three overlapping marks, due words that keep their width), the person
// timeline, a message with its questions highlighted and a sentence with
// bold phrases. Outside text carries markup that must show as text.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "card/PersonTimelineView.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/AgentRefs.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/ModelParts.h"
#include "model/records/Meeting.h"
#include "todo/OriginLine.h"

#include <QVariantList>
#include <optional>
#include <vector>

namespace todotextgallery {

using brx::Loop;

constexpr brx::Timestamp kGalleryNow{800000000};

// A card received one hour before the fixed moment. Callers that need another age, kind or title
// overwrite the field afterwards. The id and the name are read as Latin-1, so text beyond that
// needs another conversion, as phrase() has.
Loop originCard(const char* id, Loop::Source source, const char* counterpart) {
    Loop l;
    l.id = QString::fromLatin1(id);
    l.source = source;
    l.kind = Loop::Kind::reply;
    l.status = Loop::Status::open;
    l.title = QStringLiteral("Budget for the spring launch");
    l.counterpart = QString::fromLatin1(counterpart);
    l.receivedAt = kGalleryNow - 3600;
    return l;
}

// Picks the origin by state name. A name that matches none of the tests falls through to the Gmail
// line at the end, which is how "gmail-due" gets its picture, so a misspelt state gives that
// picture too and no error.
QVariantMap originFor(const char* state) {
    const QString s = QString::fromLatin1(state);
    if (s == u"connector") {
        Loop l = originCard("connector:1", Loop::Source::added, "Ana Souza");
        brx::ConnectorRef connector;
        connector.id = QStringLiteral("tasks");
        connector.name = QStringLiteral("Tasks");
        connector.symbol = QStringLiteral("checklist");
        l.connector = connector;
        return brx::list::todoOrigin(l);
    }
    if (s == u"slack")
        return brx::list::todoOrigin(originCard("slack:1", Loop::Source::slack, "Ines <b>Moreau</b>"),
                                     {}, QStringLiteral("Asked 3 times"));
    // Four cards from four different sources, the lead first and the other three in the list. They
    // share one counterpart, so the sources are what sets them apart.
    if (s == u"same-task") {
        const Loop lead = originCard("slack:2", Loop::Source::slack, "Arlo Brandt");
        return brx::list::todoOrigin(lead,
                                     {originCard("gmail:2", Loop::Source::gmail, "Arlo Brandt"),
                                      originCard("github:2", Loop::Source::github, "Arlo Brandt"),
                                      originCard("linear:2", Loop::Source::linear, "Arlo Brandt")},
                                     QStringLiteral("Due today"));
    }
    // The fallback for names not matched above, "gmail-due" among them.
    return brx::list::todoOrigin(originCard("gmail:1", Loop::Source::gmail, "Arlo Brandt"), {},
                                 QStringLiteral("Overdue"));
}

// The lambda copies the pointer, not the characters, and reads it only when the fixture runs. Pass
// a string literal, or other text that lives as long as the case.
ComponentCase originCase(const char* state, int width) {
    // The empty size goes with an item that measures itself: the line's own width and height plus
    // 24, which is the 12 of margin on both sides.
    return {QStringLiteral("TodoOrigin"), QString::fromLatin1(state), {},
            [state, width](QObject&) {
                return QVariantMap{{QStringLiteral("origin"), originFor(state)}, {QStringLiteral("lineWidth"), width}};
            },
            QSize(), galleryQml(R"(Item {
    width: line.width + 24; height: line.height + 24
    property alias origin: line.origin
    property alias lineWidth: line.width
    TodoOrigin { id: line; x: 12; y: 12 }
})")};
}

// Both the model and the view get the owner as parent, so they go when it goes. The clocks, loops
// and meetings are filled in before the view is built on the card's id.
brx::PersonTimelineView* timelineView(QObject& owner) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = kGalleryNow;
    coreState(*model).setShownNow(kGalleryNow);
    Loop card = originCard("gmail:card", Loop::Source::gmail, "Dana Whitfield");
    card.counterpartEmail = QStringLiteral("dana@acme.com");
    card.receivedAt = kGalleryNow - 2 * 86400;
    // Copied only after the email is set, so the promise and the waiting card below belong to the
    // same person. Each copy then needs its own id.
    Loop promise = card;
    promise.id = QStringLiteral("promise:1");
    promise.kind = Loop::Kind::promise;
    promise.title = QStringLiteral("Send Dana the <i>hiring</i> plan");
    // Nine days before the fixed moment, against two days for the card and one hour for the
    // waiting one. The three ages are far apart, which makes their order plain.
    promise.receivedAt = kGalleryNow - 9 * 86400;
    Loop waiting = card;
    waiting.id = QStringLiteral("gmail:waiting");
    waiting.kind = Loop::Kind::followUp;
    waiting.title = QStringLiteral("Signed contract");
    waiting.receivedAt = kGalleryNow - 3600;
    coreState(*model).setLoops({card, promise, waiting});
    brx::Meeting meeting;
    meeting.id = QStringLiteral("m1");
    meeting.title = QStringLiteral("Quarterly planning");
    meeting.start = kGalleryNow + 86400;
    meeting.end = meeting.start + 3600;
    // The same address as the card's counterpartEmail, which links the meeting to this person. It
    // starts one day after the fixed moment and lasts an hour.
    meeting.attendees = {{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@acme.com"), std::nullopt, false}};
    coreState(*model).setMeetings({meeting});
    return new brx::PersonTimelineView(*model, card.id, &owner);
}

// One run of the sentence. The keys "text" and "strong" are what the component gets for each run,
// and the text is read as UTF-8.
QVariantMap phrase(const char* text, bool strong) {
    return {{QStringLiteral("text"), QString::fromUtf8(text)}, {QStringLiteral("strong"), strong}};
}

const GalleryCases todoTextCases{[] {
    std::vector<ComponentCase> cases;
    cases.push_back(originCase("gmail-due", 320));
    cases.push_back(originCase("slack", 320));
    cases.push_back(originCase("connector", 320));
    cases.push_back(originCase("same-task", 320));
    cases.push_back(originCase("same-task-narrow", 150));
    // originCase has stored "same-task-narrow" as the state, which originFor doesn't know and
    // would answer with the Gmail line. The replacement asks for "same-task" and so keeps the
    // separate picture name. The width is repeated here because the old fixture, which held it, is
    // gone.
    cases.back().fixture = [](QObject&) {
        return QVariantMap{{QStringLiteral("origin"), originFor("same-task")}, {QStringLiteral("lineWidth"), 150}};
    };
    // The timeline is 404 wide with 8 on both sides, which makes the 420 of the picture. The item
    // itself is only 1 by 1, so the size has to be given here.
    cases.push_back({QStringLiteral("PersonTimeline"), QStringLiteral("three-rows"), {},
                     [](QObject& owner) {
                         return QVariantMap{{QStringLiteral("timeline"), QVariant::fromValue(timelineView(owner))}};
                     },
                     QSize(420, 176), galleryQml(R"(Item {
    width: 1; height: 1
    property alias timeline: line.timeline
    PersonTimeline { id: line; x: 8; y: 8; width: 404 }
})")});
    // Two questions among the things that can upset finding them: a blank line, a link with
    // brackets, an image tag, a run of three spaces and bold tags inside the second question.
    cases.push_back({QStringLiteral("QuestionHighlight"), QStringLiteral("two-questions"), {},
                     [](QObject&) {
                         return QVariantMap{{QStringLiteral("message"),
                                             QStringLiteral("Hi,\n\nThanks for the draft. Can you send the "
                                                            "[final numbers](https://example.com/x) by Friday?\n"
                                                            "Also <img src=\"http://127.0.0.1:9/p.png\"> is "
                                                            "attached.   Is <b>Tuesday</b> still fine?")}};
                     },
                     QSize(), galleryQml(R"(Item {
    width: text.width + 24; height: text.height + 24
    property alias message: text.message
    QuestionHighlight { id: text; x: 12; y: 12; width: 396 }
})")});
    // Spaces are part of the phrases, as in "Dana " and " & a reply.", so a joined sentence needs
    // none added. Two strong phrases stand side by side to show that bold carries on across the
    // seam.
    cases.push_back({QStringLiteral("SentenceText"), QStringLiteral("bold-runs"), {},
                     [](QObject&) {
                         return QVariantMap{{QStringLiteral("phrases"),
                                             QVariantList{phrase("Dana ", true), phrase("needs the ", false),
                                                          phrase("signed <b>NDA</b> ", true),
                                                          phrase("by Friday", true), phrase(" & a reply.", false)}}};
                     },
                     QSize(), galleryQml(R"(Item {
    width: text.width + 24; height: text.height + 24
    property alias phrases: text.phrases
    SentenceText { id: text; x: 12; y: 12; width: 436; size: 21; weight: Font.DemiBold; rounded: true; wrapMode: Text.Wrap; color: Theme.primary }
})")});
    return cases;
}};

} // namespace todotextgallery
