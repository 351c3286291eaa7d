#pragma once
// A shell command run to its end from a test: its exit status and what it
// wrote to the standard output (its error stream goes wherever the command
// sends it).
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace test_support {

struct CommandRun {
    int status = -1;  // -1: it did not start, or did not exit by itself
    std::string out;
};

inline CommandRun RunCommand(const std::string& command) {
    CommandRun r;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace test_support
