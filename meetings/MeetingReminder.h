#pragma once

// The meeting reminder: a small floating prompt in the top-right corner that
// offers to take notes as a calendar meeting begins, or when the call watch
// hears a call. Every 5 seconds on the model's clock it looks at the
// calendar; the prompt goes by itself after a short time, when its meeting
// leaves the calendar, or as soon as the recorder leaves idle. Nothing of it
// is stored: what it remembers lives for one run.

#include "model/ModelParts.h"
#include "model/records/Meeting.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QQuickView;
class QScreen;

namespace brx {
class AppModel;
class Clock;
} // namespace brx

namespace brx::meetings {

class MeetingRecorder;

struct ReminderPrompt {
    enum class Case { upcoming, call };
    Case which = Case::upcoming;
    // Always set for `upcoming`; for `call` the calendar meeting it belongs
    // to, or none.
    std::optional<Meeting> meeting;
    friend bool operator==(const ReminderPrompt&, const ReminderPrompt&) = default;
};

// The meeting's id, "@", and its start in whole seconds since 1970: a moved
// meeting gets a new key.
QString offerKey(const Meeting& meeting);
// The meeting to offer at `now`: from a minute before its start until five
// minutes after (never once it ended), with an attendee or a join link, not
// offered yet; the earliest start, the first in list order among equal ones.
std::optional<Meeting> nextMeeting(const std::vector<Meeting>& meetings, Timestamp now, const QSet<QString>& offered);
// "Starts in 3 min", "Starting now", "Started 2 min ago".
QString startsText(Timestamp start, Timestamp now);
// The video service a join link runs on ("Zoom", "Google Meet", …), none for
// an unknown host.
std::optional<QString> callServiceName(const std::optional<Url>& link);
// The prompt's second line, none when it has none.
std::optional<QString> reminderSubtitle(const ReminderPrompt& prompt, Timestamp now);

// The prompt's start buttons, in order.
struct ReminderButton {
    QString text;
    bool prominent = false;
    bool join = false;
    friend bool operator==(const ReminderButton&, const ReminderButton&) = default;
};
std::vector<ReminderButton> reminderButtons(const ReminderPrompt& prompt);

// What the reminder reaches outside this area, filled at composition.
struct ReminderHooks {
    // The feature switch (the preview default and the meeting-notes setting).
    std::function<bool()> featureOn;
    // The calendar meetings the model knows.
    std::function<std::vector<Meeting>()> meetings;
    // Starts taking notes for a meeting or a call without one.
    std::function<void(const std::optional<Meeting>&)> startTakingNotes;
    // Opens a join link through the link opener's allow-list.
    std::function<void(const Url&)> openJoinLink;
    // The where-you-are panel's memory of the prompts the user dealt with,
    // which its meeting briefs share: whether a call prompt for the meeting
    // (none: a call without one) may show at a time, and the record of one
    // the user sent away then.
    std::function<bool(const std::optional<Meeting>&, Timestamp)> mayPrompt;
    std::function<void(const std::optional<Meeting>&, Timestamp)> promptDealtWith;
};

class MeetingReminder : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool shown READ shown NOTIFY promptChanged)
    Q_PROPERTY(QString title READ title NOTIFY promptChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY textsChanged)
    Q_PROPERTY(bool darkSky READ darkSky NOTIFY textsChanged)
    Q_PROPERTY(QString accessibleName READ accessibleName NOTIFY promptChanged)
    Q_PROPERTY(QVariantList buttons READ buttonRows NOTIFY promptChanged)
    Q_PROPERTY(QString closeText READ closeText CONSTANT)
    Q_PROPERTY(QVariantMap sizes READ sizes CONSTANT)

  public:
    static constexpr double kPollSeconds = 5;
    static constexpr double kCallShownFor = 120;
    static constexpr double kUpcomingAfterStart = 60;
    static constexpr double kUpcomingShownFor = 30;

    explicit MeetingReminder(QObject* parent = nullptr);
    ~MeetingReminder() override;
    static MeetingReminder& shared();

    // Sets the model, clock and hooks; starts or stops the 5 s watch as the
    // feature switch says (off hides whatever is shown).
    void start(AppModel& model, Clock& clock, MeetingRecorder& recorder, ReminderHooks hooks);
    // One pass of the watch.
    void check(Timestamp now);
    // Shows a call prompt (replacing any shown); the meeting is not offered
    // again as upcoming.
    void offerCall(const std::optional<Meeting>& meeting);
    // Whether a call offer may be shown, as the where-you-are panel's memory
    // says (mayPrompt): every one without it.
    bool callOfferAllowed(const std::optional<Meeting>& meeting, Timestamp now) const;

    Q_INVOKABLE void startNotes(bool join);
    Q_INVOKABLE void notNow();
    void hide();

    const std::optional<ReminderPrompt>& prompt() const { return prompt_; }
    // The panel's window once one was shown (it stays, hidden, between
    // prompts), for tests.
    QQuickView* panelWindow() const { return panel_.get(); }
    // Draws no window (for tests and the gallery, which read the reminder
    // only).
    void setWindowless(bool windowless) { windowless_ = windowless; }
    // Sets the prompt as shown at `now` (for the gallery's pictures).
    void showForPicture(ReminderPrompt prompt, Timestamp now);

    bool shown() const { return prompt_.has_value(); }
    QString title() const;
    QString subtitle() const;
    // Dusk or night at the user's place: the prompt is dark, whatever the
    // app's look.
    bool darkSky() const;
    QString accessibleName() const;
    QVariantList buttonRows() const;
    QString closeText() const;
    QVariantMap sizes() const;

  signals:
    void promptChanged();
    void textsChanged();

  private:
    void show(ReminderPrompt prompt);
    void setPrompt(std::optional<ReminderPrompt> prompt);
    void poll();
    void placePanel();
    // Puts the panel back in the corner of the screen it was shown on.
    void keepInCorner();
    Timestamp now() const;

    std::optional<ReminderPrompt> prompt_;
    ModelPointer model_;
    Clock* clock_ = nullptr;
    MeetingRecorder* recorder_ = nullptr;
    ReminderHooks hooks_;
    std::unique_ptr<QObject> watching_;
    std::unique_ptr<QQuickView> panel_;
    QPointer<QScreen> screen_;
    Timestamp shownAt_{-1e12};
    Timestamp drawnAt_;
    QSet<QString> offered_;
    bool windowless_ = false;
};

} // namespace brx::meetings
