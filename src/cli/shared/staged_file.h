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
//
// The target is taken by what it is (write_target.h): through a link to a
// regular file, the file the link names is replaced and the link kept; a
// device, FIFO or socket, and standard output ("-"), are written straight into,
// appended bytes as they come and a file filled by its path (kept meanwhile in
// the system's temporary directory) when it is put in place. Nothing is ever
// renamed over anything but a regular file.
class StagedFile {
 public:
  // Creates the empty temporary file, or opens the stream (a FIFO only while
  // a process reads it). Throws CommandError, naming the target as the `what`
  // ("report") of the message, when it cannot be created or opened, and for a
  // target that is never written (a folder, a block device, a loop of links).
  StagedFile(const std::string& target, const char* what);
  // Removes the temporary file unless it has been put in place.
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // The temporary file, for a writer that fills it by its path.
  const std::string& path() const;

  // Whether the target is written into as a stream (a device, a FIFO, a socket
  // or standard output), so that it cannot be read back.
  bool IsStream() const {
    return streamed_;
  }

  // Appends the bytes to the temporary file. False when they cannot all be
  // written (a full disk, a file-size limit); the failure is kept, and
  // PutInPlace reports it. Throws nothing, so that it may be called from C.
  bool Append(const void* bytes, size_t count) noexcept;
  // Why an Append failed ("No space left on device"); null while none has.
  const char* AppendFailure() const;

  // Flushes the temporary file to the disk and renames it onto the target
  // (into a stream: copies what a writer by the path wrote, and closes it).
  // Throws CommandError, leaving the target untouched, when an Append failed,
  // when a writer by the path left the file empty (it wrote nothing) or when
  // the file cannot be put in place.
  void PutInPlace();

 private:
  [[noreturn]] void Fail(const char* reason) const;
  void MakeTemporaryFile(const std::string& beside) const;
  void CopyIntoStream();

  std::string target_;  // as given, for messages
  std::string placed_;  // where the file goes: the target, or the file a link points to
  std::string what_;
  mutable std::string path_;     // made at once for a file, when asked for a stream
  mutable int descriptor_ = -1;  // the temporary file as made, for Append
  int stream_ = -1;              // the device, FIFO, socket or standard output
  bool streamed_ = false;        // the target is a stream
  bool appended_ = false;        // the writer appends: an empty file is what it wrote
  int appendError_ = 0;          // the errno of the first failed Append
  bool inPlace_ = false;
};

}  // namespace illumtrace::cli
