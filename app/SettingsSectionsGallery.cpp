// The gallery's pictures of the General page's sections that stand alone:
// about you in a conflict with another editor and over a file it cannot
// read, the writing rules with rules and without, the priority people with
// every list and with none; and the Advanced tab's looks and previews under
// the classic look, with an Anthropic key stored.

#include "app/KitGallery.h"
#include "model/OwnedModel.h"

#include "ai/AboutYou.h"
#include "foundation/Codec.h"
#include "model/AppModelEnv.h"
#include "model/CoreState.h"
#include "model/ListState.h"
#include "model/ModelParts.h"
#include "model/ModelSecrets.h"
#include "model/records/WritingMemory.h"
#include "state/Preferences.h"
#include "windows/AboutYouSection.h"
#include "windows/OwnKeys.h"
#include "windows/PriorityPeople.h"
#include "windows/SettingsView.h"
#include "windows/WritingRules.h"

#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace settingssectionsgallery {

// A data folder that lives as long as the picture's objects.
class GalleryFolder : public QObject {
  public:
    using QObject::QObject;
    QString path() const { return dir_.path(); }
    void put(const QByteArray& bytes) const {
        QFile file(dir_.filePath(QStringLiteral("about-you.md")));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }

  private:
    QTemporaryDir dir_;
};

// The view and the section's model, for a section over `model`.
template <class Section>
QVariantMap sectionOf(QObject& owner, brx::AppModel& model) {
    auto* view = new brx::windows::SettingsView(model, &owner);
    auto* section = new Section(&owner);
    section->setModel(model);
    return {{QStringLiteral("view"), QVariant::fromValue(view)},
            {QStringLiteral("section"), QVariant::fromValue(section)}};
}

brx::AppModel& modelIn(QObject& owner, const GalleryFolder* folder = nullptr) {
    brx::AppModelEnv env;
    if (folder)
        env.folder = folder->path();
    return *brx::newModel(env, &owner);
}

const QByteArray kAboutMe = "# About me\n\n## My role\nHead of partnerships at Acme.\n\n## What can wait\n"
                            "Newsletters, and <img src=\"http://127.0.0.1:9/x.png\"> vendor pitches.\n";

// Another editor saved while the user typed: what they typed is set aside.
QVariantMap aboutYouConflict(QObject& owner) {
    auto* folder = new GalleryFolder(&owner);
    folder->put(kAboutMe);
    brx::AppModel& model = modelIn(owner, folder);
    brx::people::loadAboutYou(model);
    folder->put(kAboutMe + "\n## How I like to come across\nBrief and warm.\n");
    brx::people::editAboutYou(model, QString::fromUtf8(kAboutMe) + QStringLiteral("\nTyped here."));
    return sectionOf<brx::windows::AboutYouSectionModel>(owner, model);
}

// A file in Latin-1: shown, never written over; what is typed stays here.
QVariantMap aboutYouUnreadable(QObject& owner) {
    auto* folder = new GalleryFolder(&owner);
    folder->put("# About me\nCaf\xe9 owner\n");
    brx::AppModel& model = modelIn(owner, folder);
    brx::people::loadAboutYou(model);
    brx::people::editAboutYou(model, QStringLiteral("# About me\nI run a caf\u00e9."));
    return sectionOf<brx::windows::AboutYouSectionModel>(owner, model);
}

QVariantMap writingRules(QObject& owner) {
    brx::AppModel& model = modelIn(owner);
    coreState(model).mutatePrefs([](brx::Preferences& p) {
        p.meetingFrom = 9 * 60 + 30;
        p.meetingUntil = 16 * 60;
        p.meetingDays = brx::DayNumbers{2, 4, 6};
    });
    brx::WritingMemory memory;
    memory.taught = brx::TextList{QStringLiteral("Never use exclamation marks")};
    memory.emailRules = {QStringLiteral("Sign off with just your first name"),
                         QStringLiteral("Keep replies to three sentences or fewer, and put the answer to the question "
                                        "first, before any pleasantries")};
    memory.slackRules = {QStringLiteral("<b>Lowercase</b> greetings")};
    listState(model).setWriting(memory);
    return sectionOf<brx::windows::WritingRulesSectionModel>(owner, model);
}

