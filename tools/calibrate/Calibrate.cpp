// Plays every level of the generated set through the real kitchens at the four player skills,
// several seeds each, on every core, and sets the level table (tools/datagen/LevelNumbers.txt)
// from what it measured; prints the table with the rules each level breaks, and what changed.
//
//   calibrate --table=FILE [--seeds=N] [--jobs=N] [--levels=KEY,KEY...] [--plays=FILE]
//
// --plays keeps every play's line (level, skill, seed, won, money, order total, served, expected,
// lost, rounds, tips, meter fills, unmade kinds).
//
// The plays run in worker processes (this program again, with --worker), since a board keeps its
// items, catalogue and random generator in program-wide state. Each worker writes one line per
// play to its own file; the parent counts the lines for its progress bar.

#include "tools/calibrate/LevelPlay.h"
#include "tools/calibrate/LevelGoals.h"

#include "tools/datagen/LevelTable.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace Vorn::calibrate {

namespace {

// The parent and its workers read the same struct. The parent leaves worker at -1, and any number
// from 0 up makes main run the worker's branch instead. jobs at 0 leaves the number of workers to
// the machine's thread count.
struct Options {
    std::string table;
    // Nine seeds: the practised player is to win 8 of every 9 plays (all of a story level's), and
    // the expert goal of a story level lies where its plays put it. The learner plays the story
    // levels with LearnerSeeds.
    int32_t seeds = 9;
    int32_t jobs = 0;
    std::vector<std::string> levels;
    // Where every play's line is kept as well; empty for nowhere.
    std::string plays;
    // A worker: its number, the count of workers, the file it writes.
    int32_t worker = -1;
    int32_t workers = 1;
    std::string out;
};

// A whole number of at most four digits, at least least.
bool ReadCount(const std::string& text, int32_t& value, int32_t least = 1)
{
    // Four digits at most keep std::stoi from throwing or overflowing: the largest value is 9999.
    // A number below least is still stored in value, so callers must go by the return value.
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    value = std::stoi(text);
    return value >= least;
}

bool ReadOptions(int argc, char** argv, Options& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : arg.substr(equals + 1);
        // An argument without "=" starts out as not read, so a bare "--table" is refused although
        // its name is known.
        bool read = equals != std::string::npos;
        if (name == "--table")
            options.table = value;
        else if (name == "--seeds")
            read = read && ReadCount(value, options.seeds);
        else if (name == "--jobs")
            read = read && ReadCount(value, options.jobs);
        else if (name == "--worker")
            read = read && ReadCount(value, options.worker, 0);
        else if (name == "--workers")
            read = read && ReadCount(value, options.workers);
        else if (name == "--out")
            options.out = value;
        else if (name == "--plays")
            options.plays = value;
        else if (name == "--levels") {
            // An empty list adds no key, which means every level. "S001,,C1" adds an empty key
            // between the two, and MakeJobs looks that up like any other. A second --levels adds
            // to the first.
            std::istringstream keys(value);
            for (std::string key; std::getline(keys, key, ',');)
                options.levels.push_back(key);
        } else
            read = false;
        if (!read) {
            error = "unknown or malformed argument: " + arg;
            return false;
        }
    }
    // A worker needs no table: it only plays and writes results, while the parent alone reads and
    // replaces the table.
    if (options.worker < 0 && options.table.empty()) {
        error = "usage: calibrate --table=tools/datagen/LevelNumbers.txt [--seeds=N] [--jobs=N] [--levels=S001,C1,...] [--plays=FILE]";
        return false;
    }
    return true;
}

struct Job {
    LevelRef level;
    Skill skill = Skill::Perfect;
    uint32_t seed = 1;
};

