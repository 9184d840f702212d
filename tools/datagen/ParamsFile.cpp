#include "tools/datagen/ParamsFile.h"

namespace Vorn::datagen {

std::string ParamsFileText()
{
    return "<!-- The game's start-up settings. -->\n"
           "<Properties>\n"
           // No partner: the user data folder has no partner level and no partner screen shows.
           "  <String id=\"Partner\"></String>\n"
           "  <String id=\"PartnerImage1\"></String>\n"
           // Updates the loading screen waits for a full-screen mode switch to settle.
           "  <Integer id=\"FSDelay\">150</Integer>\n"
           // The playlist's order of the six songs; with an order, FirstSong is not used.
           "  <String id=\"SongOrder\">2, 4, 1, 6, 3, 5</String>\n"
           "  <Integer id=\"FirstSong\">2</Integer>\n"
           "  <Boolean id=\"FullScreen\">false</Boolean>\n"
           "  <Boolean id=\"FullScreenStretch\">false</Boolean>\n"
           "  <Boolean id=\"Localize\">false</Boolean>\n"
           "  <Boolean id=\"LoadingMusic\">true</Boolean>\n"
           "  <Boolean id=\"Cheat\">false</Boolean>\n"
           "</Properties>\n";
}

} // namespace Vorn::datagen
