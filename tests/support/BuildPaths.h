#pragma once

// What the build made, for the tests that run or read it. The test registration hands every test
// the build folder in VORN_BUILD_ROOT, and a test that needs something from outside it (a font
// folder, a program in a folder of its own) its path in a variable of the test's own: a path
// compiled in would give the test compile settings of its own, so that it compiled apart from its
// folder's batches, and would tie the objects to one build folder for a compiler cache.
// Every lookup is made when a test asks, never while the program starts: a folder's program
// starts for each of its tests, with only that test's variables. A missing variable throws,
// failing the test that asked.
#include "tests/support/SourceRoot.h"

#include <string>

namespace Vorn::test {

// The build folder.
inline std::string BuildRoot()
{
    return HandedPath("VORN_BUILD_ROOT");
}

// The game's program, which the build puts in bin/ beside its pak and fonts.
inline std::string GameProgram()
{
    return BuildRoot() + "/bin/quorvane2";
}

// The data set the build generates, as loose files; ends in '/'.
inline std::string GameDataFolder()
{
    return BuildRoot() + "/gamedata/";
}

// The build's folder of the named screenshots, for people to look at; ends in '/'.
inline std::string ShotFolder(const std::string& name)
{
    return BuildRoot() + "/screenshots/" + name + "/";
}

// The folder of the DejaVu font files the build found, which the generator draws its words with.
inline std::string DejaVuFolder()
{
    return HandedPath("VORN_DEJAVU_DIR");
}

} // namespace Vorn::test
