#include "platform/ui/file_chooser.h"

#include <dbus/dbus.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/system/child_process.h"
#include "platform/ui/pasteboard.h"

namespace ui {

namespace {

namespace sys = vorlano::platform;
using Kind = FileChooserAnswer::Kind;

constexpr size_t kMaxOutput = 64 * 1024;
constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";
// Long enough for the bus to start the portal on first use.
constexpr int kCallTimeoutMs = 30000;

// ---- the portal ---------------------------------------------------------------------------------

// The session bus's address, without letting the library start a bus of its own (it would run
// dbus-launch inside the host's process).
std::optional<std::string> sessionBusAddress() {
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address != nullptr && *address != '\0')
    return std::string(address);
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    const std::string socket = std::string(runtime) + "/bus";
    struct stat st {};
    if (stat(socket.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return "unix:path=" + socket;
  }
  return std::nullopt;
}

struct Message {
  DBusMessage* m = nullptr;
  explicit Message(DBusMessage* message) : m(message) {}
  ~Message() {
    if (m != nullptr) dbus_message_unref(m);
  }
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;
};

void appendString(DBusMessageIter* it, const std::string& s) {
  const char* p = s.c_str();
  dbus_message_iter_append_basic(it, DBUS_TYPE_STRING, &p);
}

// One entry of an a{sv} with a basic value.
template <typename T>
void appendOption(DBusMessageIter* dict, const char* key, int type, const char* signature, T value) {
  DBusMessageIter entry, variant;
  dbus_message_iter_open_container(dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
  dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
  dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, signature, &variant);
  dbus_message_iter_append_basic(&variant, type, &value);
  dbus_message_iter_close_container(&entry, &variant);
  dbus_message_iter_close_container(dict, &entry);
}

// (sa(us)): a named filter of glob patterns.
void appendFilter(DBusMessageIter* it, const FileChooserRequest& r) {
  DBusMessageIter filter, patterns;
  dbus_message_iter_open_container(it, DBUS_TYPE_STRUCT, nullptr, &filter);
  appendString(&filter, r.filterName);
  dbus_message_iter_open_container(&filter, DBUS_TYPE_ARRAY, "(us)", &patterns);
  for (const auto& p : r.patterns) {
    DBusMessageIter pattern;
    dbus_message_iter_open_container(&patterns, DBUS_TYPE_STRUCT, nullptr, &pattern);
    const dbus_uint32_t glob = 0;
    dbus_message_iter_append_basic(&pattern, DBUS_TYPE_UINT32, &glob);
    appendString(&pattern, p);
    dbus_message_iter_close_container(&patterns, &pattern);
  }
  dbus_message_iter_close_container(&filter, &patterns);
  dbus_message_iter_close_container(it, &filter);
}

DBusMessage* openFileCall(const FileChooserRequest& r, const std::string& token) {
  DBusMessage* call = dbus_message_new_method_call(kPortalName, kPortalPath, "org.freedesktop.portal.FileChooser",
                                                   "OpenFile");
  if (call == nullptr) return nullptr;
  DBusMessageIter args, options;
  dbus_message_iter_init_append(call, &args);
  appendString(&args, "");  // no parent window the portal could use
  appendString(&args, r.title);
  dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &options);
  appendOption(&options, "handle_token", DBUS_TYPE_STRING, "s", token.c_str());
  if (!r.acceptLabel.empty()) appendOption(&options, "accept_label", DBUS_TYPE_STRING, "s", r.acceptLabel.c_str());
  appendOption(&options, "modal", DBUS_TYPE_BOOLEAN, "b", dbus_bool_t(false));
  appendOption(&options, "multiple", DBUS_TYPE_BOOLEAN, "b", dbus_bool_t(false));
  if (!r.patterns.empty()) {
    DBusMessageIter entry, variant, filters;
    const char* key = "filters";
    dbus_message_iter_open_container(&options, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
    dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
    dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "a(sa(us))", &variant);
    dbus_message_iter_open_container(&variant, DBUS_TYPE_ARRAY, "(sa(us))", &filters);
    appendFilter(&filters, r);
    dbus_message_iter_close_container(&variant, &filters);
    dbus_message_iter_close_container(&entry, &variant);
    dbus_message_iter_close_container(&options, &entry);
  }
  dbus_message_iter_close_container(&args, &options);
  return call;
}

// The first local file among the "uris" of a Response's results, or nothing.
std::optional<std::string> chosenPath(DBusMessageIter* results) {
  if (dbus_message_iter_get_arg_type(results) != DBUS_TYPE_ARRAY) return std::nullopt;
  DBusMessageIter dict;
  for (dbus_message_iter_recurse(results, &dict); dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY;
       dbus_message_iter_next(&dict)) {
    DBusMessageIter entry, variant, uris;
    dbus_message_iter_recurse(&dict, &entry);
    if (dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
    const char* key = nullptr;
    dbus_message_iter_get_basic(&entry, &key);
    if (std::string_view(key) != "uris" || !dbus_message_iter_next(&entry)) continue;
    dbus_message_iter_recurse(&entry, &variant);
    if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_ARRAY) continue;
    for (dbus_message_iter_recurse(&variant, &uris); dbus_message_iter_get_arg_type(&uris) == DBUS_TYPE_STRING;
         dbus_message_iter_next(&uris)) {
      const char* uri = nullptr;
      dbus_message_iter_get_basic(&uris, &uri);
      if (auto path = localPathOfFileURI(uri)) return path;
    }
  }
  return std::nullopt;
}

// The request's object path as the portal builds it from our unique name and token.
std::string requestPath(const char* uniqueName, const std::string& token) {
  std::string sender = uniqueName[0] == ':' ? uniqueName + 1 : uniqueName;
  for (char& c : sender)
    if (c == '.') c = '_';
  return std::string(kPortalPath) + "/request/" + sender + "/" + token;
}

void watchResponse(DBusConnection* bus, const std::string& path) {
  const std::string rule = "type='signal',interface='" + std::string(kRequestInterface) +
                           "',member='Response',path='" + path + "'";
  dbus_bus_add_match(bus, rule.c_str(), nullptr);  // no reply awaited
}

// Nothing when no portal answers (then another chooser is tried).
std::optional<FileChooserAnswer> portalChoose(const FileChooserRequest& r, FileChooserStop& stop) {
  const auto address = sessionBusAddress();
  if (!address) return std::nullopt;
  dbus_threads_init_default();
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_connection_open_private(address->c_str(), &error);
  if (bus == nullptr) {
    dbus_error_free(&error);
    return std::nullopt;
  }
  dbus_connection_set_exit_on_disconnect(bus, false);
  std::optional<FileChooserAnswer> answer;
  if (dbus_bus_register(bus, &error)) {
    static std::atomic<unsigned> serial{0};
    const std::string token = "vorlano" + std::to_string(getpid()) + "_" + std::to_string(++serial);
    std::string handle = requestPath(dbus_bus_get_unique_name(bus), token);
    // Watched before the call, so that a quick answer is not missed.
    watchResponse(bus, handle);
    Message call(openFileCall(r, token));
    Message reply(call.m != nullptr
                      ? dbus_connection_send_with_reply_and_block(bus, call.m, kCallTimeoutMs, &error)
                      : nullptr);
    const char* returned = nullptr;
    if (reply.m != nullptr &&
        dbus_message_get_args(reply.m, &error, DBUS_TYPE_OBJECT_PATH, &returned, DBUS_TYPE_INVALID)) {
      if (handle != returned) {  // portals before version 0.9 made their own path
        handle = returned;
        watchResponse(bus, handle);
      }
      // The answer may already be waiting: it can come in with the call's reply.
      for (bool first = true; !answer && !stop.requested.load(); first = false) {
        if (!first && !dbus_connection_read_write(bus, 200)) {
          answer = FileChooserAnswer{Kind::Cancelled, {}};  // the bus went away under the dialog
          break;
        }
        while (DBusMessage* raw = dbus_connection_pop_message(bus)) {
          Message m(raw);
          if (answer || !dbus_message_is_signal(m.m, kRequestInterface, "Response") ||
              handle != dbus_message_get_path(m.m)) {
            continue;
          }
          DBusMessageIter it;
          dbus_uint32_t response = 2;
          if (dbus_message_iter_init(m.m, &it) && dbus_message_iter_get_arg_type(&it) == DBUS_TYPE_UINT32) {
            dbus_message_iter_get_basic(&it, &response);
            dbus_message_iter_next(&it);
          }
          const auto path = response == 0 ? chosenPath(&it) : std::nullopt;
          answer = path ? FileChooserAnswer{Kind::Chosen, *path} : FileChooserAnswer{Kind::Cancelled, {}};
        }
      }
      if (!answer) {  // stopped: take the dialog away
        Message close(dbus_message_new_method_call(kPortalName, handle.c_str(), kRequestInterface, "Close"));
        if (close.m != nullptr) {
          dbus_message_set_no_reply(close.m, true);
          dbus_connection_send(bus, close.m, nullptr);
          dbus_connection_flush(bus);
        }
        answer = FileChooserAnswer{Kind::Cancelled, {}};
      }
    }
  }
  dbus_error_free(&error);
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  return answer;
}

// ---- the dialog programs ------------------------------------------------------------------------

std::string joined(const std::vector<std::string>& parts) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : " ") + p;
  return out;
}

