/*
 * Opens first and then checks the type on the descriptor, so the file checked is the file read.
 */
#include "input/sheet_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace illumtrace {

std::FILE* OpenSheetFile(const std::filesystem::path& path) {
  int descriptor;
  do {
    descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0)
    return nullptr;
  struct stat status {};
  std::FILE* sheet = nullptr;
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode))
    sheet = fdopen(descriptor, "rb");
  // A successful fdopen hands the descriptor to the stream; otherwise it must be closed here.
  if (sheet == nullptr)
    close(descriptor);
  return sheet;
}

}  // namespace illumtrace
