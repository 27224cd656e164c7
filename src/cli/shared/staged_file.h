#pragma once

#include <string>

namespace illumtrace::cli {

// A file written in full under a temporary name beside its target and renamed
// onto the target only once complete, so that a write that fails or is cut
// short leaves an existing target as it was. The temporary file is hidden
// (".NAME.PID-N.part") and takes the target's permissions where it exists. Its
// writer may fill it in place or replace it by a file of its own.
class StagedFile {
 public:
  // Creates the empty temporary file. Throws CommandError, naming the target as
  // the `what` ("report") of the message, when it cannot be created.
  StagedFile(const std::string& target, const char* what);
  // Removes the temporary file unless it has been put in place.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // The temporary file, for the writer to fill.
  const std::string& path() const {
    return path_;
  }

  // Flushes the temporary file to the disk and renames it onto the target.
  // Throws CommandError, leaving the target untouched, when the temporary file
  // is empty (its writer wrote nothing) or cannot be put in place.
  void PutInPlace();

 private:
  [[noreturn]] void Fail(const char* reason) const;

  std::string target_;  // as given, for messages
  std::string placed_;  // where the file goes: the target, or the file a link points to
  std::string what_;
  std::string path_;
  bool inPlace_ = false;
};

}  // namespace illumtrace::cli
