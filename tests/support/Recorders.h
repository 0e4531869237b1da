#pragma once

// Stand-ins for the program's outside effects: the message boxes, the shell's starts and the
// clock. Each records or answers instead of reaching the desktop or the real time.

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Records every message shown while it is in place instead of showing it; puts back the view it
// replaced when it goes.
class MessageBoxRecorder final : public orbalon::MessageBoxView {
public:
    MessageBoxRecorder() : previous_(orbalon::SetMessageBoxView(this)) {}
    ~MessageBoxRecorder() override { orbalon::SetMessageBoxView(previous_); }
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    void Show(std::string_view text) override { messages.emplace_back(text); }

    std::vector<std::string> messages;

private:
    orbalon::MessageBoxView* previous_;
};

// Records every start; each is reported as started, or as failed while started is false. With
// realStarts set it hands each call on to the system instead.
class StartRecorder final : public orbalon::ProgramStarter {
public:
    bool Start(const orbalon::ShellCall& call) override {
        if (realStarts)
            return orbalon::SystemStarter().Start(call);
        calls.push_back(call);
        return started;
    }

    std::vector<orbalon::ShellCall> calls;
    bool started = true;
    bool realStarts = false;
};

// A clock that stands where it is set, and moves on by step after every reading.
class FakeClock final : public orbalon::Clock {
public:
    explicit FakeClock(orbalon::TDateTime start = 45000.5, double stepMs = 0)
        : now(start), step(stepMs / orbalon::kMsPerDay) {}

    orbalon::TDateTime Now() const override {
        ++reads;
        const orbalon::TDateTime reading = now;
        now += step;
        return reading;
    }

    mutable orbalon::TDateTime now;
    double step;
    mutable int reads = 0;
};

} // namespace testing_support
