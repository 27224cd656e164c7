#pragma once

#include <string>
#include <vector>

#include "cli/pictures/heat_map.h"
#include "cli/pictures/rgb_image.h"

namespace illumtrace::cli {

// Pixels per histogram cell in a picture.
inline constexpr int kCellPixels = 12;

// Position of the histogram's plot area in a picture, in pixels from the top left.
inline constexpr int kPlotLeft = 110;
inline constexpr int kPlotTop = 50;

// A picture of the histogram: cells as squares of kCellPixels with +y (+v)
// upward, a frame with ticks and values at cells 0, 10, 20, 30 and 40, the axis
// names and units, a colour bar from 0 to the peak cell, and the watched cell
// outlined in red on IXY.
RgbImage DrawHeatMapPicture(const HeatMap& map);

// Writes PREFIX-IXY.png, PREFIX-IUV.png and PREFIX-IUV_P.png; returns their paths.
std::vector<std::string> WriteHeatMapPictures(const std::string& prefix,
                                              const ResultReport& report);

}  // namespace illumtrace::cli
