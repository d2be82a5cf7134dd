// The open panel shown by the desktop portal: a session bus of the test's own (dbus-daemon,
// started and stopped by its process ID, with no services to start) and a portal the test plays
// itself on a thread of its own, answering FileChooser.OpenFile as the portal does, through a
// Response signal on the request's object path.
#include <dbus/dbus.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/dispatch.h"
#include "platform/system/child_process.h"
#include "platform/ui/open_panel.h"
#include "tests/support/fake_choosers.h"

namespace ui::test {
namespace {

namespace sys = vorlano::platform;

// A session bus on a socket in `dir`, with no service directories (the daemon named by its path:
// PATH holds only the fake choosers).
class SessionBus {
 public:
  // Leaves `address` empty whenever the daemon fails to start, ends early or stays silent, so the
  // fixture needs to test only that one string.
  explicit SessionBus(const std::filesystem::path& dir) {
    const auto config = dir / "bus.conf";
    // The stream is a temporary, closed and flushed at the end of this statement, so the daemon
    // started next finds the whole configuration on disk.
    std::ofstream(config) << "<busconfig><type>session</type><listen>unix:dir=" << dir.string()
                          << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                             "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                             "<allow own=\"*\"/></policy></busconfig>";
    // With `--nofork` the daemon stays the very process whose ID is kept here, so the signal in
    // the destructor reaches it. Its address comes as one line on standard output.
    daemon_ = sys::startChild({"/usr/bin/dbus-daemon", "--config-file=" + config.string(), "--nofork", "--print-address=1"});
    if (daemon_.pid < 0) return;
    std::string line;
    // A pass either waits up to 100 ms or takes one byte, so waits and characters draw on the same
    // 200 passes. The line is published only once its line feed is read; a partial one is dropped.
    for (int waited = 0; waited < 200; ++waited) {  // a hang guard of 20 s
      pollfd p{daemon_.output, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char c = 0;
      if (read(daemon_.output, &c, 1) != 1) break;
      if (c == '\n') {
        address = line;
        break;
      }
      line.push_back(c);
    }
  }
  ~SessionBus() {
    // The guard matters: `kill` with 0 or a negative ID signals a whole group of processes rather
    // than one.
    if (daemon_.pid > 0) kill(daemon_.pid, SIGTERM);
    sys::finishChild(daemon_, 0);
  }
  std::string address;

 private:
  sys::ChildProcess daemon_;
};

// What the portal saw of the request.
struct Seen {
  std::string title, acceptLabel, token;
  std::vector<std::string> patterns;
  // Starts as true so that a test expecting false passes only if the request really carried
  // `modal` as false.
  bool modal = true;
};

// The portal: owns org.freedesktop.portal.Desktop and answers OpenFile with `response` and,
// for 0, `uri`.
class FakePortal {
 public:
  // `ready` is set only when the connection, the registration and the name were all obtained. Not
  // queueing for a taken name makes that a failure at once instead of a later ownership. The
  // thread starts last, when all members exist.
  FakePortal(const std::string& address, dbus_uint32_t response, std::string uri)
      : response_(response), uri_(std::move(uri)) {
    DBusError error;
    dbus_error_init(&error);
    bus_ = dbus_connection_open_private(address.c_str(), &error);
    if (bus_ != nullptr && dbus_bus_register(bus_, &error) &&
        dbus_bus_request_name(bus_, "org.freedesktop.portal.Desktop", DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) ==
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
      ready = true;
      thread_ = std::thread([this] { serve(); });
    }
    dbus_error_free(&error);
  }
  // The thread is joined before the connection is closed, since `serve` uses it until it sees
  // `stop_`, normally within one 20 ms wait. A private connection must be closed before its last
  // reference goes, and closing also gives up the name for the next portal.
  ~FakePortal() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (bus_ != nullptr) {
      dbus_connection_close(bus_);
      dbus_connection_unref(bus_);
    }
  }
  Seen seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  bool ready = false;

