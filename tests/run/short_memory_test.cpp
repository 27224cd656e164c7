// A run that meets too little memory: it finishes on fewer threads where it can,
// with the same report, and otherwise leaves the report empty; nothing escapes.
// The memory is cut short by this test program's own operator new, which refuses
// whatever would take the bytes held through it beyond a budget.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "input/read_input_sheet.h"
#include "run/run_simulation.h"
#include "support/scratch_folder.h"
#include "support/sheet_text.h"
#include "trace/ray_weight.h"

namespace {

std::atomic<long long> heldBytes{0};
std::atomic<long long> heldLimit{-1};  // -1: no limit

void* Allocate(std::size_t size) {
  // The bytes are taken from the budget before they are allocated, so that threads
  // allocating at once cannot overdraw it together.
  const auto bytes = static_cast<long long>(size);
  long long held = heldBytes.load();
  do {
    const long long limit = heldLimit.load();
    if (limit >= 0 && held + bytes > limit)
      throw std::bad_alloc();
  } while (!heldBytes.compare_exchange_weak(held, held + bytes));
  void* memory = std::malloc(size > 0 ? size : 1);
  if (memory == nullptr) {
    heldBytes -= bytes;
    throw std::bad_alloc();
  }
  heldBytes += static_cast<long long>(malloc_usable_size(memory)) - bytes;
  return memory;
}

void Release(void* memory) {
  if (memory == nullptr)
    return;
  heldBytes -= static_cast<long long>(malloc_usable_size(memory));
  std::free(memory);
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void operator delete(void* memory) noexcept {
  Release(memory);
}
void operator delete[](void* memory) noexcept {
  Release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
  Release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
  Release(memory);
}

namespace illumtrace {
namespace {

namespace fs = std::filesystem;

// No more than `bytes` beyond what is held now, until the budget goes.
class MemoryBudget {
 public:
  explicit MemoryBudget(long long bytes) {
    heldLimit = heldBytes.load() + bytes;
  }
  ~MemoryBudget() {
    heldLimit = -1;
  }
};

// The fan directions one tracer keeps: the largest allocation a tracer makes.
constexpr long long kFanDirectionBytes = (kFanCapacity + 1) * sizeof(Transverse);

class ShortMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two launch points and the full fan of 10000 directions through a lens.
    const std::vector<double> air{1.0};
    WriteSheet(Sheet(), SheetText({.fanFirstPolar = 0.05,
                                   .fanLastPolar = 1.4,
                                   .fanDensity = 400,
                                   .fanPolarSteps = 60,
                                   .sourceRadius = 1,
                                   .sourceLength = 4,
                                   .azimuths = 2,
                                   .axialPositions = 1,
                                   .cellXY = 2,
                                   .cellUV = 0.05},
                                  {{.dist = 10, .indices = air},
                                   {.curv = 0.05, .dist = 5, .indices = {1.5}},
                                   {.type = 1, .indices = air}}));
    const auto m = std::make_unique<SimulationModel>();
    RunOptions oneThread;
    oneThread.threads = 1;
    ASSERT_EQ(RunSimulation(*m, Sheet().c_str(), Report().c_str(), oneThread),
              RunStatus::kCompleted);
    ASSERT_EQ(m->FAN_N, kFanCapacity);
    oneThreadReport_ = FileBytes(Report());
  }
  fs::path Sheet() const {
    return folder_ / "IN_FM.txt";
  }
  fs::path Report() const {
    return folder_ / "OUT_M.XLS";
  }

  ScratchFolder folder_;
  std::string oneThreadReport_;
};

// Eight workers kept from earlier runs, as a server has them, but memory for the
// fan directions of two to four tracers only, the ring of outcomes included: the
// caller's thread traces alone when the workers' share does not fit or no worker
// gets its directions, or the one worker that gets them traces every block.
TEST_F(ShortMemory, RunTooBigForItsWorkersFinishesOnFewerThreads) {
  TracerTeam team(8);
  ASSERT_EQ(team.Enlist(8), 8u);
  RunOptions options;
  options.team = &team;
  const auto m = std::make_unique<SimulationModel>();
  for (const long long tracers : {2, 3, 4}) {
    SCOPED_TRACE(tracers);
    std::ofstream(Report()) << "the previous report";
    {
      const MemoryBudget budget(
          std::max<long long>(sizeof(InputGrid), tracers * kFanDirectionBytes));
      EXPECT_EQ(RunSimulation(*m, Sheet().c_str(), Report().c_str(), options),
                RunStatus::kCompleted);
    }
    EXPECT_EQ(FileBytes(Report()), oneThreadReport_);
  }
  // With the memory back the workers trace again.
  EXPECT_EQ(RunSimulation(*m, Sheet().c_str(), Report().c_str(), options), RunStatus::kCompleted);
  EXPECT_EQ(FileBytes(Report()), oneThreadReport_);
}

TEST_F(ShortMemory, RunThatCannotFinishLeavesTheReportEmpty) {
  std::ofstream(Report()) << "the previous report";
  const auto m = std::make_unique<SimulationModel>();
  {
    const MemoryBudget budget(64 * 1024);
    EXPECT_EQ(RunSimulation(*m, Sheet().c_str(), Report().c_str()), RunStatus::kFailed);
  }
  EXPECT_EQ(FileBytes(Report()), "");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_.path()), {}), 2);
}

TEST(TracerTeamShortMemory, StartsTheThreadsThereIsMemoryFor) {
  TracerTeam team(8);
  const MemoryBudget budget(sizeof(SimulationModel) * 3 / 2);
  EXPECT_EQ(team.Enlist(8), 1u);
}

}  // namespace
}  // namespace illumtrace
