// The where-you-are panel's texts and item selections.

#include "capture/WhereYouAreLines.h"

#include "capture/WhereYouAre.h"
#include "foundation/APIError.h"
#include "foundation/SystemZone.h"
#include "foundation/Text.h"
#include "foundation/TextCharacters.h"
#include "foundation/Timestamp.h"
#include "model/Activity.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/LoopEnums.h"
#include "model/LoopProperties.h"
#include "model/ModelLists.h"
#include "model/ModelParts.h"
#include "model/PromiseRef.h"
#include "model/records/CalendarDayNumber.h"
#include "model/records/DueDates.h"
#include "model/records/Person.h"
#include "model/records/ShortLabels.h"
#include "people/PersonLedger.h"
#include "state/Preferences.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <optional>
#include <unicode/uchar.h>
#include <vector>

namespace brx::windows {

namespace {

const QString kDot = QStringLiteral(" \u00B7 ");

// The whole days from the day of `from` to the day of `to`.
qint64 daysBetween(Timestamp from, Timestamp to) {
    const Calendar calendar = Calendar::current();
    return calendar.dayNumber(to) - calendar.dayNumber(from);
}

std::optional<Timestamp> dueDateOf(const Loop& loop) {
    if (loop.kind == Loop::Kind::reply) {
        return loop.askedBy;
    }
    if (loop.kind == Loop::Kind::promise && loop.promise) {
        return loop.promise->dueDate;
    }
    return std::nullopt;
}

} // namespace

QString firstWordOf(const QString& name) {
    // Any white space parts words: a name pasted with a no-break space is
    // still called by its first word.
    const QStringList words = whiteSpaceWords(name);
    return words.isEmpty() ? QString() : words.front();
}

std::vector<Loop> openLoops(LoopSource source, const std::vector<Loop>& loops) {
    std::vector<Loop> open;
    if (isCodingAgent(source)) {
        return open;
    }
    for (const Loop& l : loops) {
        if (l.status == LoopStatus::open && l.source == source) {
            open.push_back(l);
        }
    }
    std::stable_sort(open.begin(), open.end(), [](const Loop& a, const Loop& b) { return a.rank > b.rank; });
    return open;
}

QString whereYouAreCount(AppModel& model, LoopSource source) {
    const qsizetype needs = qsizetype(openLoops(source, needsYou(model)).size());
    qsizetype waits = 0;
    for (const Loop& l : openLoops(source, activeLoops(model))) {
        waits += l.kind == LoopKind::followUp ? 1 : 0;
    }
    if (waits > 0) {
        const QString w = QString::number(waits) + QStringLiteral(" you're waiting on");
        if (needs == 0) {
            return w;
        }
        const QString need = needs == 1 ? QStringLiteral("1 needs") : QString::number(needs) + QStringLiteral(" need");
        return need + QStringLiteral(" you") + kDot + w;
    }
    return needs == 1 ? QStringLiteral("1 waiting") : QString::number(needs) + QStringLiteral(" waiting");
}

std::optional<QString> urgentDueWords(const AppModel& model, const Loop& loop) {
    const std::optional<Timestamp> date = dueDateOf(loop);
    if (!date) {
        return std::nullopt;
    }
    std::optional<QString> words = dueWords(model, date);
    if (words == QStringLiteral("Due today") || words == QStringLiteral("Overdue")) {
        return words;
    }
    return std::nullopt;
}

bool isUrgent(const AppModel& model, const Loop& loop) {
    return urgentDueWords(model, loop) || loop.timesAsked.value_or(0) >= 2;
}

QString whereYouAreLine(AppModel& model, LoopSource source) {
    HeadsUpMemory& memory = HeadsUpMemory::of(model);
    return whereYouAreLine(model, source, {memory.lastVisits(), memory.toldUrgent(), memory.ignoredInARow()});
}

QString whereYouAreLine(AppModel& model, LoopSource source, const HeadsUpStores& stores) {
    const Preferences& prefs = coreState(model).prefs();
    if (prefs.headsUpOff) {
        return QStringLiteral("Off");
    }
    const std::vector<Loop> items = openLoops(source, activeLoops(model));
    if (items.empty()) {
        return QStringLiteral("Nothing waiting");
    }
    const QString count = whereYouAreCount(model, source);
    if (prefs.headsUpWhen == HeadsUpWhen::meetingsOnly) {
        return count + QStringLiteral(", stays quiet");
    }
    const Timestamp now = coreState(model).exactNow;
    for (const Loop& item : items) {
        if (!isUrgent(model, item) || stores.toldUrgent.contains(HeadsUpMemory::urgentKey(item, now, systemZone()))) {
            continue;
        }
        const QString who = item.kind == LoopKind::promise ? item.title : rowLine(item).first;
        return urgentDueWords(model, item).value_or(QStringLiteral("Asked again")) + QStringLiteral(": ") + who;
    }
    if (prefs.headsUpWhen == HeadsUpWhen::everyTime) {
        return count;
    }
    if (const auto it = stores.ignored.find(source); it != stores.ignored.end() && it->second > 4) {
        return QStringLiteral("Quieter here: you kept closing it");
    }
    const auto visit = stores.lastVisits.find(source);
    if (visit != stores.lastVisits.end() && visit->second >= HeadsUpMemory::dayStart(now, systemZone())) {
        const auto fresh = std::count_if(items.begin(), items.end(),
                                         [&](const Loop& l) { return l.receivedAt > visit->second; });
        if (fresh > 0) {
            return QString::number(fresh) + QStringLiteral(" new since you were there");
        }
        return count + QStringLiteral(", stays quiet");
    }
    return count + QStringLiteral(", first look today");
}

std::vector<WhereYouAreNote> whereYouAreNotes(const AppModel& model, const Loop& loop) {
    std::vector<Loop> promises;
    if (!loop.counterpart.isEmpty()) {
        Person person;
        person.name = loop.counterpart;
        if (loop.counterpartEmail) {
            person.email = lowercased(*loop.counterpartEmail);
        }
        promises = people::ledger(model, person).promised;
    }
    return itemNotes(loop, urgentDueWords(model, loop), promises, 3);
}

std::optional<QString> lastReplyLine(const AppModel& model, const Person& person) {
    const people::PersonLedger ledger = people::ledger(model, person);
    for (const Activity& entry : ledger.recent) {
        if (entry.kind == Activity::Kind::replied || entry.kind == Activity::Kind::nudged ||
            entry.kind == Activity::Kind::sent) {
            return QStringLiteral("You replied ") + shortAgo(entry.at, coreState(model).exactNow) +
                   QStringLiteral(" ago: ") + entry.title;
        }
    }
    return std::nullopt;
}

std::optional<QString> subline(const std::vector<Loop>& items, Timestamp now, const AppModel& model) {
    QStringList lines;
    const Timestamp clock = coreState(model).exactNow;
    std::vector<const Loop*> due;
    for (const Loop& l : items) {
        const std::optional<Timestamp> date = dueDateOf(l);
        if (date && daysBetween(clock, *date) <= 0) {
            due.push_back(&l);
        }
    }
    if (!due.empty()) {
        const Loop& f = *due.front();
        QString name = firstWordOf(f.counterpart);
        if (name.isEmpty()) {
            name = QStringLiteral("Someone");
        }
        const bool overdue = urgentDueWords(model, f) == QStringLiteral("Overdue");
        QString line = f.kind == LoopKind::promise
                           ? QStringLiteral("Your promise to ") + name + QStringLiteral(" is ") +
                                 (overdue ? QStringLiteral("overdue") : QStringLiteral("due today"))
                           : name + (overdue ? QStringLiteral("'s answer is overdue") : QStringLiteral(" wants an answer today"));
        if (due.size() == 2) {
            line += QStringLiteral(", and 1 more is due");
        } else if (due.size() > 2) {
            line += QStringLiteral(", and ") + QString::number(due.size() - 1) + QStringLiteral(" more are due");
        }
        lines.append(line);
    }
    const auto drafts = std::count_if(items.begin(), items.end(), [](const Loop& l) { return l.hasDraft(); });
    if (drafts >= 2) {
        lines.append(std::size_t(drafts) == items.size()
                         ? QStringLiteral("All ") + QString::number(items.size()) + QStringLiteral(" have drafts ready")
                         : QString::number(drafts) + QStringLiteral(" have drafts ready"));
    }
    if (items.size() >= 2) {
        const Loop* oldest = nullptr;
        for (const Loop& l : items) {
            if (l.kind == LoopKind::reply && !l.counterpart.isEmpty() && (!oldest || l.receivedAt < oldest->receivedAt)) {
                oldest = &l;
            }
        }
        if (oldest) {
            const qint64 days = qint64(std::floor((now.seconds - oldest->receivedAt.seconds) / 86400.0));
            const bool inDue = std::any_of(due.begin(), due.end(), [&](const Loop* d) { return d->id == oldest->id; });
            if (days >= 2 && !inDue) {
                lines.append(firstWordOf(oldest->counterpart) + QStringLiteral(" has waited ") + QString::number(days) +
                             QStringLiteral(" days, the longest here"));
            }
        }
    }
    if (lines.isEmpty()) {
        return std::nullopt;
    }
    return lines.mid(0, 2).join(kDot);
}

std::vector<WhereYouAreNote> itemNotes(const Loop& loop, const std::optional<QString>& dueWords,
                                       const std::vector<Loop>& promises, int limit) {
    std::vector<WhereYouAreNote> notes;
    if (loop.kind != LoopKind::promise || !loop.promise) {
        if (loop.askedByWords) {
            QString text;
            if (dueWords == QStringLiteral("Due today")) {
                text = QStringLiteral("They want an answer today");
            } else if (dueWords == QStringLiteral("Overdue")) {
                text = QStringLiteral("Overdue: they wanted an answer by ") + *loop.askedByWords;
            } else {
                text = QStringLiteral("They want an answer by ") + *loop.askedByWords;
            }
            notes.push_back({QStringLiteral("clock"), text});
        }
    } else {
        const PromiseRef& p = *loop.promise;
        QString text = p.meeting ? QStringLiteral("You said in ") + *p.meeting + QStringLiteral(" you'd do this")
                                 : QStringLiteral("You said you'd do this");
        if (p.due) {
            text += QStringLiteral(" by ") + *p.due;
        }
        if (dueWords) {
            text += QStringLiteral(". ") + *dueWords;
        }
        notes.push_back({QStringLiteral("calendar"), text});
    }
    if (const qint64 times = loop.timesAsked.value_or(0); times >= 2) {
        notes.push_back({QStringLiteral("arrow.uturn.backward"),
                         QStringLiteral("Asked ") + QString::number(times) + QStringLiteral(" times since you last wrote")});
    }
    const auto other = std::find_if(promises.begin(), promises.end(), [&](const Loop& p) { return p.id != loop.id; });
    if (other != promises.end()) {
        QString name = firstWordOf(loop.counterpart);
        if (name.isEmpty()) {
            name = QStringLiteral("them");
        }
        const QString place = other->promise && other->promise->meeting
                                  ? QStringLiteral(" in ") + *other->promise->meeting
                                  : QString();
        const std::optional<QString> phrase = stepPhrase(other->title);
        notes.push_back({QStringLiteral("calendar"),
                         phrase ? QStringLiteral("You told ") + name + place + QStringLiteral(" you'd ") + *phrase
                                : QStringLiteral("You also promised ") + name + place + QStringLiteral(": ") + other->title});
    }
    if (loop.source == LoopSource::gmail && loop.hasDraft()) {
        notes.push_back({QStringLiteral("pencil"), QStringLiteral("Your draft is ready in the thread")});
    }
    if (limit >= 0 && notes.size() > std::size_t(limit)) {
        notes.resize(std::size_t(limit));
    }
    return notes;
}

std::optional<QString> stepPhrase(const QString& title) {
    static const char* const kVerbs[] = {"send",  "share", "write", "review",    "check", "follow", "book",  "set",
                                         "get",   "make",  "find",  "look",      "update", "ask",   "introduce",
                                         "draft", "put",   "add",   "call",      "email", "reply",  "confirm",
                                         "schedule"};
    const QString word = firstWordOf(title);
    if (word.isEmpty()) {
        return std::nullopt;
    }
    const std::u32string points = word.toStdU32String();
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (u_isupper(UChar32(points[i]))) {
            return std::nullopt;
        }
    }
    const QString lower = word.toLower();
    for (const char* verb : kVerbs) {
        if (lower == QLatin1String(verb)) {
            QString phrase = title;
            const qsizetype len = phrase.at(0).isHighSurrogate() ? 2 : 1;
            phrase.replace(0, len, phrase.left(len).toLower());
            return phrase;
        }
    }
    return std::nullopt;
}

