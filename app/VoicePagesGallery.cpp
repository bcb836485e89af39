// The gallery's pictures of the Voice typing home: the page off, needing
// the microphone, downloading the speech model and ready; the user's words
// with their chips; the recent dictations under their day headings; and the
// demo of the introduction.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "windows/pages/PageBlocks.h"
#include "windows/pages/VoiceDemo.h"
#include "windows/pages/VoiceDictation.h"
#include "windows/pages/VoicePage.h"
#include "windows/pages/VoiceRecent.h"
#include "windows/pages/VoiceWords.h"

#include <QDateTime>
#include <functional>
#include <optional>
#include <vector>

namespace voicepagesgallery {

// The demo's clock in the pictures: standing at the point of the loop that
// reduce motion shows (the words written, the pill gone).
class DemoStillClock final : public brx::Clock {
public:
    // Both times are constants, so a tick gives the same frame however often or late it runs.
    brx::Timestamp now() const override { return brx::Timestamp{5.0}; }
    double continuousNow() const override { return 0; }
    // Drops the callback without running it. Nothing scheduled through this clock ever fires, so
    // the demo can't move on after the picture is set up.
    void callAfter(double, QObject*, std::function<void()>) override {}
};

// One clock for all the demos. It is static because setClock is given a reference, and the clock
// has to outlive the views that use it.
DemoStillClock& demoStill() {
    static DemoStillClock clock;
    return clock;
}

// Sets the preferences these pictures depend on instead of leaving them to the defaults. The model
// belongs to the owner.
brx::AppModel* voiceModel(QObject& owner) {
    auto* model = brx::newModel(&owner);
    coreState(*model).mutatePrefs([](brx::Preferences& p) {
        p.demoMode = false;
        p.glassSea = true;
        p.oneList = true;
    });
    return model;
}

// Without the flag, learned keeps its default. With it, the word gets a fixed time, which marks it
// as learned and not typed in by the user.
brx::DictationWord word(const char* heard, const char* write, bool learned = false) {
    brx::DictationWord w;
    w.heard = QString::fromUtf8(heard);
    w.write = QString::fromUtf8(write);
    if (learned)
        w.learned = brx::Timestamp{800000000};
    return w;
}

// Five entries but only three different spellings to write: kubectl twice, JSON once and Postgres
// twice. One of the kubectl entries is learned, so a mixed pair is in the picture as well. The
// words are stored before the state that reads them is built.
QVariantMap wordsFixture(QObject& owner) {
    brx::AppModel* model = voiceModel(owner);
    coreState(*model).mutatePrefs([](brx::Preferences& p) {
        p.dictationWords = {word("cube control", "kubectl"), word("cube cuddle", "kubectl", true),
                            word("jason", "JSON"), word("post gress", "Postgres"), word("postgress", "Postgres")};
    });
    auto* words = new brx::windows::VoiceWordsState(*model, &owner);
    words->setWrite(QStringLiteral("Ines"));
    words->openAdding(QStringLiteral("JSON"));
    return {{QStringLiteral("look"), QVariant::fromValue(new brx::windows::PageLookView(*model, &owner))},
            {QStringLiteral("words"), QVariant::fromValue(words)}};
}

// The item is 600 by 300 and its case asks for 632 by 332, so the picture has 32 to spare each
// way. The recent list and the demo below keep the same difference, so change an item's size
// together with its case's.
const char* kWordsQml = R"(Item {
    id: root
    property var look
    property var words
    width: 600
    height: 300
    VoiceWords { x: 16; y: 16; width: parent.width - 32; look: root.look; words: root.words }
})";

// Noon in the machine's own time zone. The Unix seconds differ from zone to zone, but the local
// hour doesn't, so "a few hours ago" stays on the same day and the day headings come out alike
// everywhere.
brx::Timestamp voiceNow() {
    const QDateTime noon(QDate(2026, 6, 10), QTime(12, 0));
    return brx::Timestamp::fromUnixSeconds(double(noon.toSecsSinceEpoch()));
}

// An entry made ago seconds before that noon.
brx::windows::DictationEntry dictated(double ago, const char* text) {
    return brx::windows::DictationEntry{voiceNow() - ago, QString::fromUtf8(text)};
}

// Every clock of the model at noon.
void atNoon(brx::AppModel& model) {
    coreState(model).exactNow = voiceNow();
    coreState(model).setShownNow(voiceNow());
    coreState(model).setNowMinute(voiceNow());
}

// Entries run from oldest to newest and fall on two days: 90000 and 87000 seconds back are
// yesterday at 11:00 and 11:50, the other three are today at 9:00, 11:45 and 11:58. The last one
// carries markup and an ampersand that must show as typed.
QVariantMap recentFixture(QObject& owner) {
    brx::AppModel* model = voiceModel(owner);
    atNoon(*model);
    auto* dictation = new brx::windows::Dictation(&owner);
    dictation->setHistory({dictated(86400 + 3600, "Thanks, that works for me. See you on Thursday."),
                           dictated(86400 + 600, "Can you send me the deck before the review?"),
                           dictated(3 * 3600, "Hi Ines, I wanted to follow up about the pilot."),
                           dictated(900, "Let's move the stand-up to ten tomorrow."),
                           dictated(120, "<b>not bold</b> & plain")});
    auto* recent = new brx::windows::VoiceRecentView(*model, *dictation, &owner);
    // Has to be replaced before copy() below, so that making the picture doesn't overwrite the
    // clipboard of whoever runs the gallery.
    recent->copyText = [](const QString&) {};
    // Hovers one row and copies another, so both row states show in one picture.
    recent->hover(1, true);
    recent->copy(0);
    return {{QStringLiteral("recent"), QVariant::fromValue(recent)}};
}

