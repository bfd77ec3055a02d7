// WidgetLogTest: a widget test fixture with the stand-in application and a log of events that the test
// takes in pieces; every widget is removed from the manager at the end.
#pragma once

#include "support/StandInApp.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Mivo {

class WidgetLogTest : public ::testing::Test {
protected:
    void TearDown() override { app.Manager().RemoveAllWidgets(); }
    // The entries logged since the last call.
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(log);
        return out;
    }
    WidgetManager& M() { return app.Manager(); }

    StandInApp app;
    std::vector<std::string> log;
};

} // namespace Mivo
