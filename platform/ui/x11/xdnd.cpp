#include "platform/ui/x11/xdnd.h"

#include "platform/ui/window.h"

// After the project's headers: Xlib's macros (None, Bool, Status…) would break them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace ui::x11 {

namespace {

// A reply larger than this is no file list a person dragged; it is refused unread.
constexpr long kMaxListWords = 1 << 20;

}  // namespace

XdndTarget::XdndTarget(Display* display, unsigned long window, ui::Window* target)
    : display_(display), window_(window), target_(target) {
  const char* names[] = {"XdndAware",     "XdndEnter",       "XdndPosition",     "XdndStatus",
                         "XdndLeave",     "XdndDrop",        "XdndFinished",     "XdndSelection",
                         "XdndTypeList",  "XdndActionCopy",  "text/uri-list",    "VORLANO_XDND_DATA"};
  Atom got[12] = {};
  XInternAtoms(display_, const_cast<char**>(names), 12, False, got);
  atoms_ = {got[0], got[1], got[2], got[3], got[4], got[5], got[6], got[7], got[8], got[9], got[10], got[11]};
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(display_, window_, &attributes) != 0) root_ = attributes.root;
  const Atom version = kVersion;
  XChangeProperty(display_, window_, atoms_.aware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&version), 1);
  XFlush(display_);
}

XdndTarget::~XdndTarget() {
  if (entered_ && target_ != nullptr) target_->dragLeave();
}

void XdndTarget::setTarget(ui::Window* target) {
  if (target == target_) return;
  if (entered_ && target_ != nullptr) target_->dragLeave();
  entered_ = false;
  target_ = target;
}

bool XdndTarget::handleEvent(const XEvent& e) {
  if (e.type == SelectionNotify) {
    if (e.xselection.requestor != window_ || e.xselection.selection != atoms_.selection) return false;
    onSelection(e);
    return true;
  }
  // A source that found this window through an XdndProxy names the proxied window in the
  // message, so the message type alone says whether it is ours.
  if (e.type != ClientMessage || e.xclient.format != 32) return false;
  const Atom type = e.xclient.message_type;
  if (type == atoms_.enter) {
    onEnter(e);
  } else if (type == atoms_.position) {
    onPosition(e);
  } else if (type == atoms_.leave) {
    onLeave(e);
  } else if (type == atoms_.drop) {
    onDrop(e);
  } else {
    return false;
  }
  return true;
}

void XdndTarget::onEnter(const XEvent& e) {
  const long* l = e.xclient.data.l;
  if (source_ != 0) {  // a source that vanished without a leave
    if (entered_ && target_ != nullptr) target_->dragLeave();
    reset();
  }
  const int version = int((static_cast<unsigned long>(l[1]) >> 24) & 0xFF);
  if (version < 3) return;  // older sources send positions without the time a request needs
  source_ = static_cast<unsigned long>(l[0]);
  std::vector<Atom> types;
  if ((l[1] & 1) != 0) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    if (XGetWindowProperty(display_, source_, atoms_.typeList, 0, 1024, False, XA_ATOM, &actual, &format, &count,
                           &after, &bytes) == Success &&
        actual == XA_ATOM && format == 32 && bytes != nullptr) {
      const auto* atoms = reinterpret_cast<const Atom*>(bytes);  // format 32 comes as longs
      types.assign(atoms, atoms + count);
    }
    if (bytes != nullptr) XFree(bytes);
  } else {
    for (int i = 2; i <= 4; ++i)
      if (l[i] != 0) types.push_back(static_cast<Atom>(l[i]));
  }
  for (Atom t : types) offersURIList_ = offersURIList_ || t == atoms_.uriList;
}

void XdndTarget::onPosition(const XEvent& e) {
  const long* l = e.xclient.data.l;
  if (source_ == 0 || static_cast<unsigned long>(l[0]) != source_) return;
  const auto xy = static_cast<unsigned long>(l[2]);
  position_ = pointOf(int((xy >> 16) & 0xFFFF), int(xy & 0xFFFF));
  statusOwed_ = true;
  if (!offersURIList_ || target_ == nullptr) {
    answerPosition();
    return;
  }
  if (data_ == Data::Absent) requestData(static_cast<unsigned long>(l[3]));
  if (data_ == Data::Ready) answerPosition();
  // else: answered when the list arrives, so the source learns the real answer.
}

void XdndTarget::onLeave(const XEvent& e) {
  if (source_ == 0 || static_cast<unsigned long>(e.xclient.data.l[0]) != source_) return;
  if (entered_ && target_ != nullptr) target_->dragLeave();
  reset();
}

