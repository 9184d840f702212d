/*
 * Flags texts that count hearts or mention them together with waiting. Each text is cut into
 * lowercase words, and the word tests run over that list to gather three flags for the whole text.
 * The verdict falls after the last word, so a waiting word may stand before or after the heart.
 */
#include "tools/datagen/RatingWordsCheck.h"

#include <cctype>
#include <cstddef>

namespace Vorn::datagen {

namespace {

// Cuts at everything but letters, digits and '%', so "%d Hearts!" gives "%d" and "hearts". The '%'
// is kept so that IsCount takes a placeholder for a number.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) != 0 || ch == '%') {
            word += static_cast<char>(std::tolower(c));
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty())
        words.push_back(word);
    return words;
}

bool StartsWith(const std::string& word, const char* prefix)
{
    return word.rfind(prefix, 0) == 0;
}

// A word that counts or compares what follows it.
bool IsCount(const std::string& word)
{
    static const char* const counts[] = {"no", "one", "two", "three", "four", "five", "more", "fewer", "less", "most", "all"};
    for (const char* count : counts) {
        if (word == count)
            return true;
    }
    return !word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) != 0 || word[0] == '%');
}

// A word of waiting: patience, patient, wait, waits, waited, waiting.
bool IsWaiting(const std::string& word)
{
    return StartsWith(word, "patien") || StartsWith(word, "wait");
}

} // namespace

std::vector<std::string> CheckRatingWords(const std::vector<StringEntry>& entries)
{
    std::vector<std::string> faults;
    for (size_t id = 0; id < entries.size(); ++id) {
        const std::vector<std::string> words = Words(entries[id].text);
        bool waiting = false;
        bool counted = false;
        bool hearts = false;
        for (size_t i = 0; i < words.size(); ++i) {
            waiting = waiting || IsWaiting(words[i]);
            if (words[i] != "hearts" && words[i] != "heart")
                continue;
            hearts = true;
            // The plural counts by itself, while the singular needs a count right before it: "one
            // heart" is reported, "from the heart" passes unless the text also speaks of waiting.
            counted = counted || words[i] == "hearts" || (i > 0 && IsCount(words[i - 1]));
        }
        if (hearts && (counted || waiting))
            faults.push_back("string " + std::to_string(id) + " (" + entries[id].key + ") counts hearts or ties them to waiting, where the board shows stars: \"" +
                             entries[id].text + "\"");
    }
    return faults;
}

} // namespace Vorn::datagen
