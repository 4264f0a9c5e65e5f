// lzhuf: compresses or expands one file with the LZHUF codec, for preparing and checking the
// data files of ponderoo (bare streams, longest match 30) and crossmere (sized streams,
// longest match 60).
//
//   lzhuf c|d [-F 30|60] [--raw] [--size N] IN OUT
//
// Without --raw the file holds the 4-byte little-endian size and then the stream (the
// cmpd.dat form); with --raw it holds the bare stream, and expanding needs --size N (the
// archive chunk form). -F defaults to 60. Every error is one line on standard error and exit
// code 2; OUT is not left behind half written.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "codecs/byte_source.h"
#include "codecs/lzhuf_decode.h"
#include "codecs/lzhuf_encode.h"

namespace {

constexpr const char* kUsage = "usage: lzhuf c|d [-F 30|60] [--raw] [--size N] IN OUT";
constexpr std::size_t kPiece = 1 << 16;  // expanded bytes per write

// Ends the run with one line on standard error and exit code 2.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Options {
  bool compress = false;
  codecs::LongestMatch f = codecs::LongestMatch::F60;
  bool raw = false;
  bool hasSize = false;
  std::uint32_t size = 0;
  std::string in, out;
};

std::uint32_t parseSize(std::string_view text) {
  std::uint64_t value = 0;
  const Failure notACount("--size takes a byte count, not '" + std::string(text) + "'");
  if (text.empty() || text.size() > 10) throw notACount;
  for (char c : text) {
    if (c < '0' || c > '9') throw notACount;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  if (value > 0xFFFFFFFFu) throw Failure("--size is at most 4294967295");
  return static_cast<std::uint32_t>(value);
}

Options parse(int argc, char** argv) {
  if (argc < 2) throw Failure(kUsage);
  Options o;
  const std::string_view mode = argv[1];
  if (mode != "c" && mode != "d") throw Failure(kUsage);
  o.compress = mode == "c";
  std::vector<std::string> files;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "-F") {
      const std::string_view value = i + 1 < argc ? argv[++i] : "";
      if (value == "30")
        o.f = codecs::LongestMatch::F30;
      else if (value == "60")
        o.f = codecs::LongestMatch::F60;
      else
        throw Failure("-F takes 30 or 60, not '" + std::string(value) + "'");
    } else if (arg == "--raw") {
      o.raw = true;
    } else if (arg == "--size") {
      if (i + 1 >= argc) throw Failure("--size needs a byte count");
      o.hasSize = true;
      o.size = parseSize(argv[++i]);
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw Failure("unknown option '" + std::string(arg) + "'; " + kUsage);
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.size() != 2) throw Failure(kUsage);
  o.in = files[0];
  o.out = files[1];
  if (o.hasSize && (o.compress || !o.raw)) throw Failure("--size goes only with d --raw");
  if (!o.compress && o.raw && !o.hasSize)
    throw Failure("d --raw needs --size N, the expanded size");
  return o;
}

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

File openIn(const std::string& path) {
  File file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) throw Failure("cannot open " + path + ": " + std::strerror(errno));
  if (std::filesystem::is_directory(path)) throw Failure(path + " is a directory");
  return file;
}

std::vector<std::uint8_t> readAll(std::FILE* file, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> block(kPiece);
  std::size_t got = 0;
  while ((got = std::fread(block.data(), 1, block.size(), file)) > 0)
    bytes.insert(bytes.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got));
  if (std::ferror(file)) throw Failure("cannot read " + path + ": " + std::strerror(errno));
  return bytes;
}

// OUT, written under a temporary name beside it and renamed over it by commit(), so that a
// failed run leaves an existing OUT as it was; the temporary file goes unless committed.
class Output {
 public:
  explicit Output(const std::string& path) : path_(path), file_(nullptr, &std::fclose) {
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && std::filesystem::is_directory(path, ec))
      throw Failure(path + " is a directory");
    temp_ = path + ".XXXXXX";
    const int fd = ::mkstemp(temp_.data());
    if (fd < 0) throw Failure("cannot create " + path + ": " + std::strerror(errno));
    file_.reset(::fdopen(fd, "wb"));
    if (!file_) {
      ::close(fd);
      std::remove(temp_.c_str());
      throw Failure("cannot create " + path + ": " + std::strerror(errno));
    }
  }
  ~Output() {
    if (!committed_) {
      file_.reset();
      std::remove(temp_.c_str());
    }
  }
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  void write(const std::uint8_t* bytes, std::size_t count) {
    if (count != 0 && std::fwrite(bytes, 1, count, file_.get()) != count)
      throw Failure("cannot write " + path_ + ": " + std::strerror(errno));
  }
  void commit() {
    // mkstemp makes the file 0600; the output gets the usual mode for a new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(::fileno(file_.get()), 0666 & ~mask) != 0 || std::fclose(file_.release()) != 0)
      throw Failure("cannot write " + path_ + ": " + std::strerror(errno));
    if (std::rename(temp_.c_str(), path_.c_str()) != 0)
      throw Failure("cannot write " + path_ + ": " + std::strerror(errno));
    committed_ = true;
  }

 private:
  std::string path_, temp_;
  File file_;
  bool committed_ = false;
};

void compress(const Options& o) {
  File in = openIn(o.in);
  const std::vector<std::uint8_t> data = readAll(in.get(), o.in);
  if (!o.raw && data.empty())
    throw Failure(o.in + " is empty: the sized form cannot hold 0 bytes (use --raw)");
  if (!o.raw && data.size() > 0xFFFFFFFFu)
    throw Failure(o.in + " is too large for the sized form (4 GiB - 1 at most)");
  const std::vector<std::uint8_t> packed =
      o.raw ? codecs::lzhEncode(data, o.f) : codecs::lzhEncodeSized(data, o.f);
  Output out(o.out);
  out.write(packed.data(), packed.size());
  out.commit();
}

void expand(const Options& o) {
  File in = openIn(o.in);
  codecs::FileSource source(in.get());
  std::vector<std::uint8_t> piece(kPiece);
  auto readFailed = [&] { return Failure("cannot read " + o.in + ": " + std::strerror(errno)); };
  if (o.raw) {
    auto decoder = std::make_unique<codecs::LzhDecoder>(o.f);
    decoder->reset(source);
    Output out(o.out);
    for (std::uint64_t left = o.size; left > 0;) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece));
      decoder->decode(std::span(piece).first(n));
      if (source.failed()) throw readFailed();
      out.write(piece.data(), n);
      left -= n;
    }
    out.commit();
    return;
  }
  auto reader = std::make_unique<codecs::LzhReader>(o.f);
  if (codecs::lzhOpen(*reader, source) != 0) {
    if (source.failed()) throw readFailed();
    if (std::feof(in.get())) throw Failure(o.in + " is too short to hold the 4-byte size");
    throw Failure(o.in + " declares size 0");
  }
  Output out(o.out);
  for (std::uint64_t left = reader->decodedSize(); left > 0;) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, kPiece));
    if (codecs::lzhRead(*reader, std::span(piece).first(n)) != 0) throw readFailed();
    out.write(piece.data(), n);
    left -= n;
  }
  if (source.failed()) throw readFailed();
  out.commit();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options o = parse(argc, argv);
    std::error_code ec;
    if (std::filesystem::equivalent(o.in, o.out, ec))
      throw Failure(o.in + " and " + o.out + " are the same file");
    if (o.compress)
      compress(o);
    else
      expand(o);
    return 0;
  } catch (const std::exception& e) {  // a Failure, or out of memory
    std::fprintf(stderr, "lzhuf: %s\n", e.what());
  }
  return 2;
}
