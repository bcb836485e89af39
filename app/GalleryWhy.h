#pragma once

// The why line that a real card of each kind carries, for the gallery's
// fixtures: made by the code that makes it for real cards where that code
// exists, else the line such a card is given.

#include "model/records/CalendarDayNumber.h"
#include "model/records/EmailMessage.h"
#include "google/FollowUps.h"
#include "model/AgentRefs.h"
#include "model/Loop.h"
#include "trackers/ReviewCards.h"
#include "triage/Invitations.h"
#include "triage/Triage.h"

#include <QFileInfo>
#include <QString>

// A judged mail from `name` that asks the user (at sam@acme.com) directly
// and wants an answer today.
inline QString galleryMailWhy(const QString& name, const QString& address) {
    brx::EmailMessage message;
    message.from = {name, address};
    message.to = {{QStringLiteral("Sam Reyes"), QStringLiteral("sam@acme.com")}};
    brx::Judgment judgment;
    judgment.directAsk = 0.8;
    judgment.urgency = 1.6;
    judgment.effort = 1;
    return brx::Triage::whyLine(judgment, message, QStringLiteral("sam@acme.com"), {});
}

// A Slack message in a channel that mentions the user, to answer today.
inline QString gallerySlackWhy(const QString& channel) {
    brx::Judgment judgment;
    judgment.urgency = 1.6;
    judgment.effort = 1;
    QStringList parts{QStringLiteral("Mentioned in #") + channel};
    parts += brx::Triage::whyParts(judgment, QString());
    return parts.join(QStringLiteral(" · "));
}

// A follow-up of the user's mail sent at `sent`, with no reply by `now`.
inline QString galleryFollowUpWhy(brx::Timestamp sent, brx::Timestamp now) {
    return brx::FollowUps::askedLine(sent, now);
}

// A promise the user made in a meeting.
inline QString galleryPromiseWhy(const QString& meeting) {
    return QStringLiteral("From “") + meeting + QStringLiteral("”");
}

// A review asked of the user on pull request `number`.
inline QString galleryReviewWhy(qint64 number, brx::Timestamp now) {
    brx::trackers::ReviewRequest request;
    request.id = number;
    request.number = number;
    request.updatedAt = now;
    return brx::trackers::reviewCard(request, now).why;
}

// An invitation to a meeting at `start` that the user has not answered.
inline QString galleryInvitationWhy(brx::Timestamp start, brx::Timestamp now) {
    return brx::triage::invitationWhy(start, now, brx::Calendar::current());
}

// A coding agent's card names the project, the folder it works in.
inline QString galleryAgentWhy(const QString& folder) { return QFileInfo(folder).fileName(); }

// Recaps and reminders carry no why line.

// An open reply card for a judged mail from `name`, received at `received`.
inline brx::Loop galleryMailReply(const char* id, const char* name, const char* address, const char* title,
                                  brx::Timestamp received) {
    brx::Loop l;
    l.id = QString::fromLatin1(id);
    l.status = brx::Loop::Status::open;
    l.source = brx::Loop::Source::gmail;
    l.kind = brx::Loop::Kind::reply;
    l.counterpart = QString::fromUtf8(name);
    l.counterpartEmail = QString::fromUtf8(address);
    l.why = galleryMailWhy(l.counterpart, *l.counterpartEmail);
    l.title = QString::fromUtf8(title);
    l.receivedAt = received;
    l.askedBy = l.receivedAt;
    return l;
}
