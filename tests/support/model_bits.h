#pragma once

// The fields of two models compared bit for bit, not-a-number values included: a
// run on several threads or processes must leave the model as the plain loop on
// one thread leaves it.

#include <gtest/gtest.h>

#include <cstring>

#include "model/simulation_model.h"

namespace illumtrace {

template <typename T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every field a run writes.
inline void ExpectSameModel(const SimulationModel& a, const SimulationModel& b) {
  EXPECT_TRUE(SameBits(a.VZ, b.VZ));
  EXPECT_TRUE(SameBits(a.NCUR, b.NCUR));
  EXPECT_TRUE(SameBits(a.DECX, b.DECX));
  EXPECT_TRUE(SameBits(a.DECY, b.DECY));
  EXPECT_TRUE(SameBits(a.RX, b.RX));
  EXPECT_TRUE(SameBits(a.RY, b.RY));
  EXPECT_TRUE(SameBits(a.RZ, b.RZ));
  EXPECT_TRUE(SameBits(a.RU, b.RU));
  EXPECT_TRUE(SameBits(a.RV, b.RV));
  EXPECT_EQ(a.RAY_OK, b.RAY_OK);
  EXPECT_TRUE(SameBits(a.IXY, b.IXY));
  EXPECT_TRUE(SameBits(a.IUV, b.IUV));
  EXPECT_TRUE(SameBits(a.IUV_P, b.IUV_P));
  EXPECT_TRUE(SameBits(a.RAY_TOTAL, b.RAY_TOTAL));
  EXPECT_TRUE(SameBits(a.RAY_PASSED, b.RAY_PASSED));
}

}  // namespace illumtrace
