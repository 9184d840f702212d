#include "host/crash/Crash.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <string>

namespace Vorn::host {
namespace {

TEST(Crash, SignalsMapToTheExceptionCodesOfTheReport)
{
    struct Row {
        int32_t signal;
        int32_t code;
        uint32_t exception;
    };
    const Row rows[] = {
        { SIGSEGV, SEGV_MAPERR, 0xC0000005 }, { SIGSEGV, SEGV_ACCERR, 0xC0000005 },
        { SIGBUS, BUS_ADRALN, 0x80000002 },   { SIGBUS, BUS_ADRERR, 0xC0000006 },
        { SIGFPE, FPE_INTDIV, 0xC0000094 },   { SIGFPE, FPE_INTOVF, 0xC0000095 },
        { SIGFPE, FPE_FLTDIV, 0xC000008E },   { SIGFPE, FPE_FLTINV, 0xC0000090 },
        { SIGILL, ILL_ILLOPC, 0xC000001D },   { SIGILL, ILL_PRVOPC, 0xC0000096 },
        { SIGABRT, SI_TKILL, 6 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.signal) + "/" + std::to_string(row.code));
        EXPECT_EQ(CrashExceptionCode(row.signal, row.code), row.exception);
    }
}

TEST(Crash, NamesAreDemangledAndPlainNamesStay)
{
    EXPECT_EQ(DemangleName("_ZN4Vorn5Board4DrawEv"), "Vorn::Board::Draw()");
    EXPECT_EQ(DemangleName("_DrawBoard"), "_DrawBoard");
    EXPECT_EQ(DemangleName("main"), "main");
    // Not a valid mangling: kept as it is.
    EXPECT_EQ(DemangleName("_Z!!"), "_Z!!");
}

int LocalWord = 0x5A5A;

TEST(Crash, MemoryIsReadOnlyWhereItIsMapped)
{
    uint64_t value = 0;
    EXPECT_TRUE(ReadProcessWord(reinterpret_cast<uint64_t>(&LocalWord), value));
    EXPECT_EQ(value & 0xFFFFFFFF, 0x5A5Au);
    EXPECT_FALSE(ReadProcessWord(16, value));
    EXPECT_FALSE(ReadProcessWord(0, value));
}

TEST(Crash, AddressesOfTheProgramLieInOneOfItsSegments)
{
    std::string module;
    uint32_t section = 0;
    uint32_t offset = 0;
    ASSERT_TRUE(GetLogicalAddress(reinterpret_cast<uint64_t>(&LocalWord), module, section, offset));
    EXPECT_NE(module.find("CrashTest"), std::string::npos) << module;
    EXPECT_GE(section, 1u);
    EXPECT_FALSE(GetLogicalAddress(16, module, section, offset));
}

[[gnu::noinline]] int NotExported(int value)
{
    return value * 3 + 1;
}

TEST(Crash, FunctionsAreNamedEvenWhenTheProgramExportsNoNames)
{
    std::string name;
    uint64_t displacement = 0;
    ASSERT_TRUE(GetSymbolName(reinterpret_cast<uint64_t>(&NotExported) + 2, name, displacement));
    EXPECT_EQ(name, "Vorn::host::(anonymous namespace)::NotExported(int)");
    EXPECT_EQ(displacement, 2u);
    // A library's exported function.
    ASSERT_TRUE(GetSymbolName(reinterpret_cast<uint64_t>(&write), name, displacement));
    EXPECT_NE(name.find("write"), std::string::npos) << name;
    EXPECT_FALSE(GetSymbolName(16, name, displacement));
}

TEST(Crash, TheFrameWalkStopsAtAFrameThatIsNotOne)
{
    // A chain of two frames in one array: the lower one points to the higher, which ends it.
    alignas(16) uint64_t words[4] = {};
    uint64_t* low = &words[0];
    uint64_t* high = &words[2];
    low[0] = reinterpret_cast<uint64_t>(high);
    low[1] = 0x1111;
    high[0] = 0;
    high[1] = 0x2222;
    const std::vector<CrashFrame> frames = WalkFramePointers(0xAAAA, reinterpret_cast<uint64_t>(low), 16);
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].programCounter, 0xAAAAu);
    EXPECT_EQ(frames[1].programCounter, 0x1111u);
    EXPECT_EQ(frames[1].frameAddress, reinterpret_cast<uint64_t>(high));
    // A chain that points back down is not followed.
    high[0] = reinterpret_cast<uint64_t>(low);
    EXPECT_EQ(WalkFramePointers(0xAAAA, reinterpret_cast<uint64_t>(high), 16).size(), 1u);
    EXPECT_EQ(WalkFramePointers(0xAAAA, 16, 16).size(), 1u);
}

