#include "platform/x11/window_list.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_properties.h"

namespace platform {
namespace {

constexpr int kLayerBelow = -1;
constexpr int kLayerAbove = 3;
constexpr int kLayerDock = 20;

bool contains(const std::vector<uint32_t>& items, uint32_t item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

// One property read sent at once and answered later, so that many go out in one round trip.
class PropertyRequest {
 public:
  // Sends the request without waiting; the cookie is what later matches the reply to it.
  PropertyRequest(xcb_connection_t* connection,
                  xcb_window_t window,
                  xcb_atom_t property,
                  xcb_atom_t type)
      : connection_(connection),
        type_(type),
        cookie_(xcb_get_property(connection, 0, window, property, type, 0, kMaxItems)) {}
  // The source gives up its connection, so its destructor can't discard the reply that the new
  // owner is still going to read. Storing requests in vectors depends on this.
  PropertyRequest(PropertyRequest&& other) noexcept
      : connection_(other.connection_), type_(other.type_), cookie_(other.cookie_) {
    other.connection_ = nullptr;
  }
  PropertyRequest(const PropertyRequest&) = delete;
  PropertyRequest& operator=(const PropertyRequest&) = delete;
  PropertyRequest& operator=(PropertyRequest&&) = delete;
  // An answer never read is still collected, so that none is left waiting on the connection.
  ~PropertyRequest() {
    if (connection_) {
      xcb_discard_reply(connection_, cookie_.sequence);
    }
  }

  // 32-bit items of the asked type; empty when absent, of another type, or the window is gone.
  std::vector<uint32_t> items() {
    std::vector<uint32_t> values;
    xcb_get_property_reply_t* reply = take();
    if (reply && reply->type == type_ && reply->format == 32) {
      const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
      // The length is in bytes: four frame extents arrive as 16 bytes and give 4 items.
      values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    free(reply);
    return values;
  }

  // 8-bit text; `encoding` (when given) receives its type, XCB_ATOM_NONE when there is none.
  std::string text(xcb_atom_t* encoding) {
    std::string value;
    xcb_get_property_reply_t* reply = take();
    // Unlike items(), this doesn't compare with the asked type, so a title can be requested as any
    // type and the caller decides how to decode it. An absent property comes back with type NONE.
    const bool present = reply && reply->type != XCB_ATOM_NONE && reply->format == 8;
    if (present) {
      value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                   static_cast<size_t>(xcb_get_property_value_length(reply)));
    }
    // Written even when there is no text, so one variable can serve several reads without keeping
    // an old value.
    if (encoding) {
      *encoding = present ? reply->type : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    }
    free(reply);
    return value;
  }

 private:
  // The protocol counts this limit in 32-bit units for every format: 65536 units are 262144 bytes.
  // A longer value is cut off there.
  static constexpr uint32_t kMaxItems = 1 << 16;

  // Claims the reply at most once. Clearing the connection first makes a second read come back
  // empty and keeps the destructor from discarding a reply already consumed. The caller frees the
  // result, which may be null.
  xcb_get_property_reply_t* take() {
    xcb_connection_t* connection = connection_;
    connection_ = nullptr;
    return connection ? xcb_get_property_reply(connection, cookie_, nullptr) : nullptr;
  }

  xcb_connection_t* connection_;
  xcb_atom_t type_;
  xcb_get_property_cookie_t cookie_;
};

// The atoms of a listing.
struct ListAtoms {
  explicit ListAtoms(X11Connection& connection)
      : stacking(atom(connection, "_NET_CLIENT_LIST_STACKING")),
        supported(atom(connection, "_NET_SUPPORTED")),
        frame_extents(atom(connection, "_NET_FRAME_EXTENTS")),
        state(atom(connection, "_NET_WM_STATE")),
        type(atom(connection, "_NET_WM_WINDOW_TYPE")),
        hidden(atom(connection, "_NET_WM_STATE_HIDDEN")),
        above(atom(connection, "_NET_WM_STATE_ABOVE")),
        below(atom(connection, "_NET_WM_STATE_BELOW")),
        desktop_type(atom(connection, "_NET_WM_WINDOW_TYPE_DESKTOP")),
        dock_type(atom(connection, "_NET_WM_WINDOW_TYPE_DOCK")) {}

  static xcb_atom_t atom(X11Connection& connection, const char* name) {
    return static_cast<xcb_atom_t>(connection.atom(name));
  }

  xcb_atom_t stacking, supported, frame_extents, state, type, hidden, above, below, desktop_type,
      dock_type;
};

// What decides whether a window is listed and where it lies, asked for at once.
struct Candidate {
  Candidate(xcb_connection_t* reader,
            xcb_window_t window,
            xcb_window_t root,
            const ListAtoms& atoms)
      : window(window),
        attributes(xcb_get_window_attributes(reader, window)),
        geometry(xcb_get_geometry(reader, window)),
        origin(xcb_translate_coordinates(reader, window, root, 0, 0)),
        extents(reader, window, atoms.frame_extents, XCB_ATOM_CARDINAL),
        state(reader, window, atoms.state, XCB_ATOM_ATOM),
        types(reader, window, atoms.type, XCB_ATOM_ATOM) {}

  // Answers that will not be read are still collected.
  void discard(xcb_connection_t* reader) const {
    xcb_discard_reply(reader, attributes.sequence);
    xcb_discard_reply(reader, geometry.sequence);
    xcb_discard_reply(reader, origin.sequence);
  }

  xcb_window_t window;
  xcb_get_window_attributes_cookie_t attributes;
  xcb_get_geometry_cookie_t geometry;
  xcb_translate_coordinates_cookie_t origin;
  PropertyRequest extents;
  PropertyRequest state;
  PropertyRequest types;
};

// Asks for the places of the windows of a stacking list (bottom to top), front to back.
void askPlaces(xcb_connection_t* reader,
               const std::vector<uint32_t>& stacking,
               xcb_window_t root,
               const ListAtoms& atoms,
               std::vector<Candidate>& candidates) {
  candidates.reserve(stacking.size());
  for (auto it = stacking.rbegin(); it != stacking.rend(); ++it) {
    candidates.emplace_back(reader, *it, root, atoms);
  }
}

// `remembered`, when given, holds the stacking list of the last listing and is given this one's.
std::optional<std::vector<WindowRecord>> listWindows(X11Connection& connection,
                                                     std::optional<RootPoint> under,
                                                     std::vector<uint32_t>* remembered) {
  xcb_connection_t* reader = connection.readerConnection();
  if (!reader) {
    return std::nullopt;
  }
  const xcb_window_t root = static_cast<xcb_window_t>(connection.rootWindow());
  const auto atom = [&](const char* name) {
    return static_cast<xcb_atom_t>(connection.atom(name));
  };
  const ListAtoms atoms(connection);

  // One round trip for the list, one for every window's place, one for the details of the
  // windows that are kept: Xlib would wait for each of these answers on its own. The places of
  // the windows listed last time go out with the list, and serve when it has not changed.
  PropertyRequest supported(reader, root, atoms.supported, XCB_ATOM_ATOM);
  PropertyRequest stacking_request(reader, root, atoms.stacking, XCB_ATOM_WINDOW);
  std::vector<Candidate> candidates;
  if (remembered) {
    askPlaces(reader, *remembered, root, atoms, candidates);
  }
  const bool listed = contains(supported.items(), atoms.stacking);
  const std::vector<uint32_t> stacking =
      listed ? stacking_request.items() : std::vector<uint32_t>();
  if (!remembered || stacking != *remembered) {
    for (const Candidate& guessed : candidates) {
      guessed.discard(reader);
    }
    candidates.clear();
    if (remembered) {
      *remembered = stacking;
    }
    if (!listed) {
      return std::nullopt;
    }
    askPlaces(reader, stacking, root, atoms, candidates);
  } else if (!listed) {
    return std::nullopt;
  }

  struct Kept {
    WindowRecord record;
    PropertyRequest owner;
    PropertyRequest pid;
    PropertyRequest name;
    PropertyRequest legacy_name;
    PropertyRequest opacity;
  };
  std::vector<Kept> kept;
  for (Candidate& candidate : candidates) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(reader, candidate.attributes, nullptr);
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(reader, candidate.geometry, nullptr);
    xcb_translate_coordinates_reply_t* origin =
        xcb_translate_coordinates_reply(reader, candidate.origin, nullptr);
    const bool viewable =
        attributes && geometry && origin && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    WindowRecord record;
    if (viewable) {
      record.window = candidate.window;
      record.x = origin->dst_x;
      record.y = origin->dst_y;
      record.width = geometry->width;
      record.height = geometry->height;
    }
    free(attributes);
    free(geometry);
    free(origin);
    const std::vector<uint32_t> extents = candidate.extents.items();
    const std::vector<uint32_t> state = candidate.state.items();
    const std::vector<uint32_t> types = candidate.types.items();
    if (!viewable || contains(state, atoms.hidden) || contains(types, atoms.desktop_type)) {
      continue;
    }
    if (extents.size() == 4) {
      const int left = static_cast<int>(extents[0]);
      const int right = static_cast<int>(extents[1]);
      const int top = static_cast<int>(extents[2]);
      const int bottom = static_cast<int>(extents[3]);
      record.x -= left;
      record.y -= top;
      record.width += left + right;
      record.height += top + bottom;
    }
    if (under && (under->x < record.x || under->y < record.y ||
                  under->x >= record.x + record.width || under->y >= record.y + record.height)) {
      continue;
    }
    if (contains(types, atoms.dock_type)) {
      record.layer = kLayerDock;
    } else if (contains(state, atoms.above)) {
      record.layer = kLayerAbove;
    } else if (contains(state, atoms.below)) {
      record.layer = kLayerBelow;
    }
    const xcb_window_t window = candidate.window;
    kept.push_back(
        {std::move(record), PropertyRequest(reader, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING),
         PropertyRequest(reader, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL),
         PropertyRequest(reader, window, atom("_NET_WM_NAME"), XCB_ATOM_ANY),
         PropertyRequest(reader, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY),
         PropertyRequest(reader, window, atom("_NET_WM_WINDOW_OPACITY"), XCB_ATOM_CARDINAL)});
  }

  std::vector<WindowRecord> windows;
  windows.reserve(kept.size());
  const xcb_atom_t utf8 = atom("UTF8_STRING");
  for (Kept& window : kept) {
    WindowRecord& record = window.record;
    // WM_CLASS holds the instance name and the class name, each ended by a NUL.
    const std::string names = window.owner.text(nullptr);
    const auto end_of_instance = names.find('\0');
    if (end_of_instance != std::string::npos) {
      const std::string rest = names.substr(end_of_instance + 1);
      record.owner_name = rest.substr(0, rest.find('\0'));
    }
    const std::vector<uint32_t> pid = window.pid.items();
    record.owner_pid = pid.empty() ? 0 : static_cast<int64_t>(pid.front());
    bool named = false;
    xcb_atom_t encoding = XCB_ATOM_NONE;
    std::string title = window.name.text(&encoding);
    named = encoding != XCB_ATOM_NONE;
    std::string legacy = window.legacy_name.text(&encoding);
    if (!named && encoding != XCB_ATOM_NONE) {
      title = encoding == utf8 ? legacy : latin1ToUtf8(legacy);
    }
    record.title = std::move(title);
    const std::vector<uint32_t> opacity = window.opacity.items();
    if (!opacity.empty()) {
      record.opacity = static_cast<double>(opacity.front()) /
                       static_cast<double>(std::numeric_limits<uint32_t>::max());
    }
    windows.push_back(std::move(record));
  }
  return windows;
}

}  // namespace

std::optional<std::vector<WindowRecord>> listOnScreenWindows(X11Connection& connection,
                                                             std::optional<RootPoint> under) {
  return listWindows(connection, under, nullptr);
}

OnScreenWindowLister::OnScreenWindowLister(X11Connection& connection) : connection_(connection) {}

std::optional<std::vector<WindowRecord>> OnScreenWindowLister::list(
    std::optional<RootPoint> under) {
  return listWindows(connection_, under, &last_stacking_);
}

namespace {

// Direct children only; empty when the query fails or there are none. The array belongs to Xlib's
// allocator, so it is copied and released with XFree.
std::vector<Window> childrenOf(Display* display, Window window) {
  Window root = None;
  Window parent = None;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> list;
  if (XQueryTree(display, window, &root, &parent, &children, &count) && children) {
    list.assign(children, children + count);
  }
  if (children) {
    XFree(children);
  }
  return list;
}

}  // namespace

// Looks at the root's children and at their children, no deeper, and stops at the first match.
// Windows can vanish between the tree query and the property read, so the error trap is set up
// before the walk and spans all of it.
bool hasWindowOfProcess(X11Connection& connection, int64_t pid) {
  Display* display = connection.display();
  X11ErrorTrap trap(display, X11ErrorTrap::Requests::kRepliesOnly);
  const Atom pid_atom = connection.atom("_NET_WM_PID");
  const auto owned = [&](Window window) {
    const auto pids = readLongProperty(display, window, pid_atom, XA_CARDINAL);
    // A window without the property never matches, whatever pid is asked for.
    return !pids.empty() && static_cast<int64_t>(pids.front()) == pid;
  };
  for (const Window top : childrenOf(display, connection.rootWindow())) {
    if (owned(top)) {
      return true;
    }
    const auto framed = childrenOf(display, top);
    if (std::any_of(framed.begin(), framed.end(), owned)) {
      return true;
    }
  }
  return false;
}

}  // namespace platform
