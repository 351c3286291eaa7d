/*
 * Parses a text of player commands and plays them against a GameHost frame by frame. ParseScript
 * checks every line, conditions included, before anything runs, and LoadScript feeds it from a
 * file. ScriptRunner::Run hands each command to a method that advances the game through Step until
 * the command is done or its time is up. Limits are measured on the world's clock, while Idle
 * counts frames. A failed command is written and counted by Error, and Run goes on with the next
 * one.
 */
#include "sim/script.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "engine/base/bounded_file.h"
#include "engine/core/world.h"
#include "engine/ui/joystick.h"
#include "engine/ui/widgets.h"
#include "host/game_host.h"
#include "sim/state_json.h"
#include "sim/walker.h"
#include "ui/game_window.h"

namespace {

// In seconds of the world's clock, not of real time, since Walk measures it there.
constexpr double kWalkTimeout = 60.0;

// The whole word must be a finite number: "5s", "inf" and "1e400" all fail. `out` may be
// overwritten even then, so callers must drop it on false.
bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}

// Splits at any white space, which also removes the carriage return of a line with Windows
// endings.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    std::string s;
    while (in >> s) w.push_back(s);
    return w;
}

// Splits "money>=500" or "money >= 500" into field, operator and value.
bool SplitCondition(const std::string& cond, std::string& field, std::string& op, std::string& value) {
    // The two-character operators must come first: if ">" were tried before ">=", "money>=500"
    // would split into "money" and "=500".
    static const char* ops[] = {">=", "<=", "=", ">", "<"};
    for (const char* o : ops) {
        auto at = cond.find(o);
        if (at == std::string::npos || at == 0) continue;
        field = cond.substr(0, at);
        op = o;
        value = cond.substr(at + std::string(o).size());
        return !value.empty();
    }
    return false;
}

}  // namespace

// Appends to `out` without clearing it. After a failure it still holds the commands before the bad
// line, so the result must be checked before running them.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines are counted too, so the number in a message matches the line in
        // the file.
        ++lineNo;
        // Cut before the words are split, so a comment may follow a command; it also means that no
        // name can contain '#'.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        auto w = Words(raw);
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        ScriptCommand c{};
        c.line = lineNo;
        const std::string& cmd = w[0];
        if (cmd == "wait") {
            if (w.size() != 2 || !ParseNumber(w[1], c.seconds) || c.seconds < 0)
                return fail("wait takes one number of seconds");
            if (c.seconds > kMaxScriptSeconds) return fail("wait: more seconds than a script may simulate");
            c.kind = ScriptCommand::Kind::Wait;
        } else if (cmd == "walk") {
            double x, z;
            // The bound is tested on the doubles, before they are narrowed to float below.
            if (w.size() != 3 || !ParseNumber(w[1], x) || !ParseNumber(w[2], z) || std::abs(x) > 1e6 ||
                std::abs(z) > 1e6)
                return fail("walk takes X Z");
            c.kind = ScriptCommand::Kind::Walk;
            c.x = static_cast<float>(x);
            c.z = static_cast<float>(z);
        } else if (cmd == "goto") {
            if (w.size() != 2) return fail("goto takes one object name or selector");
            // Words never yields an empty word, so the first character exists. These names must
            // match those ResolveSelector knows; a new selector has to be added in both places.
            if (w[1][0] == '@' && w[1] != "@queue-head" && w[1] != "@broken" && w[1] != "@hungry-feed")
                return fail("unknown selector " + w[1]);
            c.kind = ScriptCommand::Kind::Goto;
            c.name = w[1];
        } else if (cmd == "until") {
            // The condition may be written with or without spaces around the operator.
            if (w.size() < 3) return fail("until takes FIELD OP VALUE and a number of seconds");
            std::string cond;
            // Joins everything between the command and the last word: "until money >= 500 30"
            // gives "money>=500" and leaves 30 as the seconds.
            for (size_t i = 1; i + 1 < w.size(); ++i) cond += w[i];
            if (!SplitCondition(cond, c.name, c.op, c.value))
                return fail("until needs a condition FIELD OP VALUE");
            if (!ParseNumber(w.back(), c.seconds) || c.seconds < 0)
                return fail("until needs a number of seconds last");
            if (c.seconds > kMaxScriptSeconds) return fail("until: more seconds than a script may simulate");
            // Checked here so that a misspelt field stops the script before it starts, not in the
            // middle of a long run.
            if (std::string why; !ValidateCondition(c.name, c.op, c.value, why)) return fail("until: " + why);
            c.kind = ScriptCommand::Kind::Until;
        } else if (cmd == "click") {
            if (w.size() != 2) return fail("click takes one object name");
            c.kind = ScriptCommand::Kind::Click;
            c.name = w[1];
        } else if (cmd == "repair") {
            if (w.size() != 1) return fail("repair takes no argument");
            c.kind = ScriptCommand::Kind::Repair;
        } else if (cmd == "state") {
            if (w.size() != 1) return fail("state takes no argument");
            c.kind = ScriptCommand::Kind::State;
        } else {
            return fail("unknown command \"" + cmd + "\"");
        }
        out.push_back(std::move(c));
    }
    return true;
}

