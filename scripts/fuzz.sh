#!/usr/bin/env bash
# fuzz.sh [seconds]: builds the fuzz targets of the file parsers with clang's libFuzzer and the
# address and undefined-behaviour sanitizers (apart from the main g++ build), then runs each
# for a bounded time (default 20 seconds). A crash stops the script with its report; the
# crashing input is kept in build-fuzz/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
bash "$top/scripts/deps.sh"
out="$top/build-fuzz"
mkdir -p "$out"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -fno-omit-frame-pointer -I"$top")
codecs=("$top"/codecs/{byte_source,lzhuf_model,lzhuf_decode}.cpp)

# target, its sources, and a seed or two (printf formats) to start from.
run() {
  local target=$1; shift
  local seeds=$1; shift
  clang++ "${flags[@]}" "$@" -o "$out/$target"
  local corpus="$out/corpus-$target"
  mkdir -p "$corpus"
  local i=0
  for seed in $seeds; do printf "$seed" > "$corpus/seed-$((i++))"; done
  echo "fuzzing $target for ${seconds}s"
  (cd "$out" && "./$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=1 \
     "$corpus")
}

# The hand vector C8 00 (three blanks with longest match 30), bare and sized.
run fuzz_expand '\x00\x03\x00\x00\xc8\x00 \x01\x40\x00\x01\xc8\x00\xff\xff' \
  "$top/codecs/fuzz/fuzz_expand.cpp" "${codecs[@]}"
run fuzz_pull '\x00\x07\x03\x00\x00\x00\xc8\x00 \x01\x01\x00\x10\x00\x00\xc8\x00\x12' \
  "$top/codecs/fuzz/fuzz_pull.cpp" "${codecs[@]}"
# Run-length pictures of the kit: rows of 3, 2 rows, 3 runs (the last past the top).
run fuzz_pixel_runs '\x03\x02\x03\x00\x01\x02\x02\x03\x03\x05' \
  "$top/host/kit/fuzz/fuzz_pixel_runs.cpp"
# The directory cache of klon and trax1: one record in step, and one whose name line was lost.
run fuzz_cache_records '\x07DATA\r\n\\DATA\r\nOLD\r\n\\DATA\\OLD\r\n \x03\\DATA\r\nOLD\r\n' \
  "$top/file-utils/fuzz/fuzz_cache_records.cpp" "$top/file-utils/cache_records.cpp"
# glyphant's puzzle files: "abc" on the circle grid.
run fuzz_puzzle_file 'Gglyph102695sig\x44\x46lwr' \
  "$top/cipher-puzzle/fuzz/fuzz_puzzle_file.cpp" "$top/cipher-puzzle/puzzle_file.cpp"
# crossmere's dictionary: the word "CAT" looked up in a file of that record again and again.
run fuzz_dictionary '\x83CAT\x00\x00\x00\x00\x00\x00\x00CAT\x00' \
  "$top/word-tiles/fuzz/fuzz_dictionary.cpp" "$top/word-tiles/dictionary.cpp"
# crossmere's cmpd.dat: the size 42,272 and the hand vector C8 00.
run fuzz_graphics_file '\x20\xa5\x00\x00\xc8\x00' \
  "$top/word-tiles/fuzz/fuzz_graphics_file.cpp" "$top/word-tiles/graphics_file.cpp" "${codecs[@]}"
