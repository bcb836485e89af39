#pragma once

// The fixture of the item context's tests: a model at a fixed moment, Ann
// Lee's replies in Gmail and a promise made in a meeting.

#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "model/CoreState.h"
#include "model/Loop.h"
#include "model/MailRefs.h"
#include "model/ModelParts.h"
#include "model/OwnedModel.h"
#include "model/PromiseRef.h"
#include "tests/support/LoopFixtures.h"
#include "tests/support/ModelEnv.h"
#include "tests/support/Text.h"

#include <gtest/gtest.h>

namespace brx::list {

class ItemContextFixture : public ::testing::Test {
  protected:
    explicit ItemContextFixture(Timestamp at = Timestamp{800000000}) : now(at), modelOwned(world.env()) {
        test::setNow(model, now);
    }

    // A reply from Ann Lee in Gmail, `minutes` old.
    Loop fromAnn(const QString& id, double minutes = 5) {
        Loop l = test::loop(id, Loop::Kind::reply, Loop::Source::gmail);
        l.counterpart = test::q("Ann Lee");
        l.counterpartEmail = test::q("ann@acme.com");
        l.title = test::q("Deck for ") + id;
        l.message = test::q("Can you send the deck for ") + id + test::q("?");
        l.receivedAt = now - minutes * 60;
        GmailRef gmail;
        gmail.threadId = test::q("thread-") + id;
        l.gmail = gmail;
        return l;
    }

    // A promise made in the meeting `title`, which ended at `end`.
    Loop meetingPromise(const QString& message, const QString& title, Timestamp end,
                        Loop::Source source = Loop::Source::calendar) {
        Loop l = test::loop(test::q("promise:m"), Loop::Kind::promise, source);
        l.counterpart = test::q("Ann Lee");
        l.title = test::q("Send the deck");
        l.message = message;
        l.receivedAt = end;
        PromiseRef promise;
        promise.meeting = title;
        promise.meetingEnd = end;
        l.promise = promise;
        return l;
    }

    void setFirstName(const QString& name) {
        Preferences prefs = coreState(model).prefs();
        prefs.firstName = name;
        coreState(model).setPrefs(prefs);
    }

    const Timestamp now;
    test::ModelWorld world;
    OwnedModel modelOwned;
    AppModel& model = *modelOwned;
};

} // namespace brx::list
