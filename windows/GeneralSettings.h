#pragma once

// The General tab of the settings window: the user's name, the rhythm of
// the day, which notifications come, how many messages show, the subjects
// that never become follow-ups, then (after the about-you, writing and
// priority sections) how the app lives on this computer: starting at login,
// the shortcuts from any app with the note on what holds them, asking by
// voice and the sounds; the products of the glass look, the widget, sample
// data with the welcome tour, and the version.
//
// Every row edits the settings record through the model's change path; the
// settings window saves it (coalesced) while it is shown.

#include "ui/Notifier.h"
#include "state/Preferences.h"
#include "windows/SettingsView.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <expected>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::windows {

// The "Messages shown" slider, 0 ("Fewer") to 4 ("More"): the position a
// stored threshold shows, (0.8 − threshold) / 0.1 rounded half away from
// zero and kept within 0…4; and the threshold a position writes,
// (8 − position) / 10, which is exactly 0.8, 0.7, 0.6, 0.5 or 0.4.
int messagesShownPosition(double threshold);
double thresholdForPosition(int position);

// The days the work-days menu is given: the stored days that lie in 1…7,
// or Monday to Friday when none does.
std::set<int> workDaysForMenu(const DayNumbers& stored);

// The muted kinds after the toggle of `kind` was set: every copy of the
// kind taken out, then, when the toggle went off, the kind added once.
TextList mutedAfter(const TextList& muted, const QString& kind, bool on);

// The one note under the computer block: the problem of the last change of
// the login item; else, with shortcuts on and one of the three keys not
// held, "Shortcuts from any app aren't available on this desktop." where
// the desktop offers none, or "Another app is already using " and the keys
// not held joined as the locale joins a list ("Ctrl+Alt+Space and
// Ctrl+Alt+W"), and a full stop. Empty for none.
QString generalFooterNote(const AppModel& model, const std::optional<QString>& loginProblem, bool desktopOffersKeys);

// The login item as the page reads and changes it (the autostart entry,
// foundation/LoginItem.h, unless a test puts its own).
struct LoginItemAccess {
    std::function<bool()> isOn;
    std::function<std::expected<void, QString>(bool on)> set;
};
LoginItemAccess autostartLoginItem();

// Whether the desktop's notifications settings can be opened here
// (gnome-control-center on the PATH), and opening them.
struct NotificationsSettingsOpener {
    std::function<bool()> available;
    std::function<void()> open;
};
NotificationsSettingsOpener gnomeNotificationsSettings();