// A missing file and a refused one give different messages, the second with the reader's reason.
// Parser messages get the path put in front.
bool LoadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error) {
    std::string text, why;
    switch (engine::ReadBoundedFile(path, engine::kMaxScriptFileBytes, text, why)) {
        case engine::FileRead::missing:
            error = path + ": cannot open the script";
            return false;
        case engine::FileRead::refused:
            error = path + ": the script is refused: " + why;
            return false;
        case engine::FileRead::ok:
            break;
    }
    if (!ParseScript(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

// An fps of 0 or less falls back to 60, which keeps dt positive for the division in Idle. The host
// and both streams are held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(GameHost& host, std::ostream& out, std::ostream& err, int fps)
    : host(host), out(out), err(err), dt(1.0f / static_cast<float>(fps > 0 ? fps : 60)) {}

// The loops in Idle, Walk, Until and Repair move the game forward through this call; without it
// their clocks would stand still.
void ScriptRunner::Step() {
    host.Frame(dt);
}

// The count is what Run returns and is never reset, so a second Run on the same runner includes
// the earlier errors.
void ScriptRunner::Error(int line, const std::string& message) {
    ++errorCount;
    err << "line " << line << ": " << message << "\n";
}

void ScriptRunner::Idle(double seconds) {
    // Centres the stick first, so that input left from before does not keep the avatar moving.
    if (auto* j = host.joystick()) j->SetInput({0, 0});
    // Rounds instead of truncating because 1/60 is not exact in a float: one second comes to about
    // 59.999997 frames, which would be cut to 59. A wait shorter than half a frame simulates
    // nothing.
    const auto frames = static_cast<long>(std::llround(seconds / dt));
    for (long i = 0; i < frames; ++i) Step();
}

// The store's writes are waited for and the line is flushed at once: a
// state that is printed is one the disk already holds, also when the
// process dies right after.
void ScriptRunner::PrintState() {
    host.Flush();
    out << StateJson(host).dump() << std::endl;
}

// Steers anew before each frame until the walker reports arrival or the time runs out.
// `targetObject` is null when the goal is a bare point, and `what` only serves to begin the error
// messages.
bool ScriptRunner::Walk(float x, float z, engine::GameObject* targetObject, int line,
                        const std::string& what) {
    AvatarWalker walker(host);
    if (!walker.Ready()) {
        Error(line, what + ": the scene has no Avatar or joystick");
        return false;
    }
    engine::World& w = host.world();
    walker.Start(glm::vec3(x, 0, z), targetObject);
    const double start = w.time.time;
    while (w.time.time - start < kWalkTimeout && !walker.Arrived()) {
        walker.Steer();
        Step();
    }
    // Done on arrival and on giving up alike, so that the walk does not carry over into the next
    // command.
    walker.Stop();
    if (walker.Arrived()) {
        Step();  // let the idle stick register
        return true;
    }
    const glm::vec3 p = walker.AvatarPosition();
    std::ostringstream m;
    m << std::fixed << std::setprecision(2) << what << ": gave up after " << kWalkTimeout << " s at (" << p.x
      << ", " << p.z << ")";
    Error(line, m.str());
    return false;
}

// The condition is tested before the clock, so one that already holds takes no frame, a limit of 0
// means a single test, and the state after the last frame is still looked at.
bool ScriptRunner::Until(const ScriptCommand& c) {
    const double start = host.world().time.time;
    std::string why;
    for (;;) {
        auto r = EvaluateCondition(host, c.name, c.op, c.value, why);
        // Can happen although the parser accepted the condition, for instance while there is no
        // player record yet. Waiting on is not tried.
        if (r == ConditionResult::Invalid) {
            Error(c.line, "until " + c.name + c.op + c.value + ": " + why);
            return false;
        }
        if (r == ConditionResult::True) return true;
        if (host.world().time.time - start >= c.seconds) break;
        Step();
    }
    Error(c.line,
          "until " + c.name + c.op + c.value + ": not reached within " + std::to_string(c.seconds) + " s");
    return false;
}

// Button::Click is called directly and not through the pointer, so the checks here stand in for
// what a player could reach. Each has its own message, and the first that fails ends the command.
bool ScriptRunner::Click(const ScriptCommand& c) {
    engine::GameObject* o = host.world().Find(c.name);
    if (!o) {
        Error(c.line, "click " + c.name + ": no such object");
        return false;
    }
    auto* button = o->GetComponent<engine::ButtonWidget>();
    if (!button) {
        Error(c.line, "click " + c.name + ": the object has no button");
        return false;
    }
    if (!o->activeInHierarchy() || !button->enabled) {
        Error(c.line, "click " + c.name + ": the button is hidden");
        return false;
    }
    if (!button->interactable) {
        Error(c.line, "click " + c.name + ": the button is not interactable");
        return false;
    }
    // A window's buttons exist while it waits off screen; a player can only
    // reach them once it has been shown.
    if (const GameWindow* window = o->GetComponentInParent<GameWindow>(); window && !window->show) {
        Error(c.line, "click " + c.name + ": its window " + window->gameObject().name + " is not shown");
        return false;
    }
    button->Click();
    // Gives the game one frame to act on the click before the next command looks at it.
    Step();
    return true;
}

bool ScriptRunner::Repair(const ScriptCommand& c) {
    // A repair takes a few seconds of standing; a piece still broken after
    // that is given up on (another may break meanwhile, so the count is capped).
    constexpr double kRepairTimeout = 10.0;
    // Only bounds the loop; reaching it ends the command without an error.
    constexpr int kMostPieces = 64;
    for (int n = 0; n < kMostPieces; ++n) {
        std::string why;
        engine::GameObject* piece = ResolveSelector(host, "@broken", why);
        if (!piece) return true;
        // Held as a Ref and not as a raw pointer, because many frames run before it is compared
        // again.
        const engine::Ref<engine::GameObject> ref = piece;
        const glm::vec3 p = piece->transform.position();
        if (!Walk(p.x, p.z, piece, c.line, "repair")) return false;
        const double start = host.world().time.time;
        while (host.world().time.time - start < kRepairTimeout) {
            std::string none;
            // Done as soon as the selector names another piece or none at all; the error text is
            // not wanted here.
            if (ResolveSelector(host, "@broken", none) != ref.Get()) break;
            Step();
        }
        // The loop above ends by success or by time, and asking once more tells which it was.
        if (ResolveSelector(host, "@broken", why) == ref.Get()) {
            Error(c.line, "repair: a piece stayed broken");
            return false;
        }
    }
    return true;
}

int ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& c : commands) {
        switch (c.kind) {
            case ScriptCommand::Kind::Wait:
                Idle(c.seconds);
                break;
            case ScriptCommand::Kind::Walk: {
                std::ostringstream what;
                what << "walk " << c.x << " " << c.z;
                Walk(c.x, c.z, nullptr, c.line, what.str());
                break;
            }
            case ScriptCommand::Kind::Goto: {
                std::string why;
                engine::GameObject* o = nullptr;
                if (c.name[0] == '@') {
                    o = ResolveSelector(host, c.name, why);
                    if (!o) {
                        Error(c.line, "goto " + c.name + ": " + why);
                        // Leaves the switch, not the loop over the commands.
                        break;
                    }
                } else if (!(o = host.world().Find(c.name))) {
                    Error(c.line, "goto " + c.name + ": no such object");
                    break;
                }
                // The position is read once, when the command starts; the object itself goes along
                // to the walker as the target.
                const glm::vec3 p = o->transform.position();
                Walk(p.x, p.z, o, c.line, "goto " + c.name);
                break;
            }
            case ScriptCommand::Kind::Until:
                Until(c);
                break;
            case ScriptCommand::Kind::Click:
                Click(c);
                break;
            case ScriptCommand::Kind::State:
                PrintState();
                break;
            case ScriptCommand::Kind::Repair:
                Repair(c);
                break;
        }
    }
    return errorCount;
}
