#pragma once

// Waits for another process as the process tests do: a poll with a generous
// limit, so that slow machines and the sanitizer build pass alike.

#include <chrono>
#include <thread>

namespace illumtrace {

// Polls until the condition holds, or the limit passes; whether it holds.
template <typename Condition>
bool WaitUntil(Condition condition, std::chrono::seconds limit = std::chrono::seconds(60),
               std::chrono::milliseconds interval = std::chrono::milliseconds(50)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition())
      return true;
    std::this_thread::sleep_for(interval);
  }
  return condition();
}

}  // namespace illumtrace
