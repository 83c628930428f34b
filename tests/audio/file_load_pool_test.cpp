/*
 * Runs small counting jobs through a pool of worker threads and checks when it counts as idle; a
 * gate job holds the only worker where a test needs jobs to stay queued.
 */
#include "audio/file_load_pool.h"

#include "tests/support/pool_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace zeltra {
namespace {

using test::Gate;

TEST(FileLoadPool, RunsEveryJobAndIsIdleAfterwards) {
    for (const int workers : {1, 3}) {
        FileLoadPool pool(workers);
        EXPECT_TRUE(pool.WaitIdle(std::chrono::milliseconds(0))) << "nothing submitted";
        std::atomic<int> ran{0};
        for (int i = 0; i < 200; ++i)
            pool.Submit([&ran] { ++ran; });
        pool.WaitIdle();
        EXPECT_EQ(ran, 200);
        EXPECT_EQ(pool.WorkerCount(), workers);
    }
}

TEST(FileLoadPool, CancelDropsTheQueuedJobsAndTheRunningOneFinishes) {
    FileLoadPool pool(1);
    Gate gate;
    pool.Submit(gate.Job());
    // Until the worker has taken the gate job, that job is itself queued, and Cancel could drop it
    // along with the ten counters.
    gate.WaitEntered();
    std::atomic<int> ran{0};
    for (int i = 0; i < 10; ++i)
        pool.Submit([&ran] { ++ran; });
    // Held by the running job: a bounded wait reports it busy.
    EXPECT_FALSE(pool.WaitIdle(std::chrono::milliseconds(1)));
    pool.Cancel();
    EXPECT_FALSE(pool.WaitIdle(std::chrono::milliseconds(1)));
    gate.Open();
    pool.WaitIdle();
    EXPECT_EQ(ran, 0);
    // Still working for later jobs.
    pool.Submit([&ran] { ++ran; });
    pool.WaitIdle();
    EXPECT_EQ(ran, 1);
}

TEST(FileLoadPool, WhatAJobCapturedIsReleasedBeforeThePoolIsIdle) {
    FileLoadPool pool(2);
    auto result = std::make_shared<int>(0);
    pool.Submit([result] { *result = 7; });
    pool.WaitIdle();
    EXPECT_EQ(*result, 7);
    // The worker's copy of the pointer must be gone once WaitIdle returns; a count of 2 would mean
    // the finished job still held its capture.
    EXPECT_EQ(result.use_count(), 1);
}

} // namespace
} // namespace zeltra
