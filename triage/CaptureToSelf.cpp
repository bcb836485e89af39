#include "triage/CaptureToSelf.h"
#include "model/OwnAddresses.h"

#include "ai/WritingMemoryActions.h"
#include "ai/WritingRules.h"
#include "foundation/Codec.h"
#include "foundation/IcuRegex.h"
#include "foundation/Text.h"
#include "foundation/Timestamp.h"
#include "google/GoogleAccounts.h"
#include "model/AppWiring.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ModelLoops.h"
#include "model/ModelParts.h"
#include "model/PersonStanding.h"
#include "model/SourcesState.h"
#include "model/records/EmailMessage.h"
#include "model/records/Person.h"
#include "triage/OwedLines.h"

#include <QPointer>
#include <algorithm>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace brx {

namespace {

const QString kCaptureKey = QStringLiteral("capture:");
const QString kCaptureQuery = QStringLiteral("in:sent from:me to:me subject:brenvix newer_than:2d");
const QString kSentLabel = QStringLiteral("SENT");
constexpr qint64 kCaptureResults = 10;
constexpr double kSearchEvery = 300;
constexpr int kFewestLetters = 3;

const IcuRegex& subjectPattern() {
    static const IcuRegex re(QStringLiteral("^(?i)\\s*brenvix\\s*(?:[:\\-\u2013]\\s*(.*)|$)"));
    return re;
}
const IcuRegex& leadWordPattern() {
    static const IcuRegex re(QStringLiteral("^(?i)(brenvix|todo|to do|remind me|remember to)\\b"));
    return re;
}
const IcuRegex& productWordPattern() {
    static const IcuRegex re(QStringLiteral("^(?i)brenvix\\b\\s*[:,\\-\u2013]?\\s*"));
    return re;
}
const IcuRegex& spacesPattern() {
    static const IcuRegex re(QStringLiteral("\\s+"));
    return re;
}

// The text with the ranges of `ranges` replaced by `by`.
QString replaced(QStringView text, const std::vector<TextRange>& ranges, QStringView by) {
    QString out;
    qsizetype at = 0;
    for (const TextRange& r : ranges) {
        out += text.sliced(at, r.start - at);
        out += by;
        at = r.end;
    }
    out += text.sliced(at);
    return out;
}

qsizetype letterCount(QStringView text) {
    qsizetype letters = 0;
    for (const char32_t c : text.toUcs4())
        letters += QChar::isLetter(c);
    return letters;
}

// Every line taken here is the user's own: the mail read lets through only
// mail in the user's Sent label from one of their addresses, the Slack
// handling only the user's messages in the conversation with themself, the
// phone only lines the user captured.
const ai::OwnMailProof kOwnLine{.inSentLabel = true, .authenticationPassed = false};

// A reminder tied to a person is read and added by quick capture's reader;
// time on the calendar is read and placed by the day's plan reader; both
// the program hands over at its composition (model/AppWiring.h). A program
// that hands none reads no line as a reminder or as time, and such a line
// becomes a to-do card.
triage::CaptureReaders withReaders(triage::CaptureReaders readers) {
    const AppWiring& wiring = appWiring();
    const bool reminders = wiring.readsAsReminder && wiring.addReminder;
    if (!readers.readsAsReminder)
        readers.readsAsReminder = reminders ? wiring.readsAsReminder
                                            : [](const QString&, const std::vector<Person>&) { return false; };
    if (!readers.addReminder)
        readers.addReminder = reminders ? wiring.addReminder
                                        : [](AppModel&, const QString&, const std::vector<Person>&) {};
    const bool plans = wiring.readsAsCalendarPlan && wiring.placeCalendarPlan;
    if (!readers.readsAsPlan)
        readers.readsAsPlan = plans ? wiring.readsAsCalendarPlan : [](const QString&, Timestamp) { return false; };
    if (!readers.placePlan)
        readers.placePlan = plans ? wiring.placeCalendarPlan
                                  : [](AppModel&, QString) -> QCoro::Task<void> { co_return; };
    return readers;
}

// The line a captured text stands for: trimmed, runs of white space made one
// space, a leading product word and its separator taken off.
QString captureLine(QStringView text) {
    const QString trimmed = trimmedText(text);
    const QString single = replaced(trimmed, spacesPattern().matches(trimmed), u" ");
    if (const std::optional<IcuRegex::Match> m = productWordPattern().firstMatch(single))
        return single.sliced(m->range.end);
    return single;
}

bool isOwnSentMail(const AppModel& model, const EmailMessage& message) {
    if (std::ranges::find(message.labelIds, kSentLabel) == message.labelIds.end())
        return false;
    const TextList own = allOwnAddresses(model);
    return std::ranges::find(own, lowercased(trimmedText(message.from.email))) != own.end();
}

} // namespace

