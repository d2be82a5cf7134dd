/*
 * Builds impulse responses away from the audio thread and hands them to the engine through two
 * atomic cells. A signal from `acorda` wakes the loop in `oficina`, which lets `trabalha` compare
 * the parameters with the last built request and, if they differ, build and publish through
 * `pending`; used responses come back through `retired` and are deleted here. `workLock` is held
 * for a whole build, `recordingLock` just for short copies, and where both are needed `workLock`
 * is taken first.
 */
#include "plugins/umbravel/Oficina.h"

#include <chrono>
#include <cmath>
#include <cstring>

#include "plugins/umbravel/Lugares.h"
#include "plugins/umbravel/Monta.h"
#include "plugins/umbravel/UmbravelTables.h"

namespace umbravel {

Oficina::Oficina() noexcept : wake(dispatch_semaphore_create(0)) {}

Oficina::~Oficina() {
  // The worker must be gone first: it waits on the semaphore and reads the recording that are
  // released next.
  paraOficina(*this);
  if (recordingData != nullptr) CFRelease(recordingData);
  if (recordingName != nullptr) CFRelease(recordingName);
  if (wake != nullptr) dispatch_release(wake);
}

Pedido pedidoDe(const std::atomic<float>* params, double rate) noexcept {
  Pedido r;
  r.lugar = int32_t(std::lroundf(params[kLugar].load()));
  r.tamanho = params[kTamanho].load();
  r.cauda = params[kCauda].load();
  r.contrario = int32_t(std::lroundf(params[kContrario].load()));
  r.rate = rate;
  r.generation = 0;
  return r;
}

bool trabalha(Oficina& o, const Bancada& b) noexcept {
  try {
    std::lock_guard work(o.workLock);
    delete b.dsp->retired.exchange(nullptr);
    Pedido request = pedidoDe(b.params, o.rate);
    std::shared_ptr<const Amostra> source;
    if (request.lugar == 0) {
      std::lock_guard hold(o.recordingLock);
      // The copied pointer keeps the recording alive during the build even if `guardaMeu` replaces
      // it. The generation is read under the same lock, so it belongs to this recording.
      source = o.recording;
      if (source) {
        request.generation = int32_t(o.generation);
      } else {
        request.lugar = 1;  // played as room 1, so it equals a request for room 1
      }
    }
    if (o.hasBuilt && request == o.built) return false;
    if (!source) source = de(request.lugar);
    std::unique_ptr<Resposta> built = monta(*source, request);
    {
      std::lock_guard hold(o.recordingLock);
      o.responseSeconds = built->seconds;
      std::memcpy(o.envelope, built->envelope, sizeof o.envelope);
    }
    // Whatever the engine had not yet picked up comes back from the exchange and is deleted.
    // `built` is empty from here on, so its length and envelope had to be copied before. The
    // request is noted last: a build that throws is tried again at the next wake-up.
    delete b.dsp->pending.exchange(built.release());
    o.built = request;
    o.hasBuilt = true;
    o.builds.fetch_add(1);
    return true;
  } catch (...) {
    return false;  // the engine keeps its current response
  }
}

void oficina(Oficina& o, Bancada b) noexcept {
  int countdown = 0;
  while (!o.stop.load()) {
    // Signals sent during a build are counted by the semaphore, so the next wait returns at once
    // and the newest parameters get compared.
    dispatch_semaphore_wait(o.wake, countdown <= 0
                                        ? DISPATCH_TIME_FOREVER
                                        : dispatch_time(DISPATCH_TIME_NOW, 100 * NSEC_PER_MSEC));
    if (o.stop.load()) return;
    if (b.initialized->load() && trabalha(o, b)) {
      // Let a knob sweep settle before the next build; then keep freeing what the engine retires
      // at the end of its crossfade for about two seconds.
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      countdown = 20;
      continue;
    }
    if (countdown <= 0) continue;
    try {
      std::lock_guard work(o.workLock);
      delete b.dsp->retired.exchange(nullptr);
    } catch (...) {
    }
    --countdown;
  }
}

void acorda(Oficina& o) noexcept {
  o.wakeups.fetch_add(1);
  if (o.wake != nullptr) dispatch_semaphore_signal(o.wake);
}

void preparaOficina(Oficina& o, LugarEngine& dsp, double rate) {
  std::lock_guard work(o.workLock);
  dsp.solta();
  dsp.prepare(rate);
  o.rate = rate;
  // Otherwise an unchanged request would match the last one and the freshly prepared engine would
  // get no response.
  o.hasBuilt = false;
}

bool comecaOficina(Oficina& o, const Bancada& b) noexcept {
  if (o.worker.joinable()) return true;
  if (o.wake == nullptr) return false;
  try {
    o.worker = std::thread(&oficina, std::ref(o), b);
  } catch (...) {
    return false;
  }
  return true;
}

void paraOficina(Oficina& o) noexcept {
  // Set before the signal: the other way round, the worker could use up the wake-up, still see
  // false and sleep forever, and the join would hang.
  o.stop.store(true);
  if (!o.worker.joinable()) return;
  acorda(o);
  o.worker.join();
}

void guardaMeu(Oficina& o, std::shared_ptr<const Amostra> recording, CFDataRef data,
               CFStringRef name, int rate, int channels) noexcept {
  // Retained before the old objects are released, so passing in the very data or name already
  // stored is fine.
  if (data != nullptr) CFRetain(data);
  if (name != nullptr) CFRetain(name);
  CFDataRef oldData;
  CFStringRef oldName;
  {
    std::lock_guard hold(o.recordingLock);
    oldData = o.recordingData;
    oldName = o.recordingName;
    o.recording.swap(recording);
    o.recordingData = data;
    o.recordingName = name;
    o.recordingRate = rate;
    o.recordingChannels = channels;
    ++o.generation;
  }
  // The previous recording (now in `recording`) and its stored form are dropped outside the lock.
  if (oldData != nullptr) CFRelease(oldData);
  if (oldName != nullptr) CFRelease(oldName);
  acorda(o);
}

}  // namespace umbravel
