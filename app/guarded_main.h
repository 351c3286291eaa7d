#pragma once
// The last guard of both executables: an exception nothing else caught ends
// the program with one line on standard error and status 1, after the stack
// has unwound (so the store's destructor still writes what was saved),
// rather than aborting.
#include <exception>
#include <iostream>

template <class Run>
int GuardedMain(const char* program, Run run) {
    try {
        return run();
    } catch (const std::exception& e) {
        std::cerr << program << ": " << e.what() << "\n";
    } catch (...) {
        std::cerr << program << ": unknown error\n";
    }
    return 1;
}
