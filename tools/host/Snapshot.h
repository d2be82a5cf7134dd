// The host tool's editor commands: a plug-in's editor opened in a headless window and written as
// a PNG, or shown in a top-level X11 window as a Linux host shows it.
//
//   vorlano-host snapshot BUNDLE --out OUT.png [--scale S] [--set PARAM=TEXT ...]
//   vorlano-host window BUNDLE [--out OUT.png] [--seconds S] [--scale S] [--set PARAM=TEXT ...]
//
// PARAM by ID or title, TEXT parsed by the plug-in, applied before the editor opens. The snapshot
// is the editor's first frame: nothing runs between opening and rendering, so the same settings
// give the same picture. The window command ($DISPLAY) embeds the editor with
// "X11EmbedWindowID" at the content scale S, waits for its first frame, runs the host's run loop
// for S seconds (0: none, so the window shows the same first frame as the snapshot) and grabs
// the window's pixels into OUT.png. Exit status: 0 done, 1 failed, 2 bad usage.
#pragma once

namespace vorlano::host {

// Both commands (argv[1] is "snapshot" or "window").
int snapshotMain(int argc, char** argv);

}  // namespace vorlano::host
