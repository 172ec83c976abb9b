// Gives the precompiled header, and any library without sources of its own, something to compile.
