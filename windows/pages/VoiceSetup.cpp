/*
 * Works out what voice typing still lacks and whether its engine is ready, and carries the page's
 * setting changes back to the model. The free functions turn the dictation's fields into checklist
 * steps and a readiness value; recompute() stores both and emits changed() whenever the dictation
 * or the tracked settings change. The key and switch properties are read straight from the
 * settings and share that signal. Going the other way, act() sends a row's button to the
 * dictation, while the key menu and switches go through changeVoiceSettings, which also asks for
 * the save.
 */
#include "windows/pages/VoiceSetup.h"

#include "foundation/APIError.h"
#include "foundation/Observation.h"
#include "model/AgentDecision.h"
#include "model/CoreState.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SettingsSave.h"
#include "model/TickGate.h"

#include <QVariantMap>
#include <cmath>
#include <functional>
#include <vector>

namespace brx::windows {

namespace {

// The menu order. keyLabels() and chooseKey() index this array, but chosenKey() returns the enum's
// own number, so a key's place here must equal its enum value or the menu marks the wrong key.
constexpr DictationHoldKey kHoldKeys[] = {DictationHoldKey::rightOption, DictationHoldKey::rightCommand,
                                          DictationHoldKey::rightControl};

VoiceSetupStep step(VoiceSetupStep::Kind kind, QString title, bool done) {
    VoiceSetupStep s;
    s.kind = kind;
    s.title = std::move(title);
    s.done = done;
    // Uses s.title because `title` has been moved from by now. The name is fixed here, so a title
    // changed afterwards would leave it behind.
    s.accessibleName = s.title + (done ? QStringLiteral(", done") : QStringLiteral(", needed"));
    return s;
}

} // namespace

int wholePercent(double fraction) {
    // NaN would pass through clamp unchanged, and converting it to int is undefined, so it has to
    // be caught first.
    if (!std::isfinite(fraction))
        return 0;
    // Rounding down keeps 100 for a fraction of 1 or more: 1.2 is clamped and gives 100, -0.5
    // gives 0.
    return int(std::floor(std::clamp(fraction, 0.0, 1.0) * 100));
}

// The steps come in a fixed order, but row numbers depend on `typing`: the speech model is row 2
// with the Accessibility step and row 1 without it. Code that handles a row must therefore go by
// its kind.
std::vector<VoiceSetupStep> voiceSetupSteps(const DictationFields& fields, bool typing) {
    using Kind = VoiceSetupStep::Kind;
    std::vector<VoiceSetupStep> steps;
    // Nothing to allow here: the button looks for an input device again.
    VoiceSetupStep mic = step(Kind::microphone, QStringLiteral("Microphone"), fields.hasMicrophone);
    if (!mic.done)
        mic.button = QStringLiteral("Check again");
    steps.push_back(mic);

    if (typing) {
        VoiceSetupStep keys = step(Kind::accessibility, QStringLiteral("Accessibility"), fields.isListeningForKey);
        // On Wayland the step gets a note in place of a button, since allowing something wouldn't
        // help there; without a button act() ignores the row.
        if (!keys.done && fields.onWayland)
            keys.note = QStringLiteral("Voice typing needs an X11 session: it can't type into other apps here.");
        else if (!keys.done)
            keys.button = QStringLiteral("Allow");
        steps.push_back(keys);
    }

    // The title is chosen before step() runs because the accessible name is made from it:
    // "Downloading the speech model, needed".
    const bool downloading = fields.downloadProgress.has_value();
    VoiceSetupStep model =
        step(Kind::speechModel,
             downloading ? QStringLiteral("Downloading the speech model") : QStringLiteral("Speech model"),
             fields.modelIsPresent);
    if (!model.done && downloading) {
        model.downloading = true;
        // The bar keeps the exact fraction while the text is rounded down: 0.427 draws 0.427 and
        // reads "42%". A progress that isn't finite gives an empty bar and "0%".
        model.progress = std::isfinite(*fields.downloadProgress) ? std::clamp(*fields.downloadProgress, 0.0, 1.0) : 0;
        model.percent = QString::number(wholePercent(*fields.downloadProgress)) + QLatin1Char('%');
    } else if (!model.done) {
        // Reached only when no download is under way, so the row offers no second start during
        // one.
        model.button = setupFailed(fields) ? QStringLiteral("Try again") : QStringLiteral("Get");
    }
    steps.push_back(model);
    return steps;
}

VoiceReadiness voiceReadiness(const DictationFields& fields, qint64 dictationsTyped) {
    // Anything missing, or a download under way, hides the line and leaves the checklist to
    // explain.
    if (fields.downloadProgress || !fields.modelIsPresent || !fields.hasMicrophone || !fields.isListeningForKey)
        return VoiceReadiness::none;
    // Comes before the count, so a cold engine shows the warming line even to someone with 50
    // dictations behind them.
    if (!fields.isWarm)
        return VoiceReadiness::warming;
    // The count is of dictations already typed: 0, 1 and 2 still show the ready line, 3 ends it.
    return dictationsTyped < 3 ? VoiceReadiness::ready : VoiceReadiness::none;
}

// The shared way to change a setting for this view and the page's on and off switch. Changing the
// settings elsewhere without saveSettingsSoon would skip the request to save them.
void changeVoiceSettings(AppModel& model, const std::function<void(Preferences&)>& change) {
    coreState(model).mutatePrefs(change);
    saveSettingsSoon(model);
}

VoiceSetupView::VoiceSetupView(AppModel& model, Dictation& dictation, bool typing, QObject* parent)
    : QObject(parent), model_(model), dictation_(dictation), typing_(typing) {
    connect(&dictation_, &Dictation::changed, this, [this] { recomputeSoon_.ask(); });
    recompute();
}

VoiceSetupView::~VoiceSetupView() = default;

void VoiceSetupView::recompute() {
    qint64 typed = 0;
    // Only the settings are tracked here; the dictation's fields report their changes through
    // Dictation::changed, connected in the constructor. Both routes end in recomputeSoon_.
    tracking_ = withTracking([&] { typed = coreState(model_).prefs().dictationsTyped; },
                             [this] { recomputeSoon_.ask(); });
    steps_ = voiceSetupSteps(dictation_.fields(), typing_);
    readiness_ = voiceReadiness(dictation_.fields(), typed);
    emit changed();
}

// The kind isn't passed to QML, which names a step by its row alone; act() finds the kind again in
// steps_.
QVariantList VoiceSetupView::steps() const {
    QVariantList out;
    for (const VoiceSetupStep& s : steps_)
        out.push_back(QVariantMap{{QStringLiteral("title"), s.title},
                                  {QStringLiteral("done"), s.done},
                                  {QStringLiteral("button"), s.button},
                                  {QStringLiteral("note"), s.note},
                                  {QStringLiteral("downloading"), s.downloading},
                                  {QStringLiteral("progress"), s.progress},
                                  {QStringLiteral("percent"), s.percent},
                                  {QStringLiteral("accessibleName"), s.accessibleName}});
    return out;
}

QString VoiceSetupView::readinessTitle() const {
    switch (readiness_) {
    case VoiceReadiness::warming: return QStringLiteral("Almost ready");
    case VoiceReadiness::ready: return QStringLiteral("Ready to use");
    case VoiceReadiness::none: break;
    }
    return {};
}

QString VoiceSetupView::readinessNote() const {
    switch (readiness_) {
    case VoiceReadiness::warming:
        return QStringLiteral("Getting the speech model ready on this computer. This takes a few seconds.");
    case VoiceReadiness::ready:
        return QStringLiteral("The first few times can take a moment longer while it warms up. Try it below.");
    case VoiceReadiness::none: break;
    }
    return {};
}

QString VoiceSetupView::keyCapLabel() const {
    return holdKeyShortLabel(coreState(model_).prefs().dictationKey);
}

QStringList VoiceSetupView::keyLabels() {
    QStringList out;
    for (DictationHoldKey key : kHoldKeys)
        out.push_back(holdKeyLongLabel(key));
    return out;
}

int VoiceSetupView::chosenKey() const {
    // The enum value serves directly as the menu index, which holds as long as kHoldKeys lists the
    // keys in enum order.
    return int(coreState(model_).prefs().dictationKey);
}

QString VoiceSetupView::handsFreeHelp() const {
    // Built from the current key's label, so the help names the new key after a change.
    return QStringLiteral("Double-tap ") + keyCapLabel() +
           QStringLiteral(" to talk without holding it, and tap it again when you're done. Say “new line” or “new "
                          "paragraph” to start one.");
}

bool VoiceSetupView::avoidsBluetooth() const {
    return coreState(model_).prefs().dictationAvoidsBluetooth;
}
bool VoiceSetupView::softSounds() const {
    return coreState(model_).prefs().softSounds;
}

void VoiceSetupView::act(int row) {
    // An empty button means there is nothing to do: the step is done, the model is downloading, or
    // the session is Wayland. A row out of range is ignored as well.
    if (row < 0 || row >= int(steps_.size()) || steps_[size_t(row)].button.isEmpty())
        return;
    // Goes by kind and not by row number, as rows shift when the Accessibility step is left out.
    switch (steps_[size_t(row)].kind) {
    case VoiceSetupStep::Kind::microphone: dictation_.askForMicrophone(); break;
    case VoiceSetupStep::Kind::accessibility: dictation_.askForAccessibility(); break;
    case VoiceSetupStep::Kind::speechModel: handOff(dictation_.getSpeechReady(), "getting speech ready"); break;
    }
}

void VoiceSetupView::chooseKey(int index) {
    // Indexes 0 to 2 name a key; anything else, such as -1 for no choice, leaves the setting
    // alone.
    if (index < 0 || index >= int(std::size(kHoldKeys)))
        return;
    changeVoiceSettings(model_, [&](Preferences& p) { p.dictationKey = kHoldKeys[index]; });
}

void VoiceSetupView::setAvoidsBluetooth(bool on) {
    changeVoiceSettings(model_, [&](Preferences& p) { p.dictationAvoidsBluetooth = on; });
}

void VoiceSetupView::setSoftSounds(bool on) {
    changeVoiceSettings(model_, [&](Preferences& p) { p.softSounds = on; });
}

void VoiceSetupView::refreshMicrophone() { dictation_.refreshMicrophone(); }

} // namespace brx::windows
