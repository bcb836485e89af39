#include "model/records/DemoDay.h"

namespace brx {

namespace {

Loop sample(QString id, Loop::Source source, Loop::Kind kind, QString title, QString counterpart, QString why,
            Timestamp receivedAt, double rank) {
    Loop l;
    l.id = QStringLiteral("demo:") + id;
    l.source = source;
    l.kind = kind;
    l.status = Loop::Status::open;
    l.title = std::move(title);
    l.counterpart = std::move(counterpart);
    l.why = std::move(why);
    l.rank = rank;
    l.receivedAt = receivedAt;
    l.isDemo = true;
    return l;
}

} // namespace

std::vector<Loop> demoDayLoops(Timestamp now, const QString& firstName) {
    const QString hello = firstName.isEmpty() ? QStringLiteral("Hi") : QStringLiteral("Hi ") + firstName;
    std::vector<Loop> out;
    out.push_back(sample(QStringLiteral("mail-budget"), Loop::Source::gmail, Loop::Kind::reply,
                         QStringLiteral("Budget numbers for Thursday?"), QStringLiteral("Maya Chen"),
                         QStringLiteral("Asks you directly"), Timestamp{now.seconds - 3600}, 0.9));
    out.back().draft =
        hello + QStringLiteral(", the numbers are in the sheet; I'll walk you through them Thursday.");
    out.push_back(sample(QStringLiteral("slack-launch"), Loop::Source::slack, Loop::Kind::question,
                         QStringLiteral("Are we still on for the launch review?"),
                         QStringLiteral("Sam Ortiz"), QStringLiteral("Mentions you"),
                         Timestamp{now.seconds - 1800}, 0.7));
    out.push_back(sample(QStringLiteral("github-review"), Loop::Source::github, Loop::Kind::review,
                         QStringLiteral("Review: faster start-up"), QStringLiteral("Lee Park"),
                         QStringLiteral("Asks for your review"), Timestamp{now.seconds - 7200}, 0.6));
    out.push_back(sample(QStringLiteral("added-call"), Loop::Source::added, Loop::Kind::reminder,
                         QStringLiteral("Call the dentist"), QStringLiteral("You"),
                         QStringLiteral("You added it"), Timestamp{now.seconds - 86400}, 0.3));
    return out;
}

std::vector<Meeting> demoDayMeetings(Timestamp now) {
    Meeting m;
    m.id = QStringLiteral("demo-standup");
    m.title = QStringLiteral("Team stand-up");
    m.start = Timestamp{now.seconds + 2 * 3600};
    m.end = Timestamp{now.seconds + 2 * 3600 + 1800};
    m.attendees = {Meeting::Attendee{QStringLiteral("Maya Chen"), QStringLiteral("maya@example.com"),
                                     Meeting::Answer::accepted, true}};
    return {m};
}

} // namespace brx
