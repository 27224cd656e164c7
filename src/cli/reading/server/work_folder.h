#pragma once

#include <optional>
#include <string>

namespace illumtrace::cli {

// The folder a run works in: one that the user gave, or a new scratch folder
// under the temporary directory, which is removed with everything in it at the
// end of the run.
class WorkFolder {
 public:
  // The given folder, which exists; without one, a new scratch folder. Throws
  // CommandError when none can be made.
  explicit WorkFolder(const std::optional<std::string>& given);
  ~WorkFolder();
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;

  const std::string& path() const {
    return path_;
  }
  // True for a folder made by this run: no server can be waiting in it.
  bool IsScratch() const {
    return scratch_;
  }

 private:
  std::string path_;
  bool scratch_ = false;
};

}  // namespace illumtrace::cli
