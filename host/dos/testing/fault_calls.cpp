/*
 * Puts a list of fault rules in front of another set of file-system calls. An operation looks for
 * the first rule that fits its kind and path; if one does, its error is returned and the inner
 * call is not made, otherwise the call is passed on. Calls by descriptor have no path to compare,
 * so opening records one for the descriptor and closing drops it. Rules with a count are used up
 * as they strike, so the order of calls decides which of them fails. Writes and in-kernel copies
 * can also be shortened, to stop at a set file position.
 */
#include "host/dos/testing/fault_calls.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace host {

namespace {

// What the in-kernel copy answers where a read or write is to meet a rule: the error of
// another file system, which makes DosFile::copyTo go on by read and write.
constexpr int kStepAside = EXDEV;

// An empty path, which stands for an unknown descriptor or an absent second path, contains
// nothing; only a rule without a path text can fit it.
bool contains(const std::string& path, const std::string& part) {
  return !path.empty() && path.find(part) != std::string::npos;
}

}  // namespace

// The earliest fitting rule in the list wins, and either path may fit, so a rename is met by its
// old or its new name. Nothing is used up here.
std::vector<Fault>::iterator FaultCalls::match(FaultOp op, const std::string& path,
                                               const std::string& other) {
  return std::find_if(faults_.begin(), faults_.end(), [&](const Fault& f) {
    if (f.op != FaultOp::Any && f.op != op) return false;
    // The in-kernel copy is no operation of its own to Any rules: they meet its reads and
    // writes.
    if (op == FaultOp::CopyRange && f.op != FaultOp::CopyRange) return false;
    return f.pathContains.empty() || contains(path, f.pathContains) ||
           contains(other, f.pathContains);
  });
}

int FaultCalls::take(FaultOp op, const std::string& path, const std::string& other) {
  const auto it = match(op, path, other);
  if (it == faults_.end()) return 0;
  // Copied out because erase destroys the rule.
  const int error = it->error;
  // With times 2 the first strike leaves 1 and the second removes the rule. A rule whose times
  // starts at 0 is never counted down and stays.
  if (it->times > 0 && --it->times == 0) faults_.erase(it);
  return error;
}

// Tells how a write at the descriptor's position would fare: free, shortened to room bytes, or
// refused with an error. consume is false for a mere enquiry, which leaves the rule's count alone.
FaultCalls::WriteLimit FaultCalls::writeLimit(int fd, bool consume) {
  const auto it = match(FaultOp::Write, pathOf(fd), {});
  if (it == faults_.end()) return {};
  off_t pos = 0;
  if (inner_.seek(fd, 0, SEEK_CUR, pos) != 0) pos = 0;
  const std::uint64_t at = static_cast<std::uint64_t>(pos);
  // With afterBytes 100 and the position at 60, room is 40; a write of 64 moves at most 40, and
  // the next one, at 100, gets the error. The limit is a file position, not a sum of bytes
  // written, and a shortened write does not count as a strike. Any rules have no such allowance
  // and strike at once.
  if (it->op == FaultOp::Write && at < it->afterBytes) return {0, true, it->afterBytes - at};
  const int error = it->error;
  if (consume && it->times > 0 && --it->times == 0) faults_.erase(it);
  return {error, false, 0};
}

const std::string& FaultCalls::pathOf(int fd) const {
  // Static, so that the reference returned for an unknown descriptor stays valid.
  static const std::string unknown;
  const auto it = paths_.find(fd);
  return it == paths_.end() ? unknown : it->second;
}

int FaultCalls::close(int fd) {
  // The kernel hands closed numbers out again; an entry left behind would tie the old path to a
  // descriptor this layer did not open.
  paths_.erase(fd);
  return inner_.close(fd);
}

int FaultCalls::open(const std::string& path, int flags, mode_t mode, int& out) {
  // The flag alone decides: an open with O_CREAT counts as a creation even where the file exists.
  if (const int error = take((flags & O_CREAT) != 0 ? FaultOp::Create : FaultOp::Open, path))
    return error;
  const int error = inner_.open(path, flags, mode, out);
  // Kept as the caller wrote it and not changed by a later rename, so rules for this descriptor go
  // on matching the name it was opened by.
  if (error == 0) paths_[out] = path;
  return error;
}

