# Sourced by the benchmarks from the top of the tree, with the benchmark's
# arguments `[path/to/nettar-calc] [records]`: sets `calc` to that program,
# or to a release nettar-calc built in build-bench/, `records` to the count
# given or `default_records`, and `work` to a scratch folder that is removed
# when the benchmark exits.
calc=${1:-}
records=${2:-$default_records}
if [ -z "$calc" ]; then
    cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DNETTAR_BUILD_TESTS=OFF >/dev/null
    cmake --build build-bench --target nettar-calc >/dev/null
    calc=build-bench/cli/nettar-calc
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
