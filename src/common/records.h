// Fortran unformatted sequential records: each record is framed by its length
// in bytes as a 4-byte little-endian integer before and after the data.
//
// RecordWriter collects the items of one WRITE and frames them at end().
// RecordReader reads one record and hands out its items in order; reading
// past the record's end throws InputError, and end() checks that the whole
// record was consumed unless the reader was made with Partial::Allowed
// (a Fortran READ of fewer items than the record holds).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace duvo {

enum class Partial { Refused, Allowed };

class RecordWriter {
 public:
  explicit RecordWriter(int unit) : unit_(unit) {}
  template <class T>
  RecordWriter& put(const T& x) {
    if constexpr (requires { x.data(); x.size(); } && !requires { T::length; }) {
      put_bytes(x.data(), x.size() * sizeof(*x.data()));
    } else if constexpr (requires { T::length; }) {  // FString
      put_bytes(x.data(), T::length);
    } else {
      static_assert(std::is_trivially_copyable_v<T>);
      put_bytes(&x, sizeof(T));
    }
    return *this;
  }
  void put_bytes(const void* p, std::size_t n);
  void end();  // writes the framed record

 private:
  int unit_;
  std::vector<unsigned char> buf_;
};

class RecordReader {
 public:
  // Reads the next record of `unit`; throws InputError at end of file or on a
  // damaged frame.
  explicit RecordReader(int unit, Partial partial = Partial::Refused);
  template <class T>
  RecordReader& get(T& x) {
    if constexpr (requires { x.data(); x.size(); } && !requires { T::length; }) {
      get_bytes(x.data(), x.size() * sizeof(*x.data()));
    } else if constexpr (requires { T::length; }) {
      get_bytes(x.data(), T::length);
    } else {
      static_assert(std::is_trivially_copyable_v<T>);
      get_bytes(&x, sizeof(T));
    }
    return *this;
  }
  void get_bytes(void* p, std::size_t n);
  std::size_t size() const { return buf_.size(); }
  std::size_t remaining() const { return buf_.size() - pos_; }
  void end();  // with Partial::Refused: error unless every byte was read

 private:
  int unit_;
  Partial partial_;
  std::vector<unsigned char> buf_;
  std::size_t pos_ = 0;
};

// Skips one record; false at end of file.
bool skip_record(int unit);

}  // namespace duvo
