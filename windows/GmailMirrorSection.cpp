/*
 * Runs three replaceable asynchronous calls (read, change, connect) for the settings section and
 * turns their answers into properties that the changed() signal refreshes. Reads and successful
 * changes both end in take(), which merges the answer into mirror_. Reads and changes carry the
 * generation and a number of their own from when they started, and compare both after the wait.
 * stopWatching() raises the generation, so whatever was started before it is dropped. The connect
 * call carries no such numbers: its answer is taken as long as the object lives.
 */
#include "windows/GmailMirrorSection.h"

#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "platform/UserDefaults.h"
#include "state/Preferences.h"
#include "windows/SettingsView.h"

#include <QGuiApplication>
#include <optional>
#include <qcoro/qcorotask.h>

namespace brx::windows {

GmailMirrorSection::GmailMirrorSection(QObject* parent)
    : QObject(parent), load_([](AppModel& m) { return service::gmailMirror(m); }),
      change_([](AppModel& m, GmailMirrorChange c) {
          return service::changeGmailMirror(m, c.labels, c.drafts, std::move(c.labelColors));
      }),
      connect_([](AppModel& m) { return service::connectGmailForMirror(m); }) {}

GmailMirrorSection::~GmailMirrorSection() { stopWatching(); }

void GmailMirrorSection::setView(SettingsView* view) {
    if (view == view_)
        return;
    view_ = view;
    model_ = view ? &view->model() : nullptr;
    followSettings();
    emit changed();
}

void GmailMirrorSection::setModel(AppModel& model) {
    model_ = &model;
    followSettings();
    emit changed();
}

void GmailMirrorSection::followSettings() {
    // The former watch goes first, so that after a change of model the settings of the earlier one
    // are no longer heard. Without a model the section is left with no watch at all.
    disconnect(prefsWatch_);
    if (!model_)
        return;
    // The section shows once the service reads a Gmail address, also when
    // that comes while the settings are open.
    shownWas_ = shown();
    prefsWatch_ = connect(&coreState(*model_), &CoreState::prefsChanged, this, [this] {
        // Only a flip of shown() is passed on; other settings changes do not make the view read
        // the properties again.
        if (shown() == shownWas_)
            return;
        shownWas_ = shown();
        emit changed();
    });
}

void GmailMirrorSection::setService(Loader load, Changer change, Connector connect) {
    load_ = std::move(load);
    change_ = std::move(change);
    connect_ = std::move(connect);
}

bool GmailMirrorSection::shown() const {
    if (!model_)
        return false;
    // A default that was never set counts as off; then the Gmail address in the preferences alone
    // decides.
    const bool reading =
        envOf(*model_).defaults &&
        envOf(*model_).defaults->boolValue(QStringLiteral("BrenvixServerReading")).value_or(false);
    return reading || !coreState(*model_).prefs().serverGmail.empty();
}

QString GmailMirrorSection::explanation() const {
    return QStringLiteral("Brenvix labels what needs you in Gmail and puts its reply there as a draft.");
}

QVariantList GmailMirrorSection::accounts() const {
    QVariantList out;
    if (!mirror_)
        return out;
    for (const GmailMirrorAddress& a : mirror_->connected)
        out.append(QVariantMap{
            {QStringLiteral("address"), a.address},
            {QStringLiteral("line"), a.canWrite ? QStringLiteral("Labels and drafts")
                                                : QStringLiteral("Reading only. Reconnect to let Brenvix write in Gmail.")},
            {QStringLiteral("canWrite"), a.canWrite},
        });
    return out;
}

void GmailMirrorSection::startWatching() {
    // Calling this twice must not leave two connections, each starting its own read. It also
    // raises the generation, so the load() below starts under the new one.
    stopWatching();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        activeWatch_ = connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                load();
        });
    load();
}

void GmailMirrorSection::stopWatching() {
    disconnect(activeWatch_);
    // Whatever is still on its way belongs to the view that went.
    ++generation_;
}

void GmailMirrorSection::load() { reload(false); }

void GmailMirrorSection::reload(bool keepProblem) {
    if (!model_ || !load_)
        return;
    // Each read takes the next number, and runLoad() accepts the newest only. If reads 1 and 2 are
    // both under way and 2 answers first, 2 is taken, and 1 is dropped when it comes because 1 is
    // no longer the last number started.
    handOff(runLoad(generation_, ++loadsStarted_, keepProblem), "Gmail mirror read");
}

