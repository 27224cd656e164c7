#pragma once

// The results of a tolerance analysis as its folder's tolerance.json gives
// them: the tolerances, the sensitivity of each figure to each tolerance's
// limits, their root sum of squares, the tolerances that keep each constraint,
// and the Monte Carlo trials' yield, distributions and worst trial. A figure
// that is not a number (null in the file) is not a number here.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace illumtrace::cli {

// Values of figures by key.
using FigureValues = std::map<std::string, double>;

struct ToleranceResults {
  struct Tolerance {
    std::string name;  // "D26,D27"
    double low = 0;
    double high = 0;
    bool relative = false;
    std::string distribution;  // "normal", "uniform"
  };
  struct Compensator {
    std::string cell;
    double low = 0;
    double high = 0;
  };
  struct Sensitivity {
    std::string tolerance;
    std::string limit;  // "low" or "high"
    double offset = 0;
    FigureValues changes;
  };
  struct Inverse {
    std::string tolerance;
    std::string constraint;
    double limit = 0;
  };
  struct Distribution {
    double mean = 0, sd = 0, p2_3 = 0, p50 = 0, p97_7 = 0;
  };
  struct MonteCarlo {
    int64_t trials = 0;
    int64_t done = 0;
    int64_t seed = 0;
    int64_t met = 0;
    double share = 0;  // the yield, with its binomial 95 % interval
    double low = 0;
    double high = 0;
    std::map<std::string, Distribution> distributions;
    int64_t worstTrial = 0;
    FigureValues worst;
  };

  std::string sheet;
  std::vector<std::string> figures;  // the keys, in their order
  std::vector<std::string> constraints;
  std::vector<Compensator> compensators;
  std::vector<Tolerance> tolerances;
  FigureValues nominal;
  std::vector<Sensitivity> sensitivity;
  FigureValues rss;
  std::vector<Inverse> inverse;
  std::optional<MonteCarlo> monteCarlo;
};

// Reads FOLDER/tolerance.json. Throws CommandError naming the file when it
// cannot be read or is not such a file.
ToleranceResults ReadToleranceResults(const std::string& folder);

}  // namespace illumtrace::cli
