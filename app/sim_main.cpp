// Placeholder until the simulator lands.
#include <cstdio>
int main() { std::puts("cellblock-sim"); return 0; }
