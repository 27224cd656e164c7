/*
 * Carries the messages of a sweep between rank 0 and the others. A rank sends its reports, then
 * the end message, and waits for its stop; rank 0 collects messages one by one and answers with
 * stops. Two tags keep the directions apart, and stopped_ remembers a stop once it has been
 * received.
 */
#include "cli/reading/sweep/sweep_ranks.h"

#include <chrono>
#include <cstring>
#include <thread>

namespace illumtrace::cli {

namespace {

// Reports and end messages to rank 0 carry the variant first (-1: finished);
// rank 0's stop messages are empty.
constexpr int kResultTag = 1;
constexpr int kStopTag = 2;
// Variants are numbered from 0, so -1 cannot be mistaken for one.
constexpr int64_t kFinished = -1;

constexpr auto kStopPollInterval = std::chrono::milliseconds(2);

}  // namespace

void SweepRanks::SendReport(int64_t variant, const std::string& report) {
  std::string bytes(sizeof variant, '\0');
  // The number travels as raw bytes in front of the report, so NextMessage must read the same type
  // and byte order.
  std::memcpy(bytes.data(), &variant, sizeof variant);
  bytes += report;
  Send(0, kResultTag, std::move(bytes));
}

void SweepRanks::SendFinished() {
  SendReport(kFinished, "");
}

bool SweepRanks::StopArrived() {
  // A stop comes once per rank, so after it has been seen the stored answer is used and nothing
  // more is received.
  if (Count() == 1 || stopped_)
    return stopped_;
  stopped_ = Receive(kStopTag).has_value();
  CompleteSends(false);
  return stopped_;
}

void SweepRanks::WaitForStop() {
  // A process alone has nobody to send it a stop, and the loop below would not end.
  if (Count() == 1)
    return;
  while (!StopArrived()) std::this_thread::sleep_for(kStopPollInterval);
  CompleteSends(true);
}

std::optional<SweepRanks::Message> SweepRanks::NextMessage() {
  std::optional<MpiJob::Message> received = Receive(kResultTag);
  if (!received)
    return std::nullopt;
  Message message{received->rank, false, 0, {}};
  // Copied rather than cast, since the bytes of a string need not be aligned for a 64-bit integer.
  std::memcpy(&message.variant, received->bytes.data(), sizeof message.variant);
  message.finished = message.variant == kFinished;
  message.report = received->bytes.substr(sizeof message.variant);
  return message;
}

void SweepRanks::SendStop(int rank) {
  Send(rank, kStopTag, "");
}

}  // namespace illumtrace::cli
