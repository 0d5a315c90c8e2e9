// Compiles nothing of its own: its program exists to build the precompiled
// header of executables, whose code is position-independent in another way.
int main() { return 0; }
