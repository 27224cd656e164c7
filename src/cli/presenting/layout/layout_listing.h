#pragma once

#include <ostream>

#include "cli/reading/layout/train_layout.h"

namespace illumtrace::cli {

// Writes the layout as text: the lamp, each surface's vertex position and the
// height the drawn rays reach on it in each section, the fates counted per
// section, and every drawn ray with its launch point, fan entry and fate.
void WriteLayoutListing(std::ostream& out, const TrainLayout& layout);

}  // namespace illumtrace::cli
