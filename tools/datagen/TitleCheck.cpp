/*
 * Tells whether the words drawn on the title signs spell the game's name. Each sign passes through
 * two tests, one on its whole reading and one on its single words, and the faults of the signs are
 * joined into one list; an empty list means none was found.
 */
#include "tools/datagen/TitleCheck.h"

#include <cctype>
#include <sstream>

namespace Vorn::datagen {

namespace {

std::string Upper(std::string text)
{
    // The cast to unsigned char matters: toupper is undefined for a negative char other than EOF.
    for (char& ch : text)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) {
        // Empty parts are dropped, so doubled or leading separators yield no blank word.
        if (!part.empty())
            parts.push_back(Upper(part));
    }
    return parts;
}

bool Contains(const std::vector<std::string>& words, const std::string& word)
{
    for (const std::string& candidate : words) {
        if (candidate == word)
            return true;
    }
    return false;
}

} // namespace

std::vector<std::string> CheckTitleSign(const TitleSign& sign, const std::string& gameName)
{
    std::vector<std::string> faults;
    const std::string where = std::string(sign.words[0].resource) + " and its two neighbours";
    const std::string reading = SignReading(sign);
    if (Upper(reading) != Upper(gameName))
        faults.push_back(where + " read \"" + reading + "\", not the game's name \"" + gameName + "\"");
    const std::vector<std::string> nameWords = Split(gameName, ' ');
    for (const SignWord& word : sign.words) {
        const std::string drawn = Upper(word.text);
        if (drawn.empty())
            faults.push_back(std::string(word.resource) + " draws no word");
        else if (Contains(Split(word.resource, '_'), drawn) && !Contains(nameWords, drawn))
            faults.push_back(std::string(word.resource) + " draws \"" + word.text +
                             "\", a word of its resource name that the game's name lacks");
    }
    return faults;
}

std::vector<std::string> CheckTitleSigns()
{
    std::vector<std::string> faults;
    for (const TitleSign* sign : {&MenuTitleSign(), &DinerTitleSign(), &BillboardTitleSign()}) {
        for (std::string& fault : CheckTitleSign(*sign, GameName))
            faults.push_back(std::move(fault));
    }
    return faults;
}

} // namespace Vorn::datagen
