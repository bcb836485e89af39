#pragma once

// The application model: the one live state of the program, on the main
// thread. This is the least of it that the checks before sending and the
// look-first confirmation need; the rest of its state and operations join it
// as their subsystems are built.

#include "agents/AgentWork.h"
#include "foundation/Codec.h"
#include "foundation/Preferences.h"
#include "foundation/Timestamp.h"
#include "model/LookFirstConfirm.h"
#include "model/Loop.h"
#include "model/Toast.h"

#include <QObject>
#include <QUrl>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace brx {

class PowerAssertions;
class PowerSource;

class AppModel : public QObject {
    Q_OBJECT

  public:
    explicit AppModel(QObject* parent = nullptr);
    ~AppModel() override;

    // The entries of the user's list.
    std::vector<Loop> loops;
    // The model clock, advanced by the one-second tick.
    Timestamp exactNow;
    // Agents' questions relayed to the user's Slack, by key.
    TextMap<AgentRelay> agentRelays;
    // Coding agents at work, by key.
    TextMap<AgentWork> agentsWorking;

    // Keeping the machine awake while agents work (model/AppModelKeepAwake.cpp).
    // Plain fields, written only by updateKeepAwake; no view watches them.
    // The id of the power assertion held, if any.
    std::optional<quint32> awakeAssertion;
    // When the power source was last examined, and what it said.
    std::optional<Timestamp> powerCheckedAt;
    bool powerAllowsAwake = true;
    // The power layers; none means the running system's. Tests put fakes here.
    PowerAssertions* powerAssertions = nullptr;
    PowerSource* powerSource = nullptr;

    // The one live copy of the settings. Assigning does not save: callers
    // save the settings themselves after a change.
    Preferences prefs;
    // The last first Ctrl+Return press on an entry that needs a look; never
    // saved.
    std::optional<LookFirstPress> lookFirstPressed;
    // The last request to an entry's view to show what to check, until that
    // view takes it; never saved.
    std::optional<LookFirstAsk> lookFirstAsked;
    // The toast shown.
    std::optional<Toast> toast;
    // The id of the entry whose draft is open for editing.
    std::optional<QString> editingLoopID;

    // Each setter stores the value and announces it only when it differs
    // from the current one, field by field.
    // The settings setter then applies the settings an administrator forced.
    void setPrefs(const Preferences& value);
    void setLookFirstPressed(std::optional<LookFirstPress> value);
    void setLookFirstAsked(std::optional<LookFirstAsk> value);
    // Setting a toast shows it.
    void setToast(std::optional<Toast> value);
    // Setting an id opens that entry's draft for editing.
    void setEditingLoopID(std::optional<QString> value);

    // Toasts (model/AppModelToasts.cpp).
    // Opens a web link with the desktop's default handler and tells whether
    // the handler took it. Tests put a recorder here.
    std::function<bool(const QUrl&)> openWebLink = openWebLinkWithDesktop;
    static bool openWebLinkWithDesktop(const QUrl& url);
    // Whether the toast is still up at `t` (false without a toast).
    bool toastVisible(Timestamp t) const;
    // Does what the toast's offer offers; an offer whose operation shows no
    // toast of its own takes the current toast away.
    void acceptOffer(const ToastOffer& offer);

    // Card actions (sending/AppModelCardActions.cpp).
    // Stops waiting on the cards `ids` and on future ones that start the same
    // way as `pattern`; shows its own toast.
    void stopWaitingLike(const QString& pattern, const TextList& ids);
    // Shows fewer cards from the person with key `person` (shown as `name`)
    // from now on; shows its own toast.
    void showFewerFrom(const QString& person, const QString& name);

    // Booking a time (day/AppModelBooking.cpp).
    // Books `slot` for the card `card` with an 8-second undo in its toast.
    void book(const QString& card, const DateInterval& slot);
    // Stops the card's pending invitation before it goes.
    void cancelBooking(const QString& card);

    // Writes into the settings the values an administrator has forced for
    // the settings they manage (shell/AppModelManagedSettings.cpp).
    void applyManagedSettings();

    // The main action on an entry (send, approve, answer, open, hand on,
    // send the recap), titled `title`. Unless `confirmed`, an open entry that
    // needs a look first gets the look-first toast instead; with the classic
    // look a reply with a draft and reasons about its recipients is opened
    // for editing instead. Without an entry, the focused one is meant.
    void actOnFocused(bool confirmed, std::optional<Loop> loop, QString title);

    // The lowercased addresses of the connected Google accounts and their
    // aliases, each once.
    TextList ownAddresses() const;
    // Lowercase address -> display name of the person known by it; the first
    // person met keeps an address shared by several.
    TextMap<QString> displayNamesByAddress() const;
    // True while an agent's question relayed to Slack is unsettled and was
    // asked under six minutes ago (slack/AppModelAgentRelays.cpp).
    bool hasFreshAgentRelay() const;

    // Once a second: examines the power source at most once a minute, then
    // holds one assertion against idle sleep while agent work wants it and
    // the power allows it, and releases it otherwise.
    void updateKeepAwake();
    // True when keeping awake is on, demo mode is off, and an agent began its
    // work under 8 hours ago or an agent's question relayed to Slack is fresh.
    bool wantsKeepAwake() const;
    // True unless the machine runs on a battery below 20 %.
    bool batteryAllowsKeepAwake() const;

    // Still missing: the Google connection fills the connected accounts and
    // their aliases, and the people book the names of known people. Until
    // they exist, callers and tests set these two directly.
    TextList connectedAddresses;
    TextMap<QString> knownDisplayNames;

  signals:
    void prefsChanged();
    void lookFirstPressedChanged();
    void lookFirstAskedChanged();
    void toastChanged();
    void editingLoopIDChanged();
    // The main action on an entry is to be done (actOnFocused).
    void mainActionRequested(QString loopId, QString title);
};

} // namespace brx
