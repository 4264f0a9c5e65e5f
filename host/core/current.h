// "The current X": an object registers itself for its lifetime, and the most recently
// registered one still alive is current (a stack: when it goes, the one before is current
// again, also when objects end out of order). Asking when none is current is a programming
// error and throws std::logic_error naming the type; there is never a fallback. Header-only
// and free of other host parts, so host/dos and host/text use it without host_core.
// Single-threaded, like the rest of the host.
#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace host {

template <class T>
class CurrentRegistration {
 public:
  // Makes `instance` current until this registration ends. A member of T that holds it
  // ends with T's members, so T is current until its destructor body has run.
  explicit CurrentRegistration(T& instance) : instance_(&instance), below_(top_) { top_ = this; }
  ~CurrentRegistration() {
    for (CurrentRegistration** link = &top_; *link != nullptr; link = &(*link)->below_) {
      if (*link == this) {
        *link = below_;
        break;
      }
    }
  }
  CurrentRegistration(const CurrentRegistration&) = delete;
  CurrentRegistration& operator=(const CurrentRegistration&) = delete;

  // The current instance; std::logic_error when there is none.
  static T& current() {
    if (top_ == nullptr)
      throw std::logic_error("no " + typeName() +
                             " is current: make one first (it is current for its lifetime)");
    return *top_->instance_;
  }
  static T* currentOrNull() { return top_ != nullptr ? top_->instance_ : nullptr; }

 private:
  static std::string typeName() {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
  }

  T* instance_;
  CurrentRegistration* below_;
  static inline CurrentRegistration* top_ = nullptr;
};

}  // namespace host
