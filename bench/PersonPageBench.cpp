// The person page beside the list: the time from giving the page another
// person (over 2,000 open items with 300 people, 200 history entries and
// 500 stored meetings) to the next frame, and from making the page for a
// person (as the main window does when its pane turns from an item to a
// person) to the next frame. The same over the saved states of 5,000 cards
// with 1,000 people and 20,000 with 4,000 (the page given the people of the
// first eight open cards).
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_PersonPageBench

#include "bench/UserSizedState.h"
#include "bench/ViewBench.h"
#include "meetings/MeetingStore.h"
#include "model/AppModel.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "people/PersonPage.h"
#include "ui/LocalOnlyNetwork.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <benchmark/benchmark.h>
#include <memory>

namespace brx {
namespace {

using bench::waitForFrame;

constexpr int kPeople = 300;

QString addressOf(int person) { return QStringLiteral("person%1@company%2.example").arg(person).arg(person % 40); }

void fill(AppModel& model) {
    const Timestamp now = model.core().exactNow;
    std::vector<Loop> loops;
    for (int i = 0; i < 2000; ++i) {
        const int person = i % kPeople;
        Loop l = test::loop(QStringLiteral("gmail:%1").arg(i),
                            i % 5 == 0 ? Loop::Kind::followUp : i % 7 == 0 ? Loop::Kind::promise : Loop::Kind::reply);
        l.counterpart = QStringLiteral("Person %1 Example").arg(person);
        l.counterpartEmail = addressOf(person);
        l.title = QStringLiteral("The spring launch, part %1").arg(i);
        l.receivedAt = now - 600.0 * (i + 1);
        loops.push_back(std::move(l));
    }
    model.core().setLoops(std::move(loops));
    std::vector<Activity> history;
    for (int i = 0; i < 200; ++i) {
        Activity a;
        a.id = QStringLiteral("%1").arg(i);
        a.at = now - 3600.0 * (i + 1);
        a.kind = Activity::Kind::replied;
        a.counterpart = QStringLiteral("Person %1 Example").arg(i % 8);
        a.title = QStringLiteral("Re: the launch %1").arg(i);
        a.text = QStringLiteral("Here are the numbers.");
        history.push_back(std::move(a));
    }
    model.list().setActivity(std::move(history));
}

// 500 stored meetings, each with one of `people`.
class StoredMeetings : public meetings::MeetingRecordSource {
public:
    explicit StoredMeetings(std::vector<Person> people) : people_(std::move(people)) {}
    std::vector<MeetingRecord> readAll() override {
        std::vector<MeetingRecord> all;
        for (int i = 0; i < 500; ++i) {
            MeetingRecord r;
            r.id = QStringLiteral("rec%1").arg(i);
            r.title = QStringLiteral("Review %1").arg(i);
            r.start = Timestamp::fromUnixSeconds(1770000000 + 3600 * i);
            r.end = r.start + 1800;
            r.attendees = {{QStringLiteral(""), people_[std::size_t(i) % people_.size()].email.value_or(QString()),
                            std::nullopt, std::nullopt}};
            all.push_back(std::move(r));
        }
        return all;
    }

private:
    std::vector<Person> people_;
};

const char* const kPageQml = R"(import QtQuick
import Brenvix
Window {
    width: 640; height: 900; visible: true
    property alias page: view.page
    PersonPage { id: view; anchors.fill: parent }
})";

// The eight people the page is given: the first eight of the filled list,
// or those of the first eight open cards of a saved state.
std::vector<Person> shownPeople(AppModel& model, bool saved) {
    std::vector<Person> people;
    if (!saved) {
        for (int person = 0; person < 8; ++person)
            people.push_back(Person{QStringLiteral("Person %1 Example").arg(person), addressOf(person), std::nullopt});
        return people;
    }
    for (const Loop& loop : model.core().loops())
        if (loop.status == Loop::Status::open && people.size() < 8)
            people.push_back(Person{loop.counterpart, loop.counterpartEmail, std::nullopt});
    return people;
}

// A page over the filled model (or a saved state of a user's size) and the
// stored meetings.
struct Filled {
    explicit Filled(benchmark::State& state) {
        const std::optional<bench::UserSize> size = bench::userSizeOf(state);
        if (size)
            bench::loadUserSized(model, *size);
        else
            fill(model);
        people = shownPeople(model, size.has_value());
        store = std::make_unique<meetings::MeetingStore>(std::make_unique<StoredMeetings>(people));
        page = std::make_unique<people::PersonPageModel>(model, *store);
    }
    // Gives the page the next of eight people.
    void next() { page->setPerson(people[std::size_t(shown++ % 8)]); }
    test::ModelWorld world;
    AppModel model{world.env()};
    std::vector<Person> people;
    std::unique_ptr<meetings::MeetingStore> store;
    std::unique_ptr<people::PersonPageModel> page;
    int shown = 0;
};

void BM_OpenAPersonPage(benchmark::State& state) {
    Filled filled(state);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::restrictToLocalFiles(engine);
    QQmlComponent component(&engine);
    component.setData(kPageQml, QUrl(QStringLiteral("file:///person-page-bench.qml")));
    std::unique_ptr<QObject> made(
        component.createWithInitialProperties({{QStringLiteral("page"), QVariant::fromValue(filled.page.get())}}));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    if (!window) {
        state.SkipWithError("the page did not load");
        return;
    }
    waitForFrame(*window);
    for (auto _ : state) {
        filled.next();
        waitForFrame(*window);
    }
}
BENCHMARK(BM_OpenAPersonPage)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

const char* const kMadePageQml = R"(import QtQuick
import Brenvix
Window {
    id: window
    width: 640; height: 900; visible: true
    property PersonPageModel page
    property bool made: false
    Loader { anchors.fill: parent; active: window.made; sourceComponent: PersonPage { page: window.page } }
})";

void BM_MakeAPersonPage(benchmark::State& state) {
    Filled filled(state);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    shell::restrictToLocalFiles(engine);
    QQmlComponent component(&engine);
    component.setData(kMadePageQml, QUrl(QStringLiteral("file:///person-page-made-bench.qml")));
    std::unique_ptr<QObject> made(
        component.createWithInitialProperties({{QStringLiteral("page"), QVariant::fromValue(filled.page.get())}}));
    auto* window = qobject_cast<QQuickWindow*>(made.get());
    if (!window) {
        state.SkipWithError("the window did not load");
        return;
    }
    waitForFrame(*window);
    for (auto _ : state) {
        state.PauseTiming();
        window->setProperty("made", false);
        waitForFrame(*window);
        filled.next();
        state.ResumeTiming();
        window->setProperty("made", true);
        waitForFrame(*window);
    }
}
BENCHMARK(BM_MakeAPersonPage)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

// The page's own work for another person, without drawing.
void BM_WorkOutAPersonPage(benchmark::State& state) {
    Filled filled(state);
    for (auto _ : state)
        filled.next();
}
BENCHMARK(BM_WorkOutAPersonPage)->Apply(bench::atUserSizes)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

int main(int argc, char** argv) { return brx::bench::runViewBenchmarks(argc, argv); }
