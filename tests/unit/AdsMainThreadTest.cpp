/*
 * Tests the queue that carries work from other threads to the main loop. They pin down the order
 * of execution, the dropping of work whose owner is gone, and the limit on waiting entries. The
 * queue is static, so the fixture empties it around each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/MainThread.h"

namespace {
struct Owner : Object {};
}  // namespace

class MainThreadQueue : public ::testing::Test {
protected:
  void SetUp() override { MainThread::Clear(); }
  void TearDown() override { MainThread::Clear(); }
};

TEST_F(MainThreadQueue, RunsInPostOrderOnlyForLiveOwnersAndLeavesLaterPostsForTheNextDrain) {
  std::vector<int> ran;
  auto alive = std::make_unique<Owner>();
  auto gone = std::make_unique<Owner>();
  const Handle goneHandle = gone->handle();
  MainThread::Post(alive->handle(), [&] { ran.push_back(1); });
  MainThread::Post(goneHandle, [&] { ran.push_back(2); });
  MainThread::Post([&] {
    ran.push_back(3);
    MainThread::Post([&] { ran.push_back(4); });  // posted while draining: next time
  });
  MainThread::Post(Handle{}, [&] { ran.push_back(5); });  // no owner to run for
  gone.reset();
  // A new object may take the freed slot; the old handle still must not resolve to it.
  auto reuse = std::make_unique<Owner>();

  // Only callbacks that ran are counted: 1 and 3 here, not the two without a live owner.
  EXPECT_EQ(MainThread::Drain(), 2u);
  EXPECT_EQ(ran, (std::vector<int>{1, 3}));
  EXPECT_EQ(MainThread::Drain(), 1u);
  EXPECT_EQ(ran, (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(MainThread::Drain(), 0u);
}

TEST_F(MainThreadQueue, ManyThreadsPostingAtOnceLoseNothingUpToTheBoundAndDropTheRest) {
  constexpr int kThreads = 8, kEach = 200;
  // All 1600 posts fit even if nothing is drained meanwhile, so none may be dropped; the drain
  // loop below would never end if one were lost.
  static_assert(kThreads * kEach < int(MainThread::kCapacity));
  std::atomic<int> sum{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&sum] {
      for (int i = 0; i < kEach; ++i) MainThread::Post([&sum] { sum.fetch_add(1, std::memory_order_relaxed); });
    });
  // The main loop drains while they post.
  int drained = 0;
  while (drained < kThreads * kEach) drained += int(MainThread::Drain());
  for (auto& t : threads) t.join();
  EXPECT_EQ(sum.load(), kThreads * kEach);

  // Discards earlier log lines, so the single line expected below can only come from the overflow.
  Log::TakeNew();
  for (size_t i = 0; i < MainThread::kCapacity + 5; ++i) MainThread::Post([] {});
  EXPECT_EQ(MainThread::Pending(), MainThread::kCapacity);
  EXPECT_EQ(MainThread::Drain(), MainThread::kCapacity);
  const auto lines = Log::TakeNew();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("dropped 5"), std::string::npos) << lines[0];
}
