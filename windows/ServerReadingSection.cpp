/*
 * Drives the server reading preview: connecting and disconnecting mailboxes, keeping their list
 * fresh while the tab is open, and showing the cards on which the two sides differ. Each request
 * runs as a coroutine handed off on its own, which may outlive the section, so it holds a QPointer
 * and checks it after waiting before touching any state. The watch loop and a disconnect both go
 * through fetch, whose numbering decides which answer may replace the rows. startWatching and
 * stopWatching bracket the tab's visible time; the differences sheet has separate state and its
 * own signal.
 */
#include "windows/ServerReadingSection.h"

#include "foundation/Clock.h"
#include "foundation/Url.h"
#include "model/EmailAddress.h"
#include "model/ModelParts.h"
#include "model/TickGate.h"
#include "platform/LinkOpener.h"
#include "platform/UserDefaults.h"
#include "service/ServerReading.h"
#include "service/ServerReadingRows.h"
#include "service/ServiceProblem.h"
#include "windows/SettingsView.h"

#include <QVariantMap>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::windows {

namespace {

// Takes its arguments by value because the loop can outlast the section that started it.
// `fetchOnce` lets this free function reach the private fetch.
QCoro::Task<> runWatch(QPointer<ServerReadingSection> self, ModelPointer model, CancelToken token,
                       QCoro::Task<bool> (*fetchOnce)(ServerReadingSection&)) {
    while (self && model && !token.isCancelled()) {
        QCoro::Task<bool> fetching = fetchOnce(*self);
        const bool listed = co_await std::move(fetching);
        // The tab may have closed or the objects gone while the answer was on its way, so the
        // loop's conditions are tested again before the clock is used.
        if (!self || !model || token.isCancelled())
            co_return;
        Clock& clock = *envOf(*model).clock;
        // The wait starts when the answer arrives, so fetches of one watch don't overlap: a list
        // that took 3 seconds is asked for again 13 seconds after the request began. An empty list
        // still counts as a success and gets the short wait.
        QCoro::Task<bool> waiting =
            sleepFor(clock, listed ? kInboxesAgainSeconds : kInboxesRetrySeconds, token);
        const bool slept = co_await std::move(waiting);
        if (!slept)
            co_return; // cancelled: the tab went away
    }
}

} // namespace

ServerReadingSection::ServerReadingSection(QObject* parent) : QObject(parent), rows_(new ServerReadingRows(this)) {}

ServerReadingSection::~ServerReadingSection() {
    // The loop isn't owned by the section; cancelling its token ends a wait early instead of
    // letting it run out.
    if (watch_)
        watch_->cancel();
}

void ServerReadingSection::setView(SettingsView* view) {
    if (view == view_)
        return;
    view_ = view;
    // Without a view the model is cleared too, and the actions that need one then do nothing.
    model_ = view ? &view->model() : nullptr;
    emit changed();
}

void ServerReadingSection::setModel(AppModel& model) {
    model_ = &model;
    emit changed();
}

bool ServerReadingSection::shown() const {
    // No model, no defaults store and an unset default all count as hidden.
    return model_ && envOf(*model_).defaults &&
           envOf(*model_).defaults->boolValue(QStringLiteral("BrenvixServerReading")).value_or(false);
}

QString ServerReadingSection::headerHelp() const {
    return QStringLiteral("For testing the cloud version: the server reads new mail and sorts it the way this computer "
                          "does, and compares the two. Your list doesn't change.");
}

QString ServerReadingSection::connectHelp() const {
    return QStringLiteral("Opens Google to let Brenvix's server read this account's mail beside this computer");
}

void ServerReadingSection::startConnecting() {
    if (!model_ || connecting_)
        return;
    // Set before the request starts, so a second press returns at the check above until the answer
    // clears the flag.
    connecting_ = true;
    emit changed();
    QPointer<ServerReadingSection> self(this);
    // The lambda captures nothing and takes parameters instead: those are kept in the coroutine's
    // frame, while captures would go away with the temporary lambda at the first suspension.
    handOff(
        [](QPointer<ServerReadingSection> self, AppModel& model) -> QCoro::Task<> {
            QCoro::Task<std::optional<QString>> asking = service::connectServerReading(model);
            std::optional<QString> said = co_await std::move(asking);
            if (!self)
                co_return;
            // An answer without a text also replaces the old message, which clears the line.
            self->message_ = std::move(said);
            self->connecting_ = false;
            emit self->changed();
        }(self, *model_),
        "server reading connect");
}

void ServerReadingSection::disconnectInbox(const QString& address) {
    if (!model_)
        return;
    QPointer<ServerReadingSection> self(this);
    handOff(
        [](QPointer<ServerReadingSection> self, ModelPointer model, QString address) -> QCoro::Task<> {
            QCoro::Task<std::optional<QString>> asking = service::disconnectServerInbox(*model, address);
            std::optional<QString> problem = co_await std::move(asking);
            if (!self || !model)
                co_return;
            self->message_ = std::move(problem);
            emit self->changed();
            // The list again either way: a row the service still reads stays.
            QCoro::Task<bool> fetching = self->fetch();
            (void)co_await std::move(fetching);
        }(self, model_, address),
        "server reading disconnect");
}

