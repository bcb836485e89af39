// The gallery's pictures of meeting prep: the prep controls of a person
// outside the company (nothing running with Claude Code and Codex
// installed, a prep running in Claude Code, no agent installed), the prep
// steps editor in its three states, the steps sheet of a meeting, and the
// day plan's prep rows (one meeting already prepping in Codex) with and
// without the started-fixes line over them; and the prep controls where a
// near meeting with outside guests shows them (the next-meeting row, the
// meeting strip and card, and the meeting's work view before it).

#include "app/GalleryDay.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "day/NextMeetingRow.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "model/Activity.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/FixRecords.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelParts.h"
#include "model/PrepStepsChanges.h"
#include "model/PromiseRef.h"
#include "model/Toast.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "model/records/PrepKey.h"
#include "panel/MeetingCard.h"
#include "panel/MeetingStrip.h"
#include "panel/MeetingWork.h"
#include "people/PrepControlsView.h"
#include "people/PrepStepsEditor.h"
#include "people/PrepStepsEditorView.h"
#include "people/PrepTodayRowsView.h"
#include <optional>
#include <vector>

namespace prepgallery {

// Builds the gallery cases for meeting prep and registers them in two lists at the end. Each case
// pairs a lambda with a piece of QML. The lambda gets an owner, makes a model for that one
// picture, fills in the state the picture needs, and only then makes the view object over the
// model. It returns that object in a map whose keys are the property names at the root of the QML,
// so a key and its property must change together. Times are fixed, either as a number of seconds
// or as an hour of the gallery's day.
brx::Person dana() {
    brx::Person p;
    p.name = QStringLiteral("Dana Whitfield");
    p.email = QStringLiteral("dana@northwind.example");
    return p;
}

// The two flags are independent: `agents` switches both installed agents on or off together, and
// `running` adds one prep in progress. With both false no agent link is available, which is the
// copy-only picture.
ComponentCase controlsCase(const char* state, bool agents, bool running) {
    return {QStringLiteral("PrepControls"),
            QString::fromLatin1(state),
            {},
            [=](QObject& owner) {
                auto* model = brx::newModel(&owner);
                // A fixed time keeps the picture the same on every run. The steps model and the
                // sheet's meeting count from the same number.
                coreState(*model).exactNow = brx::Timestamp{800000000};
                agentsState(*model).claudeLinkHandler = agents;
                agentsState(*model).codexLinkHandler = agents;
                // These two are switched off by name, so the idle and running pictures offer just
                // the two agents above, whatever the model starts with.
                agentsState(*model).cursorLinkHandler = false;
                agentsState(*model).grokBotLinkHandler = false;
                // The same target serves as the key of the running prep and as the subject of the
                // controls. With two different targets the entry would be filed under a key that
                // does not belong to these controls.
                const brx::PrepTarget target = brx::PrepTarget::forPerson(dana());
                if (running) {
                    brx::TextMap<brx::LoopSource> on;
                    on.emplace(brx::prepKey(target), brx::LoopSource::claudeCode);
                    dayState(*model).setPreppingIn(std::move(on));
                }
                auto* controls = new brx::PrepControlsModel(*model, target, std::nullopt, &owner);
                return QVariantMap{{QStringLiteral("controls"), QVariant::fromValue(controls)}};
            },
            {},
            galleryQml(R"(Rectangle {
    id: root
    property PrepControlsModel controls
    color: Theme.cardSurface
    width: 460
    height: box.implicitHeight + 32
    PrepControls { id: box; x: 16; y: 16; width: 428; controls: root.controls }
})")};
}

// Has a domain but no email, unlike `dana()`. The steps model stores steps under `dana()`, so this
// one has none stored under its own name and can stand for the state where steps are still to be
// added.
brx::Person northwind() {
    brx::Person p;
    p.name = QStringLiteral("Northwind");
    p.domain = QStringLiteral("northwind.example");
    return p;
}

// Shared by the editor and the sheet, so both show the same stored steps. The steps go in through
// the prep call rather than straight into a state part, and are filed under `dana()`; a caller
// that wants to see them has to ask for that person.
brx::AppModel* stepsModel(QObject& owner) {
    auto* model = brx::newModel(&owner);
    coreState(*model).exactNow = brx::Timestamp{800000000};
    // The two adjacent literals become one string, so the space that ends the first is what keeps
    // "last" and "support" apart.
    brx::prep::setPrepSteps(*model,
                            QStringLiteral("Check their pilot settings in the admin console, and read the last "
                                           "support ticket before the call."),
                            dana());
    return model;
}

// Chooses both the person and what is done to the editor: `adding` takes the one without stored
// steps, `showing` takes the one with them and leaves the editor alone, and `editing851` takes the
// same person, opens the field and fills it with 851 characters.
enum class Steps { adding, showing, editing851 };

ComponentCase editorCase(const char* state, Steps steps) {
    return {QStringLiteral("PrepStepsEditor"), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                brx::AppModel* model = stepsModel(owner);
                const brx::Person who = steps == Steps::adding ? northwind() : dana();
                auto* editor = new brx::PrepStepsEditorModel(*model, who, false, &owner);
                if (steps == Steps::editing851) {
                    // Editing is opened before any text is typed, in the order a user would do it.
                    // The other two states skip this block and show the editor as it was
                    // constructed.
                    editor->edit();
                    QString typed;
                    // The line is 52 characters long with its closing space, so the loop stops
                    // after 17 copies, at 884 characters, the first length that is not below 851.
                    const QString line = QStringLiteral("Open their admin console and check the pilot seats. ");
                    while (typed.size() < 851) typed += line;
                    // Cuts the 884 characters back to exactly 851. Sixteen whole lines make 832,
                    // so the text ends 19 characters into the seventeenth, at "Open their admin
                    // co".
                    typed.truncate(851);
                    editor->type(typed);
                }
                return QVariantMap{{QStringLiteral("editor"), QVariant::fromValue(editor)}};
            },
            // The field grows with its text after the first frame.
            steps == Steps::editing851 ? QSize(492, 300) : QSize(), galleryQml(R"(Rectangle {
    id: root
    property PrepStepsEditorModel editor
    color: Theme.cardSurface
    width: 460
    height: box.implicitHeight + 32
    PrepStepsEditor { id: box; x: 16; y: 16; width: 428; editor: root.editor }
})")};
}

