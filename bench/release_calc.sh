# Sourced by the benchmarks: sets `calc` to a release nettar-calc, built in
# build-bench/ unless the benchmark was given one.
if [ -z "${calc:-}" ]; then
    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DNETTAR_BUILD_TESTS=OFF >/dev/null
    cmake --build build-bench --target nettar-calc >/dev/null
    calc=build-bench/cli/nettar-calc
fi
