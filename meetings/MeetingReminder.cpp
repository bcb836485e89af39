/*
 * Offers to take notes, in a small floating panel, when a listed meeting is about to start or a
 * call is reported through offerCall(). Once start() has opened the watch, poll() repeats check(),
 * which either looks for a meeting to offer or decides whether the open prompt has run its course.
 * Both kinds of prompt go through show(), which stamps the time, stores the prompt and places the
 * panel. The QML row then reads its words, buttons and sizes back through the accessors at the
 * end, which work from prompt_ and drawnAt_. startNotes() and notNow() answer the prompt through
 * the hooks given to start(), and the keys in offered_ keep a meeting from being picked twice.
 */
#include "meetings/MeetingReminder.h"

#include "foundation/Clock.h"
#include "foundation/Timestamp.h"
#include "foundation/Url.h"
#include "meetings/MeetingRecorder.h"
#include "model/AgentDecision.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/records/CardWork.h"
#include "model/records/Meeting.h"
#include "platform/X11FloatingPanel.h"
#include "ui/LocalOnlyNetwork.h"
#include "ui/SkyInk.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace brx::meetings {

namespace {

// Seconds around the start in which a meeting may be offered: one starting at 10:00:00 qualifies
// from 9:59:00 up to, but not including, 10:05:00.
constexpr double kBeforeStart = 60;
constexpr double kAfterStart = 300;

// The panel: the row's box plus room for its shadow on every side.
constexpr int kPanelMargin = 16;
constexpr int kRowHeight = 56;
constexpr int kPanelWidth = 420;
// A long title is cut short at this width.
constexpr int kTextMaxWidth = 260;
constexpr int kScreenInset = 14;

// Hosts are written in lower case and without a leading dot, because callServiceName() compares
// them with a lowered host and adds the dot itself for subdomains.
struct ServiceRow {
    const char* host;
    const char* name;
};
constexpr ServiceRow kServices[] = {
    {"zoom.us", "Zoom"},           {"zoomgov.com", "Zoom"},         {"meet.google.com", "Google Meet"},
    {"teams.microsoft.com", "Teams"}, {"teams.live.com", "Teams"}, {"webex.com", "Webex"},
    {"whereby.com", "Whereby"},    {"slack.com", "Slack"},
};

// No recorder counts as idle, so prompts are not held back by its absence.
bool isIdle(const MeetingRecorder* recorder) {
    return !recorder || recorder->state().which == MeetingRecorder::State::Case::idle;
}

} // namespace

// The start is part of the key, cut to whole seconds: a meeting moved to another time gets a new
// key and can be offered again, while a change within the same second does not count.
QString offerKey(const Meeting& meeting) {
    return meeting.id + u'@' + QString::number(qint64(std::trunc(meeting.start.unixSeconds())));
}

// Picks the earliest start among the meetings that qualify; on equal starts the one listed first
// wins, since the comparison is strict. A meeting shorter than five minutes stops qualifying at
// its end.
std::optional<Meeting> nextMeeting(const std::vector<Meeting>& meetings, Timestamp now, const QSet<QString>& offered) {
    const Meeting* best = nullptr;
    for (const Meeting& m : meetings) {
        if (now < m.start - kBeforeStart || !(now < m.start + kAfterStart) || !(now < m.end))
            continue;
        // An entry with neither attendees nor a join link is passed over as nothing to take notes
        // of.
        if (m.attendees.empty() && !m.joinURL)
            continue;
        if (offered.contains(offerKey(m)))
            continue;
        if (!best || m.start < best->start)
            best = &m;
    }
    return best ? std::optional(*best) : std::nullopt;
}

// Minutes ahead round up and minutes past round down: 61 s ahead gives "Starts in 2 min", 30 s
// gives "Starts in 1 min", 29 s ahead to 59 s past gives "Starting now", and 119 s past gives
// "Started 1 min ago".
QString startsText(Timestamp start, Timestamp now) {
    const double s = start - now;
    if (s >= 30)
        return QStringLiteral("Starts in %1 min").arg(qint64(std::ceil(s / 60)));
    if (s > -60)
        return QStringLiteral("Starting now");
    return QStringLiteral("Started %1 min ago").arg(qint64(std::floor(-s / 60)));
}

