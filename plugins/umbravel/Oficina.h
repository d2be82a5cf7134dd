// The room reverb's impulse worker and the user's recording it builds from.
//
// `Oficina` is the part of the Umbravel component record that serves the worker: the recording
// (guarded by `recordingLock`) and the worker thread with its semaphore, its lock and the request
// the current response was built from (guarded by `workLock`). The record owns it by value from
// the factory to Close. The worker reads the rest of the record through a `Bancada` and owns none
// of it.
//
// Threads:
// - `trabalha`: the worker, Initialize, and Render when rendering offline; serialised by workLock.
//   It builds without holding recordingLock, so a new recording can be stored meanwhile.
// - `acorda`: any thread, the render thread included (a semaphore signal takes no lock).
// - `guardaMeu`: host and main threads (the import, the state load).
// - `preparaOficina`, `comecaOficina`: Initialize. `paraOficina`: Close, before anything is freed.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/audio_toolbox.h"
#include "platform/cf.h"
#include "platform/dispatch.h"
#include "plugins/umbravel/LugarEngine.h"
#include "plugins/umbravel/Resposta.h"

namespace umbravel {

// What the worker reads from the component record.
struct Bancada {
  const std::atomic<float>* params;  // the ten parameter cells, in ID order
  LugarEngine* dsp;
  const std::atomic<bool>* initialized;
};

struct Oficina {
  Oficina() noexcept;
  ~Oficina();  // stops the worker if it still runs, releases the recording and the semaphore
  Oficina(const Oficina&) = delete;
  Oficina& operator=(const Oficina&) = delete;

  std::mutex recordingLock;
  std::shared_ptr<const Amostra> recording;
  CFDataRef recordingData = nullptr;    // interleaved 16-bit little-endian samples
  CFStringRef recordingName = nullptr;
  int32_t recordingRate = 0;
  int32_t recordingChannels = 0;
  uint32_t generation = 0;              // +1 on every store
  float responseSeconds = 0;            // of the last built response
  float envelope[64] = {};              // of the last built response

  std::thread worker;
  dispatch_semaphore_t wake;
  std::atomic<bool> stop{false};
  std::atomic<bool> offline{false};     // the OfflineRender property
  std::mutex workLock;
  double rate = 48000.0;                // the rate Initialize prepared the engine for (workLock)
  Pedido built{1, 0, 0, 100.0f, 100.0f, 48000.0};  // workLock
  bool hasBuilt = false;                           // workLock

  // Counters for diagnostics and tests: signals sent, responses published.
  std::atomic<uint32_t> wakeups{0};
  std::atomic<uint32_t> builds{0};
};

// The request the parameters ask for at `rate` (a built-in room; `trabalha` resolves room 0).
Pedido pedidoDe(const std::atomic<float>* params, double rate) noexcept;

// Builds and publishes a response when the request changed since the last one; true when it did.
bool trabalha(Oficina& o, const Bancada& b) noexcept;

// The worker thread's body: waits for wake-ups, builds, and frees what the engine retires.
void oficina(Oficina& o, Bancada b) noexcept;

void acorda(Oficina& o) noexcept;

// Initialize's steps under the worker lock: the engine freed and prepared for `rate`, and the
// next `trabalha` told to build whatever the request is.
void preparaOficina(Oficina& o, LugarEngine& dsp, double rate);

// Starts the worker once; false when its thread cannot be created.
bool comecaOficina(Oficina& o, const Bancada& b) noexcept;

// Stops and joins the worker (waiting for a build in progress). Safe when it never started.
void paraOficina(Oficina& o) noexcept;

// Stores a recording with its stored form (or, with nulls and zeros, clears it) and wakes the
// worker. Retains data and name.
void guardaMeu(Oficina& o, std::shared_ptr<const Amostra> recording, CFDataRef data,
               CFStringRef name, int rate, int channels) noexcept;

// The worker members of a record that UmbravelFactory returned (defined by the component; tests
// reach the worker through it).
Oficina& oficinaDe(AudioComponentPlugInInterface* iface);

}  // namespace umbravel
