#include "cli/reading/mpi/run_links.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace illumtrace::cli {

namespace {

// Rank 0 hands out ranges and, last, ends the run with a range whose first block
// is -1; the other ranks send traced ranges and, last, a header whose first block
// is -1 and whose count says why they are done. Each goes under one tag, so that
// it arrives in the order sent.
constexpr int kWordTag = 11;
constexpr int kTracedTag = 12;
constexpr int64_t kLastMark = -1;

struct Header {
  int64_t first;
  int64_t count;
  int64_t tracedRays;
};

// A message shorter than a header reads as a range of no block, which no plan
// has.
Header HeaderOf(const std::string& bytes) {
  Header header{0, 0, 0};
  std::memcpy(&header, bytes.data(), std::min(bytes.size(), sizeof header));
  return header;
}

std::string Bytes(const Header& header, const std::string& outcomes = "") {
  std::string bytes(sizeof header, '\0');
  std::memcpy(bytes.data(), &header, sizeof header);
  return bytes + outcomes;
}

}  // namespace

void LinksToTracingRanks::Give(int process, BlockRange range) {
  job_.Send(process, kWordTag, Bytes({range.first, range.count, 0}));
}

void LinksToTracingRanks::End(int process) {
  job_.Send(process, kWordTag, Bytes({kLastMark, 0, 0}));
}

std::optional<TracingReport> LinksToTracingRanks::Receive() {
  std::optional<MpiJob::Message> message = job_.Receive(kTracedTag);
  if (!message)
    return std::nullopt;
  const Header header = HeaderOf(message->bytes);
  if (header.first == kLastMark) {
    const bool known = header.count >= static_cast<int64_t>(TracingDone::kEnded) &&
                       header.count <= static_cast<int64_t>(TracingDone::kOtherPlan);
    return TracingReport{message->rank, std::nullopt,
                         known ? static_cast<TracingDone>(header.count) : TracingDone::kOtherPlan};
  }
  receivedBytes_ += static_cast<int64_t>(message->bytes.size());
  return TracingReport{
      message->rank,
      TracedRange{{header.first, header.count},
                  header.tracedRays,
                  message->bytes.substr(std::min(message->bytes.size(), sizeof header))}};
}

std::optional<AddingProcess::Word> LinkToAddingRank::Receive() {
  std::optional<MpiJob::Message> message = job_.Receive(kWordTag);
  if (!message)
    return std::nullopt;
  const Header header = HeaderOf(message->bytes);
  if (header.first == kLastMark)
    return Word{true, {}};
  return Word{false, {header.first, header.count}};
}

void LinkToAddingRank::Send(const TracedRange& traced) {
  job_.Send(0, kTracedTag,
            Bytes({traced.range.first, traced.range.count, traced.tracedRays}, traced.outcomes));
}

void LinkToAddingRank::SendDone(TracingDone why) {
  job_.Send(0, kTracedTag, Bytes({kLastMark, static_cast<int64_t>(why), 0}));
}

}  // namespace illumtrace::cli