std::optional<QString> callServiceName(const std::optional<Url>& link) {
    if (!link)
        return std::nullopt;
    // A link without a scheme parses with an empty host and so yields no name.
    const QString host = QUrl(link->text).host().toLower();
    if (host.isEmpty())
        return std::nullopt;
    for (const ServiceRow& row : kServices) {
        const QString known = QLatin1String(row.host);
        // The dot before the suffix keeps the match on whole labels: "us02web.zoom.us" is Zoom,
        // "notzoom.us" is not.
        if (host == known || host.endsWith(u'.' + known))
            return QString::fromLatin1(row.name);
    }
    return std::nullopt;
}

// A call prompt shows the service alone, or nothing when it is unknown, since its start time no
// longer matters; an upcoming one leads with the time words.
std::optional<QString> reminderSubtitle(const ReminderPrompt& prompt, Timestamp now) {
    if (!prompt.meeting)
        return std::nullopt;
    const std::optional<QString> service = callServiceName(prompt.meeting->joinURL);
    if (prompt.which == ReminderPrompt::Case::call)
        return service;
    const QString when = startsText(prompt.meeting->start, now);
    return service ? when + QStringLiteral(" \u00B7 ") + *service : when;
}

std::vector<ReminderButton> reminderButtons(const ReminderPrompt& prompt) {
    if (prompt.which == ReminderPrompt::Case::upcoming && prompt.meeting && prompt.meeting->joinURL)
        return {{QStringLiteral("Start notes"), false, false}, {QStringLiteral("Join & start notes"), true, true}};
    return {{QStringLiteral("Start notes"), true, false}};
}

// ---- the reminder

MeetingReminder::MeetingReminder(QObject* parent) : QObject(parent) {}
MeetingReminder::~MeetingReminder() = default;

// Parented to the application object, which deletes it, so the first call belongs after that
// object exists.
MeetingReminder& MeetingReminder::shared() {
    static auto* reminder = new MeetingReminder(qApp);
    return *reminder;
}

Timestamp MeetingReminder::now() const { return clock_ ? clock_->now() : Timestamp::now(); }

// May be called again, for instance after the feature is switched: the hooks are replaced each
// time and featureOn is asked only here. A running watch is kept, so a second chain of polls is
// not begun.
void MeetingReminder::start(AppModel& model, Clock& clock, MeetingRecorder& recorder, ReminderHooks hooks) {
    model_ = &model;
    clock_ = &clock;
    recorder_ = &recorder;
    hooks_ = std::move(hooks);
    if (hooks_.featureOn && hooks_.featureOn()) {
        if (watching_)
            return;
        // This object stands for the watch: it is the context of the connection below, so
        // resetting it disconnects the handler, and poll() stops when it is gone.
        watching_ = std::make_unique<QObject>();
        // Closes the prompt as soon as the recorder leaves idle, without waiting for the next
        // pass.
        connect(recorder_, &MeetingRecorder::stateChanged, watching_.get(), [this] {
            if (prompt_ && !isIdle(recorder_))
                hide();
        });
        poll();
        return;
    }
    watching_.reset();
    hide();
}

void MeetingReminder::poll() {
    if (!watching_)
        return;
    check(now());
    clock_->callAfter(kPollSeconds, watching_.get(), [this] { poll(); });
}

