// The host tool's snapshot command: a plug-in's editor opened in a headless window and written
// as a PNG.
//
//   vorlano-host snapshot BUNDLE --out OUT.png [--scale S] [--set PARAM=TEXT ...]
//
// PARAM by ID or title, TEXT parsed by the plug-in, applied before the editor opens. The picture
// is the editor's first frame: nothing runs between opening and rendering, so the same settings
// give the same picture. Exit status: 0 written, 1 failed, 2 bad usage.
#pragma once

namespace vorlano::host {

int snapshotMain(int argc, char** argv);

}  // namespace vorlano::host
