// JUCE's assertion reports, counted. With JUCE_LOG_ASSERTIONS every failed jassert reaches the
// current juce::Logger as "JUCE Assertion failure in FILE:LINE"; this logger counts each site and
// sorts it: an assertion whose source line is one of JUCE's message-thread checks (a call that
// must come on the host's UI thread came from another) is a thread assertion, anything else is
// another fault. Every message is also written to stderr as it comes.
#pragma once

#include "Juce.h"

#include <map>
#include <mutex>
#include <string>

namespace vorlano::juce_host {

class AssertionLog final : public juce::Logger {
 public:
  struct Site {
    std::string where;  // FILE:LINE
    std::string line;   // the source line, trimmed
    bool threadCheck = false;
    int count = 0;
    int offMessageThread = 0;  // of count, raised on a thread other than the message thread
  };

  explicit AssertionLog(std::string modules) : modules_(std::move(modules)) {}
  void logMessage(const juce::String& message) override;

  std::map<std::string, Site> sites() const;
  int threadAssertions() const;
  int otherAssertions() const;

 private:
  Site describe(const std::string& where) const;
  std::string modules_;
  mutable std::mutex mutex_;
  std::map<std::string, Site> sites_;
};

}  // namespace vorlano::juce_host
