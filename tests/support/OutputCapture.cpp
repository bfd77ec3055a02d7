// Standard output captured through GoogleTest's stream capture.
#include "support/OutputCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>

namespace Mivo {

// Redirects standard output while a callback runs and hands back the text, also for checking a
// save's messages.
std::string CaptureStdout(const std::function<void()>& action) {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    try {
        action();
    } catch (...) {
        // GoogleTest allows one stdout capture at a time, so it must end here before the exception
        // leaves.
        testing::internal::GetCapturedStdout();
        throw;
    }
    return testing::internal::GetCapturedStdout();
}

std::string SaveWithoutUnregisteredHandlers(const std::function<void()>& save) {
    const std::string output = CaptureStdout(save);
    // The capture is over by now, so this reaches the real output.
    std::fputs(output.c_str(), stdout);
    EXPECT_EQ(output.find("There is no function info"), std::string::npos)
        << "a saved handler is not a registered binding:\n"
        << output;
    return output;
}

} // namespace Mivo
