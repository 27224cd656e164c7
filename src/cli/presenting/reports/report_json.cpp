/*
 * Builds the JSON text for one report and for a pair of reports. ReportJson and ComparisonJson
 * both start from ReportObject, which writes the report's settings and then hands the object to
 * AddFigures, which puts each figure at the place its dotted key gives. The callers then add their
 * own members, and Text turns the result into a string. The Json type keeps members in the order
 * they are inserted, so the order of the statements is the order of the output.
 */
#include "cli/presenting/reports/report_json.h"

#include <nlohmann/json.hpp>

namespace illumtrace::cli {

namespace {

using Json = nlohmann::ordered_json;

// Indexing a Json with a pointer creates the objects missing on the way, so a nested figure needs
// no preparation of its group.
Json::json_pointer PointerOf(const char* key) {
  return Json::json_pointer(FigurePointer(key));
}

// A figure that is only a bound, a field lit to the map's edge, as
// {"value": 41, "bound": "at_least"}; any other as its number.
Json FigureJson(const MeritFigure& figure, const ReportFigures& figures) {
  const double value = figure.of(figures);
  // atLeast may be null, for a figure that is never a bound, so it is tested before it is called.
  if (figure.atLeast != nullptr && figure.atLeast(figures))
    return {{"value", value}, {"bound", "at_least"}};
  // A NaN or an infinity is stored as it is and turns into null when the object is dumped.
  return value;
}

void AddFigures(Json& json, const ReportFigures& figures) {
  for (const MeritFigure* figure : MeritFiguresFor(figures.Sources()))
    json[PointerOf(figure->key)] = FigureJson(*figure, figures);
  // thinnest is an index into lenses, negative when there is none; the sign must be tested before
  // the cast to size_t, which would make a huge index of -1.
  if (figures.lenses && figures.lenses->thinnest >= 0) {
    const LensEdgeFigure& thinnest =
        figures.lenses->lenses[static_cast<size_t>(figures.lenses->thinnest)];
    // This adds a member to "lens" and leaves any figures already nested there. The back surface
    // is the one after the front: front 3 gives back 4.
    json["lens"]["thinnest"] = {{"front_surface", thinnest.front},
                                {"back_surface", thinnest.front + 1},
                                {"name", thinnest.name}};
  }
}

Json ReportObject(const std::string& reportPath, const ResultReport& report,
                  const ReportFigures& figures) {
  Json json;
  json["report"] = reportPath;
  json["bin_xy_mm"] = report.BIN_XY;
  json["bin_uv_rad"] = report.BIN_UV;
  json["watched_cell"] = {report.P_I, report.P_J};
  if (figures.target) {
    json["target_mm"] = {{"width", figures.target->width},
                         {"height", figures.target->height},
                         {"centre_x", figures.target->centreX},
                         {"centre_y", figures.target->centreY}};
  }
  if (figures.cone) {
    json["cone_half_angle_rad"] = figures.cone->halfAngle;
    // An f-number that is not positive stands for none and is written as null, so the member is
    // present whenever there is a cone.
    json["cone_f_number"] = figures.cone->fNumber > 0 ? Json(figures.cone->fNumber) : Json(nullptr);
  }
  AddFigures(json, figures);
  return json;
}

std::string Text(const Json& json) {
  return json.dump(2) + "\n";
}

}  // namespace

std::string FigurePointer(const char* key) {
  // A key without dots, such as "total", becomes "/total", a member of the outermost object.
  std::string pointer = "/";
  pointer += key;
  for (char& character : pointer) {
    if (character == '.')
      character = '/';
  }
  return pointer;
}

std::string ReportJson(const std::string& reportPath, const ResultReport& report,
                       const ReportFigures& figures, const std::vector<std::string>& files,
                       const SheetSamplingErrors* errors) {
  Json json = ReportObject(reportPath, report, figures);
  // Without errors the "sampling_error" member is left out altogether, not written as null.
  if (errors) {
    const Sampling& finer = errors->finerSampling;
    Json sampling = {{"finer",
                      {{"SRC_NZ", finer.SRC_NZ},
                       {"SRC_NPHI", finer.SRC_NPHI},
                       {"FAN_NTH", finer.FAN_NTH},
                       {"FAN_DENS", finer.FAN_DENS},
                       {"directions", finer.FAN_N}}},
                     {"notes", errors->notes}};
    // "finer" has two meanings here: directly under "sampling_error" it is the finer sampling,
    // inside a figure's entry it is that figure's value at that sampling.
    for (const FigureSamplingError& error : errors->figures)
      sampling[PointerOf(error.figure->key)] = {{"finer", error.finer}, {"error", error.error}};
    json["sampling_error"] = sampling;
  }
  json["files"] = files;
  return Text(json);
}

std::string ComparisonJson(const std::string& pathA, const ResultReport& a,
                           const ReportFigures& figuresA, const std::string& pathB,
                           const ResultReport& b, const ReportFigures& figuresB,
                           const std::string& normalise, std::optional<int> firstDifferentLine,
                           const std::vector<std::string>& files) {
  Json json;
  json["a"] = ReportObject(pathA, a, figuresA);
  json["b"] = ReportObject(pathB, b, figuresB);
  // Starting from an empty object makes a comparison without figures come out as {} and not as
  // null.
  Json difference = Json::object();
  // The figures are chosen by A's sources but read from B too, so both sides must have been worked
  // out with the same sources. The result is a plain number even where a side is only a bound: 0.5
  // in A and 0.75 in B give 0.25.
  for (const MeritFigure* figure : MeritFiguresFor(figuresA.Sources()))
    difference[PointerOf(figure->key)] = figure->of(figuresB) - figure->of(figuresA);
  json["difference"] = difference;
  json["normalise"] = normalise;
  json["same_bytes"] = !firstDifferentLine.has_value();
  json["first_different_line"] = firstDifferentLine ? Json(*firstDifferentLine) : Json(nullptr);
  json["files"] = files;
  return Text(json);
}

}  // namespace illumtrace::cli
