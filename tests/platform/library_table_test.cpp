// The library table: exact names, entry points, hiding.
#include "platform/LibraryTable.h"

#include <gtest/gtest.h>

namespace {
// Registers a made-up library under one name, then checks loading and entry lookup against it.
// Entry is never called: only its address is compared, so its return value plays no part.
int Entry() { return 42; }
}

TEST(LibraryTable, LooksUpRegisteredEntriesAndHonoursHiding)
{
    using namespace Mivo::Platform;
    RegisterLibrary("test_lib.dll", {{"Entry", reinterpret_cast<EntryPoint>(&Entry)}});
    LibraryHandle lib = LoadLibrary("test_lib.dll");
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(GetProcAddress(lib, "Entry"), reinterpret_cast<EntryPoint>(&Entry));
    EXPECT_EQ(GetProcAddress(lib, "Missing"), nullptr);
    EXPECT_EQ(LoadLibrary("TEST_LIB.DLL"), nullptr);
    EXPECT_EQ(LoadLibrary("absent.dll"), nullptr);

    SetLibraryHidden("test_lib.dll", true);
    EXPECT_EQ(LoadLibrary("test_lib.dll"), nullptr);
    SetLibraryHidden("test_lib.dll", false);
    // The same handle as before hiding: the registration outlives it.
    EXPECT_EQ(LoadLibrary("test_lib.dll"), lib);
}
