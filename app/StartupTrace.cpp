/*
 * Passes step names to one process-wide callback; it starts out empty, and until a test sets it
 * TraceStep does nothing.
 */
#include "app/StartupTrace.h"

namespace orbalon {

namespace {

std::function<void(std::string_view)>& Tracer() {
    static std::function<void(std::string_view)> tracer;
    return tracer;
}

} // namespace

void TraceStep(std::string_view step) {
    if (Tracer())
        Tracer()(step);
}

void SetStepTracerForTests(std::function<void(std::string_view)> tracer) {
    Tracer() = std::move(tracer);
}

} // namespace orbalon
