#pragma once
// A transfer moves a fixed record's fields in one of three directions with one routine per record,
// so that measuring, writing and reading cannot drift apart: the routine names each field once,
// in order, and the transfer either counts its bytes, appends them (little-endian) or reads them
// back. Reading checks every field against what remains and never reads past the end.

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/result.h"

namespace plinthora {

enum class TransferMode { kMeasure, kWrite, kRead };

class Transfer {
 public:
  static Transfer Measure() { return Transfer(TransferMode::kMeasure); }
  static Transfer Write(std::vector<std::uint8_t>& out) {
    Transfer t(TransferMode::kWrite);
    t.out_ = &out;
    return t;
  }
  static Transfer Read(std::span<const std::uint8_t> in) {
    Transfer t(TransferMode::kRead);
    t.in_ = in;
    return t;
  }

  [[nodiscard]] TransferMode Mode() const { return mode_; }
  [[nodiscard]] bool Reading() const { return mode_ == TransferMode::kRead; }
  // Bytes measured, written or read so far.
  [[nodiscard]] std::size_t Position() const { return position_; }
  [[nodiscard]] std::size_t Remaining() const { return mode_ == TransferMode::kRead ? in_.size() - position_ : 0; }
  // False once a read ran past the end; later fields then read as zero.
  [[nodiscard]] bool Ok() const { return ok_; }

  void Bytes(void* data, std::size_t size) {
    switch (mode_) {
      case TransferMode::kMeasure:
        break;
      case TransferMode::kWrite: {
        const std::size_t at = out_->size();
        out_->resize(at + size);
        if (size) std::memcpy(out_->data() + at, data, size);
        break;
      }
      case TransferMode::kRead:
        if (!ok_ || in_.size() - position_ < size) {
          ok_ = false;
          std::memset(data, 0, size);
          return;
        }
        std::memcpy(data, in_.data() + position_, size);
        break;
    }
    position_ += size;
  }

  // Little-endian integers and IEEE doubles; the machine is little-endian, as files are.
  void U8(std::uint8_t& v) { Bytes(&v, 1); }
  void I16(std::int16_t& v) { Bytes(&v, 2); }
  void U16(std::uint16_t& v) { Bytes(&v, 2); }
  void I32(std::int32_t& v) { Bytes(&v, 4); }
  void U32(std::uint32_t& v) { Bytes(&v, 4); }
  void F64(double& v) { Bytes(&v, 8); }

  // A 32-bit field held in a wider or narrower variable.
  template <typename T>
  void I32As(T& v) {
    std::int32_t w = static_cast<std::int32_t>(v);
    I32(w);
    if (Reading()) v = static_cast<T>(w);
  }
  template <typename T>
  void U16As(T& v) {
    std::uint16_t w = static_cast<std::uint16_t>(v);
    U16(w);
    if (Reading()) v = static_cast<T>(w);
  }
  template <typename T>
  void I16As(T& v) {
    std::int16_t w = static_cast<std::int16_t>(v);
    I16(w);
    if (Reading()) v = static_cast<T>(w);
  }

  // Skips (reads) or writes `size` zero bytes.
  void Pad(std::size_t size) {
    std::uint8_t zero = 0;
    for (std::size_t i = 0; i < size; ++i) Bytes(&zero, 1);
  }

 private:
  explicit Transfer(TransferMode mode) : mode_(mode) {}

  TransferMode mode_;
  std::vector<std::uint8_t>* out_ = nullptr;
  std::span<const std::uint8_t> in_;
  std::size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace plinthora