QString needYouTitle(int count, LoopSource source) {
    return QString::number(count) + (count == 1 ? QStringLiteral(" needs you in ") : QStringLiteral(" need you in ")) +
           sourceDisplayName(source);
}

std::optional<QString> newCount(const std::vector<Loop>& items, std::optional<Timestamp> since) {
    if (!since) {
        return std::nullopt;
    }
    const auto n = std::count_if(items.begin(), items.end(), [&](const Loop& l) { return l.receivedAt > *since; });
    if (n == 0) {
        return std::nullopt;
    }
    return QString::number(n) + QStringLiteral(" new");
}

std::pair<QString, std::optional<QString>> rowLine(const Loop& loop) {
    const QString x = loop.gist.value_or(loop.title);
    if (!loop.counterpart.isEmpty()) {
        return {loop.counterpart, withoutFirstName(x, loop.counterpart)};
    }
    return {x, std::nullopt};
}

QString withoutFirstName(const QString& text, const QString& name) {
    const QString word = firstWordOf(name);
    if (characterCount(word) < 2 || !text.startsWith(word + QLatin1Char(' '))) {
        return text;
    }
    QString rest = text.mid(word.size() + 1);
    if (!rest.isEmpty()) {
        const qsizetype len = rest.at(0).isHighSurrogate() ? 2 : 1;
        rest.replace(0, len, rest.left(len).toUpper());
    }
    return rest;
}

bool soundsLikeCapture(const QString& text) {
    // Spaces of every kind and tabs go, line breaks stay: a request that
    // begins on a new line is no capture.
    const QString lower = text.toLower();
    const QStringView line = trimSpacesAndTabs(lower);
    for (const char* opening :
         {"remind me", "i owe", "i need to", "i have to", "i promised", "add ", "wait on", "waiting on"}) {
        if (line.startsWith(QLatin1String(opening))) {
            return true;
        }
    }
    return false;
}

} // namespace brx::windows
