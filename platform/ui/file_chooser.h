// The desktop's file chooser, behind the open panel: the desktop portal's FileChooser over the
// session bus where a portal answers, else the `zenity` or `kdialog` program where one is on
// PATH. Each is tried in that order until one shows a dialog; when none can, the answer is
// Unavailable.
//
// runFileChooser blocks its caller until the user answers (or `stop` is set), so the open panel
// calls it on a thread of its own. The programs get their arguments as they are (no shell); the
// portal is reached on a private connection of the calling thread. Setting `stop` ends a dialog
// in progress (the program is terminated, the portal's request closed) and the answer is
// Cancelled.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <string>
#include <vector>

namespace ui {

struct FileChooserRequest {
  std::string title;        // the panel's message
  std::string acceptLabel;  // the panel's prompt (only the portal shows it)
  std::string filterName;   // the name of the file filter, empty for none
  std::vector<std::string> patterns;  // its glob patterns ("*.wav")
};

struct FileChooserAnswer {
  enum class Kind { Chosen, Cancelled, Unavailable } kind = Kind::Unavailable;
  std::string path;  // Chosen: the local path
};

struct FileChooserStop {
  std::atomic<bool> requested{false};
  std::atomic<pid_t> child{-1};  // the dialog program running, if any
};

FileChooserAnswer runFileChooser(const FileChooserRequest& request, FileChooserStop& stop);

}  // namespace ui
