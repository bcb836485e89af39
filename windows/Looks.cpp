/*
 * Holds the words of the look switches, the rules for when each can be changed, and the rows built
 * from both. The preferences pass through lookSwitchOn and one of two sets of rules, the simple
 * look's or the other, into one map per switch. A flip comes back by its key, is checked against
 * the rule that drew the row, and is stored through mutatePrefs. The draft model field works
 * beside them and picks one of two settings by whether an Anthropic key is stored.
 */
#include "windows/Looks.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "state/Preferences.h"
#include "ui/ShowMainWindow.h"
#include "windows/OwnKeys.h"

#include <algorithm>
#include <optional>

namespace brx::windows {

namespace {

struct LookSwitchFace {
    const char* key;
    const char* title;
    const char* detail;
    const char* help;
};

// The enum's value is the index into the table, so the rows must stand in the order of LookSwitch,
// one for each value: oneList is 3 and takes the fourth row. A switch added or moved in the enum
// needs the same change here, or its key would come with another switch's words. The table is
// static, so the reference stays valid after the call.
const LookSwitchFace& faceOf(LookSwitch which) {
    static const LookSwitchFace faces[] = {
        {"todoMode", "To-do mode", "Just your to-do list: everything you need to do today, from every source.",
         "The window as one list of what you need to do today. Turn it off for the app as it was"},
        {"glassSea", "Use Glass sea", "",
         "The window as frosted glass over a sky and sea that follow the day. Off, the window is paper panes under "
         "the sky"},
        {"quickFirstRun", "Try the quick first run", "",
         "A preview: the welcome tour as four pages, from Gmail to your first real card to Today. Show it to see it "
         "now"},
        {"oneList", "Try the one-list window", "",
         "A preview: Today as the one home, with email, meetings and agents as chips over the list, and voice typing "
         "and Heads-up as tools in the sidebar"},
        {"classicLook", "Use the classic look", "",
         "Cards that open in place in the list, each with its buttons on it, and the whole list in the tray "
         "panel"},
        {"simpleWindow", "Use the simple look", "",
         "Two plain panes: one-line rows beside the open item, with its own welcome tour, Settings and "
         "notifications"},
        {"previousItemView", "Use the previous item view", "",
         "The open item as a card beside the list, its actions under \u22ef, in place of the item panel with who "
         "it's from above it and every action on a button"},
        {"gamePlan", "Try the game plan", "",
         "A preview: what needs you in the order to do it, with each meeting holding everything for it"},
        {"workstreams", "Try workstreams", "",
         "A preview: your work grouped by what it's for (a customer's pilot, a hire, a fundraise), learning from "
         "every fix"},
        {"showReasoning", "Show Brenvix's reasoning on cards", "",
         "Show the scores behind each card, like urgency and effort"},
    };
    return faces[std::size_t(which)];
}

// The simple look's wording, where it differs.
const char* simpleHelpOf(LookSwitch which) {
    switch (which) {
    case LookSwitch::classicLook: return "The list and its cards as they were before October's redesign";
    case LookSwitch::simpleWindow:
        return "The window as one list beside the open item, with its own welcome tour, Settings and notifications, "
               "as it was on November 3";
    case LookSwitch::previousItemView:
        return "The open item as it was before November 3, without the panel that has who it's from in the sky above "
               "it and every action on a button";
    case LookSwitch::workstreams:
        return "A preview: your work grouped by what it's for (a customer's pilot, a hire, a fundraise), kept by "
               "Brenvix, learning from every fix";
    case LookSwitch::glassSea:
        return "The window as glass over a living sky and sea that goes out as you keep your promises. Off, the "
               "window as it was before 0.1.71";
    // The others share their help with the full list, so a new switch needs a case here only when
    // its words differ.
    default: return faceOf(which).help;
    }
}

// Whether Glass sea is in force, which is more than its switch being on: with glassSea and
// simpleWindow both true this is false, while lookSwitchOn still gives true for glassSea.
bool usesGlassSea(const Preferences& p) { return p.glassSea && !p.simpleWindow && !p.classicLook; }

} // namespace

QString lookSwitchKey(LookSwitch which) { return QString::fromLatin1(faceOf(which).key); }

// An unknown key gives nullopt, so text from QML never becomes an index into the table. The match
// is exact, upper and lower case included.
std::optional<LookSwitch> lookSwitchNamed(const QString& key) {
    for (const LookSwitch which : kLookSwitches)
        if (key == QLatin1String(faceOf(which).key))
            return which;
    return std::nullopt;
}

// Gives the stored setting, whether or not another look overrides it at the moment.
bool lookSwitchOn(const Preferences& p, LookSwitch which) {
    switch (which) {
    case LookSwitch::todoMode: return p.todoMode;
    case LookSwitch::glassSea: return p.glassSea;
    case LookSwitch::quickFirstRun: return p.quickFirstRun;
    case LookSwitch::oneList: return p.oneList;
    case LookSwitch::classicLook: return p.classicLook;
    case LookSwitch::simpleWindow: return p.simpleWindow;
    case LookSwitch::previousItemView: return p.previousItemViewChoice.value_or(false);
    case LookSwitch::gamePlan: return p.gamePlan;
    case LookSwitch::workstreams: return p.workstreams;
    case LookSwitch::showReasoning: return p.showReasoning;
    }
    return false;
}

// With simpleWindow and glassSea both stored as true, glassSea cannot be changed, and neither can
// oneList, since usesGlassSea is false; gamePlan still can, as it asks only about the classic
// look. The classic look's own switch falls to the default, so the way out of it stays open.
bool lookSwitchEnabled(const Preferences& p, LookSwitch which) {
    switch (which) {
    case LookSwitch::glassSea: return !p.classicLook && !p.simpleWindow;
    case LookSwitch::oneList: return usesGlassSea(p);
    case LookSwitch::simpleWindow:
    case LookSwitch::gamePlan:
    case LookSwitch::workstreams: return !p.classicLook;
    default: return true;
    }
}

// A switch named here is both indented in the simple look and held to the stricter rule of
// simpleLookSwitchEnabled. The quick first run is not named, though its help calls it a preview:
// kSimpleLookSwitches has no row for it.
bool isLookPreview(LookSwitch which) {
    return which == LookSwitch::gamePlan || which == LookSwitch::workstreams || which == LookSwitch::glassSea ||
           which == LookSwitch::oneList;
}

// Stricter than lookSwitchEnabled for the game plan and workstreams, which here need the simple
// look off as well. With simpleWindow on, all four previews are fixed; with both looks off and
// glassSea off, only oneList is.
bool simpleLookSwitchEnabled(const Preferences& p, LookSwitch which) {
    if (which == LookSwitch::simpleWindow)
        return !p.classicLook;
    if (!isLookPreview(which))
        return true;
    return !p.classicLook && !p.simpleWindow && (which != LookSwitch::oneList || p.glassSea);
}

// Writes one setting and leaves the rest alone, so a look that was overridden keeps its value:
// turning the classic look off puts a stored Glass sea back in force, unless the simple look is
// on. It does not ask whether the switch can be changed; setSwitch does that first.
void setLookSwitch(Preferences& p, LookSwitch which, bool on) {
    switch (which) {
    case LookSwitch::todoMode: p.todoMode = on; break;
    case LookSwitch::glassSea: p.glassSea = on; break;
    case LookSwitch::quickFirstRun: p.quickFirstRun = on; break;
    case LookSwitch::oneList: p.oneList = on; break;
    case LookSwitch::classicLook: p.classicLook = on; break;
    case LookSwitch::simpleWindow: p.simpleWindow = on; break;
    case LookSwitch::previousItemView: p.previousItemViewChoice = on; break;
    case LookSwitch::gamePlan: p.gamePlan = on; break;
    case LookSwitch::workstreams: p.workstreams = on; break;
    case LookSwitch::showReasoning: p.showReasoning = on; break;
    }
}

LooksRows::LooksRows(QObject* parent)
    : SettingsSectionModel(parent), openWindow_([](const QString& id) { openKeptWindow(id); }) {}

void LooksRows::watch(AppModel& model) {
    follow(&coreState(model), &CoreState::prefsChanged);
    // The field follows the stored Anthropic key, not what is being typed.
    follow(&sourcesState(model), &SourcesState::secretsChanged);
}

// Builds the rows anew at each read. Both branches must fill the same eight keys, since the view
// reads either list in the same way.
QVariantList LooksRows::switches() const {
    QVariantList rows;
    if (!model_)
        return rows;
    const Preferences& p = coreState(*model_).prefs();
    if (simpleLook()) {
        for (const LookSwitch which : kSimpleLookSwitches) {
            const LookSwitchFace& face = faceOf(which);
            rows.append(QVariantMap{
                {QStringLiteral("key"), QString::fromLatin1(face.key)},
                {QStringLiteral("title"), QString::fromUtf8(face.title)},
                {QStringLiteral("detail"), QString::fromUtf8(face.detail)},
                {QStringLiteral("help"), QString::fromUtf8(simpleHelpOf(which))},
                {QStringLiteral("on"), lookSwitchOn(p, which)},
                {QStringLiteral("enabled"), simpleLookSwitchEnabled(p, which)},
                {QStringLiteral("showIt"), false},
                {QStringLiteral("indent"), isLookPreview(which) ? previewIndent() : 0},
            });
        }
        return rows;
    }
    for (const LookSwitch which : kLookSwitches) {
        const LookSwitchFace& face = faceOf(which);
        const bool enabled = lookSwitchEnabled(p, which);
        QString help = QString::fromUtf8(face.help);
        // Says why the switch is fixed. The word "below" holds because kLookSwitches puts the
        // classic and the simple look after Glass sea; a new order there needs new words here.
        if (which == LookSwitch::glassSea && !enabled)
            help = QStringLiteral("Another look is on below: turn it off to use Glass sea");
        rows.append(QVariantMap{
            {QStringLiteral("key"), QString::fromLatin1(face.key)},
            {QStringLiteral("title"), QString::fromUtf8(face.title)},
            {QStringLiteral("detail"), QString::fromUtf8(face.detail)},
            {QStringLiteral("help"), help},
            {QStringLiteral("on"), lookSwitchOn(p, which)},
            {QStringLiteral("enabled"), enabled},
            {QStringLiteral("showIt"), which == LookSwitch::quickFirstRun},
            {QStringLiteral("indent"), 0},
        });
    }
    return rows;
}

QString LooksRows::showItHelp() const {
    return QStringLiteral("Open the welcome tour in its own window, as Show the welcome tour again on General does");
}

// No model, no stored key and an empty key all count as no, which leads to the OpenAI label.
bool LooksRows::draftsWithClaude() const {
    return model_ && !secret(*model_, QStringLiteral("anthropic_api_key")).value_or(QString()).isEmpty();
}

QString LooksRows::draftModelLabel() const {
    return draftsWithClaude() ? QStringLiteral("Draft model (Claude)") : QStringLiteral("Draft model (OpenAI)");
}

// The label, this text and setDraftModel all ask draftsWithClaude, so the field shows and stores
// the setting of the model that its label names.
QString LooksRows::draftModel() const {
    if (!model_)
        return {};
    const Preferences& p = coreState(*model_).prefs();
    return draftsWithClaude() ? p.draftModel : p.openAIDraftModel;
}

int LooksRows::draftModelAfter() const { return int(KeyField::anthropic); }

void LooksRows::setSwitch(const QString& key, bool on) {
    const std::optional<LookSwitch> which = lookSwitchNamed(key);
    // Reads *which without a test, so the condition below must ask for which first: its && stops
    // before this call when the key is unknown.
    const auto enabled = [&](const Preferences& p) {
        if (!simpleLook())
            return lookSwitchEnabled(p, *which);
        // The search refuses a switch that has no row in the simple look. For quickFirstRun
        // simpleLookSwitchEnabled alone would say true.
        return std::ranges::find(kSimpleLookSwitches, *which) != kSimpleLookSwitches.end() &&
               simpleLookSwitchEnabled(p, *which);
    };
    if (model_ && which && enabled(coreState(*model_).prefs()))
        coreState(*model_).mutatePrefs([&](Preferences& p) { setLookSwitch(p, *which, on); });
    // A refused or equal change springs back.
    emit changed();
}

void LooksRows::setDraftModel(const QString& text) {
    if (!model_)
        return;
    // Settled before the change, so the text goes to one setting only. The other model's setting
    // keeps its text and shows again once the key is added or removed.
    const bool claude = draftsWithClaude();
    coreState(*model_).mutatePrefs(
        [&](Preferences& p) { (claude ? p.draftModel : p.openAIDraftModel) = text; });
}

void LooksRows::openWelcomeTour() {
    // Calling an empty std::function throws, so without an opener the press does nothing.
    if (openWindow_)
        openWindow_(QString::fromLatin1(shell::kWelcomeWindow));
}

} // namespace brx::windows