void MeetingReminder::check(Timestamp now) {
    if (!model_)
        return;
    // The time words follow the clock at each pass.
    if (prompt_) {
        drawnAt_ = now;
        emit textsChanged();
    }
    const std::vector<Meeting> meetings = hooks_.meetings ? hooks_.meetings() : std::vector<Meeting>{};
    if (!prompt_) {
        if (!isIdle(recorder_))
            return;
        if (const std::optional<Meeting> m = nextMeeting(meetings, now, offered_)) {
            // Marked before it is shown, so that however the prompt ends, later passes do not
            // offer the same meeting again.
            offered_.insert(offerKey(*m));
            show({ReminderPrompt::Case::upcoming, m});
        }
        return;
    }
    if (prompt_->which == ReminderPrompt::Case::call) {
        if (now >= shownAt_ + kCallShownFor || !isIdle(recorder_))
            hide();
        return;
    }
    // An upcoming prompt must carry a meeting. This reference points into prompt_, which hide()
    // clears, so nothing may use it after that call.
    const Meeting& m = *prompt_->meeting;
    // The later of the two limits counts, so a prompt that first appeared well after the start
    // still gets its full showing time.
    const Timestamp deadline = std::max(m.start + kUpcomingAfterStart, shownAt_ + kUpcomingShownFor);
    const QString key = offerKey(m);
    // A meeting removed from the list, or moved to another start, no longer matches its key and
    // its prompt closes.
    const bool still = std::any_of(meetings.begin(), meetings.end(), [&](const Meeting& o) { return offerKey(o) == key; });
    if (!still || now >= deadline || !isIdle(recorder_))
        hide();
}

// Replaces whatever prompt is open. It does not ask callOfferAllowed() itself; the meeting is
// marked so that check() does not offer it again once the call prompt closes.
void MeetingReminder::offerCall(const std::optional<Meeting>& meeting) {
    if (meeting)
        offered_.insert(offerKey(*meeting));
    show({ReminderPrompt::Case::call, meeting});
}

bool MeetingReminder::callOfferAllowed(const std::optional<Meeting>& meeting, Timestamp now) const {
    return !hooks_.mayPrompt || hooks_.mayPrompt(meeting, now);
}

// An equal prompt emits nothing. Otherwise both signals follow the assignment, because listeners
// read the new prompt back while handling them.
void MeetingReminder::setPrompt(std::optional<ReminderPrompt> prompt) {
    if (prompt == prompt_)
        return;
    prompt_ = std::move(prompt);
    emit promptChanged();
    emit textsChanged();
}

void MeetingReminder::showForPicture(ReminderPrompt prompt, Timestamp now) {
    shownAt_ = drawnAt_ = now;
    setPrompt(std::move(prompt));
}

void MeetingReminder::show(ReminderPrompt prompt) {
    if (panel_)
        panel_->hide();
    // Set before setPrompt(), whose signals make the row read words that depend on drawnAt_.
    shownAt_ = drawnAt_ = now();
    setPrompt(std::move(prompt));
    if (windowless_ || QGuiApplication::platformName() == u"minimal")
        return;
    if (!panel_) {
        panel_ = std::make_unique<QQuickView>();
        panel_->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        shell::restrictToLocalFiles(*panel_->engine());
        panel_->setObjectName(QStringLiteral("meetingReminder"));
        panel_->setTitle(QStringLiteral("Meeting starting"));
        panel_->setColor(Qt::transparent);
        // The window takes the row's own size.
        panel_->setResizeMode(QQuickView::SizeViewToRootObject);
        // Never takes the keyboard: the user's typing stays where it was.
        panel_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus);
        // Initial properties have to be set before the source is loaded, since they are applied
        // while the root object is created.
        panel_->setInitialProperties({{QStringLiteral("reminder"), QVariant::fromValue(static_cast<QObject*>(this))}});
        panel_->setSource(QUrl(QStringLiteral("qrc:/qt/qml/Brenvix/meetings/qml/MeetingReminderPanel.qml")));
        // The row grows and shrinks with its time words: its right edge
        // stays where it was put.
        connect(panel_.get(), &QWindow::widthChanged, this, [this] { keepInCorner(); });
    }
    placePanel();
    // Marked before it maps (Qt keeps the mark) and asked again once shown,
    // for a window manager that owns the mark of a mapped window.
    panel_->create();
    keepOnEveryDesktop(*panel_);
    panel_->show();
    keepOnEveryDesktop(*panel_);
}

void MeetingReminder::placePanel() {
    // Fallback of 420 by 88 (56 plus two margins of 16) for when the QML gave no root object.
    QSize size(kPanelWidth, kRowHeight + 2 * kPanelMargin);
    if (const QQuickItem* root = panel_->rootObject())
        size = QSize(int(std::ceil(root->implicitWidth())), int(std::ceil(root->implicitHeight())));
    panel_->resize(size);
    screen_ = screenWithKeyboard();
    keepInCorner();
}

