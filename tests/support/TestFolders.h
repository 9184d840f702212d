#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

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
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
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

} // namespace Vorn::test
