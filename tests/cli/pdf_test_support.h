// Reading a PDF back as a reader's tools do (poppler-utils): its text, the
// boxes of its words on each page, and how much ink each page holds.
#pragma once

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_test_support.h"

namespace illumtrace::cli::testing {

// The text, laid out as on the page (pdftotext -layout).
inline std::string Text(const std::string& pdf, const TempFolder& folder) {
  return RunInFolder("pdftotext -layout '" + pdf + "' -", folder).out;
}

struct Page {
  double width = 0, height = 0;
  std::vector<std::string> wordsOff;  // words whose box reaches beyond the page
};

// The number of the attribute `name="..."` in the line; not a number without one.
inline double AttributeOf(const std::string& line, const std::string& name) {
  const size_t at = line.find(" " + name + "=\"");
  return at == std::string::npos ? NAN : std::stod(line.substr(at + name.size() + 3));
}

// The pages with their words' boxes, as pdftotext -bbox gives them.
inline std::vector<Page> PagesOf(const std::string& pdf, const TempFolder& folder) {
  const std::string html = RunInFolder("pdftotext -bbox '" + pdf + "' -", folder).out;
  std::vector<Page> pages;
  std::istringstream lines(html);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("<page ") != std::string::npos) {
      pages.push_back({AttributeOf(line, "width"), AttributeOf(line, "height"), {}});
    } else if (line.find("<word ") != std::string::npos && !pages.empty()) {
      Page& last = pages.back();
      const size_t start = line.find('>') + 1;
      const std::string word = line.substr(start, line.find("</word>") - start);
      if (!(AttributeOf(line, "xMin") >= 0) || !(AttributeOf(line, "yMin") >= 0) ||
          !(AttributeOf(line, "xMax") <= last.width) || !(AttributeOf(line, "yMax") <= last.height))
        last.wordsOff.push_back(word);
    }
  }
  return pages;
}

// The share of dark pixels of each page between its header's rule (at 5 % of
// its height) and its page number (at 96 %), from pdftoppm's grey pictures.
inline std::vector<double> InkOfPages(const std::string& pdf, const TempFolder& folder) {
  RunInFolder("pdftoppm -gray -r 24 '" + pdf + "' ink", folder);
  std::vector<double> ink;
  for (int page = 1;; ++page) {
    // pdftoppm pads the page numbers to the width of the last.
    std::string picture;
    for (int width = 1; width <= 3 && picture.empty(); ++width) {
      char name[32];
      std::snprintf(name, sizeof name, "ink-%0*d.pgm", width, page);
      picture = ReadFile(folder / name);
    }
    if (picture.empty())
      break;
    std::istringstream header(picture);
    std::string magic;
    int width = 0, height = 0, most = 0;
    header >> magic >> width >> height >> most;
    const size_t start = picture.size() - static_cast<size_t>(width) * height;
    int dark = 0, counted = 0;
    for (int y = height * 6 / 100; y < height * 94 / 100; ++y) {
      for (int x = 0; x < width; ++x, ++counted)
        dark += static_cast<unsigned char>(picture[start + y * width + x]) < 160;
    }
    ink.push_back(counted > 0 ? static_cast<double>(dark) / counted : 0);
  }
  return ink;
}

}  // namespace illumtrace::cli::testing
