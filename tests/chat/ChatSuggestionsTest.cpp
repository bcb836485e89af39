// What an empty chat offers per scope, and the name it greets a person by.

#include "chat/ChatSuggestions.h"

#include <gtest/gtest.h>

namespace brx::chat_suggestions_test {

using namespace brx::chat;

// Checks the texts an empty chat shows, one table row per case: the day, person, meeting and
// everything scopes, plus people with unusual names. Each row first gets its short name from
// chatShortName, and that name then goes into chatSuggestions and promptText. introLine takes the
// full title instead, so a row can expect a long and a short form of the same name. The person
// helper builds the records that decide how a name is shortened.
Person person(const char* name, std::optional<QString> email, std::optional<QString> domain = std::nullopt) {
    Person p;
    p.name = QString::fromUtf8(name);
    p.email = std::move(email);
    p.domain = std::move(domain);
    return p;
}

TEST(ChatSuggestions, TextsPerScope) {
    struct Row {
        ChatScope scope;
        QString title;
        std::optional<Person> person;
        const char* intro;
        QStringList suggestions;
        const char* prompt;
    };
    const ChatScope ann = ChatScope::ofPerson("ann@northwind.example");
    // Every element has to be spelled Row{...}: the loop deduces its list type from them, and bare
    // braces would not compile.
    for (const Row& row : {
             // A day in the past still speaks of today.
             Row{ChatScope::ofDay(Timestamp(1000)), "Monday, March 2", std::nullopt,
                 "Ask about today: your meetings, what's due and who's waiting on you.",
                 {"What do I owe today?", "Who's waiting on me?", "What should I read before my next meeting?"},
                 "Ask about today"},
             Row{ann, "Ann Lee", person("Ann Lee", "ann@northwind.example"),
                 "Ask about Ann Lee: what was said, what's owed both ways, and what's next.",
                 {"What did we last agree?", "Draft a follow-up", "What do I owe Ann?"}, "Ask about Ann"},
             // A company keeps its whole name.
             Row{ChatScope::ofPerson("org:acme.com"), "Acme Corp", person("Acme Corp", std::nullopt, "acme.com"),
                 "Ask about Acme Corp: what was said, what's owed both ways, and what's next.",
                 {"What did we last agree?", "Draft a follow-up", "What do I owe Acme Corp?"}, "Ask about Acme Corp"},
             // Nobody known: the id itself.
             Row{ChatScope::ofPerson("x@y.example"), "x@y.example", std::nullopt,
                 "Ask about x@y.example: what was said, what's owed both ways, and what's next.",
                 {"What did we last agree?", "Draft a follow-up", "What do I owe x@y.example?"},
                 "Ask about x@y.example"},
             // No first name and no address.
             Row{ChatScope::ofPerson("name:"), "", person("", std::nullopt),
                 "Ask about : what was said, what's owed both ways, and what's next.",
                 {"What did we last agree?", "Draft a follow-up", "What do I owe ?"}, "Ask about "},
             Row{ChatScope::ofMeeting("m1"), "A meeting", std::nullopt, "Ask about A meeting and the people in it.",
                 {"What's open with these people?", "What came up last time?"}, "Ask about this meeting"},
             Row{ChatScope::everything(), "Everything", std::nullopt,
                 "Ask about anything in your mail, calendar, Slack and meeting notes.",
                 {"Where did we talk about pricing?", "Who's waiting on me?", "What did I promise this week?"},
                 "Ask about anything"},
         }) {
        // "Ann Lee" with an email becomes "Ann", while "Acme Corp", with a domain and no email,
        // stays whole.
        const QString shortName = chatShortName(row.scope, row.title, row.person);
        EXPECT_EQ(introLine(row.scope, row.title), row.intro);
        // The intro is printed on failure because it differs in each row and so tells which one
        // broke. The order of the suggestions counts too.
        EXPECT_EQ(chatSuggestions(row.scope, shortName), row.suggestions) << row.intro;
        EXPECT_EQ(promptText(row.scope, shortName), row.prompt);
    }
}

} // namespace brx::chat_suggestions_test
