#include "common/units.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "common/errors.h"

namespace duvo {

namespace {

struct Unit {
  std::FILE* f = nullptr;
  std::string name;
  FileForm form = FileForm::Formatted;
  bool scratch = false;
  std::string temp;  // a file written whole: the temporary name written until the close
  long line = 0;
};

std::map<int, Unit>& table() {
  static std::map<int, Unit> t;
  return t;
}
std::recursive_mutex& lock() {
  static std::recursive_mutex m;
  return m;
}

Unit& need(int unit) {
  auto it = table().find(unit);
  if (it == table().end() || it->second.f == nullptr)
    throw IoError("unit " + std::to_string(unit) + " is not open");
  return it->second;
}

std::string status_name(FileStatus s) {
  switch (s) {
    case FileStatus::Old: return "old";
    case FileStatus::New: return "new";
    case FileStatus::Unknown: return "unknown";
    case FileStatus::Replace: return "replace";
    case FileStatus::NewReplace: return "new";
    case FileStatus::Scratch: return "scratch";
  }
  return "?";
}

std::string temporary_name(const std::string& file) { return file + ".tmp"; }

// Syncs the folder that holds `file`, so that a rename in it is on disk.
void sync_folder(const std::string& file) {
  const auto slash = file.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Closes a file written whole: commits it (flush, sync, rename over the old
// file) or drops the temporary file.
void finish_whole_file(Unit& u, bool commit) {
  bool ok = std::fflush(u.f) == 0;
  int err = ok ? 0 : errno;
  if (commit && ok && ::fsync(::fileno(u.f)) != 0) ok = false, err = errno;
  if (std::fclose(u.f) != 0 && ok) ok = false, err = errno;
  u.f = nullptr;
  if (!commit || !ok) {
    ::unlink(u.temp.c_str());
    if (commit) throw IoError("error writing \"" + u.name + "\" (the old file is kept): " + std::strerror(err));
    return;
  }
  if (::rename(u.temp.c_str(), u.name.c_str()) != 0) {
    err = errno;
    ::unlink(u.temp.c_str());
    throw IoError("cannot replace \"" + u.name + "\" (the old file is kept): " + std::strerror(err));
  }
  sync_folder(u.name);
}

}  // namespace

bool file_exists(std::string_view file) {
  struct stat st {};
  return ::stat(std::string(file).c_str(), &st) == 0;
}

namespace {

void open_file(int unit, std::string_view file_in, FileStatus status, FileForm form, FilePosition position,
               bool read_only) {
  std::lock_guard<std::recursive_mutex> g(lock());
  if (unit == kTerminal) throw IoError("the terminal cannot be opened as a file");
  if (unit_is_open(unit)) close_unit(unit);
  const std::string file(file_in);
  const bool whole = status == FileStatus::Replace || status == FileStatus::NewReplace;
  if (status == FileStatus::NewReplace && file_exists(file))
    throw IoError("cannot open \"" + file + "\" (status new) on unit " + std::to_string(unit) +
                  ": it already exists (opened as a new file; remove or rename it)");
  const std::string path = whole ? temporary_name(file) : file;
  std::FILE* f = nullptr;
  if (status == FileStatus::Scratch) {
    f = std::tmpfile();
    if (!f) throw IoError("cannot create a scratch file for unit " + std::to_string(unit) + ": " + std::strerror(errno));
  } else {
    int flags = read_only ? O_RDONLY : O_RDWR;
    switch (status) {
      case FileStatus::Old: break;
      case FileStatus::New: flags |= O_CREAT | O_EXCL; break;
      case FileStatus::Unknown: flags |= O_CREAT; break;
      case FileStatus::Replace:
      case FileStatus::NewReplace: flags |= O_CREAT | O_TRUNC; break;
      case FileStatus::Scratch: break;
    }
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0 && errno == EACCES && status == FileStatus::Old) fd = ::open(file.c_str(), O_RDONLY);
    if (fd < 0) {
      const int err = errno;
      std::string why;
      if (status == FileStatus::New && err == EEXIST)
        why = "it already exists (opened as a new file; remove or rename it)";
      else if (status == FileStatus::Old && err == ENOENT)
        why = "it does not exist";
      else
        why = std::strerror(err);
      throw IoError("cannot open \"" + file + "\" (status " + status_name(status) + ") on unit " +
                    std::to_string(unit) + ": " + why);
    }
    const int acc = ::fcntl(fd, F_GETFL) & O_ACCMODE;
    f = ::fdopen(fd, acc == O_RDONLY ? "rb" : "r+b");
    if (!f) {
      ::close(fd);
      throw IoError("cannot open \"" + file + "\": " + std::strerror(errno));
    }
  }
  if (position == FilePosition::Append) std::fseek(f, 0, SEEK_END);
  Unit u;
  u.f = f;
  u.name = status == FileStatus::Scratch ? "scratch file of unit " + std::to_string(unit) : file;
  u.form = form;
  u.scratch = status == FileStatus::Scratch;
  if (whole) u.temp = path;
  table()[unit] = u;
}

}  // namespace

void open_unit(int unit, std::string_view file, FileStatus status, FileForm form, FilePosition position) {
  open_file(unit, file, status, form, position, false);
}

void open_input(int unit, std::string_view file, FileForm form) {
  open_file(unit, file, FileStatus::Old, form, FilePosition::AsIs, true);
}

void close_unit(int unit, bool delete_file) {
  std::lock_guard<std::recursive_mutex> g(lock());
  auto it = table().find(unit);
  if (it == table().end()) return;
  Unit u = it->second;
  table().erase(it);
  if (u.f && !u.temp.empty()) {
    finish_whole_file(u, !delete_file);
    if (delete_file) ::unlink(u.name.c_str());
    return;
  }
  if (u.f) {
    const bool bad = std::fclose(u.f) != 0;
    if (delete_file && !u.scratch) ::unlink(u.name.c_str());
    if (bad) throw IoError("error closing \"" + u.name + "\": " + std::strerror(errno));
  }
}

void discard_unit(int unit) {
  std::lock_guard<std::recursive_mutex> g(lock());
  auto it = table().find(unit);
  if (it == table().end()) return;
  Unit u = it->second;
  if (u.temp.empty()) return close_unit(unit);
  table().erase(it);
  if (u.f) finish_whole_file(u, false);
}

bool unit_is_open(int unit) {
  std::lock_guard<std::recursive_mutex> g(lock());
  if (unit == kTerminal) return true;
  auto it = table().find(unit);
  return it != table().end() && it->second.f != nullptr;
}

void rewind_unit(int unit) {
  std::lock_guard<std::recursive_mutex> g(lock());
  Unit& u = need(unit);
  std::fflush(u.f);
  std::rewind(u.f);
  u.line = 0;
}

void flush_unit(int unit) {
  std::lock_guard<std::recursive_mutex> g(lock());
  if (unit == kTerminal) {
    std::fflush(stdout);
    return;
  }
  std::fflush(need(unit).f);
}

void flush_all_units() {
  std::lock_guard<std::recursive_mutex> g(lock());
  for (auto& [n, u] : table())
    if (u.f) std::fflush(u.f);
  std::fflush(stdout);
}

void close_all_units(bool commit_whole_files) {
  std::lock_guard<std::recursive_mutex> g(lock());
  std::string failed;
  while (!table().empty()) {
    try {
      if (commit_whole_files)
        close_unit(table().begin()->first);
      else
        discard_unit(table().begin()->first);
    } catch (const IoError& e) {
      if (failed.empty()) failed = e.what();
    }
  }
  std::fflush(stdout);
  if (!failed.empty()) throw IoError(failed);
}

std::string unit_file_name(int unit) {
  std::lock_guard<std::recursive_mutex> g(lock());
  if (unit == kTerminal) return "standard input";
  auto it = table().find(unit);
  return it == table().end() ? "unit " + std::to_string(unit) : it->second.name;
}

long unit_line_number(int unit) {
  std::lock_guard<std::recursive_mutex> g(lock());
  static long terminal_lines = 0;
  if (unit == kTerminal) return terminal_lines;
  auto it = table().find(unit);
  return it == table().end() ? 0 : it->second.line;
}

namespace {

bool read_line_upto(int unit, std::string& line, std::size_t limit) {
  std::lock_guard<std::recursive_mutex> g(lock());
  std::FILE* f = unit == kTerminal ? stdin : need(unit).f;
  line.clear();
  int c;
  bool any = false;
  while ((c = std::fgetc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    // One more than the limit: a line end may still follow a closing '\r'.
    if (line.size() > limit)
      throw IoError(unit_file_name(unit) + ": a line longer than " + std::to_string(limit) +
                    " characters, where a short line is expected");
    line.push_back(static_cast<char>(c));
  }
  if (!any) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > limit)
    throw IoError(unit_file_name(unit) + ": a line longer than " + std::to_string(limit) +
                  " characters, where a short line is expected");
  if (unit != kTerminal) ++need(unit).line;
  return true;
}

}  // namespace

bool read_line(int unit, std::string& line) { return read_line_upto(unit, line, std::string::npos - 1); }

bool read_line(int unit, std::string& line, std::size_t limit) { return read_line_upto(unit, line, limit); }

void write_line(int unit, std::string_view text) {
  std::lock_guard<std::recursive_mutex> g(lock());
  std::FILE* f = unit == kTerminal ? stdout : need(unit).f;
  if (std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fputc('\n', f) == EOF)
    throw IoError("cannot write to \"" + unit_file_name(unit) + "\": " + std::strerror(errno));
}

std::FILE* unit_stream(int unit) {
  std::lock_guard<std::recursive_mutex> g(lock());
  return need(unit).f;
}

}  // namespace duvo