std::optional<QString> triage::captureText(const QString& subject, const QString& body) {
    const std::optional<IcuRegex::Match> m = subjectPattern().firstMatch(subject);
    if (!m)
        return std::nullopt;
    if (m->groups.front()) {
        const TextRange g = *m->groups.front();
        const QString after = trimmedText(QStringView(subject).sliced(g.start, g.end - g.start));
        if (!after.isEmpty())
            return after;
    }
    qsizetype start = 0;
    for (qsizetype i = 0; i <= body.size(); ++i) {
        if (i < body.size() && !isLineBreak(body[i].unicode()))
            continue;
        const QString line = trimmedText(QStringView(body).sliced(start, i - start));
        if (!line.isEmpty())
            return line;
        start = i + 1;
    }
    return std::nullopt;
}

bool triage::isCaptureText(const QString& text, const std::vector<Person>& people, Timestamp now,
                           const CaptureReaders& given) {
    const QString trimmed = trimmedText(text);
    const CaptureReaders readers = withReaders(given);
    return leadWordPattern().search(trimmed) || ruleFromInstruction(trimmed) ||
           readers.readsAsReminder(trimmed, people) || readers.readsAsPlan(trimmed, now) ||
           !capture::Owed::parse(trimmed, people, false).empty();
}

QCoro::Task<void> triage::takeCapture(AppModel& model, QString text) {
    return takeCaptureWith(model, std::move(text), {});
}

QCoro::Task<void> triage::takeCaptureWith(AppModel& model, QString text, CaptureReaders given) {
    const QString line = captureLine(text);
    if (letterCount(line) < kFewestLetters)
        co_return;
    const CaptureReaders readers = withReaders(std::move(given));
    const std::vector<Person> people = list::knownPeople(model);
    if (ai::teachRuleFromOwnNote(model, line, kOwnLine))
        co_return;
    if (readers.readsAsReminder(line, people)) {
        readers.addReminder(model, line, people);
        co_return;
    }
    if (readers.readsAsPlan(line, coreState(model).exactNow)) {
        QCoro::Task<void> placing = readers.placePlan(model, line);
        co_await std::move(placing);
        co_return;
    }
    // The to-do card is added as quick capture adds it (model/AppWiring.h).
    const AppWiring::OwedAdder& addOwed = appWiring().addOwed;
    if (!addOwed)
        co_return;
    const std::vector<capture::Owed> items = capture::Owed::parse(line, people, true);
    if (items.size() == 1) {
        addOwed(model, items.front());
        co_return;
    }
    capture::Owed made;
    made.what = upperFirst(items.empty() ? line : items.front().what);
    if (!items.empty())
        made.due = items.front().due;
    addOwed(model, made);
}

QCoro::Task<void> triage::readCaptureMail(AppModel& model, GmailClient gmail, QString address) {
    const Timestamp now = coreState(model).exactNow;
    TextMap<Timestamp>& lookedAt = dayState(model).captureMailLookedAt;
    if (const auto it = lookedAt.find(address); it != lookedAt.end() && now - it->second < kSearchEvery)
        co_return;
    lookedAt[address] = now;

    ModelPointer self(&model);
    QCoro::Task<GmailClient::Result<std::vector<GmailClient::MessageRef>>> listing =
        gmail.listMessages(kCaptureQuery, kCaptureResults);
    const GmailClient::Result<std::vector<GmailClient::MessageRef>> refs = co_await std::move(listing);
    if (!self || !refs)
        co_return;

    for (const GmailClient::MessageRef& ref : *refs) {
        const QString key = kCaptureKey + ref.id;
        if (sourcesState(model).processedIDs.contains(key)) continue;
        QCoro::Task<GmailClient::Result<EmailMessage>> fetching = gmail.message(ref.id);
        const GmailClient::Result<EmailMessage> message = co_await std::move(fetching);
        if (!self)
            co_return;
        if (!message)
            continue;
        if (google::hasGoogleAccount(model, address)) sourcesState(model).processedIDs.insert(key);
        // A From of the user's own address alone can be forged by anyone;
        // only the user's own Sent mail may teach rules or place time.
        if (!isOwnSentMail(model, *message))
            continue;
        if (const std::optional<QString> note = captureText(message->subject, message->body)) {
            QCoro::Task<void> taking = takeCapture(model, *note);
            co_await std::move(taking);
            if (!self)
                co_return;
        }
    }
    scheduleSave(model);
}

} // namespace brx
