// The module's clock while this bundle's editor is shown in a host.
//
// Each bundle carries its own copy of the user-interface layer, so the run loop the panels' timers
// live on and the media clock the animations read (ui::RunLoop::main()) belong to this module,
// and nothing in the host moves them. In a bundle (EditorRegistration turns this on), while at
// least one panel is in a window, a task on the module's main dispatch queue (drained on the
// host's UI thread through the VST 3 layer) advances that run loop by the real time that passed
// since its last turn, about every 10 ms (RunLoop::advanceByRealTime: an editor's X11 window,
// which moves the same loop from the host's timer, shares the mark, so no time counts twice). A host whose main thread stalls sees one late turn: the
// timers that were due fire once. Programs that drive the run loop themselves (tests, tools that
// link the toolkit directly) leave it off, and take/give do nothing.
//
// The task only advances the clock on the thread that first took it (the host's UI thread); a
// queue drained elsewhere (a host without a run loop) leaves the editor still rather than
// touching views from a second thread.
//
// Main thread (the host's UI thread) only.
#pragma once

namespace vorlano::editor::moduleclock {

// Makes take/give drive the run loop from then on; called once at load time by a bundle.
void enableHosted() noexcept;
// Counted: the clock runs while takes outnumber gives.
void take() noexcept;
void give() noexcept;
bool running() noexcept;

}  // namespace vorlano::editor::moduleclock