 private:
  // Nothing is dispatched: messages are popped by hand, other kinds are dropped, and each popped
  // one is owned here and must be released. The short wait lets `stop_` be noticed.
  void serve() {
    while (!stop_ && dbus_connection_read_write(bus_, 20)) {
      while (DBusMessage* m = dbus_connection_pop_message(bus_)) {
        if (dbus_message_is_method_call(m, "org.freedesktop.portal.FileChooser", "OpenFile")) openFile(m);
        dbus_message_unref(m);
      }
    }
  }
  // Gives an empty string for any other type. The pointer from libdbus belongs to the message, so
  // the text is copied out before the message is released.
  static std::string stringAt(DBusMessageIter* it) {
    const char* s = "";
    if (dbus_message_iter_get_arg_type(it) == DBUS_TYPE_STRING) dbus_message_iter_get_basic(it, &s);
    return s;
  }
  // Reads the parent window, title and options in that order, records them, then sends the method
  // reply followed by the Response signal.
  void openFile(DBusMessage* call) {
    Seen seen;
    DBusMessageIter args, dict;
    dbus_message_iter_init(call, &args);
    dbus_message_iter_next(&args);  // the parent window
    seen.title = stringAt(&args);
    dbus_message_iter_next(&args);
    for (dbus_message_iter_recurse(&args, &dict); dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY;
         dbus_message_iter_next(&dict)) {
      DBusMessageIter entry, value;
      dbus_message_iter_recurse(&dict, &entry);
      const std::string key = stringAt(&entry);
      dbus_message_iter_next(&entry);
      dbus_message_iter_recurse(&entry, &value);
      if (key == "handle_token") seen.token = stringAt(&value);
      if (key == "accept_label") seen.acceptLabel = stringAt(&value);
      if (key == "modal") {
        // libdbus writes four bytes for a boolean, so a C++ `bool` must not be passed here.
        dbus_bool_t b = true;
        dbus_message_iter_get_basic(&value, &b);
        seen.modal = b;
      }
      if (key == "filters") {  // a(sa(us)): the patterns of every filter
        DBusMessageIter filters, filter, patterns, pattern;
        for (dbus_message_iter_recurse(&value, &filters); dbus_message_iter_get_arg_type(&filters) == DBUS_TYPE_STRUCT;
             dbus_message_iter_next(&filters)) {
          dbus_message_iter_recurse(&filters, &filter);
          dbus_message_iter_next(&filter);
          for (dbus_message_iter_recurse(&filter, &patterns);
               dbus_message_iter_get_arg_type(&patterns) == DBUS_TYPE_STRUCT; dbus_message_iter_next(&patterns)) {
            dbus_message_iter_recurse(&patterns, &pattern);
            // Steps over the number before each string, so the strings are collected whatever it
            // says.
            dbus_message_iter_next(&pattern);
            seen.patterns.push_back(stringAt(&pattern));
          }
        }
      }
    }
    std::string sender = dbus_message_get_sender(call) + 1;  // without the ':'
    // Object path elements allow no dots. A sender `:1.7` with token `abc` gives a path ending in
    // `/request/1_7/abc`, which the caller can work out before it makes the call.
    for (char& c : sender)
      if (c == '.') c = '_';
    const std::string handle = "/org/freedesktop/portal/desktop/request/" + sender + "/" + seen.token;
    {
      // Recorded before anything is sent, so a test that has its answer finds the request in
      // `seen()`.
      std::lock_guard lock(mutex_);
      seen_ = seen;
    }
    DBusMessage* reply = dbus_message_new_method_return(call);
    const char* path = handle.c_str();
    dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID);
    dbus_connection_send(bus_, reply, nullptr);
    dbus_message_unref(reply);

