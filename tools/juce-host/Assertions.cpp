/*
 * Echoes each logged message to stderr, and for those that open with the assertion prefix keeps
 * one counted record per failing site. The first report of a site has its source line looked up on
 * disk and classed, and later ones only raise the counts. One mutex guards the map, and readers
 * work on a copy taken under it.
 */
#include "Assertions.h"

#include <cstdio>
#include <fstream>

namespace vorlano::juce_host {

namespace {

const std::string kPrefix = "JUCE Assertion failure in ";

std::string trim(const std::string& s) {
  // A blank string gives npos here and comes back empty; the trailing set also holds \r, so lines
  // with CRLF endings end clean.
  const size_t a = s.find_first_not_of(" \t");
  const size_t b = s.find_last_not_of(" \t\r");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

void AssertionLog::logMessage(const juce::String& message) {
  const std::string text = message.toStdString();
  std::fprintf(stderr, "%s\n", text.c_str());
  if (text.rfind(kPrefix, 0) != 0) return;
  const std::string where = text.substr(kPrefix.size());
  const bool offThread = !juce::MessageManager::existsAndIsCurrentThread();
  const std::lock_guard<std::mutex> lock(mutex_);
  auto it = sites_.find(where);
  // describe() reads the disk while the lock is held, but just once per site.
  if (it == sites_.end()) it = sites_.emplace(where, describe(where)).first;
  ++it->second.count;
  if (offThread) ++it->second.offMessageThread;
}

// The report names only the file, so the file is looked up among the module sources.
AssertionLog::Site AssertionLog::describe(const std::string& where) const {
  Site site;
  site.where = where;
  // "Foo.cpp:42" splits at its last colon into "Foo.cpp" and 42. A site that cannot be resolved
  // keeps an empty line and threadCheck false, so it counts among the other assertions.
  const size_t colon = where.rfind(':');
  if (colon == std::string::npos) return site;
  const juce::String name(where.substr(0, colon));
  const int number = std::atoi(where.c_str() + colon + 1);
  const auto found = juce::File(modules_).findChildFiles(juce::File::findFiles, true, name);
  if (found.isEmpty()) return site;
  std::ifstream file(found[0].getFullPathName().toStdString());
  std::string line;
  for (int i = 1; std::getline(file, line); ++i) {
    if (i == number) break;
  }
  site.line = trim(line);
  site.threadCheck = site.line.find("JUCE_ASSERT_MESSAGE_THREAD") != std::string::npos ||
                     site.line.find("JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED") != std::string::npos ||
                     site.line.find("existsAndIsCurrentThread") != std::string::npos;
  return site;
}

std::map<std::string, AssertionLog::Site> AssertionLog::sites() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  return sites_;
}

int AssertionLog::threadAssertions() const {
  int n = 0;
  // sites() takes the mutex itself, so it must not be held here: std::mutex is not recursive.
  for (const auto& [_, s] : sites()) n += s.threadCheck ? s.count : 0;
  return n;
}

int AssertionLog::otherAssertions() const {
  int n = 0;
  for (const auto& [_, s] : sites()) n += s.threadCheck ? 0 : s.count;
  return n;
}

}  // namespace vorlano::juce_host