ComponentCase sheetCase() {
    return {QStringLiteral("PrepStepsSheet"), QStringLiteral("meeting"), {},
            [](QObject& owner) {
                // Taken from the steps model so that one guest of the meeting below, matched by
                // the same address, already has steps while the other has none.
                brx::AppModel* model = stepsModel(owner);
                brx::Meeting m;
                m.id = QStringLiteral("ev-northwind-renewal");
                m.title = QStringLiteral("Northwind renewal");
                // Starts 1500 seconds, or 25 minutes, after the model's fixed time and ends at
                // 3300, which makes it a 30 minute meeting. Both are offsets from the number set
                // in `stepsModel`, so a change there has to be made here too.
                m.start = brx::Timestamp{800000000 + 1500};
                m.end = brx::Timestamp{800000000 + 3300};
                // The second guest has an empty name and a public mail address, so the sheet has
                // only the address to show for that person.
                m.attendees = {
                    brx::Meeting::Attendee{QStringLiteral("Dana Whitfield"), QStringLiteral("dana@northwind.example"),
                                           brx::Meeting::Answer::accepted, false},
                    brx::Meeting::Attendee{QString(), QStringLiteral("pat.jones@gmail.com"),
                                           brx::Meeting::Answer::accepted, false}};
                auto* sheet = new brx::PrepStepsSheetModel(*model, brx::PrepTarget::forMeeting(m), &owner);
                return QVariantMap{{QStringLiteral("sheet"), QVariant::fromValue(sheet)}};
            },
            QSize(412, 420), galleryQml(R"(Rectangle {
    id: root
    property PrepStepsSheetModel sheet
    color: Paper.panelOpaqueSurface
    width: box.width
    height: box.implicitHeight
    PrepStepsSheet { id: box; sheet: root.sheet }
})")};
}

