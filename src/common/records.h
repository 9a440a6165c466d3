// Fortran unformatted sequential records: each record is framed by its length
// in bytes as a 4-byte little-endian integer before and after the data (the
// layout gfortran writes with its default record markers).
//
// RecordWriter collects the items of one WRITE and frames them at end(); like
// a Fortran sequential WRITE, the record written becomes the last of the file.
// RecordReader reads one whole record and hands out its items in order;
// reading past the record's end throws InputError, and end() checks that the
// whole record was consumed unless the reader was made with Partial::Allowed
// (a Fortran READ of fewer items than the record holds).
//
// Items are scalars of trivially copyable type, FString<N>, and contiguous
// ranges with data() and size() (FArray, FDynArray, FView, std::span,
// std::vector, std::array), written as their raw bytes in memory order (for
// arrays, column-major like Fortran). A reader's ranges must already have the
// size to be read.
//
//   RecordWriter w(unit);
//   w.put(nr).put(nz).put(potential).put(title);
//   w.end();
//   RecordReader r(unit);
//   r.get(nr).get(nz).get(potential).get(title);
//   r.end();
//
// Every error (end of file, truncated or damaged frame, reading past the end,
// unread bytes) throws InputError naming the file and the record number.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace duvo {

enum class Partial { Refused, Allowed };

namespace records_detail {
template <class T>
concept FixedString = requires { T::length; };
template <class T>
concept Contiguous = !FixedString<T> && requires(T& x) {
  x.data();
  x.size();
};
}  // namespace records_detail

class RecordWriter {
 public:
  explicit RecordWriter(int unit) : unit_(unit) {}
  template <class T>
  RecordWriter& put(const T& x) {
    static_assert(!std::is_pointer_v<T>, "a pointer is not a record item: pass the range it points to");
    if constexpr (records_detail::FixedString<T>) {
      put_bytes(x.data(), T::length);
    } else if constexpr (records_detail::Contiguous<T>) {
      using E = std::remove_cvref_t<decltype(*x.data())>;
      static_assert(std::is_trivially_copyable_v<E>);
      put_bytes(x.data(), x.size() * sizeof(E));
    } else {
      static_assert(std::is_trivially_copyable_v<T>);
      put_bytes(&x, sizeof(T));
    }
    return *this;
  }
  void put_bytes(const void* p, std::size_t n);
  std::size_t size() const { return buf_.size(); }  // bytes collected so far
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
    static_assert(!std::is_pointer_v<T>, "a pointer is not a record item: pass the range it points to");
    if constexpr (records_detail::FixedString<T>) {
      get_bytes(x.data(), T::length);
    } else if constexpr (records_detail::Contiguous<T>) {
      using E = std::remove_cvref_t<decltype(*x.data())>;
      static_assert(std::is_trivially_copyable_v<E>);
      get_bytes(x.data(), x.size() * sizeof(E));
    } else {
      static_assert(std::is_trivially_copyable_v<T>);
      get_bytes(&x, sizeof(T));
    }
    return *this;
  }
  // Ranges that are views (std::span, FView) may be passed as temporaries.
  template <class T>
  RecordReader& get(T&& x) requires(!std::is_lvalue_reference_v<T> && records_detail::Contiguous<T>) {
    return get(x);
  }
  void get_bytes(void* p, std::size_t n);
  std::size_t size() const { return buf_.size(); }
  std::size_t remaining() const { return buf_.size() - pos_; }
  void end();  // with Partial::Refused: error unless every byte was read

 private:
  int unit_;
  Partial partial_;
  long start_ = 0;  // file offset of the record's leading length marker
  std::vector<unsigned char> buf_;
  std::size_t pos_ = 0;
};

// Skips one record (checking its frame); false at end of file.
bool skip_record(int unit);

// Test seam: a function called with the unit after every record written.
// Only tests set it (to stop a run inside a write); the program never does,
// and then a record costs one test of a null pointer.
using RecordHook = void (*)(int unit);
void set_record_hook(RecordHook hook);

}  // namespace duvo
