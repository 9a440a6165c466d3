// Placeholder: replaced by the record implementation.
#include "common/records.h"

#include "common/errors.h"

namespace duvo {
void RecordWriter::put_bytes(const void*, std::size_t) { throw IoError("records not built"); }
void RecordWriter::end() { throw IoError("records not built"); }
RecordReader::RecordReader(int unit, Partial partial) : unit_(unit), partial_(partial) { throw IoError("records not built"); }
void RecordReader::get_bytes(void*, std::size_t) {}
void RecordReader::end() {}
bool skip_record(int) { return false; }
}  // namespace duvo
