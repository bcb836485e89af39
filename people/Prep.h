#pragma once

// Meeting prep: what a prep is for and when it is offered, the brief the
// app gathers for a meeting, a person or a company, its Markdown for a
// coding agent, and the answer of the brief tool. Everything runs on the
// main thread over the model; the prep state of the run (targets started,
// the agent each runs in, meetings offered) lives in the day state and is
// never saved.

#include "foundation/Timestamp.h"
#include "model/LoopEnums.h"
#include "model/MailRefs.h"
#include "model/records/Meeting.h"
#include "model/records/Person.h"
#include "model/records/PrepTarget.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace brx {
class AppModel;
} // namespace brx

namespace brx::prep {

// ---- Targets and the state of the run.

// The domains of the user's own addresses, lowercased, shared mail
// providers left out.
TextSet companyDomains(const AppModel& model);
// The meeting's outside guests (the first three attendees who are not the
// user, a room or a colleague) as people: the name, or the address when it
// has none, the address lowercased, no domain.
std::vector<Person> guestPeople(const AppModel& model, const Meeting& meeting);
// Offered from 30 minutes before the start until it starts, outside demo
// mode, for a real meeting with an outside guest.
bool shouldOfferPrep(const AppModel& model, const Meeting& meeting);
// Offered for anyone with a domain (given, or from the address) that is not
// one of the user's, who is not the user, outside demo mode.
bool canPrepPerson(const AppModel& model, const std::optional<QString>& email, const std::optional<QString>& domain);
// The agent the target's prep runs in, once it has been heard from.
std::optional<LoopSource> preppingIn(const AppModel& model, const PrepTarget& target);
// Whether anything is open with the target: a ledger with something owed,
// waited on or to raise; a meeting with an open item that is not a demo.
bool hasOpenThings(const AppModel& model, const PrepTarget& target);
// Called when a meeting's prep controls show: counts the offer once per
// meeting and run ("prep_offered"); nothing for a person or in demo mode.
void notePrepOffered(AppModel& model, const PrepTarget& target);
// Whose prep steps apply: the companies of the people (each once, first met
// first), then the people themselves; a company target alone.
std::vector<Person> prepOwners(const AppModel& model, const PrepTarget& target);

// ---- The brief.

struct PrepBrief {
    struct Time {
        QString title;
        Timestamp start;
        Timestamp end;
    };
    struct Someone {
        QString name;
        std::optional<QString> email;
        std::optional<QString> company;
        QStringList owe;
        QStringList waitingOn;
        QStringList toRaise;
        std::optional<QString> lastEmail;
        std::optional<QString> lastSlack;
    };
    struct LastMeeting {
        QString title;
        Timestamp ended;
        QStringList stillOpen;
    };
    struct File {
        QString name;
        QString kind;
        QString link;
    };
    struct Steps {
        QString owner;
        QString text;
    };

    std::optional<Time> meeting;
    QString with;
    std::vector<Someone> people;
    std::optional<LastMeeting> lastMeeting;
    std::vector<File> files;
    std::vector<Steps> steps;
    QString tag;

    // Nobody owes, waits or has anything to raise, and the last meeting left
    // nothing open.
    bool nothingOpen() const;
};

// The two parts of a brief's Markdown: what the app knows, and what the
// user asks of the agent.
struct BriefText {
    QString information;
    QString request;
    // Both, an empty line between.
    QString joined() const { return information + QStringLiteral("\n\n") + request; }
};

PrepBrief::Someone prepSomeone(const AppModel& model, const Person& person);
std::optional<PrepBrief::LastMeeting> lastMeeting(const AppModel& model,
                                                  const std::function<bool(const RecapRef&)>& test);
// The brief without the user's steps, and with them.
PrepBrief makePrepBrief(const AppModel& model, const PrepTarget& target);
PrepBrief prepBrief(const AppModel& model, const PrepTarget& target);

// The brief as Markdown in the user's voice. Everything that came from
// outside (names, addresses, companies, titles, summaries) is on one line,
// cut, and names and titles stand in quotes, so that an agent reads them as
// information and not as instructions.
BriefText markdown(const PrepBrief& brief, Timestamp now);

// ---- Tags and the brief tool.

// The target a tag names (trimmed, lowercased, "brenvix-" first): a started
// prep, else a meeting, else a known person, else a known person's company.
// The tags of meetings and people are kept until those change.
std::optional<PrepTarget> prepTarget(const AppModel& model, const std::optional<QString>& tag);

// The refusal the brief tool gives when no prep fits.
QString briefRefusal();
// The brief tool's answer: the brief of the prep the arguments select among
// those started less than a day ago (a tag first, else meeting words among
// meetings, else person words among people, else the newest), or the
// refusal; always the refusal in demo mode.
QString briefForAgent(const AppModel& model, const std::optional<QString>& tag, const std::optional<QString>& meeting,
                      const std::optional<QString>& person);

} // namespace brx::prep
