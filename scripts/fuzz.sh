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
# BGI image blocks put on the screen: a 9x1 block at (-3, 0), and one a byte short.
run fuzz_put_image '\xfd\xff\x00\x00\x08\x00\x00\x00\x80\x00\x00\x80\x80\x00\x00\x80 \x00\x00\x00\x00\x07\x00\x00\x00\x80\x80\x80' \
  "$top/host/bgi/fuzz/fuzz_put_image.cpp" "$top/host/bgi/image_block.cpp"
# The directory cache of klon and trax1: one record in step, and one whose name line was lost.
run fuzz_cache_records '\x07DATA\r\n\\DATA\r\nOLD\r\n\\DATA\\OLD\r\n \x03\\DATA\r\nOLD\r\n' \
  "$top/file-utils/fuzz/fuzz_cache_records.cpp" "$top/file-utils/cache_records.cpp"
# glyphant's puzzle files: "abc" on the circle grid.
run fuzz_puzzle_file 'Gglyph102695sig\x44\x46lwr' \
  "$top/cipher-puzzle/fuzz/fuzz_puzzle_file.cpp" "$top/cipher-puzzle/puzzle_file.cpp"
# ponderoo's picture archive: entry "A" stored ("hi"), the name looked up "a".
run fuzz_archive '\x01aHLIB\x02\x00\x01\x00A\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x0c\x00\x00\x00\x02\x00\x00\x00\x00\x00CUNK\x02\x00\x00\x00\x00\x00hi' \
  "$top/quiz/fuzz/fuzz_archive.cpp" "$top/quiz/graphics_archive.cpp" "${codecs[@]}"
# The lines of the BASIC run time's sequential files: CR LF, a lone CR, a lone LF, a last
# line without an end, split into pieces of 3 bytes.
run fuzz_text_lines '\x02 1 \r\n 1000 \rName\nlast' \
  "$top/host/basic/fuzz/fuzz_text_lines.cpp" "$top/host/basic/text_lines.cpp"
# tumbleon's preference file (blanks written \x20, as seeds split at blanks): the default
# file, and one with a comma in a name and scores at the ends of the range.
run fuzz_preferences '\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x200\x20\r\n\x201\x20\r\n\x200\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x202\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x20\r\n\x20\r\n\x20\r\n\x20\r\n\x20\r\n\x20\r\n\x20\r\n\x20\r\n\x20\r\n\x20\r\n\x201000\x20\r\n\x201000\x20\r\n\x201000\x20\r\n\x201000\x20\r\n\x201000\x20\r\n\x201000\x20\r\n\x201000\x20\r\n\x201000\x20\r\n\x201000\x20\r\n\x201000\x20\r\n \x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x200\x20\r\n\x201\x20\r\n\x200\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x202\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\n\x201\x20\r\nSmith,\x20J.\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\x2032767\x20\r\n\x20-5\x20\r\n\x20-5\x20\r\n\x20-5\x20\r\n\x20-5\x20\r\n\x20-5\x20\r\n\x20-5\x20\r\n\x20-5\x20\r\n\x20-5\x20\r\n\x20-5\x20\r\n' \
  "$top/falling-blocks/fuzz/fuzz_preferences.cpp" \
  "$top"/falling-blocks/{preference_text,scoring,state}.cpp
# crossmere's dictionary: the word "CAT" looked up in a file of that record again and again.
run fuzz_dictionary '\x83CAT\x00\x00\x00\x00\x00\x00\x00CAT\x00' \
  "$top/word-tiles/fuzz/fuzz_dictionary.cpp" "$top/word-tiles/dictionary.cpp"
# crossmere's cmpd.dat: the size 42,272 and the hand vector C8 00.
run fuzz_graphics_file '\x20\xa5\x00\x00\xc8\x00' \
  "$top/word-tiles/fuzz/fuzz_graphics_file.cpp" "$top/word-tiles/graphics_file.cpp" "${codecs[@]}"
# ponderoo's question file: two questions, the second cut off before its answers.
run fuzz_question_file '2\r\nWhich?\r\nA\r\nB\r\nC\r\nD\r\nE\r\nAnd?\r\nA\x1a' \
  "$top/quiz/fuzz/fuzz_question_file.cpp" "$top/quiz/question_file.cpp"