int FaultCalls::createUnnamed(const std::string& path, int flags, mode_t mode, int& out) {
  if (const int error = take(FaultOp::Create, path)) return error;
  const int error = inner_.createUnnamed(path, flags, mode, out);
  // Recorded under the name the file is meant to get, so write and sync rules for that name meet
  // it while it is still unnamed.
  if (error == 0) paths_[out] = path;
  return error;
}

int FaultCalls::linkUnnamed(int fd, const std::string& to) {
  // Naming the file is its last step, as a rename is for a named temporary, so both meet the same
  // rules.
  if (const int error = take(FaultOp::Rename, to, pathOf(fd))) return error;
  return inner_.linkUnnamed(fd, to);
}

int FaultCalls::read(int fd, void* buffer, std::size_t count, std::size_t& out) {
  if (const int error = take(FaultOp::Read, pathOf(fd))) return error;
  return inner_.read(fd, buffer, count, out);
}

int FaultCalls::write(int fd, const void* data, std::size_t count, std::size_t& out) {
  const WriteLimit limit = writeLimit(fd, true);
  if (limit.error != 0) return limit.error;
  // The smaller value is chosen in 64 bits; being at most count, it fits size_t again.
  if (limit.limited) count = static_cast<std::size_t>(std::min<std::uint64_t>(count, limit.room));
  return inner_.write(fd, data, count, out);
}

int FaultCalls::sync(int fd) {
  if (const int error = take(FaultOp::Fsync, pathOf(fd))) return error;
  return inner_.sync(fd);
}

int FaultCalls::renameNoReplace(const std::string& from, const std::string& to) {
  if (const int error = take(FaultOp::Rename, from, to)) return error;
  return inner_.renameNoReplace(from, to);
}

int FaultCalls::rename(const std::string& from, const std::string& to) {
  if (const int error = take(FaultOp::Rename, from, to)) return error;
  return inner_.rename(from, to);
}

int FaultCalls::link(const std::string& from, const std::string& to) {
  if (const int error = take(FaultOp::Link, from, to)) return error;
  return inner_.link(from, to);
}

int FaultCalls::unlink(const std::string& path) {
  if (const int error = take(FaultOp::Delete, path)) return error;
  return inner_.unlink(path);
}

int FaultCalls::listDirectory(const std::string& directory, std::vector<std::string>& out) {
  if (const int error = take(FaultOp::ReadDir, directory)) return error;
  return inner_.listDirectory(directory, out);
}

int FaultCalls::stat(const std::string& path, struct stat& out) {
  if (const int error = take(FaultOp::Stat, path)) return error;
  return inner_.stat(path, out);
}

int FaultCalls::setTimes(const std::string& path, const struct timespec times[2]) {
  if (const int error = take(FaultOp::SetTime, path)) return error;
  return inner_.setTimes(path, times);
}

int FaultCalls::setTimes(int fd, const struct timespec times[2]) {
  if (const int error = take(FaultOp::SetTime, pathOf(fd))) return error;
  return inner_.setTimes(fd, times);
}

int FaultCalls::fileSystemStatus(const std::string& path, struct statvfs& out) {
  if (const int error = take(FaultOp::FreeSpace, path)) return error;
  return inner_.fileSystemStatus(path, out);
}

int FaultCalls::copyRange(int from, int to, std::size_t count, std::size_t& out) {
  const std::string& source = pathOf(from);
  const std::string& destination = pathOf(to);
  // Only looked up, not taken: a Read rule with times 1 is still there for the read that follows,
  // which then reports its error.
  if (match(FaultOp::Read, source, {}) != faults_.end()) return kStepAside;
  const WriteLimit limit = writeLimit(to, false);
  if (limit.error != 0) return kStepAside;
  if (limit.limited) count = static_cast<std::size_t>(std::min<std::uint64_t>(count, limit.room));
  // Asked last, so a CopyRange rule is not used up by a copy that has already stepped aside.
  if (const int error = take(FaultOp::CopyRange, source, destination)) return error;
  return inner_.copyRange(from, to, count, out);
}

}  // namespace host
