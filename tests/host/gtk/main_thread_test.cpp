#include <gtest/gtest.h>

#include <glib.h>

#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "host/platform/gtk/gtk_main_thread.hpp"

namespace {

using lockwell::gtk::run_on_main;

// Runs the default context's loop until a task queued from a worker quits it.
void run_loop_until_quit(const std::function<void(GMainLoop*)>& from_worker) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  std::thread worker([&] { from_worker(loop); });
  g_main_loop_run(loop);
  worker.join();
  g_main_loop_unref(loop);
}

TEST(RunOnMain, TasksFromWorkersRunOnTheLoopInTheOrderTheyWereQueued) {
  const auto main_thread = std::this_thread::get_id();
  std::vector<int> order;
  bool all_on_main = true;
  run_loop_until_quit([&](GMainLoop* loop) {
    for (int i = 0; i < 100; ++i) {
      run_on_main([&, i] {
        all_on_main = all_on_main && std::this_thread::get_id() == main_thread;
        order.push_back(i);
      });
    }
    run_on_main([loop] { g_main_loop_quit(loop); });
  });
  EXPECT_TRUE(all_on_main);
  ASSERT_EQ(order.size(), 100U);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

// At shutdown nobody iterates the loop; a task queued then must wait for the main thread's drain
// instead of running on the worker that queued it.
TEST(RunOnMain, AfterTheLoopHasEndedATaskRunsOnlyInTheMainThreadsDrain) {
  run_loop_until_quit([](GMainLoop* loop) { run_on_main([loop] { g_main_loop_quit(loop); }); });

  std::optional<std::thread::id> ran_on;
  std::thread worker([&] { run_on_main([&] { ran_on = std::this_thread::get_id(); }); });
  worker.join();
  EXPECT_FALSE(ran_on.has_value()) << "the task ran on the worker";

  lockwell::gtk::run_pending_main_tasks();
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

}  // namespace
