/*
 * Supplies the text a user reads to learn where each kind of their data goes, as a fixed table of
 * symbol, title and detail. The table is built on the first call and shared by every later one. No
 * model, setting or consent state is read here, so the wording is the same for a user who agreed,
 * withdrew or never answered. Some entries lean on others with phrases such as "as above", "the
 * same way as sorting" and "see below", so the order of the table is part of its meaning.
 */
#include "data/Disclosure.h"

namespace brx {

// The text is written by hand and nothing in it is computed. The limits it names, such as 15
// emails of a thread, 12 chat messages, or 90 days of chat history, are plain words inside the
// literals, so a change to such a limit elsewhere doesn't reach the user until the sentence here
// is changed too. The same goes for the settings paths it quotes. Editing a sentence doesn't touch
// the consent version either, since this function knows nothing of it. The return type needs its
// data:: prefix because it is looked up in brx, before the function's own scope begins.
const std::vector<data::DisclosureLine>& data::disclosureLines() {
    static const std::vector<DisclosureLine> lines{
        {QStringLiteral("envelope"), QStringLiteral("To sort new email and Slack messages"),
         QStringLiteral(
                "Each new message (who it's from, its subject and text) goes to OpenAI, with what you wrote about "
                "your work in Settings \u2192 About you, if anything: directly with your own OpenAI key, or otherwise "
                "through Brenvix's server, which passes it on and keeps only your Brenvix account (your Google name, "
                "email and ID) and how much you used, never the text.")},
        {QStringLiteral("pencil.line"), QStringLiteral("To write a draft"),
         QStringLiteral(
                "The last few messages in the conversation, up to three of your own emails to that person, what your "
                "meeting notes say about them, and what you wrote about your work in Settings \u2192 About you go to "
                "Anthropic if you added a key for it, otherwise to OpenAI (through Brenvix's server, the same way, if "
                "you have no key of your own). For an email from a long thread, the thread (up to its last 15 emails, "
                "with the names of attached files) goes there to pull out its key facts, which stay on your computer. "
                "Every few drafts you change before sending, a few of Brenvix's drafts and what you sent instead go "
                "there too, to learn how you like them written. For a reply to someone asking to meet, a few of your "
                "free times (not what's on your calendar) go too. Without Granola, a meeting recap that Zoom, Google "
                "Meet or another notetaker emails you goes there to list what you and the others said you'd do.")},
        {QStringLiteral("checkmark.circle"), QStringLiteral("To close what's done"),
         QStringLiteral(
                "OpenAI, the same way as sorting, gives a yes or no on whether something's done. When you email or "
                "Slack someone you owe something, your message goes with what you owe: a promise and its meeting's "
                "title, or their message and its subject in the other app. When someone who said in a meeting they'd "
                "do something for you writes to you, their message goes with what they said and the meeting's title. "
                "After a meeting, its title and date and what your notes say it settled go with each unanswered "
                "message, and its subject, between you and someone who was there.")},
        {QStringLiteral("waveform"), QStringLiteral("With Granola"),
         QStringLiteral(
                "The names and addresses of people on your list, and your meetings' titles, times and guests, go to "
                "Granola to ask your meeting notes. Your messages never go to Granola.")},
        {QStringLiteral("arrow.triangle.2.circlepath"), QStringLiteral("To keep your list across computers"),
         QStringLiteral(
                "With a Brenvix account, Brenvix's server keeps, encrypted, your list without anyone's words (each "
                "card's subject or title, who it's with, the meeting it came from, why it's there, when it's due, "
                "time held for it on your calendar or offered in its draft, and how it ended), which messages have "
                "been read (by their IDs, never what they say), what Brenvix learned, the prep steps you write for a "
                "company or person, what you write in Settings \u2192 About you, and your settings. Until a card "
                "closes, its draft and, for an email, its one-sentence summary are kept with it, and so is how a "
                "coding agent's work on it is going (which agent, its project's folder name, its state and since "
                "when, and the titles and states of the steps after it), never its prompts, commands or what it "
                "wrote. Your connections' sign-ins (not Granola's) are kept there too, unless you turn that off in "
                "Settings \u2192 Accounts. It also keeps each computer's name and which accounts it has connected, so "
                "one computer reads each. For your iPhone's day, it keeps your meetings from the past day through the "
                "next week: each one's title, times, and who's invited (names and addresses), never its description, "
                "notes, place or call link, each deleted within two and a half days after it ends. A new computer "
                "starts with all of it, and your computers and iPhone show the same list.")},
        {QStringLiteral("cloud"), QStringLiteral("To keep your list up while your computer sleeps"),
         QStringLiteral(
                "With a Brenvix account, once we turn it on for you, Brenvix's server reads your Gmail and Calendar, "
                "Slack, GitHub and Linear as your computer does, with a Google sign-in you give it and the other "
                "sign-ins kept in your account, and sends what it reads to OpenAI on Brenvix's account, as above. "
                "Gmail, Slack, GitHub and Linear tell it when something changes. It keeps no copy of anyone's words, "
                "only your list and meetings, as above; and the replies you press Send on go out from it. For a Slack "
                "message it read, the draft it wrote is kept with the card until it closes. And with Granola, the "
                "computer that reads it sends, for the inboxes the server reads, what each meeting's notes say it "
                "settled (with its title, times and who was there, by address), so the server can close the emails a "
                "meeting settled; it's deleted a week after the meeting.")},
        {QStringLiteral("magnifyingglass"), QStringLiteral("To search what Brenvix has read"),
         QStringLiteral(
                "Brenvix keeps a search index on your computer, encrypted, for a year: for each mail thread, calendar "
                "event, meeting, Slack conversation and CRM record, where it is, who was in it, when, its title and a "
                "short summary (for mail, the preview line Gmail shows), linked to your people, companies and deals. "
                "Never full message text, which Brenvix reads from Gmail, Slack, your CRM or Granola when a question "
                "needs it; for Slack and Granola, only a pointer and Brenvix's own one-line summary, where it wrote "
                "one. It never goes to Brenvix's server. The agents you've connected (Claude Code, Codex or others) "
                "can search it and read the text of what they find, which goes to the model provider behind your "
                "agent, under your own account with it; chat in Brenvix does the same with your own Claude or Codex "
                "on your computer, limited to Brenvix's read tools, and can't send anything (Grok Build and "
                "Antigravity, if you choose one in a chat, work differently: see below). Your chat history (your "
                "questions and the answers, which can quote what was read from your mail, calendar, meetings, Slack "
                "and Granola) is kept on your computer, encrypted, for 90 days, in Zozazo \u2192 Chat. It starts once "
                "you agree, or, if you agreed to an earlier version, once Brenvix has shown you the notice of this "
                "one. Settings \u2192 Agents \u2192 Let agents search your context turns it off; turning it off, "
                "withdrawing your agreement, or Delete all Brenvix data deletes the index and your chat history.")},
        {QStringLiteral("text.bubble"), QStringLiteral("To chat with Grok Build or Antigravity"),
         QStringLiteral(
                "If Grok Build or Antigravity is on your computer and you choose it in a chat (Antigravity only once "
                "you turn it on in Settings \u2192 Advanced), Brenvix runs it on your computer under your own account "
                "with xAI (Grok Build) or Google (Antigravity). Grok Build is started with every tool refused, so it "
                "can't search or read anything through Brenvix. Antigravity is started with its permissions to run "
                "commands, read or write files, open, run or download web addresses, and use MCP tools denied, which "
                "Brenvix couldn't verify holds: it might read files on this computer or open web pages. While "
                "Settings \u2192 Agents \u2192 Let agents read your list is on, each question you ask goes with four "
                "things: a copy of your list, with each card's title, who it's with, where it came from, when it came "
                "and what's pressing about it (when it's due, how many times they've asked, whether it's starred, how "
                "many steps are left, when it comes back if you set it aside), Brenvix's id for it, and, where a "
                "coding agent is working on it, which agent, how it's going and its project's folder name; today's "
                "meetings, with their titles, times and guests (by name, or by email address where there's no name), "
                "when you wind down, your free time and what's planned in it, and what's due; who or what the chat is "
                "about (a person's name and email address, or a meeting's title, times and guests with their email "
                "addresses); and the chat's last 12 messages as they were written, your questions and its answers. "
                "Never a message's text, Brenvix's summary of it or a draft: an email goes by its subject, a Slack "
                "message only as \u201ca Slack message\u201d, and a promise by Brenvix's few words for it. While it's "
                "off, only the question goes, with today's date. Nothing goes to xAI or Google until you've agreed in "
                "the chat, for that agent, on that computer. What's sent goes to xAI or Google under your own "
                "agreement with them; Brenvix sends it nowhere else. The prompt Brenvix writes for it is a file on "
                "your computer, removed when the answer ends, or when the turn is stopped or Brenvix quits (and, if "
                "Brenvix didn't get to, when it next opens); your chat history is kept as above. Antigravity keeps "
                "its own copy of these chats under ~/.gemini, which deleting chats in Brenvix doesn't reach.")},
        {QStringLiteral("chart.bar"), QStringLiteral("To see how Brenvix is used"),
         QStringLiteral(
                "Which steps of the welcome tour you reach, what you connect, what you do with cards (only where each "
                "came from, what kind it is, whether you sent its draft as written, roughly how long it waited, and, "
                "when you put one away or undo something, which kind of choice it was, never who it was from), your "
                "answers if you fill in the occasional survey about Brenvix, when Prep is offered before a meeting "
                "and whether anything was open, and which coding agent Prep or a fix opened in, with counts, go to "
                "PostHog for Brenvix, under a random ID for this computer or your Brenvix account's ID. Never what "
                "your messages say, who they're with, or your name or address. Settings \u2192 Accounts \u2192 Share "
                "usage with Brenvix turns it off.")},
        {QStringLiteral("lock"), QStringLiteral("Everything else stays on your computer"),
         QStringLiteral(
                "Brenvix keeps no copy of your messages' text or your meeting notes anywhere but your computers (its "
                "search index holds titles, people, times and short summaries, not text; your chat history keeps the "
                "answers, which can quote it), which each load a message's words from Gmail or Slack itself; "
                "Brenvix's server, where it reads for you, keeps none either. Nothing is sent from your email or "
                "Slack unless you press Send, apart from what you turn on to reach you in your own Slack DM or inbox, "
                "and nothing is sold, used for ads, or used to train AI models.")},
    };
    // The reference stays valid until static objects are destroyed at program exit, so a caller
    // may keep it, or pointers to the entries, without copying the long texts. It is const because
    // every caller shares the one table, and a change made through it would show everywhere.
    return lines;
}

} // namespace brx
