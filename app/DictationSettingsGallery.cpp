// The gallery's pictures of the voice typing rows of the General tab:
// ready with a recent dictation and the licences, on without the speech
// model, and the call notes rows with voice typing off while speech gets
// ready.

#include "app/GalleryDefaults.h"
#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "foundation/Timestamp.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/records/CardWork.h"
#include "speech/SpeechWording.h"
#include "state/Preferences.h"
#include "windows/DictationSettings.h"
#include "windows/pages/ProductHomes.h"
#include "windows/pages/VoiceDictation.h"
#include <functional>
#include <optional>
#include <vector>

namespace dictationsettingsgallery {

// What sets the three pictures apart. Voice typing is on in the first two, which differ in whether
// the speech model is there; the third turns it off and the call notes on.
enum class State { ready, noModel, callNotes };


std::function<QVariantMap(QObject&)> rowsFixture(State state) {
    return [state](QObject& owner) {
        // Parented to the owner instead of being a local, because the environment takes the
        // address of its member and the model goes on after this function returns.
        auto* defaults = new GalleryDefaults(&owner);
        // The preview key is set before the model is created, so the call notes rows are already
        // allowed when the model first looks at its defaults.
        if (state == State::callNotes)
            defaults->defaults.set(QString::fromLatin1(brx::windows::kMeetingNotesPreviewKey), true);
        brx::AppModelEnv env;
        env.defaults = &defaults->defaults;
        auto* model = brx::newModel(env, &owner);
        // Saving is stopped before the preferences are changed, so the change below already
        // happens with saving off.
        coreState(*model).savingStopped = true;
        // The two switches are opposites: dictation is on for ready and noModel, meeting notes for
        // callNotes, and no picture has both.
        coreState(*model).mutatePrefs([state](brx::Preferences& p) {
            p.demoMode = false;
            p.dictation = state != State::callNotes;
            p.meetingNotes = state == State::callNotes;
            p.dictationKey = brx::DictationHoldKey::rightControl;
        });
        auto* dictation = new brx::windows::Dictation(&owner);
        brx::windows::DictationFields f;
        f.hasMicrophone = true;
        // Follows the dictation preference set above, so that the rows don't show a key being
        // listened for while voice typing is off.
        f.isListeningForKey = state != State::callNotes;
        // True for ready alone. Both other states lack the model, but only callNotes adds the note
        // that explains it, so noModel shows the rows without that note.
        f.modelIsPresent = state == State::ready;
        if (state == State::callNotes) f.setupNote = brx::speech::speechModelMissingNote();
        dictation->setFields(f);
        // Only the ready picture gets a history, with a single entry, so the others show the rows
        // with no recent dictation.
        if (state == State::ready)
            dictation->setHistory({{brx::Timestamp::now(), QStringLiteral("Let's move the stand-up to ten tomorrow.")}});
        auto* rows = new brx::windows::DictationSettingsView(&owner);
        // Set before setModel, so the answer is available when the rows are first filled. No path
        // means no licences to show, as in the two states without the model.
        rows->licenceFile = [state] {
            return state == State::ready ? std::optional<QString>(QStringLiteral("/nonexistent/SpeechNotices.txt"))
                                         : std::nullopt;
        };
        rows->setModel(*model, *dictation);
        return QVariantMap{{QStringLiteral("rows"), QVariant::fromValue(rows)}};
    };
}

// The item is 32 smaller each way than the 520 by 260 of the cases, and the rows sit 16 in from
// its left, right and top.
const char* kRowsQml = R"(Item {
    id: root
    property var rows
    width: 488
    height: 228
    DictationSettings { x: 16; y: 16; width: parent.width - 32; rows: root.rows }
})";

// The three cases share one size and one QML text, so the pictures can be compared side by side
// and differ only by what rowsFixture puts into the model.
const GalleryCases kCases{[] {
    const QSize size(520, 260);
    return std::vector<ComponentCase>{
        {QStringLiteral("DictationSettings"), QStringLiteral("ready"), {}, rowsFixture(State::ready), size,
         galleryQml(kRowsQml)},
        {QStringLiteral("DictationSettings"), QStringLiteral("noModel"), {}, rowsFixture(State::noModel), size,
         galleryQml(kRowsQml)},
        {QStringLiteral("DictationSettings"), QStringLiteral("callNotes"), {}, rowsFixture(State::callNotes), size,
         galleryQml(kRowsQml)},
    };
}};

} // namespace dictationsettingsgallery
