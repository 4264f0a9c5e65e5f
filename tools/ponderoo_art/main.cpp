// ponderoo_art OUTDIR: draws ponderoo's 41 pictures into OUTDIR, one image block a file
// (VGA_BK1.PIC ...), and lists them in OUTDIR/pictures.txt in the order they are loaded, for
// the packer. Errors: one line on standard error, exit code 2.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "tools/ponderoo_art/pictures.h"

int main(int argc, char** argv) {
  try {
    if (argc != 2) throw std::runtime_error("usage: ponderoo_art OUTDIR");
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    std::ofstream list(dir / "pictures.txt", std::ios::binary | std::ios::trunc);
    for (const ponderoo::NamedPicture& p : ponderoo::drawPictures()) {
      const std::vector<std::uint8_t> block = ponderoo::encodePictureBlock(p.picture);
      std::ofstream out(dir / p.name, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(block.data()),
                static_cast<std::streamsize>(block.size()));
      if (!out.flush()) throw std::runtime_error("cannot write " + (dir / p.name).string());
      list << p.name << '\n';
    }
    if (!list.flush()) throw std::runtime_error("cannot write " + (dir / "pictures.txt").string());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ponderoo_art: %s\n", e.what());
    return 2;
  }
}
