#pragma once

#include <string>
#include <vector>

#include "cli/presenting/pictures/figure_file.h"
#include "cli/reading/layout/train_layout.h"

namespace illumtrace::cli {

// The layout's sections named (0 the y-z section, 1 the x-z section), the
// first above the second, z to the right and the height across upward, both
// axes in mm at one scale; the lamp, each surface's profile labelled with its
// number and type (mirrors hatched on their back, their image in the vertex
// plane dashed, the aperture's stop), the rays in the colours of their fates;
// beside them the legend and the surface table. `title` names the sheet.
FigureDrawing LayoutDrawing(const TrainLayout& layout, const std::string& title,
                            const std::vector<int>& sections = {0, 1});

// Draws both sections onto the figure file. Throws CommandError when the file
// cannot be written.
void WriteLayoutFigure(const FigureFile& file, const TrainLayout& layout, const std::string& title);

}  // namespace illumtrace::cli
