/*
 * Turns the voice preferences of the model and the live state of Dictation into the labels, flags
 * and status lines of the settings rows, worked out anew at each read. follow() ties both sources
 * to the one changed signal, so any change makes the views read every row again. Either source may
 * be null, and the getters then answer off or empty. setSwitch goes the other way: it stores the
 * preference, registers the hot keys where needed and then gets speech ready. Until setView or
 * setModel supplies a model, the switches change nothing.
 */
#include "windows/DictationSettings.h"

#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "platform/Clipboard.h"
#include "platform/LinkOpener.h"
#include "windows/pages/ProductHomes.h"
#include "windows/pages/VoiceDictation.h"
#include "windows/pages/VoiceSetup.h"
#include <optional>

namespace brx::windows {

// The three seams get their working defaults here, so a test has to replace them after
// construction. Their callers check for an empty function first.
DictationSettingsView::DictationSettingsView(QObject* parent) : QObject(parent) {
    licenceFile = installedSpeechLicences;
    openFile = [](const QString& path) { openOwnFile(path); };
    copyText = [](const QString& text) { copyTextToClipboard(text); };
}

DictationSettingsView::~DictationSettingsView() = default;

void DictationSettingsView::setView(SettingsView* view) {
    // Setting the same view again keeps the connections and emits nothing. A null view drops the
    // model but still follows the shared dictation.
    if (view == view_) return;
    view_ = view;
    follow(view ? &view->model() : nullptr, &Dictation::shared());
}

void DictationSettingsView::setModel(AppModel& model, Dictation& dictation) { follow(&model, &dictation); }

void DictationSettingsView::follow(AppModel* model, Dictation* dictation) {
    // The old connections go first; otherwise a former model would still trigger changed, and
    // following the same one twice would emit it twice.
    for (const QMetaObject::Connection& c : watching_) disconnect(c);
    watching_.clear();
    model_ = model;
    dictation_ = dictation;
    const auto again = [this] { emit changed(); };
    if (model_) watching_.push_back(connect(&coreState(*model_), &CoreState::prefsChanged, this, again));
    if (dictation_) watching_.push_back(connect(dictation_, &Dictation::changed, this, again));
    // Emitted even when both sources are null, so that rows drawn from the former ones are
    // cleared.
    emit changed();
}

DictationHoldKey DictationSettingsView::holdKey() const {
    // Without a model the label still needs a key to name, so right Control stands in.
    return model_ ? coreState(*model_).prefs().dictationKey : DictationHoldKey::rightControl;
}

std::optional<QString> DictationSettingsView::setupNote() const {
    return dictation_ ? dictation_->fields().setupNote : std::nullopt;
}

QVariantMap DictationSettingsView::texts() const {
    // The key's name is part of the switch label, which is why the texts have to be read again
    // when the preferences change.
    const QString key = holdKeyLongLabel(holdKey());
    return {
        {QStringLiteral("dictation"), QStringLiteral("Hold ") + key + QStringLiteral(" in any app, speak, and let go")},
        {QStringLiteral("dictationHelp"),
         QStringLiteral("Your voice is turned into words on this computer and isn't kept, then they're "
                        "typed where you are. English for now.")},
        {QStringLiteral("avoidsBluetooth"), QStringLiteral("Use this computer's microphone, not Bluetooth headphones")},
        {QStringLiteral("avoidsBluetoothHelp"),
         QStringLiteral("Headphones like AirPods switch to call quality while their microphone is on, which is slower "
                        "to start and harder to understand.")},
        {QStringLiteral("learnsFixes"), QStringLiteral("Learn a word when you fix it")},
        {QStringLiteral("learnsFixesHelp"),
         QStringLiteral("Type over a word voice typing got wrong, and it's added to your words, "
                        "with Undo. It reads the box you dictated into for a minute, on this computer.")},
        {QStringLiteral("licences"), QStringLiteral("Speech model licenses")},
        {QStringLiteral("meetingNotes"), QStringLiteral("Offer to take notes when a call starts")},
        {QStringLiteral("meetingNotesHelp"),
         QStringLiteral("Nothing records until you press Start notes. Your call becomes words on "
                        "this computer, and the sound is deleted.")},
        {QStringLiteral("copyLast"), QStringLiteral("Copy what you last said")},
        {QStringLiteral("clearRecent"), QStringLiteral("Clear recent")},
    };
}

bool DictationSettingsView::dictationOn() const {
    return model_ && coreState(*model_).prefs().dictation;
}

// The setup note wins over the ready line, which needs both the key watch and the speech model. If
// either is missing the result is empty and statusButton() offers the next step, so at most one of
// the two has text.
QString DictationSettingsView::status() const {
    if (!dictationOn() || !dictation_) return {};
    if (const std::optional<QString> note = setupNote()) return *note;
    const DictationFields& f = dictation_->fields();
    if (f.isListeningForKey && f.modelIsPresent)
        return QStringLiteral("Ready. Hold ") + holdKeyLongLabel(holdKey()) +
               QStringLiteral(" and speak, or double-tap it for hands-free.");
    return {};
}

QString DictationSettingsView::statusButton() const {
    if (!dictationOn() || !dictation_ || setupNote()) return {};
    const DictationFields& f = dictation_->fields();
    // The key watch is tested first: with neither watch nor model the button offers to start
    // watching, and only a watched key without a model leads to "Get the speech model…".
    if (f.isListeningForKey) return f.modelIsPresent ? QString() : QStringLiteral("Get the speech model\u2026");
    return QStringLiteral("Start watching the key\u2026");
}

bool DictationSettingsView::avoidsBluetooth() const {
    return model_ && coreState(*model_).prefs().dictationAvoidsBluetooth;
}

bool DictationSettingsView::learnsFixes() const {
    return model_ && coreState(*model_).prefs().dictationLearnsFixes;
}

// The seam is asked at each read, so the row shows only while it returns a file.
bool DictationSettingsView::licencesShown() const { return dictationOn() && licenceFile && licenceFile(); }

bool DictationSettingsView::callNotesShown() const { return model_ && meetingNotesPreview(*model_); }

bool DictationSettingsView::meetingNotes() const {
    return model_ && coreState(*model_).prefs().meetingNotes;
}

QString DictationSettingsView::callNotesNote() const {
    // While voice typing is on, status() already shows the setup note; leaving it out here keeps
    // it from appearing twice.
    if (!callNotesShown() || !meetingNotes() || dictationOn()) return {};
    return setupNote().value_or(QString());
}

bool DictationSettingsView::historyShown() const { return dictation_ && !dictation_->history().empty(); }

// Each branch compares with the stored value first, so flipping a switch to what it already is
// writes nothing and prepares nothing. An unknown key also falls through to the signal at the end.
void DictationSettingsView::setSwitch(const QString& key, bool on) {
    if (!model_) return;
    const Preferences& p = coreState(*model_).prefs();
    if (key == u"dictation" && p.dictation != on) {
        // The order matters: registerHotKeys receives only the model, so the new value must be
        // stored before it runs. Dictation is then told of the setting, and speech is prepared
        // last, only when switching on.
        changeVoiceSettings(*model_, [on](Preferences& q) { q.dictation = on; });
        registerHotKeys(*model_);
        if (dictation_) dictation_->applySetting(on);
        if (on) getReady(true);
    } else if (key == u"meetingNotes" && p.meetingNotes != on) {
        changeVoiceSettings(*model_, [on](Preferences& q) { q.meetingNotes = on; });
        registerHotKeys(*model_);
        // Call notes type nothing into other apps, so this passes false and skips the
        // accessibility request.
        if (on) getReady(false);
    } else if (key == u"avoidsBluetooth" && p.dictationAvoidsBluetooth != on) {
        // This switch and learnsFixes need no step here beyond storing the preference.
        changeVoiceSettings(*model_, [on](Preferences& q) { q.dictationAvoidsBluetooth = on; });
    } else if (key == u"learnsFixes" && p.dictationLearnsFixes != on) {
        changeVoiceSettings(*model_, [on](Preferences& q) { q.dictationLearnsFixes = on; });
    }
    // A refused or equal change springs back.
    emit changed();
}

// The status button shows only while voice typing is on, so this takes the full path,
// accessibility included.
void DictationSettingsView::setUp() { getReady(true); }

// Dictation needs the microphone, the hold key's watch and the speech model;
// call notes the microphone and the model.
void DictationSettingsView::getReady(bool forTyping) {
    if (!dictation_) return;
    if (forTyping) dictation_->askForAccessibility();
    dictation_->refreshMicrophone();
    // The work is handed off and its outcome is not used here; the rows read dictation's state
    // again when its changed signal arrives.
    handOff(dictation_->getSpeechReady(), "getting speech ready");
}

void DictationSettingsView::openLicences() {
    // The file is looked up again at the click, so if it is gone by then nothing opens.
    if (const std::optional<QString> file = licenceFile ? licenceFile() : std::nullopt; file && openFile)
        openFile(*file);
}

void DictationSettingsView::copyLast() {
    // The empty test must come before back(), which is undefined on an empty history. The last
    // entry counts as the latest dictation.
    if (dictation_ && !dictation_->history().empty() && copyText) copyText(dictation_->history().back().text);
}

void DictationSettingsView::clearRecent() {
    if (dictation_) dictation_->clearHistory();
}

} // namespace brx::windows
