#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace Vorn::test {

// A fresh folder in the temp directory, removed with everything in it when the object goes.
// `path` ends with "/". Throws when the folder cannot be made, which fails the test that wanted it.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "vorn")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temp folder from " + pattern);
        path = pattern + "/";
    }
    ~TempFolder()
    {
        // The non-throwing form: a destructor that throws would end the whole test run.
        std::error_code error;
        std::filesystem::remove_all(path, error);
        EXPECT_FALSE(error) << "cannot remove " << path << ": " << error.message();
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Writes `bytes` to `name` (relative to `path`, folders must exist) and returns the file's full path.
    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string filePath = path + name;
        std::ofstream file(filePath, std::ios::binary);
        file << bytes;
        file.close();
        EXPECT_TRUE(file) << "cannot write " << filePath;
        return filePath;
    }

    std::string path;
};

// The whole file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& path)
{
    // Block by block to the end: a character at a time is slow in the sanitized build, and the
    // save-safety tests read megabytes; a FIFO has no size to ask for beforehand.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::string();
    std::string bytes;
    char block[65536];
    while (file.read(block, sizeof block) || file.gcount() > 0)
        bytes.append(block, static_cast<size_t>(file.gcount()));
    return bytes;
}

// Sets (or, with a null value, removes) an environment variable for the life of the object,
// then restores the value it had before.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* variableName, const char* value)
        : name(variableName)
    {
        if (const char* old = std::getenv(variableName))
            previous = old;
        if (value != nullptr)
            setenv(variableName, value, 1);
        else
            unsetenv(variableName);
    }
    ScopedEnvironment(const char* variableName, const std::string& value)
        : ScopedEnvironment(variableName, value.c_str())
    {
    }
    ~ScopedEnvironment()
    {
        if (previous)
            setenv(name.c_str(), previous->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name;
    std::optional<std::string> previous;
};

// Makes the folder the working folder for the life of the object, then returns to the one before.
class WorkingFolderScope {
public:
    explicit WorkingFolderScope(const std::string& folder)
        : previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~WorkingFolderScope()
    {
        std::error_code error;
        std::filesystem::current_path(previous, error);
        EXPECT_FALSE(error) << "cannot return to " << previous << ": " << error.message();
    }
    WorkingFolderScope(const WorkingFolderScope&) = delete;
    WorkingFolderScope& operator=(const WorkingFolderScope&) = delete;

private:
    std::filesystem::path previous;
};

// The names in a folder, sorted; empty when it cannot be listed.
inline std::vector<std::string> FolderNames(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Leaves the program without a user data folder for the life of the object: XDG_DATA_HOME names
// a place below a regular file, where no folder can be made.
class NoUserDataFolderScope {
public:
    NoUserDataFolderScope() = default;
    NoUserDataFolderScope(const NoUserDataFolderScope&) = delete;
    NoUserDataFolderScope& operator=(const NoUserDataFolderScope&) = delete;

private:
    TempFolder folder { "vorn-no-user-data" };
    ScopedEnvironment environment { "XDG_DATA_HOME", folder.Write("file", "") + "/share" };
};

} // namespace Vorn::test
