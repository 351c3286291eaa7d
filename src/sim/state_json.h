#pragma once
// The simulator's view of the game: the state line, conditions on the player
// record and the goto selectors.
#include <string>

#include <nlohmann/json.hpp>

class GameHost;
class PrisonComponent;

nlohmann::json StateJson(GameHost& host);
// Objects, prisoners, items, running effects (tweens and routines) and
// signal connections: the numbers a long run checks for leaks.
nlohmann::json CountsJson(GameHost& host);

enum class ConditionResult { False, True, Invalid };
// FIELD is a PlayerData field or a dotted path into it; OP one of = >= <= > <;
// VALUE a number, true/false or an enumeration member name.
ConditionResult EvaluateCondition(GameHost& host, const std::string& field, const std::string& op,
                                  const std::string& value, std::string& why);

// Whether a condition can ever be evaluated, judged without a game: the
// field exists in the record's shape (entry numbers of collections are
// allowed), OP and VALUE suit its type. A script is checked with this when
// it is read.
bool ValidateCondition(const std::string& field, const std::string& op, const std::string& value,
                       std::string& why);

namespace engine {
class GameObject;
}

// "@queue-head", "@broken", "@hungry-feed": the object to walk to, or null
// with `why` set when there is nothing to select.
engine::GameObject* ResolveSelector(GameHost& host, const std::string& selector, std::string& why);
// The zone where the avatar feeds the cell's hungry prisoners, or null.
engine::GameObject* FeedZoneOf(PrisonComponent& cell);
