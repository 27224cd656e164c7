#pragma once

#include <cstddef>
#include <string>

namespace illumtrace::cli {

// A file written in full under a temporary name beside its target and renamed
// onto the target only once complete, so that a write that fails or is cut
// short leaves an existing target as it was and no new file. The temporary file
// is hidden (".NAME.PID-N.part") and takes the target's permissions where it
// exists. Its writer appends to it, or fills it by its path, or replaces it by a
// file of its own.
class StagedFile {
 public:
  // Creates the empty temporary file. Throws CommandError, naming the target as
  // the `what` ("report") of the message, when it cannot be created.
  StagedFile(const std::string& target, const char* what);
  // Removes the temporary file unless it has been put in place.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // The temporary file, for a writer that fills it by its path.
  const std::string& path() const {
    return path_;
  }

  // Appends the bytes to the temporary file. False when they cannot all be
  // written (a full disk, a file-size limit); the failure is kept, and
  // PutInPlace reports it. Throws nothing, so that it may be called from C.
  bool Append(const void* bytes, size_t count) noexcept;
  // Why an Append failed ("No space left on device"); null while none has.
  const char* AppendFailure() const;

  // Flushes the temporary file to the disk and renames it onto the target.
  // Throws CommandError, leaving the target untouched, when an Append failed,
  // when a writer by the path left the file empty (it wrote nothing) or when
  // the file cannot be put in place.
  void PutInPlace();

 private:
  [[noreturn]] void Fail(const char* reason) const;

  std::string target_;  // as given, for messages
  std::string placed_;  // where the file goes: the target, or the file a link points to
  std::string what_;
  std::string path_;
  int descriptor_ = -1;    // the temporary file as made, for Append
  bool appended_ = false;  // the writer appends: an empty file is what it wrote
  int appendError_ = 0;    // the errno of the first failed Append
  bool inPlace_ = false;
};

}  // namespace illumtrace::cli
