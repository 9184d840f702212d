#pragma once

#include <string>
#include <vector>

namespace Vorn::datagen {

// One file that the data names: its path relative to the data folder as the game looks for it,
// where it is named, and how the game finds it.
struct NamedFile {
    enum class Kind {
        // The file itself.
        Exact,
        // A picture: without an extension any of ".jpg", ".png" and ".gif", as the picture loader
        // tries them; it must also decode.
        Picture,
        // A sound: without an extension ".ogg" or ".wav", as the sound manager tries them.
        Sound,
    };

    std::string path;
    std::string namedBy;
    Kind kind = Kind::Exact;
};

// Every file named by the level files "levels/Game.xml" and "levels/GameExp.xml" (read with the
// game's level reader: customer and layout files, room and cloud pictures), by the customer and
// layout files they name (includes; a layout's belt path and robot picture), by
// "properties/story.xml" when there is one (panel pictures) and by the manifest
// "properties/resources.xml" (read with the resource manager: pictures, alpha pictures, sounds,
// fonts). Each file once, with the first place that names it. A named file that exists but does
// not read, and a name that leaves the data folder, add a message to faults.
//
// The manifest's paths resolve against DataFolder, which must be the data folder.
std::vector<NamedFile> CollectNamedFiles(const std::string& dataFolder, std::vector<std::string>& faults);

// Whether the data folder holds the file where the game looks for it.
bool HasNamedFile(const std::string& dataFolder, const NamedFile& file);

// The room and cloud pictures of the story levels of "levels/Game.xml" as the board draws them:
// the room 800 x 600 and opaque; a cloud strip 600 to 900 wide and 80 high, clear in its first and
// last column because it slides across the sky one copy at a time; with the corner window
// (SpecialDraw 2) the first cloud picture is the window's frame, at least 80 high and clear over
// at least a quarter of its area, so that the clouds behind it show. One message per fault; pictures that are missing are left to
// HasNamedFile.
std::vector<std::string> CheckRoomPictures(const std::string& dataFolder);

} // namespace Vorn::datagen
