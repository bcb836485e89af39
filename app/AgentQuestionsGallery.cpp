// The gallery's pictures of a coding agent's questions on its card: one
// question answered with a click, two questions answered together (one of
// them multi-select, partly picked), and one answered in the user's words.

#include "app/KitGallery.h"

#include "agents/AgentQuestionsModel.h"

namespace agentquestionsgallery {

using brx::AgentQuestion;
using brx::AgentQuestionList;

// A null description becomes an absent one, as for "Unit tests". An empty string would instead
// give a description that is present but blank.
AgentQuestion::Option option(const char* label, const char* description = nullptr) {
    return {QString::fromUtf8(label), description ? std::optional<QString>(QString::fromUtf8(description))
                                                  : std::nullopt};
}

AgentQuestion portQuestion() {
    AgentQuestion q;
    q.question = QStringLiteral("Which port should the dev server use?");
    q.header = QStringLiteral("Port");
    q.options = {option("3000", "The default in package.json"), option("8080", "Free on this machine"),
                 option("Pick a free one", "Let the server choose at start")};
    return q;
}

AgentQuestion testsQuestion() {
    AgentQuestion q;
    q.question = QStringLiteral("Which checks should run before the push?");
    q.header = QStringLiteral("Checks");
    // The only difference in kind from portQuestion, which leaves the flag at its default: here
    // two picks can stand side by side.
    q.multiSelect = true;
    q.options = {option("Unit tests"), option("Lint", "eslint with the repo's rules"), option("Type check")};
    return q;
}

// The state decides both which questions are asked and what is already answered. "single", like
// any name not tested for here, gives the port question untouched.
brx::AgentQuestionsModel* questionsView(QObject& owner, const QString& state) {
    AgentQuestionList questions;
    if (state == u"multi")
        questions = {portQuestion(), testsQuestion()};
    else
        questions = {portQuestion()};
    // The list is moved into the view, so `questions` must not be read after this line.
    auto* view = new brx::AgentQuestionsModel(std::move(questions), /*titled=*/true, {}, &owner);
    if (state == u"multi") {
        // Both numbers count from zero, question first and then option. These calls pick "8080"
        // for the port, then "Unit tests" and "Type check", leaving "Lint" unpicked between them.
        view->choose(0, 1);
        view->choose(1, 0);
        view->choose(1, 2);
    } else if (state == u"other") {
        // The free answer is opened before its text is set, both for question 0.
        view->openOther(0);
        view->setOther(0, QStringLiteral("Use 5173, the Vite default"));
    }
    return view;
}

// The name is turned into a QString that the lambda copies, so the fixture doesn't depend on the
// caller's pointer when it runs later.
ComponentCase questionsCase(const char* state) {
    const QString s = QString::fromLatin1(state);
    return {QStringLiteral("AgentQuestions"), s, {},
            [=](QObject& owner) {
                return QVariantMap{{QStringLiteral("view"), QVariant::fromValue(questionsView(owner, s))}};
            },
            {}, galleryQml(R"(Rectangle {
    id: root
    property AgentQuestionsModel view
    color: Theme.windowPaper
    width: 460
    height: box.implicitHeight + 32
    AgentQuestionsView { id: box; x: 16; y: 16; width: 428; view: root.view }
})")};
}

const GalleryCases agentQuestionsCases{[] {
    return std::vector<ComponentCase>{questionsCase("single"), questionsCase("multi"), questionsCase("other")};
}};

} // namespace agentquestionsgallery
