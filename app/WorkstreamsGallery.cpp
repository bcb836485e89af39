// The gallery's pictures of the workstreams page: the busy row while the
// first map is being made, the page with nothing open, the grouped page with its intro, chips and an
// unfolded card, an opened workstream, the unsure group below the areas,
// and the rename dialog.

#include "app/GalleryDay.h"
#include "app/KitGallery.h"
#include "foundation/Timestamp.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"

#include "model/ListState.h"
#include "model/records/WorkstreamMap.h"
#include "windows/WorkstreamsPage.h"

#include <functional>
#include <vector>

namespace workstreamsgallery {

using brx::Loop;
using brx::LoopKind;
using brx::LoopSource;
using brx::WorkstreamMap;
using brx::workstreams::WorkstreamsPageState;

// Each picture is a ComponentCase whose callback builds a fresh model when it is run, always with
// the time from galleryDayAt(11). pageCase takes two functions: prepare shapes the model before
// the page state exists, and act then drives the page through its own calls. The loops from items
// and the map from map() meet only through their ids, so an id changed in one must be changed in
// the other.
QString t(const char* s) {
    return QString::fromUtf8(s);
}

// The times count back from now in seconds, so the quote is five hours old and the questionnaire
// two days. The same now gives the same list.
std::vector<Loop> items(brx::Timestamp now) {
    Loop quote = galleryDayCard(t("ws:quote"), LoopKind::reply, LoopSource::gmail, "Renewal quote for next year",
                                "Priya Raman", now - 5 * 3600);
    quote.counterpartEmail = t("priya@acme.com");
    Loop questionnaire = galleryDayCard(t("ws:questionnaire"), LoopKind::followUp, LoopSource::gmail,
                                        "Security questionnaire", "Mei Chen", now - 2 * 86400);
    Loop branch = galleryDayCard(t("ws:branch"), LoopKind::question, LoopSource::claudeCode,
                                 "Which branch should the fix go on?", "Claude Code", now - 3600);
    Loop export_ = galleryDayCard(t("ws:export"), LoopKind::review, LoopSource::github, "Streaming CSV export",
                                  "Kai Tan", now - 4 * 3600);
    // Half an hour ago, later than the card's own time of four hours ago.
    export_.workStartedAt = now - 1800;
    Loop dentist = galleryDayCard(t("ws:dentist"), LoopKind::promise, LoopSource::added, "Book the dentist", "Me",
                                  now - 50 * 3600);
    brx::PromiseRef mine;
    mine.forMe = true;
    dentist.promise = mine;
    // The title holds italic tags, so a picture with this item also shows whether they are drawn
    // as text or as styling.
    Loop talk = galleryDayCard(t("ws:talk"), LoopKind::reply, LoopSource::gmail, "Conference talk <i>draft</i>",
                               "Lea Vogel", now - 26 * 3600);
    return {quote, questionnaire, branch, export_, dentist, talk};
}

// Two links lead from an item to its area: placed pairs a loop id with a stream id, and the stream
// names its area. So "ws:quote" goes to "ws:renewal" and from there to "area:acme". Loop and
// stream ids share the "ws:" prefix, so a mix-up of the two still compiles.
WorkstreamMap map() {
    WorkstreamMap m = WorkstreamMap::empty();
    m.builtBy = t("model");
    m.areas = {{t("area:acme"), t("Acme")}, {t("area:r-d"), t("R&D")}, {t("area:personal"), t("Personal")}};
    m.streams = {{t("ws:renewal"), t("Renewal"), t("area:acme"), {}},
                 {t("ws:csv"), t("CSV export"), t("area:r-d"), {}},
                 {t("ws:health"), t("Health"), t("area:personal"), {}}};
    m.placed = {{t("ws:quote"), t("ws:renewal")},
                {t("ws:questionnaire"), t("ws:renewal")},
                {t("ws:branch"), t("ws:csv")},
                {t("ws:export"), t("ws:csv")},
                {t("ws:dentist"), t("ws:health")}};
    // The one item of the six that placed leaves out.
    m.unsure = {t("ws:talk")};
    return m;
}

// The page is 408 wide, the 440 less a margin of 16 on both sides, and the 32 added to its height
// is the same margin above and below. A page 500 high gives 532; one under 328 keeps the floor of
// 360.
const char* kPageQml = R"(Rectangle {
    id: root
    property WorkstreamsPageState page
    color: Theme.windowPaper
    width: 440
    height: Math.max(360, p.implicitHeight + 32)
    WorkstreamsPage { id: p; x: 16; y: 16; width: 408; page: root.page }
})";

