#pragma once
// GameData: the run-time world model: what the systems share that no folder
// above the data owns. It is rebuilt at every start and never saved. (The
// avatar, the pile, the cells and prisoners, the deletions and the raid live
// with the systems that own them, which are handed to whoever reads them.)

struct GameData {
    int currentPrisonerPageIndex = 0;
};