// The order, by level, then skill, then seed, must depend on nothing but the options: the parent
// and each worker build this list separately, and a worker picks its share by index. On an error
// the list is empty and error says why.
std::vector<Job> MakeJobs(const Options& options, std::string& error)
{
    std::vector<LevelRef> levels;
    for (const LevelRef& level : AllLevels()) {
        if (options.levels.empty() ||
            std::find(options.levels.begin(), options.levels.end(), LevelKey(level)) != options.levels.end())
            levels.push_back(level);
    }
    // The check compares counts, so one unknown key among three leaves two levels and fails. A key
    // given twice counts twice and finds one level, so it fails too. The minimum of 1 also refuses
    // an empty level set when no key was given.
    if (levels.size() < std::max<size_t>(options.levels.size(), 1)) {
        error = "some --levels key names no level";
        return {};
    }
    std::vector<Job> jobs;
    for (const LevelRef& level : levels) {
        for (int32_t skill = 0; skill < SkillCount; ++skill) {
            const bool learner = static_cast<Skill>(skill) == Skill::Learner;
            if (learner && !IsLearnerLevel(level))
                continue;
            // The learner plays at least LearnerSeeds seeds; a larger --seeds raises its count as
            // well, a smaller one does not lower it.
            const int32_t seeds = learner ? std::max(options.seeds, LearnerSeeds) : options.seeds;
            for (int32_t seed = 1; seed <= seeds; ++seed)
                jobs.push_back({ level, static_cast<Skill>(skill), static_cast<uint32_t>(seed) });
        }
    }
    return jobs;
}

// One line per play: key skill seed, then the result; an error ends the line after a "!".
std::string ResultLine(const Job& job, const PlayResult& result)
{
    // ReadResultLine takes the fields back by position, so a field added or moved here must change
    // there too. The number of unmade kinds stands before the kinds, so the reader knows where
    // they end: kinds 12 and 40 are written as "2 12 40".
    std::string line = LevelKey(job.level) + " " + std::to_string(static_cast<int32_t>(job.skill)) + " " +
                       std::to_string(job.seed) + " " + std::to_string(result.won ? 1 : 0) + " " +
                       std::to_string(result.money) + " " + std::to_string(result.orderTotal) + " " +
                       std::to_string(result.served) + " " + std::to_string(result.expected) + " " +
                       std::to_string(result.lost) + " " + std::to_string(result.rounds) + " " +
                       std::to_string(result.tips) + " " + std::to_string(result.meterFills) + " " +
                       std::to_string(result.unmadeKinds.size());
    for (const int32_t kind : result.unmadeKinds)
        line += " " + std::to_string(kind);
    // The error comes last because it may hold spaces; the reader takes the whole rest of the
    // line.
    if (!result.error.empty())
        line += " ! " + result.error;
    return line + "\n";
}

bool ReadResultLine(const std::string& line, std::string& key, Play& play)
{
    std::istringstream in(line);
    int32_t skill = 0;
    int32_t won = 0;
    size_t unmade = 0;
    // The skill is checked before it is cast to the enum and later used as an index, and the limit
    // on unmade comes before the resize, so a damaged line cannot ask for a huge vector.
    if (!(in >> key >> skill >> play.seed >> won >> play.result.money >> play.result.orderTotal >> play.result.served >>
          play.result.expected >> play.result.lost >> play.result.rounds >> play.result.tips >> play.result.meterFills >>
          unmade) ||
        skill < 0 || skill >= SkillCount || unmade > 1000)
        return false;
    play.skill = static_cast<Skill>(skill);
    play.result.won = won != 0;
    // The line does not carry this flag, so a play read back counts as started, even one that
    // ended in an error.
    play.result.started = true;
    play.result.unmadeKinds.resize(unmade);
    for (int32_t& kind : play.result.unmadeKinds) {
        if (!(in >> kind))
            return false;
    }
    std::string bang;
    if (in >> bang && bang == "!") {
        // The rest of the line still begins with the space after the "!", which substr(1) drops: "
        // no board" becomes "no board". When nothing follows the mark, "failed" stands in, so that
        // the play still counts as one with an error.
        std::getline(in, play.result.error);
        play.result.error = play.result.error.empty() ? "failed" : play.result.error.substr(1);
    }
    return true;
}

int RunWorker(const Options& options)
{
    std::string error;
    const std::vector<Job> jobs = MakeJobs(options, error);
    std::ofstream out(options.out);
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", options.out.c_str());
        return 1;
    }
    LevelPlayground playground;
    if (!playground.GetError().empty()) {
        std::fprintf(stderr, "%s\n", playground.GetError().c_str());
        return 1;
    }
    // Workers take turns through the list: worker 1 of 4 plays jobs 1, 5, 9 and so on. As the
    // parent numbers them from 0 to workers - 1, each job falls to exactly one, and the
    // neighbouring plays of a level are spread over several.
    for (size_t j = static_cast<size_t>(options.worker); j < jobs.size(); j += static_cast<size_t>(options.workers)) {
        out << ResultLine(jobs[j], playground.Play(jobs[j].level, jobs[j].skill, jobs[j].seed));
        // Without the flush, lines would wait in the stream's buffer and the parent's progress bar
        // would stand still for many plays.
        out.flush();
    }
    return 0;
}

