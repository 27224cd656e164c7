/*
 * Draws one status line in place and builds the progress texts that go on it. The text functions
 * only turn numbers into strings; StatusLine decides whether and how often a text reaches the
 * stream. The flag shown_ links Show, Clear and the destructor, so that the erase sequence is sent
 * only after a line was drawn.
 */
#include "cli/presenting/terminal/status_line.h"

#include <cmath>

#include "cli/presenting/terminal/terminal.h"
#include "cli/shared/number_text.h"

namespace illumtrace::cli {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr auto kRankRedrawInterval = std::chrono::milliseconds(1000);
constexpr int kBarWidth = 20;

// A rate in three significant digits with k, M or G.
std::string ShortRate(double perSecond) {
  const char* suffixes[] = {"", "k", "M", "G"};
  int suffix = 0;
  // Stopping at index 3 keeps the lookup inside suffixes: 1234567 is divided twice and takes M,
  // while 5e12 is left as 5000 with G.
  while (perSecond >= 1000 && suffix < 3) {
    perSecond /= 1000;
    ++suffix;
  }
  return ShortNumber(perSecond, 3) + suffixes[suffix];
}

// A bar of kBarWidth and the count done of the total: "[#####-----]   3/40".
std::string ProgressBar(int64_t done, int64_t total) {
  // A total of 0 gives a full bar instead of a division by zero; 30 of 40 gives 30 * 20 / 40 = 15
  // marks. done must stay within 0 to total, so that neither repeat count below goes negative.
  const int filled = total > 0 ? static_cast<int>(done * kBarWidth / total) : kBarWidth;
  const std::string count = std::to_string(total);
  std::string doneText = std::to_string(done);
  // Pads the count to the width of the total, so that the line does not shift as done grows. The
  // comparison keeps the unsigned subtraction from wrapping.
  doneText.insert(0, count.size() > doneText.size() ? count.size() - doneText.size() : 0, ' ');
  std::string bar(1, '[');
  bar += std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "]  " + doneText + "/" +
         count;
  return bar;
}

}  // namespace

StatusLine::StatusLine(std::FILE* stream, bool rankOfMpiJob)
    : stream_(stream),
      shows_(rankOfMpiJob || IsTerminal(fileno(stream))),
      interval_(rankOfMpiJob ? kRankRedrawInterval : kRedrawInterval) {}

StatusLine::~StatusLine() {
  Clear();
}

void StatusLine::Show(const std::string& text, bool now) {
  if (!shows_)
    return;
  const auto time = std::chrono::steady_clock::now();
  // The first text, and the first after Clear, is drawn at once because shown_ is false; a text
  // that comes too early is dropped, not kept for later.
  if (!now && shown_ && time - lastDrawn_ < interval_)
    return;
  lastDrawn_ = time;
  std::fprintf(stream_, "\r\x1b[K%s", text.c_str());
  std::fflush(stream_);
  shown_ = true;
}

void StatusLine::Clear() {
  if (!shown_)
    return;
  std::fputs("\r\x1b[K", stream_);
  std::fflush(stream_);
  shown_ = false;
}

std::string ClockTime(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0)
    return "-:--";
  // Rounds before the form is chosen, so 3599.6 becomes 3600 and reads 1:00:00, not 60:00.
  const long total = std::lround(seconds);
  char text[32];
  if (total >= 3600) {
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
  } else {
    std::snprintf(text, sizeof text, "%ld:%02ld", total / 60, total % 60);
  }
  return text;
}

std::string TraceProgress(int64_t done, int64_t total, double raysPerSecond, double secondsLeft) {
  return ProgressBar(done, total) + " launch points  " + ShortRate(raysPerSecond) + " rays/s  " +
         ClockTime(secondsLeft) + " left";
}

std::string SweepProgress(int64_t done, int64_t total, double secondsLeft) {
  return CountProgress(done, total, "variants", secondsLeft);
}

std::string CountProgress(int64_t done, int64_t total, const std::string& things,
                          double secondsLeft) {
  return ProgressBar(done, total) + " " + things + "  " + ClockTime(secondsLeft) + " left";
}

}  // namespace illumtrace::cli
