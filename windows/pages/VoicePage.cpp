/*
 * Keeps the state of the voice typing page: one header status, the try-it text, the more menu and
 * the question before clearing. A change in the dictation or in the tracked settings asks
 * recomputeSoon_ for a recompute, which stores the status and emits changed(); QML then reads the
 * other properties again, and those work their answers out from the dictation and settings on the
 * spot. Menu picks come back as an index into menuActions(), so that one list decides both what is
 * shown and what a pick does. Switching on or off writes the setting first, then registers the hot
 * keys, then tells the dictation.
 */
#include "windows/pages/VoicePage.h"
#include "data/TrackUsage.h"

#include "foundation/Observation.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "platform/Clipboard.h"
#include "platform/LinkOpener.h"
#include "windows/pages/VoiceDemo.h"
#include "windows/pages/VoiceDictation.h"
#include "windows/pages/VoiceRecent.h"
#include "windows/pages/VoiceSetup.h"
#include "windows/pages/VoiceWords.h"

#include <QVariantMap>
#include <optional>
#include <vector>

namespace brx::windows {

// The order of the tests is the order of importance, as the first match wins. Without a microphone
// the sheet says so even during a download. Progress comes before failure, so a download under way
// shows its percentage: 0.427 gives "Getting speech · 42%".
DoorStatus voiceHeaderStatus(const DictationFields& fields) {
    if (!fields.hasMicrophone)
        return {QStringLiteral("Needs the microphone"), false};
    if (!fields.isListeningForKey)
        return {QStringLiteral("Needs Accessibility"), false};
    if (fields.downloadProgress)
        return {QStringLiteral("Getting speech · %1%").arg(wholePercent(*fields.downloadProgress)), false};
    if (setupFailed(fields))
        return {QStringLiteral("Download failed"), false};
    if (!fields.modelIsPresent)
        return {QStringLiteral("Needs speech"), false};
    if (!fields.isWarm)
        return {QStringLiteral("Warming up"), false};
    return {QStringLiteral("Ready"), true};
}

// Runs through the same order as voiceHeaderStatus but leaves out two of its cases. A failed
// download with no model present gets the "Get the speech model" hint, and an engine that is still
// warming up already gets the hold-key hint.
QString voiceTryHint(const DictationFields& fields, DictationHoldKey key) {
    if (!fields.hasMicrophone)
        return QStringLiteral("Allow the microphone above to try it");
    if (!fields.isListeningForKey)
        return QStringLiteral("Allow Accessibility above to try it");
    if (fields.downloadProgress)
        return QStringLiteral("Try it once the speech model is here");
    if (!fields.modelIsPresent)
        return QStringLiteral("Get the speech model above to try it");
    return QStringLiteral("Hold ") + holdKeyShortLabel(key) + QStringLiteral(" and say anything");
}

VoicePageView::VoicePageView(AppModel& model, Dictation& dictation, QObject* parent)
    : QObject(parent), model_(model), dictation_(dictation), look_(new PageLookView(model, this)),
      setup_(new VoiceSetupView(model, dictation, true, this)), words_(new VoiceWordsState(model, this)),
      recent_(new VoiceRecentView(model, dictation, this)), demo_(new VoiceDemoView(this)) {
    // These defaults are set before recompute() emits changed(), and a test can put its own
    // functions in their place after construction.
    licenceFile = installedSpeechLicences;
    copyText = [](const QString& text) { copyTextToClipboard(text); };
    openFile = [](const QString& path) { openOwnFile(path); };
    connect(&dictation_, &Dictation::changed, this, [this] { recomputeSoon_.ask(); });
    recompute();
}

VoicePageView::~VoicePageView() = default;

void VoicePageView::recompute() {
    // The value read is thrown away; reading it inside withTracking is what ties a change of the
    // settings to the next recompute. on() and hint() read the settings themselves and depend on
    // the changed() that follows.
    tracking_ = withTracking([&] { (void)coreState(model_).prefs(); }, [this] { recomputeSoon_.ask(); });
    status_ = voiceHeaderStatus(dictation_.fields());
    emit changed();
}

bool VoicePageView::on() const {
    return coreState(model_).prefs().dictation;
}

// Warmth is left out on purpose of the rule: once microphone, key watch and model are there the
// checklist goes, even while the status still says "Warming up".
bool VoicePageView::showsSetup() const {
    const DictationFields& f = dictation_.fields();
    return !(f.hasMicrophone && f.isListeningForKey && f.modelIsPresent);
}

void VoicePageView::setTryIt(const QString& text) {
    // An equal text stops here, so a field that writes back what it has just read sets off no
    // further changed().
    if (text == tryIt_)
        return;
    tryIt_ = text;
    emit changed();
}

QString VoicePageView::hint() const {
    return voiceTryHint(dictation_.fields(), coreState(model_).prefs().dictationKey);
}

// The position in this list is the menu index. With no history and no licence file the divider is
// 0 and turnOff is 1; with both present they are 3 and 4.
std::vector<VoicePageView::MenuAction> VoicePageView::menuActions() const {
    std::vector<MenuAction> out;
    if (!dictation_.history().empty()) {
        out.push_back(MenuAction::copyLast);
        out.push_back(MenuAction::clear);
    }
    // The function is tested before it is called, because calling an empty std::function throws.
    if (licenceFile && licenceFile())
        out.push_back(MenuAction::licences);
    out.push_back(MenuAction::divider);
    out.push_back(MenuAction::turnOff);
    return out;
}

QVariantList VoicePageView::menuItems() const {
    QVariantList out;
    for (MenuAction action : menuActions()) {
        QString title;
        switch (action) {
        case MenuAction::copyLast: title = QStringLiteral("Copy what you last said"); break;
        case MenuAction::clear: title = QStringLiteral("Clear recent…"); break;
        case MenuAction::licences: title = QStringLiteral("Speech model licenses"); break;
        // The divider keeps an empty title but still takes up a row, so QML's indexes match those
        // of menuActions().
        case MenuAction::divider: break;
        case MenuAction::turnOff: title = QStringLiteral("Turn off Voice typing"); break;
        }
        out.push_back(QVariantMap{{QStringLiteral("title"), title},
                                  {QStringLiteral("separator"), action == MenuAction::divider}});
    }
    return out;
}

void VoicePageView::setAskingClear(bool asking) {
    if (asking == askingClear_)
        return;
    askingClear_ = asking;
    emit changed();
}

// Registering the hot keys applies the setting to the dictation controller;
// the page's own view of it is told as well (it starts nothing twice).
void VoicePageView::turnOn() {
    // The setting has to change before registerHotKeys, which applies whatever the setting then
    // holds.
    changeVoiceSettings(model_, [](Preferences& p) { p.dictation = true; });
    registerHotKeys(model_);
    dictation_.applySetting(true);
    dictation_.refreshMicrophone();
    handOff(dictation_.getSpeechReady(), "getting speech ready");
    data::trackUsage(model_, QStringLiteral("product_turned_on"), {{QStringLiteral("product"), QStringLiteral("voice")}});
}

// Follows the order of turnOn: setting, hot keys, dictation.
void VoicePageView::turnOff() {
    changeVoiceSettings(model_, [](Preferences& p) { p.dictation = false; });
    registerHotKeys(model_);
    dictation_.applySetting(false);
}

void VoicePageView::chooseMenu(int index) {
    // The list is built again for the pick, so the index counts the rows of the menu as it is now,
    // divider included.
    const std::vector<MenuAction> actions = menuActions();
    if (index < 0 || index >= int(actions.size()))
        return;
    switch (actions[size_t(index)]) {
    case MenuAction::copyLast:
        // The history runs oldest to newest, so back() is the latest dictation; on an empty
        // history back() would be undefined, hence the test.
        if (!dictation_.history().empty() && copyText)
            copyText(dictation_.history().back().text);
        break;
    // Nothing is cleared yet: this only raises the question, and clearRecent() does the work once
    // the user confirms.
    case MenuAction::clear: setAskingClear(true); break;
    case MenuAction::licences:
        // The file is looked up again at the time of the pick, and opened only if the lookup is
        // set, finds a file and there is a function to open it.
        if (const std::optional<QString> file = licenceFile ? licenceFile() : std::nullopt; file && openFile)
            openFile(*file);
        break;
    case MenuAction::divider: break;
    case MenuAction::turnOff: turnOff(); break;
    }
}

void VoicePageView::clearRecent() {
    dictation_.clearHistory();
    setAskingClear(false);
}

void VoicePageView::back() { look_->backToToday(); }

} // namespace brx::windows
