// A sorted array of owned objects, the container behind the pick lists' items. It keeps its
// items in isLessThan order (an item equal in order to others goes after them) and owns
// them: clearing or destroying the array deletes them, the last one first. Items are read by
// index from 0; an index past the end reads as null, so a reader holding an old count never
// reaches an item that is gone.
//
// T needs `bool isLessThan(const T&) const` and a virtual destructor when the array holds
// derived objects.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace winlib {

template <class T>
class SortedArray {
 public:
  // The room reserved at the start; the array grows as needed.
  explicit SortedArray(std::size_t initialRoom = 0) { items_.reserve(initialRoom); }
  ~SortedArray() { clear(); }
  SortedArray(const SortedArray&) = delete;
  SortedArray& operator=(const SortedArray&) = delete;

  // Takes the item and returns the index it went to; a null item is not taken.
  std::optional<std::size_t> insert(std::unique_ptr<T> item) {
    if (item == nullptr) return std::nullopt;
    const auto at = std::upper_bound(
        items_.begin(), items_.end(), item,
        [](const std::unique_ptr<T>& a, const std::unique_ptr<T>& b) { return a->isLessThan(*b); });
    const auto index = static_cast<std::size_t>(at - items_.begin());
    items_.insert(at, std::move(item));
    return index;
  }

  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  // The item at the index, still owned by the array; null past the end.
  T* at(std::size_t index) const { return index < items_.size() ? items_[index].get() : nullptr; }

  // The index of this very object (by identity, not by order).
  std::optional<std::size_t> indexOf(const T* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i].get() == item) return i;
    return std::nullopt;
  }

  // Deletes every item, starting from the last.
  void clear() {
    while (!items_.empty()) items_.pop_back();
  }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace winlib
