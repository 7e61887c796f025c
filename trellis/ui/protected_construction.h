#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace trellis {

// Makes a T whose constructors are protected. The window framework's classes are built in two
// steps: the constructor, then a second step in create<T>() that runs the subclass's hooks and
// needs the whole object; keeping the constructors protected leaves create<T>() the only way in,
// so no object misses its second step.
template <typename T, typename... Args>
std::unique_ptr<T> constructProtected(Args&&... args) {
  static_assert(!std::is_constructible_v<T, Args&&...>,
                "make the constructor protected: objects of this family are built by create<T>()");
  struct Constructed final : T {
    explicit Constructed(Args&&... forwarded) : T(std::forward<Args>(forwarded)...) {}
  };
  return std::make_unique<Constructed>(std::forward<Args>(args)...);
}

}  // namespace trellis
