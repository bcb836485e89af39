/*
 * Polls the field a dictation was typed into and turns a correction made there into a learned word
 * pair. watch starts the coroutine follow, which finds the dictated text, then compares each
 * settled read with a baseline and calls learn or withdraw. keep and undo close the offer from
 * outside. These share offered_ (the pair on the card), replaced_ (the entry it pushed out) and
 * cardID_. Preferences are changed by copying them, editing the copy and setting it whole, so a
 * copy must be taken after the last write.
 */
#include "speech/DictationFixes.h"

#include "foundation/APIError.h"
#include "foundation/Clock.h"
#include "foundation/OnWorker.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/ModelParts.h"
#include "platform/Accessibility.h"
#include "platform/FrontmostWindow.h"
#include "speech/DictationPanel.h"
#include "state/Preferences.h"

#include <QLoggingCategory>
#include <algorithm>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx::speech {

namespace {

Q_LOGGING_CATEGORY(lcDictationFixes, "brenvix.dictation-fixes")

bool sameHeard(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

// The length limit is checked again here, so it holds for whichever reader is plugged in.
bool readable(const std::optional<FieldRead>& read) {
    return read && read->text && read->text->size() <= DictationFixes::kMaxFieldUnits;
}

// The focused field over the accessibility bus, read on a worker.
class AccessibilityFieldReader final : public FocusedFieldReader {
  public:
    // The read runs on a worker because it may have to wait for the other application; the caller
    // is suspended meanwhile, not blocked.
    QCoro::Task<std::optional<FieldRead>> readFocused(qint64 pid) override {
        const std::optional<FocusedText> read = co_await onWorker<std::optional<FocusedText>>(
            [pid] { return readFocusedText(pid, DictationFixes::kMaxFieldUnits); });
        if (!read) co_return std::nullopt;
        co_return FieldRead{read->element, read->text, read->selectionEnd};
    }
};

} // namespace

FocusedFieldReader::~FocusedFieldReader() = default;

// The constructor leaves reader and frontmostPid empty, and without them watch follows nothing, so
// both are set here before the object is handed out.
DictationFixes& DictationFixes::shared() {
    // Lives until the process ends, like the dictation controller.
    static DictationFixes* fixes = [] {
        auto* made = new DictationFixes(Clock::system(), sharedDictationPanel());
        made->reader = std::make_unique<AccessibilityFieldReader>();
        made->frontmostPid = [] { return brx::frontmostPid(); };
        return made;
    }();
    return *fixes;
}

DictationFixes::DictationFixes(Clock& clock, DictationPanel& panel) : clock_(clock), panel_(panel) {}

DictationFixes::~DictationFixes() { watching_.cancel(); }

void DictationFixes::write(const char* line) {
    if (log)
        log(QString::fromLatin1(line));
    else
        qCInfo(lcDictationFixes) << line;
}

void DictationFixes::setOffered(std::optional<DictationWord> pair) {
    if (offered_ == pair) return;
    offered_ = std::move(pair);
    emit changed();
}

// follow holds its own copy of the token, so cancelling ends the old run and the fresh token
// serves the next one. following_ is cleared here because a cancelled run no longer touches it.
void DictationFixes::stopWatching() {
    watching_.cancel();
    watching_ = CancelToken();
    following_ = false;
}

void DictationFixes::watch(const QString& typed, AppModel& model) {
    stopWatching();
    if (!coreState(model).prefs().dictationLearnsFixes || !reader) return;
    const std::optional<qint64> pid = frontmostPid ? frontmostPid() : std::nullopt;
    if (!pid) return;
    model_ = &model;
    // The task is not awaited: follow runs up to its first wait, then goes on by itself after
    // watch has returned.
    follow(typed, *pid, watching_);
}

// The parameters are taken by value because the coroutine outlives the call that started it, and
// references to the caller's text would dangle.
QCoro::Task<> DictationFixes::follow(QString typed, qint64 pid, CancelToken token) {
    QPointer<DictationFixes> self = this;
    Clock& clock = clock_;
    following_ = true;
    // Must be asked after every co_await and before self is used: the object may have been
    // destroyed or the run cancelled during the wait.
    const auto stop = [&self, &token] {
        if (!self || token.isCancelled()) return true;
        return false;
    };
    // A cancelled run leaves following_ alone, since by then the flag may belong to a newer run.
    const auto end = [&self, &token] {
        if (self && !token.isCancelled()) self->following_ = false;
    };

    std::optional<quint64> element;
    QString baseline;
    QString last;
    FieldRange range;
    // Up to five tries, each after a 0.3 s wait, so about 1.5 s plus the reads. A field that can't
    // be read, or doesn't hold the dictated text yet, uses up one try.
    for (int attempt = 0; attempt < kTries && !element; ++attempt) {
        co_await sleepFor(clock, kTrySeconds, token);
        if (stop()) co_return;
        const std::optional<FieldRead> read = co_await self->reader->readFocused(pid);
        if (stop()) co_return;
        if (!readable(read)) continue;
        if (const std::optional<FieldRange> found = locateTyped(typed, *read->text, read->caret)) {
            element = read->element;
            baseline = last = *read->text;
            range = *found;
        }
    }
    if (!element) {
        self->write("not followed: the field can't be read");
        end();
        co_return;
    }

    // The limit is tested only before a wait: a poll that begins at 59.5 s still wakes at 60.4 s
    // and is evaluated.
    const double deadline = clock.continuousNow() + kFollowSeconds;
    while (clock.continuousNow() < deadline) {
        co_await sleepFor(clock, kPollSeconds, token);
        if (stop()) co_return;
        const std::optional<qint64> front = self->frontmostPid ? self->frontmostPid() : std::nullopt;
        // Leaving the application ends the following but not the offer: a card already up stays,
        // and so does its pair.
        if (!front || *front != pid) break;
        const std::optional<FieldRead> read = co_await self->reader->readFocused(pid);
        if (stop()) co_return;
        if (!readable(read) || read->element != *element) break;
        const QString& text = *read->text;
        // A change is taken in only once two reads a poll apart agree.
        if (text != last) {
            // With reads of "Jon", "John", "John" the second is only noted and the third is
            // compared, so a half-typed word is not judged while typing goes on.
            last = text;
            continue;
        }
        const FieldChange change = compareField(baseline, text, range);
        switch (change.kind) {
        case FieldChange::Kind::same: break;
        case FieldChange::Kind::lost: self->withdraw(); end(); co_return;
        case FieldChange::Kind::moved:
            // range holds offsets into baseline, so the two must be replaced together.
            baseline = text;
            range = change.range;
            break;
        case FieldChange::Kind::edit:
            // The baseline is kept after learning, so each later poll finds the same edit again.
            // Without this test isNew would find the pair among the learned words, and the code
            // below would withdraw it.
            if (self->offered_ && self->offered_->heard == change.heard && self->offered_->write == change.write)
                break;
            if (isFix(change.heard, change.write, change.startsSentence, self->isRealWord) &&
                self->isNew(change.heard, change.write)) {
                // The baseline stays the dictated text, so that going on
                // correcting the same words replaces the pair offered.
                self->learn(DictationWord{change.heard, change.write, clock.now()});
                break;
            }
            // An ordinary edit ends up here, and so does a pair already kept or undone, for which
            // withdraw finds nothing offered. Later edits are then measured from this text.
            self->withdraw();
            baseline = text;
            range = change.range;
            break;
        }
    }
    end();
}

// What was heard is compared without case, the replacement exactly: with "jon" to "John" known,
// "Jon" to "John" is not new but "Jon" to "JOHN" is.
bool DictationFixes::isNew(const QString& heard, const QString& write) const {
    if (!model_) return false;
    const Preferences& prefs = coreState(*model_).prefs();
    const auto known = [&](const std::vector<DictationWord>& words) {
        return std::any_of(words.begin(), words.end(),
                           [&](const DictationWord& w) { return sameHeard(w.heard, heard) && w.write == write; });
    };
    return !known(prefs.dictationWords) && !known(prefs.dictationFixesUndone);
}

void DictationFixes::learn(const DictationWord& pair) {
    if (!model_) return;
    if (!offered_) {
        // The panel shows something else: a later poll tries again.
        if (panel_.isUp() && panel_.cardID() != cardID_) return;
        add(pair);
        setOffered(pair);
        panel_.showsBrief = false;
        panel_.showDictationFix(kTitle);
        // Read after the card is shown, so that it is the number of this card; hideOwnCard relies
        // on it.
        cardID_ = panel_.cardID();
    } else {
        // Removing first brings back the entry the old pair had pushed out, and add then records
        // it again. If "Jan" was learned for "Jon" and the offer goes from "John" to "Johnny",
        // undo still restores "Jan". In the other order "John" would be recorded as replaced.
        remove(*offered_);
        add(pair);
        setOffered(pair);
    }
    write("added a fix");
}

void DictationFixes::add(const DictationWord& pair) {
    if (!model_) return;
    Preferences prefs = coreState(*model_).prefs();
    std::vector<DictationWord>& words = prefs.dictationWords;
    const auto first = std::find_if(words.begin(), words.end(),
                                    [&](const DictationWord& w) { return sameHeard(w.heard, pair.heard); });
    // Copied before the erase below, which invalidates the iterator.
    replaced_ = first == words.end() ? std::nullopt : std::optional<DictationWord>(*first);
    std::erase_if(words, [&](const DictationWord& w) { return sameHeard(w.heard, pair.heard); });
    words.push_back(pair);
    coreState(*model_).setPrefs(prefs);
}

void DictationFixes::remove(const DictationWord& pair) {
    if (!model_) return;
    Preferences prefs = coreState(*model_).prefs();
    std::erase_if(prefs.dictationWords,
                  [&](const DictationWord& w) { return sameHeard(w.heard, pair.heard) && w.write == pair.write; });
    // The earlier entry returns at the end of the list, not at its old place, and is then
    // forgotten so that it is restored once.
    if (replaced_) prefs.dictationWords.push_back(*replaced_);
    replaced_.reset();
    coreState(*model_).setPrefs(prefs);
}

// The panel is shared, so it is hidden only while it still shows this object's card.
void DictationFixes::hideOwnCard() {
    if (panel_.isUp() && panel_.cardID() == cardID_) panel_.hide();
}

// Unlike undo, this doesn't put the pair among the undone ones, so the same correction can be
// learned again later.
void DictationFixes::withdraw() {
    if (!offered_) return;
    const DictationWord pair = *offered_;
    setOffered(std::nullopt);
    remove(pair);
    hideOwnCard();
}

void DictationFixes::keep() {
    if (!offered_ || !model_) return;
    // Cleared first, so a further keep or undo for the same card returns at its guard.
    setOffered(std::nullopt);
    replaced_.reset();
    trackUsageStep(*model_, QStringLiteral("dictation_fix"), {{QStringLiteral("kept"), true}});
    hideOwnCard();
}

void DictationFixes::undo() {
    if (!offered_ || !model_) return;
    const DictationWord pair = *offered_;
    setOffered(std::nullopt);
    remove(pair);
    // Read only now, because remove has just written the preferences; an earlier copy would bring
    // the pair back.
    Preferences prefs = coreState(*model_).prefs();
    std::erase_if(prefs.dictationFixesUndone,
                  [&](const DictationWord& w) { return sameHeard(w.heard, pair.heard) && w.write == pair.write; });
    prefs.dictationFixesUndone.push_back(DictationWord{pair.heard, pair.write, std::nullopt});
    coreState(*model_).setPrefs(prefs);
    trackUsageStep(*model_, QStringLiteral("dictation_fix"), {{QStringLiteral("kept"), false}});
    hideOwnCard();
}

} // namespace brx::speech
