// Compiles nothing of its own: its target exists to build a precompiled header.
