#include "control/flag_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace illumtrace {

namespace {

// Opened without waiting: a FIFO in the flag's place must not hold up the caller.
int OpenFlag(const std::filesystem::path& path, int access) {
  int descriptor;
  do {
    descriptor = open(path.c_str(), access | O_NONBLOCK | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

}  // namespace

int ReadFlag(const std::filesystem::path& path) {
  const int descriptor = OpenFlag(path, O_RDONLY);
  if (descriptor < 0)
    return EOF;
  unsigned char command = 0;
  ssize_t length;
  do {
    length = read(descriptor, &command, 1);
  } while (length < 0 && errno == EINTR);
  close(descriptor);
  return length == 1 ? command : EOF;
}

bool WriteFlag(const std::filesystem::path& path, char command) {
  const int descriptor = OpenFlag(path, O_WRONLY | O_CREAT);
  if (descriptor < 0)
    return false;
  ssize_t length;
  do {
    length = pwrite(descriptor, &command, 1, 0);
  } while (length < 0 && errno == EINTR);
  int cut = -1;
  if (length == 1) {
    do {
      cut = ftruncate(descriptor, 1);
    } while (cut != 0 && errno == EINTR);
  }
  // close is not retried: the descriptor is released even when it reports EINTR.
  const bool closed = close(descriptor) == 0;
  return length == 1 && cut == 0 && closed;
}

}  // namespace illumtrace
