// tileart: draws crossmere's pictures (tile_art.h) and packs them into cmpd.dat, the 4-byte
// size and the LZHUF stream of longest match 60.
//
//   tileart OUT
//
// Errors give one line on standard error and exit code 2; OUT is then removed.
#include <iostream>

#include "codecs/lzhuf_encode.h"
#include "tools/common/data_file_main.h"
#include "tools/tileart/tile_art.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tileart OUT\n";
    return 2;
  }
  return tools::writeDataFile("tileart", argv[1], [] {
    return codecs::lzhEncodeSized(crossmere::art::graphicsImage(), codecs::LongestMatch::F60);
  });
}
