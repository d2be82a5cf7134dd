// OpenPanel: the file chooser, shown without blocking (begin returns at once, the completion
// runs later on the main queue).
//
// The desktop's chooser (file_chooser.h) shows the panel: its message as the title, its prompt on
// the accept button, its allowed types as the file filter. It runs on a thread of its own and its
// answer comes back through the main queue, so the thread that called begin never waits for the
// user. When the desktop has no chooser the answer is Unavailable.
//
// For tests, a responder set with setResponder stands in for the user: when a panel begins, its
// answer is queued on the main dispatch queue; at that run-loop turn the responder sees the panel
// (message, prompt, allowed types) and answers a file path or nothing (cancel). With
// setUsesSystemChooser(false) and no responder the panel stays open until respond() is called on
// it (lastPresented() finds it). respond() also answers a panel the desktop's chooser shows (its
// later answer is then ignored).
//
// A chosen path that does not conform to the allowed types counts as cancel.
//
// Panels are shared (std::shared_ptr); an open panel is kept alive until it is answered. Choosers
// still showing when the program ends (or the module holding this code is unloaded) are closed
// and their threads joined. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/pasteboard.h"

namespace ui {

class OpenPanel : public std::enable_shared_from_this<OpenPanel> {
 public:
  // Unavailable: no file chooser could be shown.
  enum class Response { OK, Cancel, Unavailable };
  using Completion = std::function<void(Response)>;
  using Responder = std::function<std::optional<std::string>(const OpenPanel&)>;

  static std::shared_ptr<OpenPanel> openPanel();

  void setAllowedContentTypes(std::vector<ContentType> t) { types_ = std::move(t); }
  const std::vector<ContentType>& allowedContentTypes() const { return types_; }
  void setMessage(std::string m) { message_ = std::move(m); }
  const std::string& message() const { return message_; }
  void setPrompt(std::string p) { prompt_ = std::move(p); }
  const std::string& prompt() const { return prompt_; }

  // Shows the panel; `completion` runs once, from a later main-queue turn.
  void begin(Completion completion);
  bool isOpen() const { return open_; }
  // The chosen file, after an OK answer.
  std::optional<std::string> URL() const { return url_; }
  std::vector<std::string> URLs() const { return url_ ? std::vector<std::string>{*url_} : std::vector<std::string>{}; }

  // Answers an open panel (a path, or nothing for cancel); ignored when not open.
  void respond(std::optional<std::string> chosen);

  static void setResponder(Responder r);
  // Whether panels without a responder go to the desktop's chooser (true at start).
  static void setUsesSystemChooser(bool uses);
  static unsigned presentedCount();
  static std::shared_ptr<OpenPanel> lastPresented();

 private:
  OpenPanel() = default;
  void showInSystemChooser();
  void finish(Response response, std::optional<std::string> chosen);
  std::vector<ContentType> types_;
  std::string message_, prompt_;
  Completion completion_;
  bool open_ = false;
  unsigned generation_ = 0;  // counts begins, so that a late answer finds its own showing
  std::optional<std::string> url_;
};

}  // namespace ui