    DBusMessage* signal = dbus_message_new_signal(path, "org.freedesktop.portal.Request", "Response");
    DBusMessageIter it, results, entry, variant, uris;
    dbus_message_iter_init_append(signal, &it);
    dbus_message_iter_append_basic(&it, DBUS_TYPE_UINT32, &response_);
    // The dictionary is opened and closed even for a refusal, when it stays empty, so the signal
    // has the same signature either way.
    dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "{sv}", &results);
    if (response_ == 0) {
      const char* key = "uris";
      const char* uri = uri_.c_str();
      dbus_message_iter_open_container(&results, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
      dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
      dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "as", &variant);
      dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "s", &uris);
      dbus_message_iter_append_basic(&uris, DBUS_TYPE_STRING, &uri);
      dbus_message_iter_close_container(&variant, &uris);
      dbus_message_iter_close_container(&entry, &variant);
      dbus_message_iter_close_container(&results, &entry);
    }
    dbus_message_iter_close_container(&it, &results);
    dbus_connection_send(bus_, signal, nullptr);
    // Sending only queues; the flush pushes out the reply and the signal, in that order.
    dbus_connection_flush(bus_);
    dbus_message_unref(signal);
  }

  DBusConnection* bus_ = nullptr;
  dbus_uint32_t response_;
  std::string uri_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  // Guards `seen_` alone; `bus_` is kept in order by the thread's start and join.
  std::mutex mutex_;
  Seen seen_;
};

// Member order counts: the bus puts its files in the directory of `desktop`, so it is built after
// it and torn down before it.
class Portal : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenPanel::setResponder(nullptr);
    ASSERT_FALSE(bus.address.empty()) << "no dbus-daemon";
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str(), 1);  // restored by `desktop`
    // A chooser program the portal must come before.
    desktop.install("zenity", "echo /tmp/zenity.wav");
  }
  // `begin` returns before the answer, which arrives through the main queue, so the queue is
  // drained until the callback has run. The panel is a member so that tests can read its URL
  // afterwards.
  std::optional<OpenPanel::Response> choose() {
    panel = OpenPanel::openPanel();
    panel->setAllowedContentTypes({ContentType::audio()});
    panel->setMessage("Escolha a gravação");
    panel->setPrompt("Usar");
    std::optional<OpenPanel::Response> response;
    panel->begin([&](OpenPanel::Response r) { response = r; });
    vorlano::test::drainUntil([&] { return response.has_value(); }, [] { platformDrainMainQueue(); });
    return response;
  }

  vorlano::test::FakeChoosers desktop;
  SessionBus bus{desktop.dir};
  std::shared_ptr<OpenPanel> panel;
};

// The escaped `%20` must come back as a space, and the path differs from the installed chooser's,
// which shows who answered.
TEST_F(Portal, ThePortalsChoiceIsThePanelsAnswer) {
  FakePortal portal(bus.address, 0, "file:///tmp/do%20portal.wav");
  ASSERT_TRUE(portal.ready);
  ASSERT_EQ(choose(), OpenPanel::Response::OK);
  EXPECT_EQ(panel->URL(), "/tmp/do portal.wav");
  const Seen seen = portal.seen();
  EXPECT_EQ(seen.title, "Escolha a gravação");
  EXPECT_EQ(seen.acceptLabel, "Usar");
  EXPECT_FALSE(seen.modal);
  EXPECT_FALSE(seen.token.empty());
  EXPECT_NE(std::find(seen.patterns.begin(), seen.patterns.end(), "*.flac"), seen.patterns.end());
}

// The installed chooser would give OK, so Cancel also shows that a portal's refusal or unusable
// file does not fall through to it.
TEST_F(Portal, ACancelOrAFileOfAnotherMachineIsACancel) {
  for (const auto& [response, uri] : std::vector<std::pair<dbus_uint32_t, std::string>>{
           {1, ""}, {2, ""}, {0, "file://elsewhere.example/tmp/a.wav"}, {0, "https://example.com/a.wav"}}) {
    SCOPED_TRACE(uri);
    FakePortal portal(bus.address, response, uri);
    ASSERT_TRUE(portal.ready);
    EXPECT_EQ(choose(), OpenPanel::Response::Cancel);
  }
}

// No portal is created and the bus can start none, so the answer can come only from the installed
// script.
TEST_F(Portal, ABusWithoutAPortalLeavesItToTheChooserPrograms) {
  ASSERT_EQ(choose(), OpenPanel::Response::OK);
  EXPECT_EQ(panel->URL(), "/tmp/zenity.wav");
}

}  // namespace
}  // namespace ui::test
