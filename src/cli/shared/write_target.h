#pragma once

// What a path that the command writes names, through any links, which decides
// how the file is written: a regular file (or a new name) is replaced whole,
// staged beside it and renamed into place; a character device, FIFO or socket
// is written straight into, since renaming over it would replace the device
// by a file; standard output is named "-". Nothing else is written at all.

#include <string>

namespace illumtrace::cli {

// The name of standard output wherever one file is written.
inline constexpr const char* kStandardOutputName = "-";

struct WriteTarget {
  enum class Kind {
    kFile,    // a regular file or a new one: staged and renamed onto `placed`
    kStream,  // a device, FIFO or socket, or standard output: written into as it is
  };
  Kind kind = Kind::kFile;
  // kFile: where the file goes, every link followed (a link that leads nowhere
  // yet, to the file it names); kStream: the path as given.
  std::string placed;
};

// Resolves the path. Throws CommandError "cannot write the WHAT PATH: REASON"
// for a folder, a block device, a loop of links, or a path that cannot be
// looked at.
WriteTarget ResolveWriteTarget(const std::string& path, const char* what);

// Whether the path, through links, is written into as a stream: "-", a
// device, a FIFO or a socket. False for anything ResolveWriteTarget refuses.
bool IsStreamTarget(const std::string& path);

}  // namespace illumtrace::cli