QVariantMap writingRulesNone(QObject& owner) {
    brx::AppModel& model = modelIn(owner);
    coreState(model).mutatePrefs([](brx::Preferences& p) {
        p.offersOpenTimes = false;
        p.addsSignature = false;
    });
    return sectionOf<brx::windows::WritingRulesSectionModel>(owner, model);
}

QVariantMap priorityLists(QObject& owner) {
    brx::AppModel& model = modelIn(owner);
    coreState(model).mutatePrefs([](brx::Preferences& p) {
        p.priorityPeople = {QStringLiteral("org:acme.com"), QStringLiteral("dana@northwind.io"),
                            QStringLiteral("name:ana ruiz")};
        p.fewerFromPeople = {QStringLiteral("news@vendor.example")};
        p.neverFrom = {QStringLiteral("org:spamco.com"), QStringLiteral("<img src=http://127.0.0.1:9/x>@x.io")};
        p.broughtInFrom = {QStringLiteral("name:lee chen")};
    });
    return sectionOf<brx::windows::PrioritySectionModel>(owner, model);
}

QVariantMap priorityNone(QObject& owner) {
    return sectionOf<brx::windows::PrioritySectionModel>(owner, modelIn(owner));
}

// The Developer group open under the classic look, with an Anthropic key.
QVariantMap advancedLooks(QObject& owner) {
    brx::AppModel& model = modelIn(owner);
    listState(model).setSettingsTab(QStringLiteral("advanced"));
    saveSecret(model, QStringLiteral("sk-ant-123"), QStringLiteral("anthropic_api_key"));
    coreState(model).mutatePrefs([](brx::Preferences& p) {
        p.classicLook = true;
        p.gamePlan = true;
        p.showReasoning = true;
    });
    auto* view = new brx::windows::SettingsView(model, &owner);
    auto* keys = new brx::windows::OwnKeys(&owner);
    keys->setModel(model);
    if (!keys->developerShown())
        keys->toggleDeveloper();
    return {{QStringLiteral("view"), QVariant::fromValue(view)}, {QStringLiteral("keys"), QVariant::fromValue(keys)}};
}

QString sectionSource(const char* type) {
    return QStringLiteral("import Brenvix\n%1 { width: 540 }\n").arg(QLatin1String(type));
}

std::vector<ComponentCase> settingsSectionsGalleryCases() {
    const QString aboutYou = sectionSource("AboutYouSection");
    const QString rules = sectionSource("WritingRulesSection");
    const QString people = sectionSource("PriorityPeopleSection");
    return {
        {QStringLiteral("AboutYou"), QStringLiteral("conflict"), QStringLiteral("AboutYouSection"), aboutYouConflict,
         QSize(572, 420), aboutYou},
        {QStringLiteral("AboutYou"), QStringLiteral("unreadable"), QStringLiteral("AboutYouSection"),
         aboutYouUnreadable, QSize(572, 420), aboutYou},
        {QStringLiteral("WritingRules"), QStringLiteral("rules"), QStringLiteral("WritingRulesSection"), writingRules,
         {}, rules},
        {QStringLiteral("WritingRules"), QStringLiteral("none"), QStringLiteral("WritingRulesSection"),
         writingRulesNone, {}, rules},
        {QStringLiteral("PriorityPeople"), QStringLiteral("lists"), QStringLiteral("PriorityPeopleSection"),
         priorityLists, {}, people},
        {QStringLiteral("PriorityPeople"), QStringLiteral("nobody"), QStringLiteral("PriorityPeopleSection"),
         priorityNone, {}, people},
        {QStringLiteral("Settings"), QStringLiteral("advanced-looks"), QStringLiteral("AdvancedSettings"),
         advancedLooks, QSize(572, 1240)},
    };
}

const GalleryCases settingsSectionsCases{settingsSectionsGalleryCases};

} // namespace settingssectionsgallery
