// The gallery's pictures of the item panel, one item each: Dana's mail with
// its drafted reply (the closing buttons floating in the bar), the same
// reply being edited with an amount to look at, on its way with Undo,
// handed to a colleague with a note, an invitation that clashes with the
// calendar and one whose clash with the user's own entry can move, a
// promise from a meeting, a coding agent's approval, its questions (one to
// answer at a tap, two gathered with picks and words of the user's own),
// its turn held for the next prompt (ready-made prompts, and one typed), and
// a reply already sent (every button off).

#include "app/GalleryMailReply.h"
#include "app/GalleryStillClock.h"
#include "app/KitGallery.h"
#include "model/AppModel.h"

#include "agents/AgentQuestionsModel.h"
#include "agents/NextPromptComposer.h"
#include "foundation/APIError.h"
#include "foundation/Timestamp.h"
#include "itempanel/ItemBody.h"
#include "itempanel/ItemPanel.h"
#include "model/AgentRefs.h"
#include "model/AgentsState.h"
#include "model/CoreState.h"
#include "model/DayState.h"
#include "model/ListState.h"
#include "model/Loop.h"
#include "model/ModelLife.h"
#include "model/ModelParts.h"
#include "model/SourcesState.h"
#include "model/Toast.h"
#include "model/records/BusyBlock.h"
#include "model/records/CardWork.h"
#include "model/records/HandOffNote.h"
#include "model/records/InviteClash.h"
#include "model/records/PullDetails.h"
#include "model/records/Stance.h"

#include <functional>
#include <vector>

