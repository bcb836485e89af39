// The notes pane of a one-hour meeting (1,500 turns, the transcript shown):
// the pane made to its first frame, and a key typed into its notes to the
// frame that shows it.
// Run by hand: QT_QPA_PLATFORM=offscreen ./build/bench/bench_NotebookBench

#include "bench/ViewBench.h"
#include "meetings/MeetingStore.h"
#include "windows/pages/MeetingNotesPane.h"

#include <QKeyEvent>
#include <QQuickItem>
#include <benchmark/benchmark.h>

namespace brx {
namespace {

using bench::waitForFrame;

// Used for both the record and the pane, so the record handed to the pane carries the id the pane
// was made with.
const QString kID = QStringLiteral("3f0c9a52-0000-4000-8000-000000000042");

// An hour of talk: a turn every 2.4 seconds, the sides taking turns in runs.
MeetingRecord hourLong() {
    MeetingRecord r;
    r.id = kID;
    r.title = QStringLiteral("Quarterly planning");
    r.start = Timestamp{800000000};
    r.end = r.start + 3600;
    r.attendees = {MeetingPerson{QStringLiteral("Ana Lima"), QStringLiteral("ana@example.com"), std::nullopt, true}};
    r.notes = QStringLiteral("Budget first, then the hiring plan.");
    r.summary = MeetingSummary{{QStringLiteral("Decided"), {QStringLiteral("Hire two engineers in Q3")}},
                               {QStringLiteral("Open"), {QStringLiteral("Who owns the launch")}}};
    // i / 3 changes every three turns: 0 to 2 are theirs, 3 to 5 are yours. Each turn lasts 2
    // seconds with a 0.4 second gap, and the last runs from 3597.6 to 3599.6, just inside the
    // hour.
    for (int i = 0; i < 1500; ++i)
        r.turns.push_back(MeetingTurn{(i / 3) % 2 ? MeetingSpeaker::you : MeetingSpeaker::them, i * 2.4, i * 2.4 + 2,
                                      QStringLiteral("Turn %1: and that is why the numbers for the second quarter "
                                                     "look the way they do.")
                                          .arg(i)});
    return r;
}

// The Loader follows the made flag, so a benchmark can create and drop the pane's view while the
// window and the pane object stay. The editor is found by a depth-first walk on objectName,
// because an id inside another component cannot be reached from here; the result is null while
// nothing is loaded or no item matches.
const char* const kPaneQml = R"(import QtQuick
import Brenvix
Window {
    id: window
    width: 900; height: 800; visible: true
    property MeetingNotesPane pane
    property bool made: false
    Loader {
        id: loader
        anchors.fill: parent
        active: window.made
        sourceComponent: NotebookNotesPane { pane: window.pane }
    }
    function editor() { return loader.item ? findEditor(loader.item) : null }
    function findEditor(item) {
        if (item.objectName === "notesEditor") return item;
        for (let i = 0; i < item.children.length; ++i) {
            const found = findEditor(item.children[i]);
            if (found) return found;
        }
        return null;
    }
})";

// Sets up the model, the pane with its record and transcript, and a window whose view is not
// loaded yet, as made starts false. Saving is stopped and the store has no files, so the run does
// not depend on stored meetings. Callers must check window before using it.
struct Shown {
    Shown() {
        model.core().savingStopped = true;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        shell::restrictToLocalFiles(engine);
        pane = std::make_unique<windows::MeetingNotesPane>(model, *store, kID, std::function<void()>{});
        pane->take(hourLong());
        pane->toggleTranscript();
        // The component can be local: the created object belongs to the caller, here to the made
        // member, and lives on after the component is gone.
        QQmlComponent component(&engine);
        component.setData(kPaneQml, QUrl(QStringLiteral("file:///notebook-bench.qml")));
        made.reset(component.createWithInitialProperties(
            {{QStringLiteral("pane"), QVariant::fromValue(pane.get())}}));
        // The cast gives null both when creation failed and when the root is not a window, so one
        // check covers the two cases.
        window = qobject_cast<QQuickWindow*>(made.get());
        if (window)
            waitForFrame(*window);
    }
    // The order matters at destruction, which runs from the bottom up: the QML window goes before
    // its engine, then the pane, the store and the model that the pane was given by reference.
    test::ModelWorld world;
    AppModel model{world.env()};
    std::unique_ptr<meetings::MeetingStore> store = meetings::MeetingStore::withoutFiles();
    std::unique_ptr<windows::MeetingNotesPane> pane;
    QQmlEngine engine;
    std::unique_ptr<QObject> made;
    QQuickWindow* window = nullptr;
};

// Each pass loads the view anew for the same pane object, so the cost measured is that of the
// view, not of reading the record in.
void BM_NotesPaneToItsFirstFrame(benchmark::State& state) {
    Shown shown;
    if (!shown.window) {
        state.SkipWithError("the window did not load");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        // Unloads the view of the pass before, with the clock paused, so that the next change of
        // the flag really goes from false to true and creates a view.
        shown.window->setProperty("made", false);
        waitForFrame(*shown.window);
        state.ResumeTiming();
        // The Loader is not asynchronous, so the items are created inside this call; the timed
        // part is that creation plus the wait for the frame.
        shown.window->setProperty("made", true);
        if (!waitForFrame(*shown.window)) {
            state.SkipWithError("the pane drew no frame");
            return;
        }
    }
}
BENCHMARK(BM_NotesPaneToItsFirstFrame)->Unit(benchmark::kMillisecond);

// The view is loaded once and stays, and the text grows by one character a pass, so later keys are
// typed into slightly longer notes.
void BM_KeyInTheNotesToItsFrame(benchmark::State& state) {
    Shown shown;
    if (!shown.window) {
        state.SkipWithError("the window did not load");
        return;
    }
    shown.window->setProperty("made", true);
    waitForFrame(*shown.window);
    QVariant found;
    // A QML function without declared types returns a QVariant, so the result is taken as one. If
    // the call fails or finds nothing, the cast below gives null.
    QMetaObject::invokeMethod(shown.window, "editor", Q_RETURN_ARG(QVariant, found));
    auto* editor = qvariant_cast<QQuickItem*>(found);
    if (!editor) {
        state.SkipWithError("no notes editor");
        return;
    }
    // The window passes key events to the item with active focus, so without this the keys would
    // not go to the editor.
    editor->forceActiveFocus();
    int typed = 0;
    for (auto _ : state) {
        // Keys 6, 12, 18 and so on are spaces, which makes words of five letters that can wrap,
        // not one endless word.
        const bool space = ++typed % 6 == 0;
        QKeyEvent press(QEvent::KeyPress, space ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier,
                        space ? QStringLiteral(" ") : QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, space ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier,
                          space ? QStringLiteral(" ") : QStringLiteral("a"));
        // sendEvent delivers before it returns, so both the press and the release have been
        // handled when the wait for the frame starts.
        QGuiApplication::sendEvent(shown.window, &press);
        QGuiApplication::sendEvent(shown.window, &release);
        if (!waitForFrame(*shown.window)) {
            state.SkipWithError("the key drew no frame");
            return;
        }
    }
    if (!shown.pane->editor() || shown.pane->editor()->text().size() <= 10)
        state.SkipWithError("the keys did not reach the notes");
}
BENCHMARK(BM_KeyInTheNotesToItsFrame)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace brx

int main(int argc, char** argv) { return brx::bench::runViewBenchmarks(argc, argv); }
