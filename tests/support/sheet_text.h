#pragma once

// Writes input sheets for tests and the benchmark: the parameters and the surface
// table at the cells where the reader looks for them, every number with enough
// digits to read back bit for bit.

#include <cstdio>
#include <string>
#include <vector>

namespace illumtrace {

struct SheetParameters {
  double fanFirstPolar = 0;  // FAN_TH0
  double fanLastPolar = 0;   // FAN_TH1
  int fanDensity = 0;        // FAN_DENS
  int fanPolarSteps = 0;     // FAN_NTH
  double sourceRadius = 0;   // SRC_R
  double sourceLength = 0;   // SRC_L
  int azimuths = 0;          // SRC_NPHI
  int axialPositions = 0;    // SRC_NZ
  double cellXY = 0;         // BIN_XY
  double cellUV = 0;         // BIN_UV
  int watchedX = 20;         // P_I
  int watchedY = 20;         // P_J
};

// One row of the surface table; row 0 is the source.
struct SheetSurface {
  std::string name = "";  // column A, which the server never reads
  double curv = 0;
  double dist = 0;
  double decx = 0;
  double decy = 0;
  int type = 1;
  double par1 = 0;
  double par2 = 0;
  std::vector<double> indices;  // one per index column
};

namespace sheet_text_detail {

inline std::string Number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

inline std::string Row(const std::vector<std::string>& cells) {
  std::string line;
  for (size_t c = 0; c < cells.size(); ++c) line += (c ? "\t" : "") + cells[c];
  return line + "\r\n";
}

}  // namespace sheet_text_detail

// The sheet's text: parameters in column 2 of rows 2 to 12, the counts in column 1
// of rows 14 and 15, the surface rows from row 19 on with their index columns from
// column 8 on. The index column count is that of the source row.
inline std::string SheetText(const SheetParameters& p, const std::vector<SheetSurface>& rows) {
  using sheet_text_detail::Number;
  using sheet_text_detail::Row;
  auto parameter = [](const char* label, const std::string& value) {
    return Row({"", label, value});
  };
  std::string text = Row({"illumination sheet"}) + Row({});
  text += parameter("first polar angle", Number(p.fanFirstPolar));
  text += parameter("last polar angle", Number(p.fanLastPolar));
  text += parameter("ring density", std::to_string(p.fanDensity));
  text += parameter("polar steps", std::to_string(p.fanPolarSteps));
  text += parameter("source radius", Number(p.sourceRadius));
  text += parameter("source length", Number(p.sourceLength));
  text += parameter("azimuths", std::to_string(p.azimuths));
  text += parameter("axial positions", std::to_string(p.axialPositions));
  text += parameter("cell xy", Number(p.cellXY));
  text += parameter("cell uv", Number(p.cellUV));
  text += Row({"", "watched cell", std::to_string(p.watchedX), std::to_string(p.watchedY)});
  text += Row({});
  const size_t columns = rows.empty() ? 0 : rows[0].indices.size();
  text += Row({"surfaces", std::to_string(static_cast<int>(rows.size()) - 1)});
  text += Row({"index columns", std::to_string(columns)});
  text += Row({}) + Row({});
  text += Row({"s", "curv", "dist", "decx", "decy", "type", "par1", "par2", "indices"});
  for (const SheetSurface& row : rows) {
    std::vector<std::string> cells{row.name,         Number(row.curv), Number(row.dist),
                                   Number(row.decx), Number(row.decy), std::to_string(row.type),
                                   Number(row.par1), Number(row.par2)};
    for (double index : row.indices) cells.push_back(Number(index));
    text += Row(cells);
  }
  return text;
}

// A train too heavy to finish within any test: the full fan through 100 surfaces,
// 20 passes, from a million launch points. Only a stopped run ends it.
inline std::string EndlessRunSheet() {
  const std::vector<double> air(20, 1.0);
  const std::vector<double> glass(20, 1.5);
  std::vector<SheetSurface> rows{{.dist = 10, .indices = air}};
  for (int pair = 0; pair < 50; ++pair) {
    rows.push_back({.curv = 0.01, .dist = 2, .indices = glass});
    rows.push_back({.curv = -0.01, .dist = 10, .indices = air});
  }
  return SheetText({.fanFirstPolar = 0.05,
                    .fanLastPolar = 1.4,
                    .fanDensity = 400,
                    .fanPolarSteps = 60,
                    .sourceRadius = 1,
                    .sourceLength = 4,
                    .azimuths = 1000,
                    .axialPositions = 1000,
                    .cellXY = 2,
                    .cellUV = 0.05},
                   rows);
}

inline void WriteSheet(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr)
    return;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

}  // namespace illumtrace
