#pragma once

class QAccessibleEvent;

// Lets screen readers read, select, follow and write the text of every TextControl.
void installTextControlAccessibility();

// Where the control's events for screen readers go: to Qt's bridge while one listens.
// A recorder put in its place gets every event instead, listened to or not.
namespace TextControlEvents {
using Recorder = void (*)(QAccessibleEvent *event);
void setRecorder(Recorder recorder); // nullptr gives them back to Qt's bridge
bool wanted();
void send(QAccessibleEvent &event);
}