TEST(Crash, SystemInformationNamesTheKernel)
{
    const std::string text = GetSystemInfoText();
    EXPECT_EQ(text.rfind("Linux Ver: Linux ", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
}

int ReportPipe = -1;

void WriteRecord(const CrashRecord& record)
{
    const uint64_t facts[] = { static_cast<uint64_t>(record.signalNumber), record.faultAddress,
                               record.registers[RegRip], static_cast<uint64_t>(record.frameCount),
                               record.frameCount > 0 ? record.frames[0].programCounter : 0, record.threadId,
                               record.onHelperThread ? 1u : 0u };
    const ssize_t written = write(ReportPipe, facts, sizeof facts);
    static_cast<void>(written);
}

constexpr size_t FactCount = 7;

// Reads what WriteRecord wrote until the writers have closed the pipe, then closes it; the
// number of bytes read.
size_t ReadFacts(int pipeEnd, uint64_t (&facts)[FactCount])
{
    size_t got = 0;
    while (got < sizeof facts) {
        const ssize_t count = read(pipeEnd, reinterpret_cast<char*>(facts) + got, sizeof facts - got);
        if (count <= 0)
            break;
        got += static_cast<size_t>(count);
    }
    close(pipeEnd);
    return got;
}

[[gnu::noinline]] void FaultHere()
{
    // An address the optimiser cannot see, so that it neither warns about nor drops the store.
    volatile uintptr_t address = 24;
    *reinterpret_cast<volatile int*>(address) = 1;
}

// Forks a child that installs the crash handler, reporting through WriteRecord into a pipe, and
// then runs body; the child's id (-1 when none) and the pipe's reading end.
pid_t ForkReportingChild(void (*body)(), int& readEnd)
{
    int ends[2];
    if (pipe(ends) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        ReportPipe = ends[1];
        if (!InstallCrashHandler(&WriteRecord))
            _exit(3);
        body();
        _exit(4);
    }
    close(ends[1]);
    readEnd = ends[0];
    return child;
}

TEST(Crash, AFaultReachesTheReporterOnceAndEndsTheProcessWithItsSignal)
{
    int readEnd = -1;
    const pid_t child = ForkReportingChild(&FaultHere, readEnd);
    ASSERT_GT(child, 0);
    uint64_t facts[FactCount] = {};
    const size_t got = ReadFacts(readEnd, facts);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    ASSERT_EQ(got, sizeof facts);
    EXPECT_EQ(facts[0], static_cast<uint64_t>(SIGSEGV));
    EXPECT_EQ(facts[1], 24u);
    EXPECT_GE(facts[3], 2u);
    // The unwinder's stack starts at the faulting instruction, not inside the handler.
    EXPECT_EQ(facts[4], facts[2]);
    EXPECT_EQ(facts[5], static_cast<uint64_t>(child));
    // Reported from the helper thread, not from inside the signal handler.
    EXPECT_EQ(facts[6], 1u);
}

TEST(Crash, AForkedChildWithoutTheHelperReportsFromTheHandlerItself)
{
    int readEnd = -1;
    const pid_t child = ForkReportingChild(
        [] {
            // The helper thread stays behind in this process; the grandchild has none.
            const pid_t grandchild = fork();
            if (grandchild == 0) {
                FaultHere();
                _exit(4);
            }
            int status = 0;
            const bool ended = waitpid(grandchild, &status, 0) == grandchild;
            _exit(ended && WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV ? 0 : 5);
        },
        readEnd);
    ASSERT_GT(child, 0);
    uint64_t facts[FactCount] = {};
    const size_t got = ReadFacts(readEnd, facts);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(got, sizeof facts);
    EXPECT_EQ(facts[0], static_cast<uint64_t>(SIGSEGV));
    EXPECT_EQ(facts[1], 24u);
    // Inside the signal handler: the reporter must not wait for a player there.
    EXPECT_EQ(facts[6], 0u);
}

} // namespace
} // namespace Vorn::host
