#pragma once

// A fixture shared by the gallery's card pictures: Dana's open mail reply
// about the spring launch budget, which each picture then changes to suit.

#include "model/Loop.h"

#include <QString>

inline brx::Loop galleryMailReply(const QString& id, brx::Timestamp receivedAt) {
    brx::Loop l;
    l.id = id;
    l.source = brx::Loop::Source::gmail;
    l.kind = brx::Loop::Kind::reply;
    l.status = brx::Loop::Status::open;
    l.receivedAt = receivedAt;
    l.counterpart = QStringLiteral("Dana Whitfield");
    l.counterpartEmail = QStringLiteral("dana@acme.com");
    l.title = QStringLiteral("Budget for the spring launch");
    brx::GmailRef gmail;
    gmail.threadId = QStringLiteral("t1");
    gmail.messageId = QStringLiteral("m1");
    gmail.replyTo = QStringLiteral("dana@acme.com");
    l.gmail = gmail;
    return l;
}
