// The questions the sorting asks the decisions client, word for word.

#include "triage/Triage.h"

namespace brx {

namespace {

using Question = DecisionsClient::Question;
using Choice = DecisionsClient::Choice;
using Level = DecisionsClient::Level;

// Decodes as UTF-8 whatever the system's locale, so a literal with more than ASCII in it has to be
// stored as UTF-8.
QString text(const char* utf8) { return QString::fromUtf8(utf8); }

// The five fields are filled by position: type, name, instructions, choices, levels. A yes-or-no
// question has neither list, and says so with nullopt rather than with empty vectors.
Question predicate(const char* name, const char* instructions) {
    return Question{QStringLiteral("predicate"), text(name), text(instructions), std::nullopt, std::nullopt};
}

// The order of `levels` is the scale, lowest first. Their counts fit the ranges the scores are
// held to: four urgency levels for 0 to 3, three effort levels for 0 to 2. Adding or dropping a
// level means changing that range with it.
Question score(const char* name, const char* instructions, std::vector<Level> levels) {
    return Question{QStringLiteral("score"), text(name), text(instructions), std::nullopt, std::move(levels)};
}

// Choices are told apart by name and carry no rank, unlike levels. Both lists below end with a
// catch-all, `other` and `neither`, so a message that fits nothing else still has an answer to
// land on.
Question choice(const char* name, const char* instructions, std::vector<Choice> choices) {
    return Question{QStringLiteral("choice"), text(name), text(instructions), std::move(choices), std::nullopt};
}

} // namespace

// Built on the first call and shared after that; the language runs that first build once even with
// several threads. Each name is the key its answer is found under, so a renamed question must be
// renamed where the answers are read too, or its answer counts as not given. Without `needs_reply`
// the judgment falls back on the rules merged with the other answers. The questions are
// independent: a message asking for a password can be a yes for both `direct_ask` and
// `suspicious`.
const std::vector<DecisionsClient::Question>& Triage::mailQuestions() {
    static const std::vector<Question> questions{
        predicate(
            "needs_reply",
            R"q(Would a careful executive assistant put this email on the user's "reply needed" list? Yes when the latest message asks the user, specifically, for an answer, a decision, an approval or review, a time, a document, or a confirmation, including implicit asks such as "Thoughts?", "Let me know if Tuesday works", or "Any update?", and introductions that connect the user with someone new, where the user is expected to follow up. No when it only informs, thanks, or wraps up; when the ask is aimed at someone else on the thread; when it is unsolicited sales, recruiting, or cold outreach; or when it is an automatic-style notice (a calendar response, a document share, an out-of-office reply) even if a person sent it.)q"),
        predicate("direct_ask", "The latest message asks the user directly, by name or as its main recipient, for an "
                                "answer, a decision, a review, or a deliverable."),
        score("urgency", "How soon does the latest message need a reply from the user?",
              {{text("Can wait"), text("No time pressure. Replying within a week is fine.")},
               {text("This week"), text("Should be answered within a few days.")},
               {text("Today"), text("The sender is waiting on this today or mentions a near deadline.")},
               {text("Blocking"), text("Someone is blocked right now, or the deadline is within hours.")}}),
        score("effort", "How much work is the user's reply?",
              {{text("Quick"), text("One or two sentences the user can send without looking anything up.")},
               {text("Short"), text("Needs a fact, a decision, or a short explanation from the user.")},
               {text("Involved"), text("Needs research, coordination with other people, or a long reply.")}}),
        choice("kind", "What is the sender mainly asking the user for?",
               {{text("reply"), text("An answer to a question, or an acknowledgment.")},
                {text("schedule"), text("Finding or confirming a time to meet.")},
                {text("review"), text("Reviewing or approving something.")},
                {text("decide"), text("Making a decision.")},
                {text("other"), text("Anything else.")}}),
        predicate("suspicious",
                  "The latest message looks like a scam or phishing attempt: it impersonates someone the user "
                  "knows, pushes for urgency or secrecy around money, gift cards, or payments, or asks for a "
                  "password, a code, or account details."),
        predicate("bulk_mail",
                  "The latest message is bulk mail: a newsletter, a marketing promotion, or a survey sent to a "
                  "large list of customers or subscribers, even when it is signed by a person or invites replies. "
                  "A message from a colleague or collaborator to a group of people they work with is not bulk "
                  "mail, however many recipients it has."),
        choice(
            "report",
            "Is the latest message someone reporting a problem with, or asking for a change to, something the "
            "user's own team makes (their product, app, website or service), so the user's team would fix or "
            "build it? Customers, users and teammates count, whether they describe the problem, ask the user to "
            "take a look at it, or forward someone else's report. Problems with a tool, vendor or service the "
            "user only uses or pays for do not count, nor do outage or status notices, nor general praise or "
            "complaints with nothing specific to fix or build.",
            {{text("bug"), text("A specific problem in what the user's team makes: something broken, wrong, "
                                "failing, or not working as it should.")},
             {text("feature"), text("A request for something new in what the user's team makes, or for it to "
                                    "work differently.")},
             {text("neither"), text("Anything else.")}}),
    };
    // A reference to the one shared list: a caller that wants the to-do question as well has to
    // add it to a copy.
    return questions;
}

// Kept apart from the mail questions because only to-do mode adds it to them. It reaches further
// than `needs_reply`: if the user promised to send a file, this can be a yes though the latest
// message wants no answer. Work the thread shows as done is a no, so the prompt has to carry the
// thread for this to be judged.
const DecisionsClient::Question& Triage::todoQuestion() {
    static const Question question = predicate(
        "todo_for_user",
        "Would the user's sharp chief of staff put something from this message on the user's personal to-do "
        "list? Yes when the user personally has to do something that is still open: someone asks the user (by "
        "name, in a direct message, or as the clear owner) to answer, decide, review, send, fix, check, book or "
        "update something; the user promised or agreed to do something; a customer or teammate reports a "
        "problem to the user and is waiting on them; or someone is following up on something the user owes. No "
        "when it only informs, thanks, reacts or chats; when the ask is for someone else or for a group with no "
        "clear owner; when it is an automated notification, alert or bot message not assigned to the user; when "
        "it is cold sales, recruiting, newsletters or marketing; or when the thread shows it was already done, "
        "answered or resolved.");
    return question;
}

// Sets the bar at the task, not the subject: "send Ana the invoice" and "book lunch with Ana"
// share a person, yet are a no. The wording relies on the input describing two items, and reads
// the same whichever comes first.
const DecisionsClient::Question& Triage::sameTaskQuestion() {
    static const Question question =
        predicate("same_task",
                  "Here are two items from the user's to-do list. Do they ask the user to do the same thing, so doing "
                  "one would finish the other? Yes only when it's the same specific task; no when they're about the "
                  "same person or topic but different tasks.");
    return question;
}

// Folds two conditions into one probability: the step is the user's, and it is still open. A low
// value doesn't tell which one failed, as a step someone else owns and one the user already
// finished are both a no.
const DecisionsClient::Question& Triage::stepQuestion() {
    static const Question question = predicate(
        "user_owns_step",
        "This is a next step or action item from a meeting the user was in. Is it something the user personally "
        "has to do (the user is named as owner, said they would do it, or as the person running the meeting it "
        "clearly falls to them), and is it still open? No when someone else owns it, when it's only a topic or "
        "decision with nothing to do, or when it was already done.");
    return question;
}

} // namespace brx