// A word for the shell, in single quotes.
std::string Quoted(const std::string& word)
{
    // Inside single quotes the shell takes everything literally except the quote itself, so that
    // one closes the word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (const char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A file its worker has not created yet counts as 0 lines.
size_t CountLines(const std::string& path)
{
    std::ifstream in(path);
    size_t lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

void DrawProgress(size_t done, size_t total, double seconds)
{
    constexpr int32_t Width = 40;
    // With 90 of 360 plays done in 30 seconds, 90 * 40 / 360 fills 10 of the 40 places, and 30 *
    // 270 / 90 gives 90 seconds left. No plays at all draw a full bar, and before the first
    // finished play the time left shows as 0.
    const auto filled = static_cast<int32_t>(total == 0 ? Width : done * Width / total);
    const double left = done == 0 ? 0.0 : seconds * static_cast<double>(total - done) / static_cast<double>(done);
    std::fprintf(stderr, "\r[%s%s] %zu/%zu plays, %.0f s, about %.0f s left ", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(Width - filled), '.').c_str(), done, total, seconds, left);
}

int RunParent(const std::string& self, const Options& options)
{
    std::string error;
    const std::vector<Job> jobs = MakeJobs(options, error);
    if (!error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::string oldText;
    {
        std::ifstream in(options.table);
        std::stringstream text;
        text << in.rdbuf();
        oldText = text.str();
    }
    // A table of an older layout is rewritten whole; its rows are not compared.
    std::vector<datagen::LevelNumbers> oldRows;
    // With --levels, the levels not chosen take their rows from the old table, so an unreadable
    // one ends the run. Without it every level is played anyway, and the old rows are only dropped
    // from the comparison.
    if (!datagen::ParseLevelTable(oldText, oldRows, error)) {
        std::fprintf(stderr, "%s: %s; every level is measured afresh\n", options.table.c_str(), error.c_str());
        if (!options.levels.empty())
            return 1;
        oldRows.clear();
    }
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1. There
    // are never more workers than jobs: 3 plays on 8 cores start 3.
    const int32_t workers = std::max<int32_t>(1, std::min<int32_t>(options.jobs > 0 ? options.jobs
                                                                                       : static_cast<int32_t>(std::thread::hardware_concurrency()),
                                                                    static_cast<int32_t>(jobs.size())));
    // The random number keeps the files of two runs at the same time apart.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vorn-calibrate-runs-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(folder);
    // The seeds and levels must reach the workers unchanged, or their job lists would differ from
    // the parent's and the shares would no longer fit together.
    std::string shared = " --seeds=" + std::to_string(options.seeds) + " --workers=" + std::to_string(workers);
    if (!options.levels.empty()) {
        std::string keys;
        for (const std::string& key : options.levels)
            keys += (keys.empty() ? "" : ",") + key;
        shared += " --levels=" + Quoted(keys);
    }
    std::fprintf(stderr, "%zu plays on %d workers\n", jobs.size(), workers);
    std::vector<std::string> outs;
    std::vector<std::thread> threads;
    std::atomic<int32_t> failedWorkers { 0 };
    for (int32_t w = 0; w < workers; ++w) {
        outs.push_back((folder / ("worker" + std::to_string(w) + ".txt")).string());
        const std::string command =
            Quoted(self) + " --worker=" + std::to_string(w) + shared + " --out=" + Quoted(outs.back());
        // Each thread just waits for its process to end. It holds its own copy of command, which
        // is gone after this turn of the loop; the failure count is shared by all threads and
        // therefore atomic.
        threads.emplace_back([command, &failedWorkers] {
            if (std::system(command.c_str()) != 0)
                ++failedWorkers;
        });
    }
    // The parent plays nothing itself, but names the levels; it reads the set while the workers start.
    LevelPlayground playground;
    const auto start = std::chrono::steady_clock::now();
    std::atomic<bool> finished { false };
    // This thread reads outs by reference, so it may start only once the loop above has added the
    // last name.
    std::thread progress([&] {
        while (!finished) {
            size_t done = 0;
            for (const std::string& out : outs)
                done += CountLines(out);
            DrawProgress(done, jobs.size(), std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    });
    for (std::thread& thread : threads)
        thread.join();
    finished = true;
    // The progress thread must end before the result files are removed and the locals it refers to
    // go away. It sees the flag after at most one sleep of half a second.
    progress.join();
    std::fprintf(stderr, "\n");
    // The error is looked at only now because returning earlier would destroy threads not yet
    // joined, which terminates the program.
    if (!playground.GetError().empty()) {
        std::fprintf(stderr, "%s\n", playground.GetError().c_str());
        return 1;
    }

    // The plays of a level are gathered from all the workers' files, so they lie in file order,
    // not by seed. A line that cannot be read is left out here but still goes to the --plays file.
    std::map<std::string, std::vector<Play>> plays;
    std::ofstream kept;
    if (!options.plays.empty())
        kept.open(options.plays);
    for (const std::string& out : outs) {
        std::ifstream in(out);
        for (std::string line; std::getline(in, line);) {
            if (kept.is_open())
                kept << line << "\n";
            std::string key;
            Play play;
            if (ReadResultLine(line, key, play))
                plays[key].push_back(play);
        }
    }
    // A folder that cannot be removed does not stop the run; the results are already in memory.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    // One failed worker is enough to stop, since its missing share runs through many levels and
    // would shift their numbers. The --plays file has been written by then.
    if (failedWorkers > 0) {
        std::fprintf(stderr, "%d worker(s) failed; the table is left as it was\n", failedWorkers.load());
        return 1;
    }

    std::vector<LevelMeasure> measures;
    // The loop runs over the whole set, not just the chosen levels, so that the new table has a
    // row for each. A level without plays keeps its old row; with neither, SetLevelNumbers reports
    // it as not measured and gives it the planned goals.
    for (const LevelRef& level : AllLevels()) {
        LevelMeasure measure;
        measure.level = level;
        measure.name = playground.GetLevelName(level);
        const auto found = plays.find(LevelKey(level));
        if (found != plays.end())
            measure.plays = found->second;
        else if (const datagen::LevelNumbers* old = datagen::FindLevelNumbers(oldRows, LevelKey(level)))
            measure.kept = *old;
        measures.push_back(measure);
    }
    std::vector<std::string> report;
    std::map<std::string, std::vector<std::string>> breaks;
    const std::vector<datagen::LevelNumbers> rows = SetLevelNumbers(measures, breaks, report);
    std::printf("%s\n", FormatTableWithBreaks(rows, breaks).c_str());
    for (const std::string& line : report)
        std::printf("%s\n", line.c_str());
    for (const datagen::LevelNumbers& row : rows) {
        // Only rows whose goal or expert goal changed are printed; "(planned)" stands for the old
        // number where the old table had no row.
        const datagen::LevelNumbers* old = datagen::FindLevelNumbers(oldRows, row.key);
        if (old == nullptr || old->goal != row.goal || old->expert != row.expert)
            std::printf("%-5s %-28s goal %s -> %d, expert %s -> %d\n", row.key.c_str(), row.name.c_str(),
                        old != nullptr ? std::to_string(old->goal).c_str() : "(planned)", row.goal,
                        old != nullptr ? std::to_string(old->expert).c_str() : "(planned)", row.expert);
    }
    // The new text goes to a file beside the table, and the rename puts it in place only once it
    // is complete, so a failed write leaves the old table as it was. The stream is closed before
    // it is tested because the last of the text may be written only then.
    std::ofstream table(options.table + ".new");
    table << datagen::FormatLevelTable(rows);
    table.close();
    if (!table) {
        std::fprintf(stderr, "cannot write %s.new\n", options.table.c_str());
        return 1;
    }
    std::filesystem::rename(options.table + ".new", options.table);
    std::printf("wrote %s\n", options.table.c_str());
    return 0;
}

} // namespace

} // namespace Vorn::calibrate

// The exit code is 2 for bad arguments and 1 for a run that failed; a worker's code other than 0
// is what the parent counts as a failure.
int main(int argc, char** argv)
{
    using namespace Vorn::calibrate;
    Options options;
    std::string error;
    if (!ReadOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    if (options.worker >= 0)
        return RunWorker(options);
    // The program's own name, as it was called, becomes the command that starts the workers; they
    // inherit the current folder, so a relative path still leads to it.
    return RunParent(argv[0], options);
}
