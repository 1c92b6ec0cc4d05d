/*
 * Turns each notification into one line of text, a word, a space and a decimal number, and appends
 * it to one list in call order, so that a test can compare a whole history at once.
 */
#pragma once

// An idle event source that writes down what the window layer tells it.

#include <string>
#include <vector>

#include "win16/user/event_source.h"

namespace win16::user::testing {

class RecordingEventSource : public IdleEventSource {
public:
    using IdleEventSource::IdleEventSource;

    void WindowCreated(HWND window) override { Note("created", window); }
    void WindowDestroyed(HWND window) override { Note("destroyed", window); }
    void WindowShown(HWND window, bool visible) override {
        Note(visible ? "shown" : "hidden", window);
    }
    void FramePresented(HWND window) override { Note("frame", window); }
    // Both coordinates share one number: (12, 34) is noted as "moved 120034". The pair can be read
    // back only while y lies between 0 and 9999.
    void CursorMoved(int x, int y) override { Note("moved", x * 10000 + y); }
    void CursorChanged(HCURSOR cursor, bool shown) override {
        Note(shown ? "cursor" : "no cursor", cursor);
    }
    void ImeEnabled(bool enabled) override { Note(enabled ? "ime on" : "ime off", 0); }
    void Beep(UINT type) override { Note("beep", type); }

    std::vector<std::string> events;

private:
    void Note(const char* what, long value) {
        events.push_back(std::string(what) + " " + std::to_string(value));
    }
};

}  // namespace win16::user::testing