class GeneralSettingsView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsView* view READ view WRITE setView NOTIFY changed)
    Q_PROPERTY(bool simpleLook READ simpleLook NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    Q_PROPERTY(QString firstName READ firstName NOTIFY changed)
    Q_PROPERTY(QVariantList times READ times NOTIFY changed)
    Q_PROPERTY(QVariantList workDays READ workDays NOTIFY changed)
    Q_PROPERTY(QVariantList rhythmSwitches READ rhythmSwitches NOTIFY changed)
    Q_PROPERTY(QVariantMap summary READ summary NOTIFY changed)
    Q_PROPERTY(QVariantMap away READ away NOTIFY changed)
    Q_PROPERTY(bool noticeShown READ noticeShown NOTIFY changed)
    Q_PROPERTY(QString noticeButton READ noticeButton NOTIFY changed)
    Q_PROPERTY(QString noticeButtonHelp READ noticeButtonHelp NOTIFY changed)
    Q_PROPERTY(QVariantList notifySwitches READ notifySwitches NOTIFY changed)
    Q_PROPERTY(int messagesShown READ messagesShown NOTIFY changed)
    Q_PROPERTY(bool archiveClosesCards READ archiveClosesCards NOTIFY changed)
    Q_PROPERTY(QVariantList notWaitingOn READ notWaitingOn NOTIFY changed)
    Q_PROPERTY(QVariantList computerSwitches READ computerSwitches NOTIFY changed)
    // The simple look's switches after the voice typing rows: the shortcuts.
    Q_PROPERTY(QVariantList computerSwitchesAfterVoice READ computerSwitchesAfterVoice NOTIFY changed)
    Q_PROPERTY(QVariantList shortcutList READ shortcutList NOTIFY changed)
    Q_PROPERTY(bool soundsShown READ soundsShown NOTIFY changed)
    // The voice typing rows: outside the glass-sea look, whose products
    // hold them.
    Q_PROPERTY(bool dictationShown READ soundsShown NOTIFY changed)
    Q_PROPERTY(bool softSounds READ softSounds NOTIFY changed)
    Q_PROPERTY(QString footerNote READ footerNote NOTIFY changed)
    Q_PROPERTY(bool productsShown READ productsShown NOTIFY changed)
    Q_PROPERTY(bool widgetShowsDetails READ widgetShowsDetails NOTIFY changed)
    Q_PROPERTY(bool demoMode READ demoMode NOTIFY changed)
    Q_PROPERTY(QString version READ version CONSTANT)
    Q_PROPERTY(int gap READ gap CONSTANT)
    Q_PROPERTY(int shortcutIndent READ shortcutIndent CONSTANT)
    Q_PROPERTY(int groupGap READ groupGap CONSTANT)

  public:
    explicit GeneralSettingsView(QObject* parent = nullptr);
    ~GeneralSettingsView() override;

    SettingsView* view() const { return view_; }
    void setView(SettingsView* view);
    // For the tests and the gallery: the model, without a settings window.
    void setModel(AppModel& model);
    // Put before the model (for tests and the gallery): what the page reads
    // and changes in place of the desktop's.
    void setLoginItem(LoginItemAccess login) { login_ = std::move(login); }
    void setNotificationsSettings(NotificationsSettingsOpener opener) { opener_ = std::move(opener); }
    // Whether the desktop lets an app take keys from any app (else from the
    // app's hot keys, ui/GlobalHotKey.h), set for tests and the gallery.
    void setDesktopOffersKeys(std::function<bool()> offers) { offersKeys_ = std::move(offers); }

    // The look the page is drawn in: the window's, unless a test sets one.
    void setLook(SettingsLook look);
    SettingsLook look() const;
    bool simpleLook() const { return look() == SettingsLook::simple; }

    int gap() const { return 8; }
    int shortcutIndent() const { return 12; }
    int groupGap() const { return 14; }

    // The page's fixed words: headers, row titles, hover help.
    QVariantMap texts() const;
    QString firstName() const;
    // The two time menus: {key, title, help, hour, minute, firstHour, lastHour}.
    QVariantList times() const;
    QVariantList workDays() const;
    // {key, title, help, on}: the midday check-in and the holds.
    QVariantList rhythmSwitches() const;
    // The notice that notifications are off, shown once their state was read
    // and they are not allowed; its button, empty when there is none.
    // The simple look's "Your day" rows that the full look keeps with phone
    // capture: the morning summary {title, help, options, index, enabled}
    // and reaching the user in Slack {title, help, on, enabled, managedNote}
    // (the note empty unless the organisation sets the switch).
    QVariantMap summary() const;
    QVariantMap away() const;
    bool noticeShown() const;
    QString noticeButton() const;
    QString noticeButtonHelp() const;
    // {key, title, help, on}, one a kind in order.
    QVariantList notifySwitches() const;
    int messagesShown() const;
    bool archiveClosesCards() const;
    // {text, shown, help}: the subjects as stored; in the simple look also
    // {rule}, each row the rule "Not a follow-up" of what shows.
    QVariantList notWaitingOn() const;
    // {key, title, help, on}: at login, shortcuts, asking by voice.
    QVariantList computerSwitches() const;
    QVariantList computerSwitchesAfterVoice() const;
    // The simple look's list under the shortcuts switch while it is on:
    // {name, keys}, in the footer's order; empty otherwise.
    QVariantList shortcutList() const;
    bool soundsShown() const;
    bool softSounds() const;
    QString footerNote() const;
    bool productsShown() const;
    bool widgetShowsDetails() const;
    bool demoMode() const;
    QString version() const;

    // The login item's problem, set by the last failed change.
    std::optional<QString> loginProblem() const { return loginProblem_; }
    bool openAtLogin() const { return openAtLogin_; }
    std::optional<Notifier::Authorization> notifications() const { return notifications_; }

    Q_INVOKABLE void setFirstName(const QString& name);
    Q_INVOKABLE void pickTime(const QString& key, int hour, int minute);
    Q_INVOKABLE void setWorkDays(const QVariantList& days);
    // Any switch of the page by its key.
    Q_INVOKABLE void setSwitch(const QString& key, bool on);
    Q_INVOKABLE void chooseSummary(int index);
    Q_INVOKABLE void setMessagesShown(int position);
    Q_INVOKABLE void removeNotWaitingOn(const QString& text);
    Q_INVOKABLE void turnOnNotifications();
    Q_INVOKABLE void listen();
    // The where-you-are panel as it would show for Gmail now.
    Q_INVOKABLE void showExample();
    Q_INVOKABLE void openWelcomeTour();
    // Reads the login item again, then the notifications' state.
    Q_INVOKABLE void refresh();

  signals:
    void changed();

  private:
    void follow(AppModel* model);
    void refreshLoginItem();
    void readNotificationStatus();
    void setOpenAtLogin(bool on);

    SettingsView* view_ = nullptr;
    AppModel* model_ = nullptr;
    LoginItemAccess login_;
    NotificationsSettingsOpener opener_;
    std::function<bool()> offersKeys_;
    std::optional<SettingsLook> look_;
    bool openAtLogin_ = false;
    std::optional<QString> loginProblem_;
    std::optional<Notifier::Authorization> notifications_;
    std::vector<QMetaObject::Connection> watching_;
};

} // namespace brx::windows
