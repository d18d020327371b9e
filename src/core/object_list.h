#pragma once
// Counted lists of parents, children and construction data.
//
// A list has a capacity and a count; a null list (no block) has neither. When a full list grows, a
// capacity of at most 30 doubles and one up to 1024 grows by 32, so short lists stay small; longer
// ones (a point shared by a great many objects) grow by half, so that building them stays linear.
// Lists are move-only values owned by their object; a list that cannot grow reports failure and is
// left as it was.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <span>
#include <utility>

#include "core/data_words.h"

namespace plinthora {

template <typename T>
class CountedList {
 public:
  static constexpr std::uint32_t kMaxCapacity = 0x7FFFFFFF;
  // Lists of up to this many entries live inside the handle: most objects have one or two parents,
  // children and words of data, and keeping them here spares an allocation and a cache miss.
  static constexpr std::uint32_t kInlineCapacity = 2;

  CountedList() = default;
  ~CountedList() { Release(); }
  CountedList(CountedList&& other) noexcept { TakeFrom(other); }
  CountedList& operator=(CountedList&& other) noexcept {
    if (this != &other) {
      Release();
      TakeFrom(other);
    }
    return *this;
  }
  CountedList(const CountedList&) = delete;
  CountedList& operator=(const CountedList&) = delete;

  // A list with room for `capacity` entries (at least 2) of which the first `count` are in use
  // and zero. Throws std::bad_alloc when memory is short, like every engine allocation.
  static CountedList Create(std::uint32_t capacity, std::uint32_t count) {
    CountedList list;
    capacity = std::clamp<std::uint32_t>(capacity, 2, kMaxCapacity);
    count = std::min(count, capacity);
    list.data_ = capacity <= kInlineCapacity ? list.inline_ : new T[capacity]();
    list.capacity_ = capacity;
    list.count_ = count;
    return list;
  }

  static CountedList FromSpan(std::span<const T> values) {
    if (values.empty()) return {};
    CountedList list = Create(static_cast<std::uint32_t>(values.size()), static_cast<std::uint32_t>(values.size()));
    std::copy(values.begin(), values.begin() + list.count_, list.data_);
    return list;
  }

  [[nodiscard]] CountedList Clone() const { return FromSpan(Entries()); }

  [[nodiscard]] bool IsNull() const { return data_ == nullptr; }
  [[nodiscard]] std::uint32_t Count() const { return count_; }
  [[nodiscard]] std::uint32_t Capacity() const { return capacity_; }
  [[nodiscard]] bool Empty() const { return count_ == 0; }

  // Entry i, or a zero value past the count.
  [[nodiscard]] T Entry(std::size_t i) const { return i < count_ ? data_[i] : T{}; }
  T& operator[](std::size_t i) { return data_[i]; }
  const T& operator[](std::size_t i) const { return data_[i]; }
  [[nodiscard]] T* Data() { return data_; }
  [[nodiscard]] std::span<T> Entries() { return {data_, count_}; }
  [[nodiscard]] std::span<const T> Entries() const { return {data_, count_}; }
  T* begin() { return data_; }
  T* end() { return data_ + count_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + count_; }

  // The capacity a full list of `capacity` grows to.
  [[nodiscard]] static constexpr std::uint32_t GrownCapacity(std::uint32_t capacity) {
    if (capacity <= 30) return capacity + capacity;
    if (capacity <= 1024) return capacity + 32;
    return capacity + capacity / 2;
  }

  // Appends, growing a full list; a null list starts with capacity 2. False when the list would
  // exceed the largest capacity (the list is unchanged).
  [[nodiscard]] bool Append(T value) {
    if (data_ == nullptr) {
      *this = Create(2, 0);
    } else if (count_ == capacity_) {
      std::uint32_t grown = GrownCapacity(capacity_);
      if (grown > kMaxCapacity) {
        if (capacity_ == kMaxCapacity) return false;
        grown = kMaxCapacity;
      }
      T* bigger = new T[grown]();
      std::copy(data_, data_ + count_, bigger);
      if (data_ != inline_) delete[] data_;
      data_ = bigger;
      capacity_ = grown;
    }
    data_[count_++] = value;
    return true;
  }

  // Removes entry i, either closing the gap (keeping order) or moving the last entry into it.
  void RemoveAt(std::size_t i, bool closeGap) {
    if (i >= count_) return;
    if (closeGap) {
      std::copy(data_ + i + 1, data_ + count_, data_ + i);
    } else {
      data_[i] = data_[count_ - 1];
    }
    data_[--count_] = T{};
  }

  // Removes the last entry equal to value (the most recently appended, so that taking objects away
  // in reverse order of their creation is quick); false when there is none.
  bool Remove(T value, bool closeGap) {
    for (std::uint32_t i = count_; i-- > 0;) {
      if (data_[i] == value) {
        RemoveAt(i, closeGap);
        return true;
      }
    }
    return false;
  }

  [[nodiscard]] int IndexOf(T value) const {
    for (std::uint32_t i = 0; i < count_; ++i)
      if (data_[i] == value) return static_cast<int>(i);
    return -1;
  }
  [[nodiscard]] bool Contains(T value) const { return IndexOf(value) >= 0; }

  void Truncate(std::uint32_t count) {
    while (count_ > count) data_[--count_] = T{};
  }

  void Free() { *this = CountedList{}; }

  // Equal entries in order; with allowReverse also in reverse order (reported through reversed).
  [[nodiscard]] static bool Equal(std::span<const T> a, std::span<const T> b, bool allowReverse,
                                  bool* reversed = nullptr) {
    if (reversed) *reversed = false;
    if (a.size() != b.size()) return false;
    if (std::equal(a.begin(), a.end(), b.begin())) return true;
    if (allowReverse && std::equal(a.begin(), a.end(), b.rbegin())) {
      if (reversed) *reversed = true;
      return true;
    }
    return false;
  }

 private:
  void Release() {
    if (data_ != nullptr && data_ != inline_) delete[] data_;
    data_ = nullptr;
    capacity_ = count_ = 0;
  }

  void TakeFrom(CountedList& other) {
    capacity_ = other.capacity_;
    count_ = other.count_;
    if (other.data_ == other.inline_) {
      std::copy(other.inline_, other.inline_ + kInlineCapacity, inline_);
      data_ = inline_;
    } else {
      data_ = other.data_;
    }
    other.data_ = nullptr;
    other.capacity_ = other.count_ = 0;
  }

  T* data_ = nullptr;  // null: no block; otherwise inline_ or an owned array
  std::uint32_t capacity_ = 0;
  std::uint32_t count_ = 0;
  T inline_[kInlineCapacity]{};
};

struct SketchObject;

// Parents and children: object pointers in order.
using ObjectListHandle = CountedList<SketchObject*>;
// Construction data: raw 32-bit words (a double takes two words, low word first).
using DataListHandle = CountedList<std::uint32_t>;

// Reads the double stored at word index `word` (two words, low word first); 0 past the end.
[[nodiscard]] inline double DataDouble(const DataListHandle& data, std::size_t word) {
  return WordsToDouble(data.Entry(word), data.Entry(word + 1));
}

// Stores a double at word index `word`; the list must hold word + 1 entries.
inline void SetDataDouble(DataListHandle& data, std::size_t word, double value) {
  const auto words = DoubleToWords(value);
  data[word] = words[0];
  data[word + 1] = words[1];
}

}  // namespace plinthora
