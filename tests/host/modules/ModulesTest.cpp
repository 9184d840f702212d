/*
 * Checks a registry that stands in for loadable libraries: tables of functions registered under
 * file names, handed out as counted handles. Overrides replace or hide a table for as long as
 * their scope object lives. No test unregisters its table, so each uses a file name of its own.
 */
#include "host/modules/Modules.h"

#include <gtest/gtest.h>

namespace {

using namespace Vorn::host;

int AnswerSeven()
{
    return 7;
}
int AnswerNine()
{
    return 9;
}

using AnswerFunction = int (*)();

ModuleExports AnswerExports(AnswerFunction function)
{
    // The cast drops the signature, so the caller must ask GetModuleFunctionAs for the same type
    // before calling.
    return { { "Answer", reinterpret_cast<ModuleFunction>(function) } };
}

TEST(Modules, LoadsARegisteredTableByFileNameAndFindsItsFunctions)
{
    RegisterModule("answer.dll", AnswerExports(&AnswerSeven));

    // The folder is ignored and so is letter case, so this path finds the table registered as
    // answer.dll.
    ModuleHandle module = LoadModule("C:\\Game\\ANSWER.DLL");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(LoadModule("answer.dll"), module);
    auto answer = GetModuleFunctionAs<AnswerFunction>(module, "Answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 7);

    EXPECT_EQ(GetModuleFunction(module, "answer"), nullptr); // function names keep their case
    EXPECT_EQ(GetModuleFunction(module, "Missing"), nullptr);
    EXPECT_EQ(GetModuleFunction(nullptr, "Answer"), nullptr);
    EXPECT_EQ(LoadModule("unknown.dll"), nullptr);

    EXPECT_EQ(ModuleReferenceCount(module), 2);
    FreeModule(module);
    FreeModule(module);
    // One free more than the two loads: the count goes 2, 1, 0 and then stays at 0.
    FreeModule(module);
    FreeModule(nullptr);
    EXPECT_EQ(ModuleReferenceCount(module), 0);
}

TEST(Modules, OverrideReplacesATableUntilItsScopeEnds)
{
    RegisterModule("override.dll", AnswerExports(&AnswerSeven));
    ModuleHandle before = LoadModule("override.dll");
    ASSERT_NE(before, nullptr);
    {
        // A version of the library without the function.
        auto scope = OverrideModule("override.dll", ModuleExports {});
        EXPECT_NE(LoadModule("override.dll"), nullptr);
        // The handle was taken before the override, yet it sees the empty table: functions are
        // looked up in the table in force at the time of the call.
        EXPECT_EQ(GetModuleFunction(before, "Answer"), nullptr);
        {
            // nullopt makes the name itself absent, so loading fails, whereas the empty table
            // above still loads but has no functions.
            auto missing = OverrideModule("override.dll", std::nullopt);
            EXPECT_EQ(LoadModule("override.dll"), nullptr);
            EXPECT_FALSE(IsModuleRegistered("override.dll"));
            // The facade registering itself meanwhile does not end the test's override.
            RegisterModule("override.dll", AnswerExports(&AnswerNine));
            EXPECT_EQ(LoadModule("override.dll"), nullptr);
        }
        // Ending the inner scope brings back the outer empty table, not the one registered
        // meanwhile.
        EXPECT_EQ(GetModuleFunction(before, "Answer"), nullptr);
    }
    auto answer = GetModuleFunctionAs<AnswerFunction>(before, "Answer");
    ASSERT_NE(answer, nullptr);
    // The registration made during the overrides takes effect once both have ended, so the answer
    // is 9 and not the original 7.
    EXPECT_EQ(answer(), 9);
}

TEST(Modules, OverrideOfAnUnregisteredNameLeavesItUnregistered)
{
    {
        auto scope = OverrideModule("later.dll", AnswerExports(&AnswerSeven));
        EXPECT_NE(LoadModule("later.dll"), nullptr);
    }
    EXPECT_EQ(LoadModule("later.dll"), nullptr);
}

} // namespace
