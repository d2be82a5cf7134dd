// How the platform's main queue reaches the host's UI thread inside a host process. The main queue
// carries everything that ends in a call to the host (the parameter-event listener's begin, perform
// and end edits, the bridge's re-read requests) and the editor's own work (its clock, its panels'
// answers); it runs only on the host's UI thread, so no thread of this module ever calls the host.
//
// With a run loop. A Linux host with a user interface offers its UI thread's run loop
// (Linux::IRunLoop) through the plug-in view's frame, and some through the context given to
// initialize. While any such run loop is known, the queue is drained on it and nowhere else: an
// event descriptor that the platform's wake-up hook writes to, and a short timer that drains items
// sent with a delay and settles the clients (below). The first loop offered is used; when it is
// withdrawn, the next one known takes over.
//
// Without a run loop (headless hosts, and most hosts while no editor is open), the queue is drained
// inside the calls the host itself makes on its UI thread: each such call begins with
// hostCallBegins() and ends with hostCallEnds(), which drains what is due. So a re-read request made
// by a call (setState, a program change through setParamNormalized) reaches the host before that
// call returns, and anything that waits (a program change from process, an editor gesture) reaches
// it at the next UI-thread call into any plug-in object of this module. The VST 3 layer brackets
// its UI-thread entry points this way (Plug::HostCall); calls on other threads do nothing here.
//
// Settling. A client's audio thread may leave work for the UI thread in an atomic (a program
// change that arrived in process): it cannot send to the main queue, which allocates and locks.
// Each client registers a `settle` function, called on the UI thread at each hostCallBegins() and
// at each tick of the run loop's timer, that turns such work into main-queue items. It runs under
// the pump's lock: it must not call back into this interface.
//
// One pump per module (each bundle carries its own platform layer). Call from the host's UI thread
// (initialize, terminate and the view's calls); internally locked, so an object released for the
// last time on another thread can still leave. When nobody is left to drain the queue, what is
// left runs once at that point: the items hold references (a re-read request keeps its object
// alive until it has run).
#pragma once

#include "framework/vst3/Sdk.h"

namespace vorlano::vst3::mainqueue {

// Turns what `client`'s audio thread left for the UI thread into main-queue work; UI thread.
using Settle = void (*)(void* client) noexcept;

// An initialised plug-in object. `loop` (may be null) is the run loop its host context offered;
// the pump takes over the caller's reference.
void addClient(void* client, Settle settle, sb::Linux::IRunLoop* loop) noexcept;
void removeClient(const void* client) noexcept;

// A run loop found later (a view's frame), taken over like addClient's; null withdraws the owner's
// loop. Offering a loop does not make the owner a client.
void offerRunLoop(const void* owner, sb::Linux::IRunLoop* loop) noexcept;

// The run loop interface of a host object, with a reference added; null when it has none.
sb::Linux::IRunLoop* runLoopOf(sb::FUnknown* hostObject) noexcept;

// Around a call the host makes into the plug-in on its UI thread: the beginning settles every
// client; the end drains the main queue when no run loop is known (with one, the loop drains it).
void hostCallBegins() noexcept;
void hostCallEnds() noexcept;

}  // namespace vorlano::vst3::mainqueue
