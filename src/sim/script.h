#pragma once
// The simulator's script: one command a line, '#' starts a comment.
//   wait S | walk X Z | goto NAME | until FIELD OP VALUE S | click NAME | state
// Commands move input only through the joystick and buttons, as a player would.
#include <iosfwd>
#include <string>
#include <vector>

class GameHost;
namespace engine {
class GameObject;
}

struct ScriptCommand {
    enum class Kind { Wait, Walk, Goto, Until, Click, State, Repair };
    Kind kind;
    int line = 0;
    double seconds = 0;
    float x = 0, z = 0;
    std::string name;  // goto / click target, until field
    std::string op;    // until
    std::string value; // until
};

// The longest stretch one wait, until or --seconds may ask for (11.5 days
// of game time): beyond it a run could not end in any useful time.
inline constexpr double kMaxScriptSeconds = 1'000'000.0;

// Parses the whole script before anything runs. A bad line fills `error`
// ("line N: ...") and returns false.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);
// Reads and parses a script file; the error names the file ("path: line N: ...").
bool LoadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error);

class ScriptRunner {
public:
    ScriptRunner(GameHost& host, std::ostream& out, std::ostream& err, int fps);
    // Runs every command; returns the number of error lines written.
    int Run(const std::vector<ScriptCommand>& commands);
    // Simulates `seconds` with the joystick idle.
    void Idle(double seconds);
    void PrintState();

private:
    void Step();
    bool Walk(float x, float z, engine::GameObject* targetObject, int line, const std::string& what);
    bool Until(const ScriptCommand& c);
    bool Click(const ScriptCommand& c);
    // Repairs every broken piece, one after another; none broken is no work.
    bool Repair(const ScriptCommand& c);
    void Error(int line, const std::string& message);

    GameHost& host;
    std::ostream& out;
    std::ostream& err;
    float dt;
    int errorCount = 0;
};
