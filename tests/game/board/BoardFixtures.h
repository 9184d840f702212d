#pragma once

#include <cstdint>
#include <string>

namespace Vorn::test {

// Levels of every mode on one customer file. Index: 0 story (3 seats, goal 50 %), 1 story with
// PatienceMult 0.1 and MinPatience 500, 2 Challenge (settings s2:w500 s3:p0.8), 3 Relax, 4 Test,
// 5 story with a negative MinPatience, 6 story sliding customers right over 3 seats, 7 Challenge
// with the invalid setting s5, 8 story with 4 seats.
inline const char* const ModeLevels =
    "<Mode id=\"M1\">Cola</Mode>\n"
    "<DefVals LayoutFileBreakfast=\"b.xml\" LayoutFileLunch=\"l.xml\" LayoutFileDinner=\"d.xml\" "
    "CustomerFile=\"c.xml\" CustomerId=\"Root\" Seed=\"5\"/>\n"
    "<Level id=\"Story\" Stage=\"1\" EarningGoal=\"50%\" ExpertGoal=\"100%\"/>\n"
    "<Level id=\"Hurried\" Stage=\"1\" PatienceMult=\"0.1\" MinPatience=\"500\"/>\n"
    "<Level id=\"Run\" Stage=\"12\" Mode=\"Challenge\" ModeItems=\"M1\" CustomerId=\"Endless\" "
    "LevelBalance=\"s2:w500 s3:p0.8\" MinPatience=\"500\" InitCustomerDelay=\"150\"/>\n"
    "<Level id=\"Calm\" Stage=\"13\" Mode=\"Relax\" ModeItems=\"M1\" CustomerId=\"Endless\"/>\n"
    "<Level id=\"Probe\" Stage=\"14\" Mode=\"Test\"/>\n"
    "<Level id=\"Loose\" Stage=\"15\" MinPatience=\"-20\"/>\n"
    "<Level id=\"Slide\" Stage=\"15\" SlideCustomersRight=\"true\"/>\n"
    "<Level id=\"Bad\" Stage=\"16\" Mode=\"Challenge\" ModeItems=\"M1\" CustomerId=\"Endless\" LevelBalance=\"s5\"/>\n"
    "<Level id=\"Four\" Stage=\"16\" CustomerSlots=\"4\"/>\n";

// Three customers of one bacon each (patience 5000, 800 off per item); the endless root draws
// batches of five.
inline const char* const BaconCustomers =
    "<Item id=\"OneBacon\" Prune=\"false\">Bacon</Item>\n"
    "<Customer id=\"Root\" type=\"list\" image=\"Standard\" wait=\"5000\" decwait=\"800\">3 OneBacon</Customer>\n"
    "<Customer id=\"Endless\" type=\"list\" image=\"Standard\">5 OneBacon</Customer>\n";

constexpr int32_t BaconPrice = 10;

} // namespace Vorn::test
