#pragma once
// The record stream: every byte the engine reads or writes as a document, a clipboard image or an
// exported page passes through these handles. A handle (numbered from 1, the lowest free slot
// first; 0 means no stream) stands for a disk file or for a chain of memory blocks; a file opened
// for reading is read whole at once and then read from memory, as a memory stream is. On top of raw
// transfer sit tagged records: a 32-bit payload length L, a 32-bit tag, the payload, and on file
// streams one zero pad byte after an odd payload, so a file record occupies 8 + (L rounded up to
// even) bytes and a memory record 8 + L. Integers are little-endian (the machine's order).
//
// Every stream keeps a sticky error: once an operation fails, every later one returns the same code
// and does nothing, so a long run of calls is tested once at the end.

#include <cstdint>
#include <string>
#include <vector>

#include "core/result.h"

namespace plinthora {

using StreamHandle = std::int16_t;

// Codes of the stream layer.

inline constexpr std::uint32_t kRecordHeaderSize = 8;
inline constexpr std::uint32_t kDefaultMemoryBlock = 2048;

// The code of a failed file operation, from the system error number. `byName` is set for opening
// and deleting by name, where an invalid argument means a bad name.
[[nodiscard]] Result ErrorFromErrno(int error, bool byName = false);

// Opening and closing. Opening for reading reads the whole file and closes it: a failure to read
// it is the opening's result (and the handle stays 0); its records are the padded ones of files.
[[nodiscard]] Result StreamOpenRead(const std::string& path, StreamHandle& handle);
[[nodiscard]] Result StreamOpenWrite(const std::string& path, StreamHandle& handle);
// Opens a new temporary file beside `target` (same folder, name starting with "tmp") for writing.
// 19 when the target exists but may not be written (no write permission, or a read-only file or
// folder), or when no temporary file can be made there.
[[nodiscard]] Result StreamOpenSafeWrite(const std::string& target, std::string& tempPath, StreamHandle& handle);
// After the temporary file was written and closed without error: gives it the target's permission
// bits and renames it over the target, so that at every moment the target is either the old file or
// the new one. 19 on any failure; the temporary file is then left for the caller to delete.
[[nodiscard]] Result StreamCommitSafeWrite(const std::string& target, const std::string& tempPath);
[[nodiscard]] Result StreamOpenMemory(std::uint32_t initialSize, StreamHandle& handle);
// A memory stream reading `block` (which the stream takes over): end = size, position 0.
[[nodiscard]] Result StreamOpenMemoryOver(std::vector<std::uint8_t> block, StreamHandle& handle);

struct StreamStats {
  Result error = kOk;
  std::uint32_t end = 0;
  std::uint32_t largestRecord = 0;
};

// Frees the scratch buffer. A file stream's file is closed (flushed to the disk first when it was
// written) and its slot freed. A memory stream keeps its data with the mark 30, to be taken with
// StreamTakeData or released with StreamDispose. The result is the sticky error, 22 counting as
// success.
Result StreamClose(StreamHandle handle, StreamStats* stats = nullptr);
void StreamDispose(StreamHandle handle);
Result StreamReopen(StreamHandle handle);
// The data of a memory stream in one block (the first block itself when it holds everything, so no
// copy is made); the stream is disposed. Empty when the stream has an error.
[[nodiscard]] std::vector<std::uint8_t> StreamTakeData(StreamHandle handle, std::uint32_t& size);
[[nodiscard]] Result StreamDeleteFile(const std::string& path);
[[nodiscard]] Result StreamError(StreamHandle handle);
// Whether the stream stands at the end of its data, whatever its sticky error. A failed record read
// leaves the stream at the record's start, so after a 22 this tells data that ended between two
// records from data that ended inside one.
[[nodiscard]] bool StreamAtEnd(StreamHandle handle);

// Raw transfer.
Result StreamWrite(StreamHandle handle, const void* data, std::uint32_t length);
Result StreamRead(StreamHandle handle, void* destination, std::uint32_t length);
Result StreamSeek(StreamHandle handle, std::int64_t offset, bool fromCurrent);
Result StreamSize(StreamHandle handle, std::uint32_t& size);
Result StreamPosition(StreamHandle handle, std::uint32_t& position);

// Records.
[[nodiscard]] std::uint64_t PaddedRecordLength(StreamHandle handle, std::uint32_t length);
Result StreamWriteRecordHeader(StreamHandle handle, std::uint32_t length, std::uint64_t& paddedLength, std::uint32_t tag);
Result StreamWriteRecord(StreamHandle handle, std::uint32_t length, std::uint32_t tag, const void* data);
// The tag of the next record, the stream left where it was; 0 when the stream has an error or no
// header can be read (the failure stays: 22 at the end of the data).
[[nodiscard]] std::uint32_t StreamPeekTag(StreamHandle handle);
Result StreamReadRecordHeader(StreamHandle handle, std::uint32_t* tag, std::uint32_t* length, std::uint64_t& paddedLength);
// Reads a record into a buffer of fixed capacity: 0 when it fits exactly (or is empty), 3 when it
// is shorter (the rest of the buffer untouched), 4 when longer (the excess is skipped). 3 and 4 do
// not become the sticky error. Any other failure sets the stream back to the record's start.
Result StreamReadRecordInto(StreamHandle handle, std::uint32_t* tag, std::uint32_t* length, void* buffer,
                            std::uint32_t capacity);
// Reads a record into the stream's scratch buffer; `data` stays valid until the next read into the
// scratch buffer of this stream (null for an empty payload). A payload that would run past the end
// of the data fails with 22 before anything is allocated.
Result StreamReadRecord(StreamHandle handle, std::uint32_t* tag, std::uint32_t* length, const std::uint8_t** data);
Result StreamReadScratch(StreamHandle handle, const std::uint8_t** data, std::uint32_t length);
Result StreamReadNew(StreamHandle handle, std::vector<std::uint8_t>& block, std::uint32_t length);

// The number of slots in use (for tests that check that nothing leaks).
[[nodiscard]] int StreamOpenCount();

}  // namespace plinthora
