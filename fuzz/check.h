#pragma once
// How a fuzz target reports a broken property: libFuzzer keeps the input of any abort.

#include <cstdio>
#include <cstdlib>

inline void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}
