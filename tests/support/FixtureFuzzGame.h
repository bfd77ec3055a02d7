// The fuzz entries' running game over the test fixture: the regression replay and the damaged-data tests feed
// their inputs through the same entries as the fuzz targets, inside the fixture's booted game.
#pragma once

#include "fuzz/FuzzEntries.h"
#include "support/GameFixture.h"
#include "support/TempFolder.h"

#include "app/MivoAppBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Mivo {

class FixtureFuzzGame : public GameFixture, public cFuzzGame {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(UseProfile(1));
        SetFuzzGame(this);
    }
    void TearDown() override
    {
        SetFuzzGame(nullptr);
        GameFixture::TearDown();
    }

    // Called once a screen an entry showed has loaded, before the entry plays it.
    virtual void WhileShown(Widget& /*screen*/) {}

    MivoAppBase& FuzzApp() override { return App(); }
    void FuzzShow(const std::shared_ptr<Widget>& screen) override
    {
        Show(screen);
        EXPECT_TRUE(WaitForLoading());
        WhileShown(*screen);
    }
    void FuzzRunFor(float seconds) override { RunFor(seconds); }
    void FuzzClick(float x, float y) override { Click(x, y); }
    std::string FuzzFolder() override { return mFolder.Path(); }

    test::TempFolder mFolder;
};

} // namespace Mivo
