// OpenPanel: the file chooser, shown without blocking (begin returns at once, the completion
// runs later on the main queue).
//
// There is no screen here: a responder set with setResponder stands in for the user. When a
// panel begins, its answer is queued on the main dispatch queue; at that run-loop turn the
// responder (if any) sees the panel (message, prompt, allowed types) and answers a file path or
// nothing (cancel). A chosen path that does not conform to the allowed types counts as cancel.
// Without a responder the panel stays open until respond() is called on it (lastPresented()
// finds it).
//
// Panels are shared (std::shared_ptr); an open panel is kept alive until it is answered.
// Main thread only.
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
  enum class Response { OK, Cancel };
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
  static unsigned presentedCount();
  static std::shared_ptr<OpenPanel> lastPresented();

 private:
  OpenPanel() = default;
  std::vector<ContentType> types_;
  std::string message_, prompt_;
  Completion completion_;
  bool open_ = false;
  std::optional<std::string> url_;
};

}  // namespace ui
