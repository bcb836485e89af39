// The gallery's pictures of the note-taker panel: recording closed and open
// (with notes and live lines), the call looking over, writing up early and
// almost done, and the meeting ready; and open at night, when the card is
// dark whatever the look.

#include "app/GalleryStillClock.h"
#include "app/KitGallery.h"

#include "capture/NoteTakerView.h"
#include "meetings/MeetingRecorder.h"

namespace notetakergallery {

using brx::meetings::MeetingRecorder;
using C = MeetingRecorder::State::Case;

struct Look {
    C which = C::recording;
    bool open = false;
    bool callOver = false;
    double done = 0;
    bool night = false;
};

// The still clock's moment fourteen hours on: past midnight.
class NightClock final : public brx::Clock {
public:
    brx::Timestamp now() const override { return GalleryStillClock::shared().now() + 14 * 3600.0; }
    double continuousNow() const override { return 0; }
    void callAfter(double, QObject*, std::function<void()>) override {}

    static NightClock& shared() {
        static NightClock clock;
        return clock;
    }
};

brx::MeetingTurns liveTurns() {
    using brx::MeetingSpeaker;
    return {
        {MeetingSpeaker::them, 2, 6, QStringLiteral("Thanks for joining. Let's go over the launch plan first.")},
        {MeetingSpeaker::you, 7, 9, QStringLiteral("Sounds good. I have the numbers from last week.")},
        {MeetingSpeaker::them, 10, 14, QStringLiteral("Great, can you send them to Ana after the call?")},
    };
}

std::function<QVariantMap(QObject&)> panel(Look look) {
    return [look](QObject& owner) {
        auto* recorder = new MeetingRecorder(&owner);
        brx::Clock& clock = look.night ? static_cast<brx::Clock&>(NightClock::shared()) : GalleryStillClock::shared();
        const brx::Timestamp now = clock.now();
        MeetingRecorder::State s{look.which, QStringLiteral("Launch plan review"), now - 754};
        s.id = QStringLiteral("8c7f5a4e-3a39-4c5e-9a55-0b0a4d9a6c11");
        s.done = look.done;
        recorder->setState(s);
        recorder->setCallLooksOver(look.callOver);
        if (look.open) {
            recorder->setLiveTurns(liveTurns());
            recorder->setNotes(QStringLiteral("Send the numbers to Ana"));
        }
        auto* view = new brx::capture::NoteTakerView(*recorder, clock, &owner);
        view->setOpen(look.open);
        return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(static_cast<QObject*>(view))}};
    };
}

const char* kPanelQml = R"(Item {
    id: root
    property var view
    width: 412
    height: 340
    NoteTakerCard { anchors.fill: parent; view: root.view }
})";

const GalleryCases kCases{[] {
    const auto shown = [](const char* state, Look look) {
        return ComponentCase{QStringLiteral("NoteTaker"), QString::fromUtf8(state), {}, panel(look), QSize(444, 372),
                             galleryQml(kPanelQml)};
    };
    return std::vector<ComponentCase>{
        shown("recording", {C::recording}),
        shown("recordingOpen", {C::recording, true}),
        shown("callOver", {C::recording, false, true}),
        shown("writing", {C::writing, false, false, 0.2}),
        shown("writingAlmost", {C::writing, false, false, 0.95}),
        shown("ready", {C::ready}),
        shown("recordingOpenNight", {C::recording, true, false, 0, true}),
    };
}};

} // namespace notetakergallery