// Also runs on width changes. During the first placePanel() the resize can trigger it before a
// screen is chosen, hence the check; later changes stay on the screen picked when the panel was
// placed.
void MeetingReminder::keepInCorner() {
    if (!panel_ || !screen_)
        return;
    const QRect frame = screen_->availableGeometry();
    // The panel, its shadow's room and all, sits 14 from the corner.
    panel_->setPosition(frame.right() + 1 - kScreenInset - panel_->width(), frame.top() + kScreenInset);
}

void MeetingReminder::startNotes(bool join) {
    if (!prompt_ || !model_) {
        hide();
        return;
    }
    // Copied, because hide() clears prompt_ before the notes hook needs the meeting; a call
    // without one passes an empty value on.
    const std::optional<Meeting> meeting = prompt_->meeting;
    if (join && meeting && meeting->joinURL && hooks_.openJoinLink)
        hooks_.openJoinLink(*meeting->joinURL);
    hide();
    if (hooks_.startTakingNotes)
        hooks_.startTakingNotes(meeting);
}

// Only a dismissed call is reported, and before hide() drops its meeting; an upcoming meeting is
// already remembered in offered_.
void MeetingReminder::notNow() {
    if (prompt_ && prompt_->which == ReminderPrompt::Case::call && hooks_.promptDealtWith)
        hooks_.promptDealtWith(prompt_->meeting, now());
    hide();
}

void MeetingReminder::hide() {
    setPrompt(std::nullopt);
    if (panel_)
        panel_->hide();
}

// ---- what the panel reads

QString MeetingReminder::title() const {
    if (!prompt_)
        return {};
    return prompt_->meeting ? prompt_->meeting->title : QStringLiteral("On a call");
}

QString MeetingReminder::subtitle() const {
    return prompt_ ? reminderSubtitle(*prompt_, drawnAt_).value_or(QString()) : QString();
}

bool MeetingReminder::darkSky() const { return darkSkyAt(drawnAt_); }

QString MeetingReminder::accessibleName() const {
    if (!prompt_)
        return {};
    return prompt_->meeting ? prompt_->meeting->title + QStringLiteral(" is starting")
                            : QStringLiteral("A call has started");
}

// The map keys are the names the QML side reads, so they change together with it.
QVariantList MeetingReminder::buttonRows() const {
    QVariantList rows;
    if (prompt_)
        for (const ReminderButton& b : reminderButtons(*prompt_))
            rows.push_back(QVariantMap{{QStringLiteral("text"), b.text},
                                       {QStringLiteral("prominent"), b.prominent},
                                       {QStringLiteral("join"), b.join}});
    return rows;
}

QString MeetingReminder::closeText() const { return QStringLiteral("Not now"); }

QVariantMap MeetingReminder::sizes() const {
    return {{QStringLiteral("margin"), kPanelMargin},   {QStringLiteral("rowHeight"), kRowHeight},
            {QStringLiteral("leading"), 14},            {QStringLiteral("trailing"), 10},
            {QStringLiteral("spacing"), 12},            {QStringLiteral("logo"), 20},
            {QStringLiteral("gap"), 4},
            {QStringLiteral("titleSize"), 13.5},        {QStringLiteral("subtitleSize"), 12},
            {QStringLiteral("closeBox"), 26},           {QStringLiteral("closeGlyph"), 11},
            {QStringLiteral("buttonHeight"), 28},       {QStringLiteral("buttonPadding"), 12},
            {QStringLiteral("buttonSize"), 12.5},       {QStringLiteral("radius"), 18},
            {QStringLiteral("textMinWidth"), 100},      {QStringLiteral("textMaxWidth"), kTextMaxWidth},
            {QStringLiteral("shadowOpacity"), 0.18},    {QStringLiteral("shadowRadius"), 14},
            {QStringLiteral("shadowY"), 6}};
}

} // namespace brx::meetings
