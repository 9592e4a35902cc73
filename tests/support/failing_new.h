// Allocation that fails on demand: a test executable that links failing_new.cpp
// has its own global operator new, which allocates as usual until a death test
// calls fail_every_allocation().
#pragma once

// From now on every plain operator new (and the array and nothrow forms, which
// the library builds on it) fails as on a machine that has no memory left: the
// new-handler is called (the programs' catch-all ends the process), or
// std::bad_alloc is thrown when there is none. The aligned forms (for types
// aligned past the default) have allocation functions of their own, which this
// leaves as they are.
void fail_every_allocation();