QCoro::Task<> GmailMirrorSection::runLoad(quint64 generation, quint64 number, bool keepProblem) {
    // The object can be destroyed during the wait. After co_await members are reached through self
    // only, and self is tested before anything else is read from it.
    QPointer<GmailMirrorSection> self(this);
    QCoro::Task<service::GmailMirrorResult> asked = load_(*model_);
    service::GmailMirrorResult answer = co_await std::move(asked);
    // Only the newest read of the view still shown.
    if (!self || generation != self->generation_ || number != self->loadsStarted_)
        co_return;
    if (answer) {
        self->take(std::move(*answer));
        if (!keepProblem)
            self->problem_.reset();
    } else {
        // A failed read also takes the switches away: without a mirror switchesShown() is false,
        // and setLabels() and setDrafts() do nothing until a read succeeds.
        self->mirror_.reset();
        self->problem_ = answer.error().text;
    }
    emit self->changed();
}

void GmailMirrorSection::take(GmailMirror mirror) {
    // A switch flipped again meanwhile keeps what the user sees until its
    // own answer comes.
    if (mirror_ && changePending(labelsField))
        mirror.labels = mirror_->labels;
    if (mirror_ && changePending(draftsField))
        mirror.drafts = mirror_->drafts;
    mirror_ = std::move(mirror);
}

void GmailMirrorSection::connectGmail() {
    if (!model_ || !connect_ || connecting_)
        return;
    connecting_ = true;
    handOff(runConnect(), "Gmail mirror connect");
}

QCoro::Task<> GmailMirrorSection::runConnect() {
    QPointer<GmailMirrorSection> self(this);
    QCoro::Task<std::optional<QString>> asked = connect_(*model_);
    std::optional<QString> problem = co_await std::move(asked);
    if (!self)
        co_return;
    self->connecting_ = false;
    // An absent value means no problem and clears an earlier sentence. The mirror is not read
    // here; new accounts show after the next load(), such as the one when the app becomes active
    // again.
    self->problem_ = std::move(problem);
    emit self->changed();
}

void GmailMirrorSection::setLabels(bool on) {
    if (!model_ || !mirror_ || !change_)
        return;
    // The wanted position goes into mirror_ before the service has answered, which is why labels()
    // reports it at once.
    mirror_->labels = on;
    handOff(runChange(labelsField, on, generation_, ++changesStarted_[labelsField]), "Gmail mirror change");
    emit changed();
}

void GmailMirrorSection::setDrafts(bool on) {
    if (!model_ || !mirror_ || !change_)
        return;
    // Drafts have a counter of their own, so flipping this switch does not outdate a labels change
    // still on its way.
    mirror_->drafts = on;
    handOff(runChange(draftsField, on, generation_, ++changesStarted_[draftsField]), "Gmail mirror change");
    emit changed();
}

QCoro::Task<> GmailMirrorSection::runChange(Field field, bool on, quint64 generation, quint64 number) {
    QPointer<GmailMirrorSection> self(this);
    GmailMirrorChange change;
    (field == labelsField ? change.labels : change.drafts) = on;
    QCoro::Task<service::GmailMirrorResult> asked = change_(*model_, std::move(change));
    service::GmailMirrorResult answer = co_await std::move(asked);
    if (!self || generation != self->generation_)
        co_return;
    // An answer to an older flip of the same switch says nothing about what
    // the user asked for last.
    if (number != self->changesStarted_[field])
        co_return;
    // This has to come before take() and reload(): with answered equal to started the change is no
    // longer pending, so the service's value for this switch replaces the one on screen.
    self->changesAnswered_[field] = number;
    if (answer) {
        self->take(std::move(*answer));
        self->problem_.reset();
        emit self->changed();
        co_return;
    }
    // Refused, or lost on the way: what the service holds now is read again
    // rather than guessed.
    self->problem_ = answer.error().text;
    emit self->changed();
    // Passing true lets the refusal's sentence outlive a successful read. If this read fails as
    // well, its own error takes that place.
    self->reload(true);
}

} // namespace brx::windows
