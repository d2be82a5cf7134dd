// Who drains the platform's main queue inside a host process: the parameter-event listener and the
// bridge's re-read requests run there.
//
// A Linux host with a user interface offers its UI thread's run loop (Linux::IRunLoop) through the
// plug-in view's frame, and some through the context given to initialize. While any such run loop
// is known, the queue is drained on it: an event descriptor that the platform's wake-up hook writes
// to, and a short timer for items sent with a delay. Hosts that offer none (headless renderers)
// get a thread of the platform layer that drains the queue while any plug-in object of this module
// is initialised, so program changes and restored states still reach them.
//
// One pump per module (each bundle carries its own platform layer). Call from the host's main
// thread (initialize, terminate and the view's calls), where hosts expect their run loop to be
// registered with; internally locked. Starting and stopping the platform's thread happens outside
// the lock, so an item running on that thread may itself add or remove clients.
#pragma once

#include "framework/vst3/Sdk.h"

namespace vorlano::vst3::mainqueue {

// An initialised plug-in object needs the queue drained. `loop` (may be null) is the run loop its
// host context offered; the pump takes over the caller's reference.
void addClient(const void* owner, sb::Linux::IRunLoop* loop) noexcept;
void removeClient(const void* owner) noexcept;

// A run loop found later (a view's frame), taken over like addClient's; null withdraws the owner's
// loop. Offering a loop does not make the owner a client.
void offerRunLoop(const void* owner, sb::Linux::IRunLoop* loop) noexcept;

// The run loop interface of a host object, with a reference added; null when it has none.
sb::Linux::IRunLoop* runLoopOf(sb::FUnknown* hostObject) noexcept;

}  // namespace vorlano::vst3::mainqueue
