#pragma once
// The kinds of character a scene's FigureLook may name. The renderer draws
// each in a style of its own; a name outside this list is refused at load.
#include <string>
#include <vector>

inline std::vector<std::string> FigureKinds() {
    return {"prisoner", "avatar", "policeman", "bandit", "helper"};
}