// Both functions are captured by value, since the case runs them after this call has returned.
ComponentCase pageCase(const char* state, std::function<void(brx::AppModel&)> prepare,
                       std::function<void(WorkstreamsPageState&)> act, QSize size = {}, QString faintBecause = {}) {
    return {QStringLiteral("Workstreams"), QString::fromLatin1(state), {},
            [prepare, act](QObject& owner) {
                const brx::Timestamp now = galleryDayAt(11);
                brx::AppModel* model = galleryDayModel(owner, now);
                coreState(*model).mutatePrefs([](brx::Preferences& p) { p.workstreams = true; });
                // Set before prepare runs, so that a case can replace the list, as "empty" does.
                coreState(*model).setLoops(items(now));
                prepare(*model);
                // The owner is the parent and deletes the page state with itself.
                auto* page = new WorkstreamsPageState(*model, &owner);
                act(*page);
                // The key must match the property named page in kPageQml.
                return QVariantMap{{QStringLiteral("page"), QVariant::fromValue(page)}};
            },
            size, galleryQml(kPageQml), faintBecause};
}

const GalleryCases workstreamsCases{[] {
    const auto grouped = [](brx::AppModel& m) { listState(m).setWorkstreamMap(map()); };
    return std::vector<ComponentCase>{
        // The first map is being made: the busy row alone.
        pageCase(
            "busy", [](brx::AppModel& m) { listState(m).setWorkstreamsBusy(true); },
            [](WorkstreamsPageState&) {}),
        // Nothing open and nothing asked: no endless spinner.
        pageCase(
            "empty", [](brx::AppModel& m) { coreState(m).setLoops({}); }, [](WorkstreamsPageState&) {}),
        pageCase("intro", grouped, [](WorkstreamsPageState& p) { p.toggleFold(t("ws:csv")); }),
        pageCase("zoomed", grouped,
                 [](WorkstreamsPageState& p) {
                     // Every grouped case but "intro" dismisses the intro first, so it is only
                     // pictured there.
                     p.dismissIntro();
                     p.openStream(t("ws:renewal"));
                 }),
        pageCase("unsure", grouped,
                 [](WorkstreamsPageState& p) {
                     p.dismissIntro();
                     p.toggleMineOnly();
                 }),
        pageCase(
            "rename", grouped,
            [](WorkstreamsPageState& p) {
                p.dismissIntro();
                p.openStreamMenu(t("ws:csv"));
                // The entry is chosen by its place, first in the menu just opened, so a reordered
                // menu changes what this picture shows. The menu must have an entry, as front() on
                // an empty list is undefined.
                p.choose(p.menuEntries().front().choice);
            },
            QSize(440, 420), QStringLiteral("the open dialog dims the page behind it")),
        // The renewal quote on its way to a workstream of its own: the name
        // still to type (its prompt shows), the area typed.
        pageCase(
            "new", grouped,
            [](WorkstreamsPageState& p) {
                p.dismissIntro();
                p.openItemMenu(t("ws:quote"));
                // The last entry nested under the menu's first one; neither list may be empty.
                p.choose(p.menuEntries().front().entries.back().choice);
                // The same text as the name of "area:acme" in map(), so the typed area is one that
                // already exists.
                p.setNewArea(t("Acme"));
            },
            QSize(440, 460), QStringLiteral("the open dialog dims the page behind it")),
    };
}};

} // namespace workstreamsgallery
