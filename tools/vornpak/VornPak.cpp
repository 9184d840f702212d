// vornpak: writes the files below a data folder into one archive the game reads, either the
// file-table pak or the scrambled pak, optionally with a binary cache of every XML file.

#include "VornAppFramework/base/AsciiCase.h"
#include "VornAppFramework/resources/PakWriter.h"
#include "VornAppFramework/resources/WinPak.h"
#include "VornAppFramework/resources/XMLBinaryCache.h"
#include "host/fs/Fs.h"

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Vorn;

// Goes to stdout for --help and to stderr after a command line that cannot be parsed.
constexpr const char* Usage =
    "Usage: vornpak [options] <data folder> <archive>\n"
    "Writes every file below the data folder into the archive, named by its path relative to\n"
    "the folder. Symbolic links below the folder are never followed: each is left out with a\n"
    "warning. The archive itself is left out when it lies in the folder. A name holding \"\\\"\n"
    "is refused.\n"
    "  --format=table          the file-table pak (\"ZMPK\" version 2), the default\n"
    "  --format=scrambled      the scrambled pak, scrambled with the \"PakScrambleByte\" setting\n"
    "  --store                 file-table pak: store every file as it is, never compressed\n"
    "  --xml-cache             also add a \".bin\" cache of every \".xml\" file\n"
    "  --keep-blank-runs=PATH  the cache of this XML file keeps runs of blanks in its text, as\n"
    "                          the program reads it; may repeat (properties/strings.xml and\n"
    "                          properties/story.xml always do)\n"
    "  --company=NAME          program identity whose settings are read (default Zumel)\n"
    "  --product=NAME          (default Quorvane2)\n"
    "  --help                  this text\n";

// What the command line sets; the initial values stand for every option not given.
struct Options {
    bool scrambled = false;
    bool store = false;
    bool xmlCache = false;
    // Entries must be lower case, because AddXmlCaches looks names up in lower case. The command
    // line only adds to these two.
    std::set<std::string> keepBlankRuns = {"properties/strings.xml", "properties/story.xml"};
    std::string company = "Zumel";
    std::string product = "Quorvane2";
    std::string folder;
    std::string archive;
};

std::string Lower(const std::string& text)
{
    std::string lower = text;
    for (char& c : lower)
        c = static_cast<char>(LowerAscii(static_cast<unsigned char>(c)));
    return lower;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test has to come first: for a text shorter than the suffix the unsigned subtraction
    // would wrap round and compare would throw.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// False with a message for anything it does not understand.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Returns what follows the prefix: "--product=Abc" gives "Abc", and a bare "--product="
        // gives an empty string.
        const auto value = [&argument](const char* prefix) { return argument.substr(std::string(prefix).size()); };
        if (argument == "--format=table") {
            options.scrambled = false;
        } else if (argument == "--format=scrambled") {
            options.scrambled = true;
        } else if (argument == "--store") {
            options.store = true;
        } else if (argument == "--xml-cache") {
            options.xmlCache = true;
        } else if (argument.rfind("--keep-blank-runs=", 0) == 0) {
            options.keepBlankRuns.insert(Lower(value("--keep-blank-runs=")));
        } else if (argument.rfind("--company=", 0) == 0) {
            options.company = value("--company=");
        } else if (argument.rfind("--product=", 0) == 0) {
            options.product = value("--product=");
        } else if (argument.size() > 1 && argument[0] == '-') {
            // Has to stay below the known options, since it takes whatever else starts with a
            // dash. A lone "-" is too short for it and counts as a positional argument.
            error = "unknown option " + argument;
            return false;
        } else {
            positional.push_back(argument);
        }
    }
    // Exactly two are needed, in the order folder, archive. On failure the options parsed so far
    // are already stored, so the caller must not use them.
    if (positional.size() != 2) {
        error = "give the data folder and the archive";
        return false;
    }
    options.folder = positional[0];
    options.archive = positional[1];
    return true;
}

// Adds "<name>.bin" for every ".xml" file, replacing a cache the folder held already.
bool AddXmlCaches(PakWriter& writer, const Options& options, std::string& error)
{
    // The names are collected first because AddFile below changes the writer's entries, which must
    // not happen while they are being walked.
    std::vector<std::pair<std::string, int64_t>> xmlFiles;
    for (const auto& [name, entry] : writer.GetEntries()) {
        if (EndsWith(Lower(name), ".xml"))
            xmlFiles.emplace_back(name, entry.fileTime);
    }
    // An empty folder stays empty: adding the slash would turn a relative name into one at the
    // file system's root.
    const std::string folder = options.folder.empty() || options.folder.back() == '/' ? options.folder
                                                                                      : options.folder + "/";
    for (const auto& [name, fileTime] : xmlFiles) {
        std::vector<uint8_t> cache;
        const bool keepBlankRuns = options.keepBlankRuns.count(Lower(name)) != 0;
        // The XML is read again from the folder on disk, not from the writer. The first file that
        // fails ends the whole run.
        if (!WriteXMLBinaryCache(folder + name, cache, error, keepBlankRuns))
            return false;
        // The extension is appended, not swapped: "a/b.xml" gets "a/b.xml.bin", with the file time
        // of the XML.
        writer.AddFile(name + ".bin", std::move(cache), fileTime);
    }
    return true;
}

// Returns the exit code: 0 for success or help, 1 when collecting, caching or writing fails, 2 for
// a bad command line.
int Run(int argc, char** argv)
{
    // Looked for ahead of parsing, so --help works even beside arguments that ParseOptions would
    // refuse.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--help") {
            std::fputs(Usage, stdout);
            return 0;
        }
    }
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "vornpak: %s\n\n%s", error.c_str(), Usage);
        return 2;
    }
    // Must come before GetPakScrambleByte below, which reads the settings of this identity. It is
    // checked for the table format as well.
    if (!host::SetProgramIdentity(options.company, options.product)) {
        std::fprintf(stderr, "vornpak: the company and product must be plain folder names\n");
        return 2;
    }

    PakWriter writer;
    writer.SetCompression(!options.store);
    if (!writer.AddFolder(options.folder, error, options.archive)) {
        std::fprintf(stderr, "vornpak: %s\n", error.c_str());
        return 1;
    }
    // Skipped links only warn; the run goes on and can still return 0.
    for (const std::string& link : writer.GetSkippedLinks())
        std::fprintf(stderr, "vornpak: warning: %s is a symbolic link and is left out\n", link.c_str());
    // Needs the entries that AddFolder collected, and runs before the archive is written so that
    // the caches go into it.
    if (options.xmlCache && !AddXmlCaches(writer, options, error)) {
        std::fprintf(stderr, "vornpak: %s\n", error.c_str());
        return 1;
    }
    // The scrambling constant comes from the same settings the program reads; it is never shown.
    const bool written = options.scrambled ? writer.WriteScrambledPak(options.archive, GetPakScrambleByte(), error)
                                           : writer.WriteFileTablePak(options.archive, error);
    if (!written) {
        std::fprintf(stderr, "vornpak: %s\n", error.c_str());
        return 1;
    }
    // The count includes the caches: ten files, three of them XML, give 13 with --xml-cache if the
    // folder held no such ".bin" files.
    std::printf("vornpak: %zu files written to %s\n", writer.GetEntries().size(), options.archive.c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    return Run(argc, argv);
}