void XdndTarget::onDrop(const XEvent& e) {
  const long* l = e.xclient.data.l;
  if (source_ == 0 || static_cast<unsigned long>(l[0]) != source_) return;
  dropOwed_ = true;
  statusOwed_ = false;  // a drop replaces the answer to a position still waiting for the list
  if (offersURIList_ && target_ != nullptr && data_ == Data::Absent) requestData(static_cast<unsigned long>(l[2]));
  if (data_ != Data::Requested) finishDrop();
}

void XdndTarget::onSelection(const XEvent& e) {
  if (data_ != Data::Requested) return;  // a late answer for a drag that is over
  data_ = Data::Ready;
  if (e.xselection.property == atoms_.property) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    if (XGetWindowProperty(display_, window_, atoms_.property, 0, kMaxListWords, True, AnyPropertyType, &actual,
                           &format, &count, &after, &bytes) == Success &&
        format == 8 && after == 0 && bytes != nullptr) {
      pasteboard_.fileURLs = localPathsOfURIList({reinterpret_cast<const char*>(bytes), count});
    }
    if (bytes != nullptr) XFree(bytes);
  }
  if (dropOwed_) {
    finishDrop();
  } else if (statusOwed_) {
    answerPosition();
  }
}

void XdndTarget::requestData(unsigned long time) {
  data_ = Data::Requested;
  XConvertSelection(display_, atoms_.selection, atoms_.uriList, atoms_.property, window_, time);
  XFlush(display_);
}

void XdndTarget::answerPosition() {
  statusOwed_ = false;
  bool accept = false;
  if (target_ != nullptr && data_ == Data::Ready) {
    const DragOperation op = entered_ ? target_->dragMove(position_) : target_->dragEnter(position_, pasteboard_);
    entered_ = true;
    accept = op == DragOperation::Copy;
  }
  sendStatus(accept);
}

void XdndTarget::finishDrop() {
  dropOwed_ = false;
  bool accepted = false;
  if (target_ != nullptr && data_ == Data::Ready) {
    if (!entered_) target_->dragEnter(position_, pasteboard_);
    entered_ = true;
    accepted = target_->dragDrop(position_);
    entered_ = false;  // the drop ended the window's session
  } else if (entered_ && target_ != nullptr) {
    target_->dragLeave();
    entered_ = false;
  }
  sendFinished(accepted);
  reset();
}

void XdndTarget::sendStatus(bool accept) {
  // Bit 1 asks for a position on every move: the view under the pointer decides, so there is no
  // rectangle inside which the answer stays the same.
  sendToSource(atoms_.status, (accept ? 1 : 0) | 2, 0);
}

void XdndTarget::sendFinished(bool accepted) { sendToSource(atoms_.finished, accepted ? 1 : 0, 0); }

void XdndTarget::sendToSource(unsigned long type, long l1, long l2) {
  XEvent reply{};
  reply.xclient.type = ClientMessage;
  reply.xclient.display = display_;
  reply.xclient.window = source_;
  reply.xclient.message_type = type;
  reply.xclient.format = 32;
  reply.xclient.data.l[0] = long(window_);
  reply.xclient.data.l[1] = l1;
  const bool accepted = (l1 & 1) != 0;
  if (type == atoms_.status) {
    reply.xclient.data.l[2] = l2;  // the empty rectangle: no quiet area
    reply.xclient.data.l[3] = 0;
    reply.xclient.data.l[4] = accepted ? long(atoms_.actionCopy) : 0;
  } else {
    reply.xclient.data.l[2] = accepted ? long(atoms_.actionCopy) : 0;
  }
  XSendEvent(display_, source_, False, NoEventMask, &reply);
  XFlush(display_);
}

Point XdndTarget::pointOf(int rootX, int rootY) const {
  int x = 0, y = 0;
  ::Window child = 0;
  if (root_ != 0) XTranslateCoordinates(display_, root_, window_, rootX, rootY, &x, &y, &child);
  const double scale = target_ != nullptr ? target_->backingScaleFactor() : 1.0;
  const Point topLeft{x / scale, y / scale};
  return target_ != nullptr ? target_->pointFromTopLeft(topLeft) : topLeft;
}

void XdndTarget::reset() {
  source_ = 0;
  offersURIList_ = false;
  data_ = Data::Absent;
  pasteboard_ = {};
  entered_ = false;
  statusOwed_ = false;
  dropOwed_ = false;
}

}  // namespace ui::x11
