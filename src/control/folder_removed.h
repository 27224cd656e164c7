#pragma once

namespace illumtrace {

// Whether the folder has been removed: it still exists for a process working in
// it, but no name leads to it any more (no links left). A folder that cannot be
// looked at counts as present.
bool FolderRemoved(const char* folder);

}  // namespace illumtrace
