#include "tools/datagen/ParamsFile.h"

#include "tools/datagen/MusicScore.h"

#include <cstdint>

namespace Vorn::datagen {

std::string ParamsFileText()
{
    // The playlist plays the songs in their own order; with an order, FirstSong is not used.
    std::string songOrder;
    for (int32_t song = 1; song <= PlaylistSongs; ++song)
        songOrder += (song > 1 ? ", " : "") + std::to_string(song);
    return "<!-- The game's start-up settings. -->\n"
           "<Properties>\n"
           // No partner: the user data folder has no partner level and no partner screen shows.
           "  <String id=\"Partner\"></String>\n"
           "  <String id=\"PartnerImage1\"></String>\n"
           // Updates the loading screen waits for a full-screen mode switch to settle.
           "  <Integer id=\"FSDelay\">150</Integer>\n"
           "  <String id=\"SongOrder\">" +
           songOrder +
           "</String>\n"
           "  <Integer id=\"FirstSong\">1</Integer>\n"
           "  <Boolean id=\"FullScreen\">false</Boolean>\n"
           "  <Boolean id=\"FullScreenStretch\">false</Boolean>\n"
           "  <Boolean id=\"Localize\">false</Boolean>\n"
           "  <Boolean id=\"LoadingMusic\">true</Boolean>\n"
           "  <Boolean id=\"Cheat\">false</Boolean>\n"
           "</Properties>\n";
}

} // namespace Vorn::datagen
