#pragma once
// What the game tells the page around it (web/index.html): start-up
// failures in words, the first frame, that a save is to go to the browser's
// storage, vibrations, notices for the player. Each is one call into the
// page's script; the page does nothing the game did not ask for.
#include <string>

namespace web {

// A start-up failure, shown on the page in place of the game.
void ShowFailure(const std::string& text);
// A line for the player over the game (a damaged save kept aside, no sound).
void ShowNotice(const std::string& text);
// What the loading screen says while the game starts.
void ShowStatus(const std::string& text);
// The first frame is on the canvas: the loading screen goes.
void FirstFrameShown();
// The time away and the address's script are done: play begins.
void PlayStarted();
// The data directory changed on disk: the page copies it into IndexedDB.
void PersistSaves();
// navigator.vibrate, where the browser has it.
void Vibrate(unsigned milliseconds);

}  // namespace web
