#pragma once

#include <string>

#include "cli/presenting/pictures/figure_file.h"
#include "cli/reading/layout/train_layout.h"

namespace illumtrace::cli {

// Draws the layout onto the figure file: the y-z section above the x-z section,
// z to the right and the height across upward, both axes in mm at one scale;
// the lamp, each surface's profile labelled with its number and type (mirrors
// hatched on their back, their image in the vertex plane dashed, the aperture's
// stop), the rays in the colours of their fates; beside them the legend and the
// surface table. `title` names the sheet. Throws CommandError when the file
// cannot be written.
void WriteLayoutFigure(const FigureFile& file, const TrainLayout& layout, const std::string& title);

}  // namespace illumtrace::cli
