#include "cli/shared/file_text.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "cli/shared/exit_status.h"

namespace illumtrace::cli {

namespace {

[[noreturn]] void FailOn(const char* action, const char* what, const std::string& path) {
  throw CommandError(std::string("cannot ") + action + " the " + what + " " + path + ": " +
                     std::strerror(errno));
}

}  // namespace

std::string ReadFileBytes(const std::string& path, const char* what) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr)
    FailOn("read", what, path);
  std::string bytes;
  char buffer[65536];
  size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, count);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed)
    FailOn("read", what, path);
  return bytes;
}

void WriteFileBytes(const std::string& path, const std::string& bytes, const char* what) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr)
    FailOn("write", what, path);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (std::fclose(file) != 0 || !written)
    FailOn("write", what, path);
}

std::string MakeScratchFolder(const char* name) {
  const std::filesystem::path temporary = std::filesystem::temp_directory_path();
  std::string pattern = (temporary / (std::string("illumtrace-") + name + "-XXXXXX")).string();
  if (mkdtemp(pattern.data()) == nullptr)
    throw CommandError("cannot make a scratch folder in " + temporary.string() + ": " +
                       std::strerror(errno));
  return pattern;
}

}  // namespace illumtrace::cli
