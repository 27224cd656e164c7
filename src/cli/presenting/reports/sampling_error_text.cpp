#include "cli/presenting/reports/sampling_error_text.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

std::string NumberText(double value, int digits) {
  if (!std::isfinite(value))
    return "-";
  return ShortNumber(value, digits);
}

std::string PaddedLeft(const std::string& text, size_t width) {
  return text.size() < width ? std::string(width - text.size(), ' ') + text : " " + text;
}

}  // namespace

std::string FinerLevelText(const Sampling& finer) {
  return "SRC_NZ " + std::to_string(finer.SRC_NZ) + ", SRC_NPHI " +
         std::to_string(finer.SRC_NPHI) + ", " + std::to_string(finer.FAN_N) + " directions";
}

void WriteSamplingErrors(std::ostream& out, const SheetSamplingErrors& errors) {
  out << "\nSampling error, from one finer level (" << FinerLevelText(errors.finerSampling)
      << "):\n";
  for (const std::string& note : errors.notes) out << "  (" << note << ")\n";
  size_t keyWidth = 0;
  for (const FigureSamplingError& error : errors.figures)
    keyWidth = std::max(keyWidth, std::string(error.figure->key).size());
  out << "  " << std::string(keyWidth, ' ') << PaddedLeft("value", 12) << PaddedLeft("finer", 12)
      << PaddedLeft("error", 12) << "\n";
  for (const FigureSamplingError& error : errors.figures) {
    const std::string key = error.figure->key;
    out << "  " << key << std::string(keyWidth - key.size(), ' ')
        << PaddedLeft(NumberText(error.value, 6), 12) << PaddedLeft(NumberText(error.finer, 6), 12)
        << PaddedLeft(NumberText(error.error, 3), 12) << "\n";
  }
}

}  // namespace illumtrace::cli
