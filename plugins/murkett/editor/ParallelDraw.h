// Drawing many independent pictures at once: the calling thread and a few short-lived helper
// threads take jobs from one counter until none is left, and the helpers are joined before the
// call returns. The eye pictures of a rebuild and the title layers of the stage are drawn this
// way, each job into its own bitmap from plain values, touching no view, layer tree, font or
// other shared state. Where a helper cannot be started the others (at least the caller) do its
// share. A job that throws on a helper is drawn again on the calling thread once the helpers are
// done; an exception on the calling thread reaches the caller, after the helpers are joined.
//
// Called on the main thread; `job` runs on the caller and on the helpers.
#pragma once

#include <cstddef>
#include <functional>

namespace murkett::editor {

// Runs job(i, worker) for i = 0 … count − 1, each once. `worker` is 0 for the calling thread and
// 1 … helpers for the helpers, so a job can use per-worker scratch memory. At most `maxHelpers`
// helpers, fewer on a machine with fewer cores, and none unless each gets `minJobsPerHelper`.
void drawInParallel(size_t count, unsigned maxHelpers, size_t minJobsPerHelper,
                    const std::function<void(size_t index, unsigned worker)>& job);

// How many helpers drawInParallel would start for `count` jobs.
unsigned helpersFor(size_t count, unsigned maxHelpers, size_t minJobsPerHelper) noexcept;

}  // namespace murkett::editor
