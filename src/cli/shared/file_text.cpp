/*
 * Reads whole files within a size limit, replaces files through a StagedFile, and makes and
 * removes scratch folders. Reading checks the file's kind twice, by path and again on the open
 * descriptor, before it takes any bytes. A scratch folder is entered in the scratch registry once
 * it exists and is taken out after its removal, so MakeScratchFolder and RemoveScratchFolder
 * belong in pairs.
 */
#include "cli/shared/file_text.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "cli/shared/exit_status.h"
#include "cli/shared/scratch_registry.h"
#include "cli/shared/staged_file.h"

namespace illumtrace::cli {

namespace {

[[noreturn]] void FailToRead(const char* what, const std::string& path, const std::string& reason) {
  throw CommandError(std::string("cannot read the ") + what + " " + path + ": " + reason);
}

// What a file that is no regular file is, for the message.
const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode))
    return "a folder";
  if (S_ISFIFO(mode))
    return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode))
    return "a device";
  if (S_ISSOCK(mode))
    return "a socket";
  return "no regular file";
}

void RequireRegularFile(const struct stat& status, const char* what, const std::string& path) {
  if (!S_ISREG(status.st_mode))
    FailToRead(what, path, std::string("it is ") + KindOf(status.st_mode) + ", not a regular file");
}

// Closes the descriptor on every path out.
struct Descriptor {
  // Must hold an open descriptor: ReadFileBytes builds it only after open has succeeded, and from
  // then on a throw closes the file too.
  int number;
  ~Descriptor() {
    close(number);
  }
};

}  // namespace

std::string ReadFileBytes(const std::string& path, const char* what, const ReadLimit& limit) {
  // Looked at before it is opened, so that no device is opened at all.
  struct stat status {};
  if (stat(path.c_str(), &status) != 0)
    FailToRead(what, path, std::strerror(errno));
  RequireRegularFile(status, what, path);
  int number;
  // A signal that arrives during open makes it fail with EINTR, which is no fault of the file, so
  // it is tried again.
  do {
    number = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (number < 0 && errno == EINTR);
  if (number < 0)
    FailToRead(what, path, std::strerror(errno));
  const Descriptor file{number};
  // The path may have been replaced between the look and the opening.
  if (fstat(file.number, &status) != 0)
    FailToRead(what, path, std::strerror(errno));
  RequireRegularFile(status, what, path);
  // Read up to one byte beyond the limit, which tells a file at the limit from
  // a larger one.
  std::string bytes;
  char buffer[65536];
  while (bytes.size() <= limit.bytes) {
    // With a limit of 100000 bytes, the first read asks for 65536 and, if that is filled, the next
    // for 34465. A total of 100001 ends the loop and is refused.
    const size_t wanted = std::min(sizeof buffer, limit.bytes + 1 - bytes.size());
    const ssize_t count = read(file.number, buffer, wanted);
    if (count < 0 && errno == EINTR)
      continue;
    if (count < 0)
      FailToRead(what, path, std::strerror(errno));
    // End of file is the one successful way out; a short read merely goes round again.
    if (count == 0)
      return bytes;
    bytes.append(buffer, static_cast<size_t>(count));
  }
  FailToRead(what, path,
             "it holds more than " + std::to_string(limit.bytes) + " bytes, " + limit.reason);
}

void WriteFileBytes(const std::string& path, std::string_view bytes, const char* what) {
  StagedFile file(path, what);
  // The bytes go to the staged file first; the target is replaced only by PutInPlace, once Append
  // has returned.
  file.Append(bytes.data(), bytes.size());
  file.PutInPlace();
}

std::string TemporaryFolder() {
  std::error_code error;
  const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
  // The error_code overload reports failure without throwing a filesystem exception, so callers
  // see a CommandError. TMPDIR may be unset here, and a null pointer must not be joined to a
  // string.
  if (error) {
    const char* named = std::getenv("TMPDIR");
    throw CommandError(std::string("the temporary directory ") + (named != nullptr ? named : "") +
                       " is no folder (" + error.message() + "): set TMPDIR to one");
  }
  return temporary.string();
}

std::string MakeScratchFolder(const char* name) {
  const std::filesystem::path temporary = TemporaryFolder();
  std::string pattern = (temporary / (std::string("illumtrace-") + name + "-XXXXXX")).string();
  // mkdtemp overwrites the six X's in place, so from here on the pattern is the path of the new
  // folder.
  if (mkdtemp(pattern.data()) == nullptr)
    throw CommandError("cannot make a scratch folder in " + temporary.string() + ": " +
                       std::strerror(errno));
  RememberScratch(pattern);
  return pattern;
}

void RemoveScratchFolder(const std::string& folder) {
  // A failed removal is not reported, and the folder is forgotten all the same.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  ForgetScratch(folder);
}

}  // namespace illumtrace::cli