namespace itempanelgallery {

using brx::Loop;

// Gives the cases below the same clock that panel() counts from, so a time set in a case fits the
// card's own times.
GalleryStillClock& still() { return GalleryStillClock::shared(); }

// The mail asks for two things before Friday, and the draft in panel() answers both with Thursday.
// A case that changes one of the texts should keep them fitting together.
const char* const kDanaMail =
    "Hi Sam,\n\nThanks for sending the spring launch budget over. I went through it with Priya this morning and "
    "the numbers for the venue and the catering look right to us.\n\nTwo things before we sign: the travel line "
    "still has last year's rates, and the print estimate is missing. Could you send both before Friday?\n\n"
    "Best,\nDana";

// What sets one picture apart from the plain mail reply. An empty setup gives that reply
// unchanged, and panel() applies the parts in a fixed order: the change, the look, the editing,
// then the user's steps.
struct Setup {
    // Gets the model and the card before the card is put into the model, so it may change anything
    // on the card, its id included. It may be left empty.
    std::function<void(brx::AppModel&, Loop&)> change;
    // Turns on the glass look and with it moves the closing buttons from the bar to the page.
    bool glass = false;
    bool editing = false;
    // What the user did in the panel before the picture.
    std::function<void(brx::ItemPanelModel&)> then = {};
};

// Builds a model with one card and opens the panel on it. The card starts as Dana's mail with a
// drafted reply, and a case changes or clears what doesn't fit its own item.
brx::ItemPanelModel* panel(QObject& owner, const Setup& setup) {
    // The model has no parent until the panel exists; it is then made the panel's child so that it
    // is deleted after the panel's own clean-up.
    auto* model = newStillModel();
    const brx::Timestamp now = still().now();
    Loop card = galleryMailReply(QStringLiteral("panel:reply"), now - 2 * 3600);
    card.message = QString::fromUtf8(kDanaMail);
    card.preview = QStringLiteral("Thanks for sending the spring launch budget over.");
    card.draft = QStringLiteral("Hi Dana,\n\nThanks for checking. I'll send the new travel rates and the print estimate "
                                "by Thursday.\n\nSam");
    // This has to come before the card is stored and its id used below. A case that adds notes,
    // clashes or prompts to the model files them under the id that it has just given the card.
    if (setup.change)
        setup.change(*model, card);
    coreState(*model).setLoops({card});
    // The id is read after the change, so the list's shown item is the same card that the panel
    // opens.
    listState(*model).setShownLoopID(card.id);
    auto* made = new brx::ItemPanelModel(*model, &owner);
    // The panel keeps what was typed into the model when it goes: the model
    // goes after it.
    model->setParent(made);
    made->setGlassSea(setup.glass);
    // The look and the place of the buttons are two separate settings on the panel and are kept in
    // step here.
    made->setGlassActions(setup.glass ? brx::GlassActions::onPage : brx::GlassActions::bar);
    // The card is opened before the editing and the user's steps below, because those act on the
    // body, the questions or the prompt field of an open item.
    made->setLoopId(card.id);
    if (setup.editing)
        made->body().setEditing(true);
    // The last step, run on a panel that is fully set up, as a user would find it.
    if (setup.then)
        setup.then(*made);
    return made;
}

// Dana's invitation to the budget review in two days, under `id`, from the
// calendar; gives its time.
brx::DateInterval budgetInvitation(Loop& l, const QString& id) {
    // The id is set first, and callers use it right after this call to file the clash. The mail
    // reference and the draft are dropped because an invitation from the calendar has neither.
    l.id = id;
    l.source = Loop::Source::calendar;
    l.kind = Loop::Kind::review;
    l.title = QStringLiteral("Budget review");
    l.gmail.reset();
    l.draft.reset();
    l.message = QStringLiteral("Dana Whitfield invited you to Budget review.");
    // It starts 48 hours after the clock's time and lasts an hour. The same interval is returned,
    // so a caller can place a clash against it without reading the optional again.
    l.invitedFor = brx::DateInterval{still().now() + 2 * 86400, 3600};
    return *l.invitedFor;
}

// Claude Code's card in session "s1" of the project rocket, as `kind`.
void claudeCard(Loop& l, const QString& id, Loop::Kind kind, const QString& title) {
    // Turns the mail card into an agent's card by clearing the mail reference, address, draft,
    // message and preview. A message or a detail for the card must be set after this call, or it
    // is lost.
    l.id = id;
    l.source = Loop::Source::claudeCode;
    l.kind = kind;
    l.counterpart = QStringLiteral("Claude Code");
    l.counterpartEmail.reset();
    l.title = title;
    l.why = QStringLiteral("rocket");
    l.gmail.reset();
    l.draft.reset();
    l.message.reset();
    l.preview.reset();
    // The agent's part is built new and replaces any earlier one. Once this has run, callers can
    // write its tool, detail and questions through the card.
    brx::AgentRef agent;
    agent.sessionId = QStringLiteral("s1");
    agent.cwd = QStringLiteral("/home/sam/code/rocket");
    l.agent = agent;
}

// Builds a question from plain texts. An option is a label and a description, and a null
// description means that it has none; a question takes one answer unless multiSelect is set.
brx::AgentQuestion question(const char* text, const char* header, std::vector<std::pair<const char*, const char*>> options,
                            bool multiSelect = false) {
    brx::AgentQuestion q;
    q.question = QString::fromUtf8(text);
    q.header = QString::fromUtf8(header);
    q.multiSelect = multiSelect;
    for (const auto& [label, description] : options) {
        brx::AgentQuestion::Option option;
        option.label = QString::fromUtf8(label);
        // The field is left unset for a null description, so the option has no description instead
        // of an empty one.
        if (description)
            option.description = QString::fromUtf8(description);
        q.options.push_back(option);
    }
    return q;
}

// The same id is used in three places: for the card, in the list of turns held for a prompt, and
// as the key of the ready-made prompts. They have to match for the prompts to belong to this card.
const QString kHeld = QStringLiteral("agent-wait:s1");

// Claude Code's turn ended with a question, and its stop waits for the
// user's next prompt.
void heldTurn(brx::AppModel& m, Loop& l) {
    // The title repeats the question that ends the agent's words, and the detail below holds the
    // whole of them.
    claudeCard(l, kHeld, Loop::Kind::waiting, QStringLiteral("Want me to run the full test suite before I push?"));
    l.agent->detail = QStringLiteral("I moved the session check into its own module and the unit tests pass. "
                                     "Want me to run the full test suite before I push?");
    // The waiting kind alone doesn't say that the turn is held; the card's id must be in this list
    // too.
    agentsState(m).setHeldForPrompt({kHeld});
}

ComponentCase panelCase(const char* state, Setup setup, QSize size = QSize(720, 760)) {
    // The editor takes the focus as the picture is made: its hint fades in
    // and the rows under it move down while the contrast is read.
    const QString faint = setup.editing ? QStringLiteral("the reply's hint fades in as the editor takes the focus")
                                        : QString();
    // The setup is captured by value, as the model and the panel are built later, when the picture
    // is made. The panel is 680 by 720, which is 40 less both ways than the default picture.
    return {QStringLiteral("ItemPanel"), QString::fromLatin1(state), {},
            [setup](QObject& owner) {
                return QVariantMap{{QStringLiteral("panel"), QVariant::fromValue(panel(owner, setup))}};
            },
            size, galleryQml(R"(Item {
    id: root
    width: 680
    height: 720
    property var panel
    ItemPanel { anchors.fill: parent; panel: root.panel }
})"), faint};
}

const GalleryCases itemPanelCases{[] {
    std::vector<ComponentCase> cases;
    // With an empty setup no change runs, so this is the mail reply just as panel() builds it.
    cases.push_back(panelCase("reply", {}));
    // Under the reply: what it commits the user to, and that Dana wrote
    // while the item was put off.
    cases.push_back(panelCase("stance-and-wrote-again", {[](brx::AppModel&, Loop& l) {
                                                             // The stance is given the draft's own text, which
                                                             // panel() has set before the change runs. Reading it
                                                             // with value() would throw if the card had no draft.
                                                             l.stance = brx::Stance{
                                                                 QStringLiteral("Promises both by Thursday"), true,
                                                                 l.draft.value(), std::nullopt};
                                                             l.wroteWhileAside = still().now() + 20 * 3600;
                                                         }}));
    cases.push_back(panelCase("editing-marks", {[](brx::AppModel&, Loop& l) {
                                                    // The new draft holds an amount, $4,200, as
                                                    // something to look over before sending. The false
                                                    // and true after this function mean no glass look,
                                                    // and editing turned on.
                                                    l.draft = QStringLiteral(
                                                        "Hi Dana,\nThe total comes to $4,200 with the new rates.");
                                                },
                                                false, true}));
    cases.push_back(panelCase("sending", {[](brx::AppModel&, Loop& l) {
                                              l.status = Loop::Status::sending;
                                              // The send time lies 7.2 seconds after the clock's
                                              // time, so the reply is on its way but not gone and
                                              // can still be undone.
                                              l.sendAt = still().now() + 7.2;
                                          }}));
    cases.push_back(panelCase("handoff", {[](brx::AppModel& m, Loop& l) {
                                              // The note goes into the day state and not onto the
                                              // card; the card itself stays the plain mail reply.
                                              brx::HandOffNote note;
                                              note.person.name = QStringLiteral("Priya Raman");
                                              note.person.email = QStringLiteral("priya@acme.com");
                                              note.text = QStringLiteral(
                                                  "Priya, could you take the budget numbers from here?");
                                              dayState(m).mutateHandOffNotes(
                                                  [&](brx::TextMap<brx::HandOffNote>& notes) {
                                                      // The note is filed under the card's id, which this
                                                      // case leaves as panel() made it. Notes under other
                                                      // ids would stay as they were.
                                                      notes[l.id] = note;
                                                  });
                                          }}));
    cases.push_back(panelCase("promise", {[](brx::AppModel&, Loop& l) {
                                              // The mail's reference, draft, message and preview
                                              // are cleared below, so that nothing of Dana's mail
                                              // is left on a promise that came from a meeting. The
                                              // true at the end asks for the glass look.
                                              l.id = QStringLiteral("promise:planning@1781000000:0");
                                              l.source = Loop::Source::granola;
                                              l.kind = Loop::Kind::promise;
                                              l.title = QStringLiteral("Send Dana the revised budget");
                                              l.gmail.reset();
                                              l.draft.reset();
                                              l.message.reset();
                                              l.preview.reset();
                                          },
                                          true}));
    cases.push_back(panelCase("invitation-clash", {[](brx::AppModel& m, Loop& l) {
                                                       // The call gives the card its new id and its time,
                                                       // so it has to come before the message and the
                                                       // clash, which use them.
                                                       const brx::DateInterval at =
                                                           budgetInvitation(l, QStringLiteral("calendar:budget-review"));
                                                       // This replaces the shorter message that
                                                       // budgetInvitation() has just written.
                                                       l.message = QStringLiteral(
                                                           "Dana Whitfield invited you to Budget review, "
                                                           "Thursday 10:00 to 11:00.");
                                                       brx::InviteClash clash;
                                                       clash.title = QStringLiteral("Design sync");
                                                       // The clash starts 30 minutes before the invitation
                                                       // and lasts an hour, so the two overlap for half an
                                                       // hour: for a review from 10:00 to 11:00 it runs
                                                       // from 9:30 to 10:30.
                                                       clash.time = brx::DateInterval{at.start - 1800, 3600};
                                                       // This clash has a title and a time but no event id,
                                                       // which is what sets it apart from the next case,
                                                       // where the entry is named and can be moved.
                                                       dayState(m).setInviteClashes({{l.id, clash}});
                                                   }}));
    // The user's own entry in the invitation's way, with a new time offered.
    cases.push_back(panelCase("invitation-move", {[](brx::AppModel& m, Loop& l) {
                                                      const brx::DateInterval invited = budgetInvitation(
                                                          l, QStringLiteral("invite:sam@acme.com:budget-review"));
                                                      // One address ties the Google account, the
                                                      // calendar's blocks and the move offer together, and
                                                      // it is also part of the invitation's id.
                                                      const QString me = QStringLiteral("sam@acme.com");
                                                      brx::GoogleAccount account;
                                                      account.email = me;
                                                      sourcesState(m).setGoogleAccounts({account});
                                                      // The user's own entry, an hour long from 30 minutes
                                                      // before the invitation. The clash, the calendar
                                                      // block and the offer below all use this interval
                                                      // and the id ev-sync, so they speak of the same
                                                      // entry.
                                                      const brx::DateInterval mine{invited.start - 1800, 3600};
                                                      dayState(m).setInviteClashes(
                                                          {{l.id, brx::InviteClash{
                                                                      QStringLiteral("Design sync"), mine,
                                                                      QStringLiteral("ev-sync")}}});
                                                      // The entry is also put into the account's calendar,
                                                      // with its start and end as two times where the
                                                      // others take an interval.
                                                      dayState(m).blocksByAccount[me] = {
                                                          brx::BusyBlock{QStringLiteral("ev-sync"),
                                                                         QStringLiteral("Design sync"),
                                                                         mine.start, mine.end()}};
                                                      // The offer names the card, the entry and the
                                                      // account it is in, and gives the time the entry has
                                                      // now, so that the move can be shown from one time
                                                      // to the other.
                                                      brx::MoveOffer offer;
                                                      offer.loopID = l.id;
                                                      offer.eventID = QStringLiteral("ev-sync");
                                                      offer.account = me;
                                                      offer.title = QStringLiteral("Design sync");
                                                      offer.from = mine;
                                                      // The new time starts two hours after the invitation
                                                      // does and is as long as the old one. For a review
                                                      // from 10:00 to 11:00 it is 12:00 to 13:00, clear of
                                                      // the invitation.
                                                      offer.state = brx::MoveOffer::State::slot(
                                                          {invited.start + 7200, 3600});
                                                      dayState(m).setMoveOffer(offer);
                                                  }}));
    cases.push_back(panelCase("agent-ask", {[](brx::AppModel&, Loop& l) {
                                                // The card is changed field by field here and not
                                                // through claudeCard(), because an approval has a
                                                // message of its own to show.
                                                l.id = QStringLiteral("claude:ask");
                                                l.source = Loop::Source::claudeCode;
                                                l.kind = Loop::Kind::approval;
                                                l.counterpart = QStringLiteral("Claude Code");
                                                l.counterpartEmail.reset();
                                                l.title = QStringLiteral("Run a command");
                                                l.gmail.reset();
                                                l.draft.reset();
                                                l.message = QStringLiteral(
                                                    "It wants to push the release branch to origin.");
                                                // The agent's part holds the exact command, while
                                                // the message above says in words what it would do.
                                                brx::AgentRef agent;
                                                agent.sessionId = QStringLiteral("s1");
                                                agent.cwd = QStringLiteral("/home/sam/code/rocket");
                                                agent.tool = QStringLiteral("Bash");
                                                agent.detail = QStringLiteral("git push origin release");
                                                l.agent = agent;
                                            }}));
    cases.push_back(panelCase("agent-question", {[](brx::AppModel&, Loop& l) {
                                                     // This comes first because it replaces the agent's
                                                     // part; a tool or questions set before it would be
                                                     // lost.
                                                     claudeCard(l, QStringLiteral("agent:s1:question"),
                                                                Loop::Kind::question,
                                                                QStringLiteral("Which port should the dev server use?"));
                                                     l.agent->tool = QStringLiteral("AskUserQuestion");
                                                     // One question that takes one answer is what lets it
                                                     // be answered at a tap. Every option has a
                                                     // description here, unlike in the next case.
                                                     l.agent->questions = brx::AgentQuestionList{question(
                                                         "Which port should the dev server use?", "Port",
                                                         {{"3000", "The port in the README"},
                                                          {"8080", "Free on this computer"},
                                                          {"5173", "Vite's own"}})};
                                                 }}));
    cases.push_back(panelCase("agent-questions-gathered",
                              {[](brx::AppModel&, Loop& l) {
                                   claudeCard(l, QStringLiteral("agent:s1:questions"), Loop::Kind::question,
                                              QStringLiteral("2 questions for you"));
                                   l.agent->tool = QStringLiteral("AskUserQuestion");
                                   // The first question takes several answers and the second takes
                                   // one. Options with and without a description are mixed, so the
                                   // picture shows rows of both sorts.
                                   l.agent->questions = brx::AgentQuestionList{
                                       question("Which checks should run before the push?", "Checks",
                                                {{"Unit tests", nullptr}, {"Lint", nullptr}, {"Type check", nullptr}},
                                                true),
                                       question("Where should the branch go?", "Branch",
                                                {{"A new branch", "auth-session"}, {"main", nullptr}})};
                               },
                               false, false,
                               [](brx::ItemPanelModel& p) {
                                   // Questions and options are counted from 0, so these two lines
                                   // pick Unit tests and Type check in the first question and
                                   // leave Lint out.
                                   p.questions()->choose(0, 0);
                                   p.questions()->choose(0, 2);
                                   // The field for the user's own words is opened on the second
                                   // question before its text is set, in the order a user would do
                                   // it.
                                   p.questions()->openOther(1);
                                   p.questions()->setOther(1, QStringLiteral("Push to release/2.4"));
                               }}));
    cases.push_back(panelCase("next-prompt", {[](brx::AppModel& m, Loop& l) {
                                                  // The turn is held first, and the prompts are then
                                                  // filed under the same id. The three are short
                                                  // answers to the question that ends the agent's
                                                  // words.
                                                  heldTurn(m, l);
                                                  agentsState(m).setNextPromptSuggestions(
                                                      {{kHeld,
                                                        {QStringLiteral("Yes, run it all"),
                                                         QStringLiteral("Not yet"),
                                                         QStringLiteral("Open a pull request")}}});
                                              }}));
    // The same held turn in the glass look and without ready-made prompts. heldTurn() fits the
    // change's form and is passed as it is.
    cases.push_back(panelCase("next-prompt-typed", {heldTurn, true, false, [](brx::ItemPanelModel& p) {
                                                        // The text is typed into the open panel's prompt
                                                        // field, so it is the user's unsent words and not
                                                        // part of the card.
                                                        p.promptComposer()->setText(QStringLiteral(
                                                            "Run the full suite, then push to a new branch"));
                                                    }}));
    cases.push_back(panelCase("not-open", {[](brx::AppModel&, Loop& l) {
                                               // Only the status changes: the mail and the draft
                                               // stay on the card, so what differs from the first
                                               // picture comes from the card no longer being open.
                                               l.status = Loop::Status::done;
                                           }}));
    return cases;
}};

} // namespace itempanelgallery