QCoro::Task<bool> ServerReadingSection::fetch() {
    QPointer<ServerReadingSection> self(this);
    ModelPointer model = model_;
    if (!model)
        co_return false;
    // Numbered before asking, so numbers follow the order of the requests and not of the answers.
    const quint64 number = ++fetchesStarted_;
    QCoro::Task<std::optional<std::vector<BrenvixServer::ServerInbox>>> asking =
        fetcher_ ? fetcher_(*model) : service::serverInboxes(*model);
    std::optional<std::vector<BrenvixServer::ServerInbox>> inboxes = co_await std::move(asking);
    if (!self || !model)
        co_return false;
    // Say fetch 4 is slow and a disconnect starts fetch 5, which answers first: fetchShown_
    // becomes 5, and 4 is dropped when it arrives. A failed answer takes its number the same way
    // and hands the rows an empty list.
    if (number > self->fetchShown_) {
        self->fetchShown_ = number;
        self->rows_->showInboxes(inboxes ? *inboxes : std::vector<BrenvixServer::ServerInbox>{},
                                 envOf(*model).clock->now());
        // Rebuilt with the rows, so both describe the same answer. A mailbox with 2 cards only on
        // the server and 0 only here is offered; 0 and 0, or no comparison yet, is not.
        self->offered_.clear();
        if (inboxes)
            for (const BrenvixServer::ServerInbox& inbox : *inboxes)
                if (inbox.agreement && inbox.agreement->onlyServer + inbox.agreement->onlyMac > 0)
                    self->offered_.append(inbox.address);
        emit self->changed();
    }
    // Reports whether the service answered, even if the answer was dropped as outdated, since that
    // is what sets the length of the watch's wait.
    co_return inboxes.has_value();
}

void ServerReadingSection::startWatching() {
    // The key is read once, when the tab appears.
    if (!model_ || watch_ || !shown())
        return;
    watch_ = CancelToken();
    handOff(runWatch(this, model_, *watch_, [](ServerReadingSection& s) { return s.fetch(); }),
            "server reading watch");
}

void ServerReadingSection::stopWatching() {
    if (!watch_)
        return;
    watch_->cancel();
    // An empty watch_ lets startWatching begin again. With 7 fetches started, the next line sets
    // fetchShown_ to 7: answers 6 and 7 are then dropped, and fetch 8 of a reopened tab is shown.
    watch_.reset();
    // An answer still coming belongs to the tab that went.
    fetchShown_ = fetchesStarted_;
}

namespace {

// Only a thread id of hexadecimal digits goes into a Gmail address.
bool isGmailThreadId(const QString& id) {
    if (id.isEmpty())
        return false;
    // QChar::isDigit also accepts digits of other scripts, such as U+0663, so the test against
    // 0x7f is needed to keep the id plain ASCII.
    for (const QChar c : id)
        if (!(c.isDigit() || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')) || c.unicode() > 0x7f)
            return false;
    return true;
}

// Decides both whether a row offers the Gmail button and whether openInGmail acts, so the two
// can't disagree.
std::optional<Url> threadLink(const service::ServerDifferenceRow& row) {
    if (!isGmailThreadId(row.difference.threadId))
        return std::nullopt;
    return gmailWebURL(row.difference.threadId, row.difference.address);
}

} // namespace

QString ServerReadingSection::differencesNote() const {
    if (!shownDifferences_)
        return {};
    // Missing rows mean the request failed; present but empty rows mean there was nothing to tell
    // apart.
    if (!shownDifferences_->rows)
        return QStringLiteral("Couldn't reach Brenvix. Try again in a moment.");
    if (shownDifferences_->rows->empty())
        return QStringLiteral("Both made the same cards this week.");
    return {};
}

QVariantList ServerReadingSection::differences() const {
    QVariantList out;
    if (!shownDifferences_ || !shownDifferences_->rows)
        return out;
    for (const service::ServerDifferenceRow& row : *shownDifferences_->rows)
        out.append(QVariantMap{
            {QStringLiteral("title"), row.title},
            {QStringLiteral("detail"), row.detail()},
            {QStringLiteral("threadId"), row.difference.threadId},
            {QStringLiteral("gmailShown"), threadLink(row).has_value()},
        });
    return out;
}

void ServerReadingSection::showDifferences(const QString& address) {
    if (!model_)
        return;
    QPointer<ServerReadingSection> self(this);
    QCoro::Task<std::optional<std::vector<service::ServerDifferenceRow>>> asking =
        differencesFetcher_ ? differencesFetcher_(*model_, address) : service::serverDifferenceRows(*model_, address);
    handOff(
        [](QPointer<ServerReadingSection> self, QString address,
           QCoro::Task<std::optional<std::vector<service::ServerDifferenceRow>>> asking) -> QCoro::Task<> {
            std::optional<std::vector<service::ServerDifferenceRow>> rows = co_await std::move(asking);
            if (!self)
                co_return;
            // Address and rows are replaced together, so the sheet's heading matches its list. A
            // failed request opens the sheet as well, with the note in place of rows.
            self->shownDifferences_ = ShownDifferences{std::move(address), std::move(rows)};
            emit self->differencesChanged();
        }(self, address, std::move(asking)),
        "server reading differences");
}

void ServerReadingSection::closeDifferences() {
    if (!shownDifferences_)
        return;
    shownDifferences_.reset();
    emit differencesChanged();
}

void ServerReadingSection::openInGmail(int index) {
    // The index comes from QML and is checked against the current rows before the cast to an
    // unsigned type, where -1 would become a huge position.
    if (!shownDifferences_ || !shownDifferences_->rows || index < 0 ||
        index >= int(shownDifferences_->rows->size()))
        return;
    if (const std::optional<Url> link = threadLink((*shownDifferences_->rows)[std::size_t(index)]))
        openLink(*link);
}

} // namespace brx::windows
