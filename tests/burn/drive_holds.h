#pragma once
// What the burner asked of libburn's drives, seen by wrapping two of its calls when the
// test program is linked: whether each grab would load a disc (close the tray), and how
// many drives are held now.
#include <vector>

struct DriveHolds {
    std::vector<int> loads; // the load argument of each grab
    int held = 0;           // grabs that succeeded minus releases
};

DriveHolds& LibburnDriveHolds();
