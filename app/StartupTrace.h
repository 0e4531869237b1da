#pragma once

// The start-up and shut-down steps name themselves here, so that a test can see their order.

#include <functional>
#include <string_view>

namespace orbalon {

void TraceStep(std::string_view step);
void SetStepTracerForTests(std::function<void(std::string_view)> tracer);

} // namespace orbalon
