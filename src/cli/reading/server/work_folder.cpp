/*
 * Adopts a folder it is given and leaves it in place, or makes a scratch folder and removes it on
 * destruction.
 */
#include "cli/reading/server/work_folder.h"

#include <filesystem>

#include "cli/shared/file_text.h"

namespace illumtrace::cli {

namespace fs = std::filesystem;

WorkFolder::WorkFolder(const std::optional<std::string>& given) {
  if (given) {
    path_ = *given;
    return;
  }
  path_ = MakeScratchFolder("run");
  scratch_ = true;
}

WorkFolder::~WorkFolder() {
  if (scratch_)
    RemoveScratchFolder(path_);
}

}  // namespace illumtrace::cli
