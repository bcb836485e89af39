#pragma once

// Words for the screen reader to speak now, whatever window is open, or
// none. Qt 6.4 has no announcement event and its AT-SPI bridge drops alert
// events, so the words go the way the desktop's own notices reach a screen
// reader: an accessible object of the notification role, outside every
// window, takes the words as its name and then shows. Screen readers speak
// a notification as it shows.
//
// Main thread. It only sends: nothing waits on the accessibility bus, and
// nothing is sent while no assistive technology listens.

#include <QString>

class QAccessibleInterface;

namespace brx {

void announceToScreenReaders(const QString& text);

// The object that speaks them; made with the first announcement, ends with
// the application object. None before. For tests.
QAccessibleInterface* spokenAnnouncementInterface();

} // namespace brx
