#pragma once

#include <functional>

namespace platform {
class SoundPlayer;
class WindowSystem;
} // namespace platform
namespace frame {
class TaskNotices;
}
namespace store {
class Clock;
class Record;
} // namespace store

namespace schedule_ui {

// What the task windows need of the rest of the program.
struct TaskServices {
    const store::Clock &clock;
    platform::SoundPlayer &sound;
    // Performs a task once, now, leaving its schedule alone.
    std::function<void(const store::Record &task)> runNow = nullptr;
    // Tells when the scheduler has changed tasks; nullptr when nothing does.
    frame::TaskNotices *notices = nullptr;
    // The desktop's windows, whose titles the script editor offers; nullptr: no script editor.
    platform::WindowSystem *windows = nullptr;
};

} // namespace schedule_ui
