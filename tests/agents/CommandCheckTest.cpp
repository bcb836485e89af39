/*
 * Pins which shell lines commandSendsMessageAsYou counts as sending or publishing something in the
 * user's name. One table holds lines that must be caught and the other holds near misses that must
 * not be. Each row is a whole line as a shell would get it, judged on its own, so rows share no
 * state and their order is free.
 */
#include "model/records/CommandCheck.h"

#include <gtest/gtest.h>

namespace brx {
namespace {

TEST(CommandCheck, CommandsThatSendAsTheUser) {
    const char* rows[] = {
        // API hosts of Slack and of mail services, anywhere in the line, any case.
        "curl -X POST https://slack.com/api/chat.postMessage -d text=hi",
        "curl https://HOOKS.SLACK.COM/services/T/B/X -d @payload.json",
        "curl https://api.sendgrid.com/v3/mail/send",
        "curl -s https://api.mailgun.net/v3/acme.com/messages",
        "python post.py --url https://api.postmarkapp.com/email",
        "curl https://api.resend.com/emails",
        // gh commands that write where others read.
        "gh pr comment 12 --body 'looks good'",
        "gh pr review 4 --approve",
        "gh pr create --fill",
        "gh pr close 4",
        "gh pr edit 4 --title x",
        "gh pr merge 4 --squash",
        "gh issue comment 3 -b hi",
        "gh issue create --title bug",
        "gh api repos/o/r/issues/1/comments -f body=hi",
        "gh release create v1.0",
        "GH PR MERGE 1",
        // Mail senders and scripting, by base name.
        "echo hi | mail -s subject bob@example.com",
        "/usr/sbin/sendmail -t < message.txt",
        "mailx -s hi bob@example.com",
        "mutt -s hi bob@example.com < body",
        "neomutt bob@example.com",
        "msmtp bob@example.com < mail.eml",
        "swaks --to bob@example.com",
        "osascript -e 'tell application \"Messages\" to send \"hi\"'",
        // Every command of the line counts.
        "cd repo && gh pr create --fill",
        "make test; gh pr merge 1",
        "false || mail bob@example.com",
        "sleep 1 & mail bob@example.com",
        "git status\nmail bob@example.com",
        // Wrappers and assignments are set aside.
        "FOO=1 BAR=x mail bob@example.com",
        "env FOO=1 mail bob@example.com",
        "env -i PATH=/bin /usr/bin/mail bob@example.com",
        "env -u HOME mail bob@example.com",
        "nohup mail bob@example.com",
        "time -p gh pr merge 1",
        "exec mail bob@example.com",
        "command mail bob@example.com",
        "builtin mail bob@example.com",
        "timeout 30 gh pr merge 1",
        "timeout -s KILL 5s mail bob@example.com",
        "nice -n 10 mail bob@example.com",
        "nice mail bob@example.com",
        "xargs mail bob@example.com",
        "xargs -I {} mail {}",
        "find . -name '*.txt' | xargs -n 1 mail bob@example.com",
        "nohup timeout 10 env A=1 /usr/local/bin/gh api user",
        "A=1 nice -- mail x",
    };
    // The line is printed on failure and the loop goes on, so one run names each row that is
    // judged wrongly.
    for (const char* line : rows)
        EXPECT_TRUE(commandSendsMessageAsYou(QString::fromUtf8(line))) << line;
}

TEST(CommandCheck, CommandsThatDoNot) {
    const char* rows[] = {
        "",
        "gh",
        "gh pr view 12",
        "gh pr list",
        "gh pr checkout 3",
        "gh issue list",
        "gh repo clone o/r",
        "gh pr",
        "git push origin main",
        "echo mail",
        "cat ~/mail/inbox",
        "grep -r mailx .",
        "ls | grep gh",
        "mailbox-sync --all",
        "curl https://slack.com/",
        "curl https://api.example.com/mail",
        "timeout 30",
        "env",
        "FOO=1",
        "npm run email",
        "echo 'gh pr merge 1'",
        "MAIL=/var/mail/me make",
    };
    for (const char* line : rows)
        EXPECT_FALSE(commandSendsMessageAsYou(QString::fromUtf8(line))) << line;
}

} // namespace
} // namespace brx