// The meetings and the running prep are the same in both pictures; `fixes` only adds cards and log
// entries on top, so the two differ by the started-fixes line alone.
ComponentCase todayCase(const char* state, bool fixes) {
    return {QStringLiteral("PrepTodayRows"), QString::fromLatin1(state), {},
            [=](QObject& owner) {
                brx::AppModel* model = galleryDayModel(owner, galleryDayAt(10));
                agentsState(*model).claudeLinkHandler = true;
                agentsState(*model).codexLinkHandler = true;
                // All three meetings start after the model's 10 o'clock, at 11:00, 14:00 and
                // 16:30, so none of them has begun in the picture.
                brx::Meeting renewal = galleryDayMeeting("ev-renewal", "Northwind renewal", galleryDayAt(11), 30,
                                                         {"dana@northwind.example", "lee@northwind.example"});
                brx::Meeting intro = galleryDayMeeting("ev-intro", "Intro call", galleryDayAt(14), 30,
                                                       {"sam.wu@gmail.com"});
                brx::Meeting pilot = galleryDayMeeting("ev-pilot", "Pilot check-in with the Fabrikam team",
                                                       galleryDayAt(16, 30), 45, {"ana@fabrikam.example"});
                coreState(*model).setMeetings({renewal, intro, pilot});
                brx::TextMap<brx::LoopSource> on;
                // Only the intro call gets an entry, keyed from the very meeting that was put in
                // the model. The other two have none and so show as not yet started.
                on.emplace(brx::prepKey(brx::PrepTarget::forMeeting(intro)), brx::LoopSource::codex);
                dayState(*model).setPreppingIn(std::move(on));
                if (fixes) {
                    // Three fixes started this morning: one ready to review,
                    // two still working, all cards open.
                    std::vector<brx::Loop> cards;
                    // Filled in step with `cards`: every fix adds one card and one log entry that
                    // carries that card.
                    std::vector<brx::Activity> log;
                    int n = 0;
                    for (const char* agent : {"Cursor", "Codex", "Codex"}) {
                        // `n` is raised here, inside the id, so the rest of the pass sees 1, 2 and
                        // 3. The lines below that use `n` rely on this statement coming first.
                        brx::Loop fix = galleryDayCard(QStringLiteral("fix-%1").arg(++n), brx::LoopKind::promise,
                                                       brx::LoopSource::gmail, "Fix the export button", "Ana",
                                                       galleryDayAt(8));
                        fix.promise = brx::PromiseRef{};
                        fix.promise->fixes = brx::CustomerReport::bug;
                        brx::CloudRun run;
                        run.agentName = QString::fromLatin1(agent);
                        // Ten minutes apart by number: 8:10, 8:20 and 8:30. Only the first also
                        // gets a ready time, 9:30, which is before the model's 10 o'clock; the
                        // others keep none and count as still working.
                        run.startedAt = galleryDayAt(8, 10 * n);
                        if (n == 1) run.readyAt = galleryDayAt(9, 30);
                        fix.promise->cloudRun = run;
                        brx::Activity started;
                        // Derived from the card's id, so the three entries have distinct ids and
                        // each can be traced to its card.
                        started.id = fix.id + QStringLiteral("@start");
                        started.at = run.startedAt;
                        started.kind = brx::Activity::Kind::fixStarted;
                        started.text = run.agentName + QStringLiteral(" \u00B7 started");
                        // Taken after the promise and its run are filled in, so the logged card
                        // carries the same run as the one in the list. Moved further up, it would
                        // miss them.
                        started.card = fix;
                        cards.push_back(fix);
                        log.push_back(started);
                    }
                    coreState(*model).setLoops(std::move(cards));
                    listState(*model).setActivity(std::move(log));
                }
                // Both objects are made even when there are no fixes, because the QML root
                // declares both properties and binds a component to each.
                auto* rows = new brx::PrepTodayRowsModel(*model, &owner);
                auto* line = new brx::StartedFixesLineModel(*model, &owner);
                return QVariantMap{{QStringLiteral("rows"), QVariant::fromValue(rows)},
                                   {QStringLiteral("line"), QVariant::fromValue(line)}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    property PrepTodayRowsModel rows
    property StartedFixesLineModel line
    color: Theme.cardSurface
    width: 420
    height: box.implicitHeight + 32
    Column {
        id: box
        x: 16
        y: 16
        width: 388
        spacing: 8
        StartedFixesLine { width: parent.width; line: root.line }
        PrepTodayRows { width: parent.width; rows: root.rows }
    }
})")};
}

// A day at 10:40 with the Northwind renewal at 11:00, Claude Code and
// Codex installed.
struct NearMeeting {
    brx::AppModel* model;
    // The same meeting that was put in the model's list, so a view and the model it reads agree on
    // id, times and guests.
    brx::Meeting meeting;
};
// Called afresh by each of the four cases below, so no two pictures share a model. The clock
// stands 20 minutes before the start.
NearMeeting nearMeeting(QObject& owner) {
    brx::AppModel* model = galleryDayModel(owner, galleryDayAt(10, 40));
    agentsState(*model).claudeLinkHandler = true;
    agentsState(*model).codexLinkHandler = true;
    brx::Meeting m = galleryDayMeeting("ev-renewal", "Northwind renewal", galleryDayAt(11), 30,
                                       {"dana@northwind.example", "lee@northwind.example"});
    m.joinURL = brx::Url{QStringLiteral("https://meet.google.com/abc-defg-hij")};
    m.htmlLink = brx::Url{QStringLiteral("https://calendar.google.com/event?eid=1")};
    // The braces copy `m` into the list, so it is still whole when it is returned on the next
    // line.
    coreState(*model).setMeetings({m});
    return {model, m};
}

// Each case shows the same meeting in a different place. The first hands its view down through a
// root property, while the other three alias the component's own property, so there the map's key
// reaches the component directly.
std::vector<ComponentCase> placesCases() {
    std::vector<ComponentCase> cases;
    cases.push_back({QStringLiteral("NextMeetingRow"), QStringLiteral("prep"), {},
                     [](QObject& owner) {
                         const NearMeeting near = nearMeeting(owner);
                         auto* view = new brx::NextMeetingRowView(*near.model, near.meeting, &owner);
                         return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(view)}};
                     },
                     QSize(424, 130), galleryQml(R"(Rectangle {
    id: root
    property NextMeetingRowView view
    color: Theme.windowPaper
    width: 400
    height: shown.implicitHeight + 24
    NextMeetingRow { id: shown; x: 12; y: 12; width: 376; view: root.view }
})")});
    cases.push_back({QStringLiteral("MeetingStrip"), QStringLiteral("prep"), {},
                     [](QObject& owner) {
                         const NearMeeting near = nearMeeting(owner);
                         auto* view = new brx::MeetingStripView(*near.model, near.meeting, false, &owner);
                         return QVariantMap{{QStringLiteral("strip"), QVariant::fromValue(view)}};
                     },
                     QSize(480, 130), galleryQml(R"(Item {
    width: 1; height: 1
    property alias strip: view.strip
    MeetingStrip { id: view; x: 8; y: 8; width: 424 }
})")});
    cases.push_back({QStringLiteral("MeetingCard"), QStringLiteral("prep"), {},
                     [](QObject& owner) {
                         const NearMeeting near = nearMeeting(owner);
                         auto* view = new brx::MeetingCardView(*near.model, near.meeting, &owner);
                         return QVariantMap{{QStringLiteral("card"), QVariant::fromValue(view)}};
                     },
                     QSize(440, 300), galleryQml(R"(Item {
    width: 1; height: 1
    property alias card: view.card
    MeetingCard { id: view; x: 8; y: 8; width: 392 }
})"), {}, {}, true});
    cases.push_back({QStringLiteral("MeetingWork"), QStringLiteral("prep"), {},
                     [](QObject& owner) {
                         const NearMeeting near = nearMeeting(owner);
                         auto* view = new brx::MeetingWorkView(*near.model, near.meeting, &owner);
                         return QVariantMap{{QStringLiteral("work"), QVariant::fromValue(view)}};
                     },
                     QSize(452, 520), galleryQml(R"(Rectangle {
    color: Theme.windowPaper
    width: 1; height: 1
    property alias work: view.work
    MeetingWork { id: view; width: 420; height: 490 }
})")});
    return cases;
}

// Gets the function itself, not a list made in advance, just as the list below gets a lambda.
const GalleryCases placesOfPrep{placesCases};

// The name in each call is the state's label in the gallery; the arguments after it decide what is
// drawn, so a renamed state does not change its picture.
const GalleryCases prepCases{[] {
    return std::vector<ComponentCase>{controlsCase("idle", true, false),
                                      controlsCase("running", true, true),
                                      controlsCase("copyOnly", false, false),
                                      editorCase("adding", Steps::adding),
                                      editorCase("showing", Steps::showing),
                                      editorCase("editing851", Steps::editing851),
                                      sheetCase(),
                                      todayCase("prepping", false),
                                      todayCase("startedFixes", true)};
}};

} // namespace prepgallery