// Nothing when the program is missing or could not show its dialog (no display, say).
std::optional<FileChooserAnswer> programChoose(const std::vector<std::string>& argv, FileChooserStop& stop) {
  if (!sys::isOnPath(argv[0])) return std::nullopt;
  sys::ChildProcess child = sys::startChild(argv);
  if (child.pid < 0) return std::nullopt;
  stop.child.store(child.pid);
  if (stop.requested.load()) kill(child.pid, SIGTERM);  // stopped while it started
  const sys::ChildResult result = sys::finishChild(child, kMaxOutput);
  stop.child.store(-1);
  if (stop.requested.load()) return FileChooserAnswer{Kind::Cancelled, {}};
  if (result.status == 1) return FileChooserAnswer{Kind::Cancelled, {}};
  // No status at all: killed, or reaped by a host that ignores SIGCHLD; what it printed tells.
  if (result.status && *result.status != 0) return std::nullopt;
  std::string path = result.output.substr(0, result.output.find('\n'));
  if (path.empty()) return FileChooserAnswer{Kind::Cancelled, {}};
  return FileChooserAnswer{Kind::Chosen, std::move(path)};
}

std::vector<std::string> zenityCommand(const FileChooserRequest& r) {
  std::vector<std::string> argv = {"zenity", "--file-selection", "--title=" + r.title};
  if (!r.patterns.empty()) argv.push_back("--file-filter=" + r.filterName + " | " + joined(r.patterns));
  return argv;
}

std::vector<std::string> kdialogCommand(const FileChooserRequest& r) {
  const char* home = std::getenv("HOME");
  std::vector<std::string> argv = {"kdialog", "--title", r.title, "--getopenfilename",
                                   home != nullptr && *home == '/' ? home : "/"};
  if (!r.patterns.empty()) argv.push_back(joined(r.patterns) + "|" + r.filterName);
  return argv;
}

}  // namespace

FileChooserAnswer runFileChooser(const FileChooserRequest& request, FileChooserStop& stop) {
  if (auto a = portalChoose(request, stop)) return *a;
  if (stop.requested.load()) return {Kind::Cancelled, {}};
  if (auto a = programChoose(zenityCommand(request), stop)) return *a;
  if (stop.requested.load()) return {Kind::Cancelled, {}};
  if (auto a = programChoose(kdialogCommand(request), stop)) return *a;
  return {Kind::Unavailable, {}};
}

}  // namespace ui
