#!/usr/bin/env bash
# Configures (once) and builds the libFuzzer harnesses into build-fuzz/ with clang,
# ASan and UBSan, then runs each of them once over its corpus in fuzz/corpus:
# a regression run of a few seconds, no fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build-fuzz/CMakeCache.txt ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAGLOOM_FUZZ=ON
fi
targets=$(sed -n 's/^tagloom_\(table_\)\?fuzzer(\([a-z_]*\) .*/\2/p' fuzz/CMakeLists.txt)
# shellcheck disable=SC2086
cmake --build build-fuzz -j"$(nproc)" --target $targets
cd build-fuzz
ctest --output-on-failure -L fuzz "$@"
