// The gallery's pictures of the meeting reminder: a meeting on a video
// service starting in two minutes (both start buttons), the same past
// midnight (dark whatever the look), and a call heard without a calendar
// meeting.

#include "app/KitGallery.h"

#include "meetings/MeetingReminder.h"

namespace meetingremindergallery {

using brx::meetings::ReminderPrompt;

// Pictures the meeting reminder for a meeting by day, the same meeting at night, and a call
// without a meeting. A prompt and a moment go into prompting(), whose function later makes a
// reminder, marks it windowless and only then shows the prompt in it. Prompt and moment must come
// from the same time, as the start is an offset from it.
const brx::Timestamp kNow{800000000};

// kNow is 06:13:20 UTC, so 18 hours later it is 00:13:20 UTC on the next day.
const brx::Timestamp kNight = kNow + 18 * 3600.0;

std::function<QVariantMap(QObject&)> prompting(ReminderPrompt prompt, brx::Timestamp now = kNow) {
    return [prompt, now](QObject& owner) {
        auto* reminder = new brx::meetings::MeetingReminder(&owner);
        reminder->setWindowless(true);
        reminder->showForPicture(prompt, now);
        return QVariantMap{{QStringLiteral("reminder"), QVariant::fromValue(static_cast<QObject*>(reminder))}};
    };
}

// The start is 110 seconds off, just short of two minutes, and the end 1800 after it. Pass the
// same `now` to prompting(): with kNight here and kNow there the meeting would be 18 hours away.
ReminderPrompt upcoming(brx::Timestamp now = kNow) {
    brx::Meeting m;
    m.id = QStringLiteral("weekly");
    m.title = QStringLiteral("Weekly pricing review");
    m.start = now + 110;
    m.end = now + 1910;
    m.joinURL = brx::Url(QStringLiteral("https://acme.zoom.us/j/123456"));
    m.attendees.push_back(brx::Meeting::Attendee{QStringLiteral("Ana Lima"), QStringLiteral("ana@example.com"),
                                                 std::nullopt, false});
    return {ReminderPrompt::Case::upcoming, m};
}

// The root takes the panel's implicit size and the panel fills the root. This does not go in a
// circle as long as the implicit size does not depend on the actual one.
const char* kPanelQml = R"(Item {
    id: root
    property var reminder
    width: panel.implicitWidth
    height: panel.implicitHeight
    MeetingReminderPanel { id: panel; anchors.fill: parent; reminder: root.reminder }
})";

const GalleryCases kCases{[] {
    return std::vector<ComponentCase>{
        {QStringLiteral("MeetingReminder"), QStringLiteral("meeting"), {}, prompting(upcoming()), QSize(),
         galleryQml(kPanelQml)},
        {QStringLiteral("MeetingReminder"), QStringLiteral("meetingNight"), {}, prompting(upcoming(kNight), kNight),
         QSize(), galleryQml(kPanelQml)},
        {QStringLiteral("MeetingReminder"), QStringLiteral("call"), {},
         prompting({ReminderPrompt::Case::call, std::nullopt}), QSize(), galleryQml(kPanelQml)},
    };
}};

} // namespace meetingremindergallery