const char* kRecentQml = R"(Item {
    id: root
    property var recent
    width: 560
    height: 380
    VoiceRecent { x: 16; y: 8; width: parent.width - 32; recent: root.recent }
})";

enum class PageState { off, needsMic, downloading, ready };

// Builds the page for one state. The differences are all in the preferences, the device check, the
// fields and the history, and the rest is the same for the four pictures.
std::function<QVariantMap(QObject&)> pageFixture(PageState state) {
    return [state](QObject& owner) {
        brx::AppModel* model = voiceModel(owner);
        atNoon(*model);
        coreState(*model).mutatePrefs([state](brx::Preferences& p) {
            // On in three of the states. Off differs from them here and not in the microphone
            // fields, which say one is present.
            p.dictation = state != PageState::off;
            p.dictationsTyped = 1;
            p.dictationWords = {word("cube control", "kubectl"), word("jason", "JSON", true)};
        });
        auto* dictation = new brx::windows::Dictation(&owner);
        // Answers in place of the machine's real devices, and agrees with hasMicrophone below. If
        // the two differed, the page would be told both that there is a microphone and that there
        // is none.
        dictation->inputDeviceExists = [state] { return state != PageState::needsMic; };
        brx::windows::DictationFields f;
        f.hasMicrophone = state != PageState::needsMic;
        f.isListeningForKey = true;
        // Present and warm go together and are true only when ready. Downloading is told from off
        // by the preference and by its progress of 0.427, an uneven fraction that shows how the
        // percentage is rounded.
        f.modelIsPresent = state == PageState::ready;
        f.isWarm = state == PageState::ready;
        if (state == PageState::downloading)
            f.downloadProgress = 0.427;
        dictation->setFields(f);
        // Only the ready page has past dictations, both from the same day.
        if (state == PageState::ready)
            dictation->setHistory({dictated(3 * 3600, "Hi Ines, I wanted to follow up about the pilot."),
                                   dictated(900, "Let's move the stand-up to ten tomorrow.")});
        auto* page = new brx::windows::VoicePageView(*model, *dictation, &owner);
        // Answers that there is no licence file, so the page doesn't depend on what is on the
        // machine.
        page->licenceFile = [] { return std::optional<QString>(); };
        // The clock comes first, because the tick after it reads the time. The other way round,
        // the frame would come from the clock the demo had before.
        page->demo()->setClock(demoStill());
        page->demo()->tick();
        return QVariantMap{{QStringLiteral("page"), QVariant::fromValue(page)}};
    };
}

const char* kPageQml = R"(Item {
    id: root
    property var page
    width: 760
    height: 900
    VoiceTypingPage { anchors.fill: parent; page: root.page }
})";

// The demo alone, without a page or a model, stopped at the same frame as on the page.
QVariantMap demoFixture(QObject& owner) {
    auto* demo = new brx::windows::VoiceDemoView(&owner);
    demo->setClock(demoStill());
    demo->tick();
    return {{QStringLiteral("demo"), QVariant::fromValue(demo)}};
}

const char* kDemoQml = R"(Item {
    id: root
    property var demo
    width: 560
    height: 282
    VoiceDemo { x: 16; y: 16; width: parent.width - 32; demo: root.demo }
})";

// The page fixtures are made by calling pageFixture with a state, while the others are plain
// functions passed by name. The page cases use the item's full 760 by 900, with no extra room
// round it.
const GalleryCases kCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("VoiceWords"), QStringLiteral("chips"), {}, wordsFixture, QSize(632, 332),
         galleryQml(kWordsQml)},
        {QStringLiteral("VoiceRecent"), QStringLiteral("grouped"), {}, recentFixture, QSize(592, 412),
         galleryQml(kRecentQml)},
        {QStringLiteral("VoicePage"), QStringLiteral("off"), {}, pageFixture(PageState::off), QSize(760, 900),
         galleryQml(kPageQml)},
        {QStringLiteral("VoicePage"), QStringLiteral("needs-mic"), {}, pageFixture(PageState::needsMic),
         QSize(760, 900), galleryQml(kPageQml)},
        {QStringLiteral("VoicePage"), QStringLiteral("downloading"), {}, pageFixture(PageState::downloading),
         QSize(760, 900), galleryQml(kPageQml)},
        {QStringLiteral("VoicePage"), QStringLiteral("ready"), {}, pageFixture(PageState::ready), QSize(760, 900),
         galleryQml(kPageQml)},
        {QStringLiteral("VoiceDemo"), QStringLiteral("still"), {}, demoFixture, QSize(592, 314), galleryQml(kDemoQml)},
    };
}};

} // namespace voicepagesgallery
