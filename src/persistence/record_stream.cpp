#include "persistence/record_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

namespace plinthora {

namespace {

enum SlotKind : int { kSlotFree = 0, kSlotFile = 1, kSlotMemory = 3 };

// One open stream. A memory stream's storage is `first` followed by the extension blocks, in
// order; all blocks are zero-filled when allocated and never move once written. A file opened for
// reading is read whole when it is opened and then holds its data as a memory stream does (in
// `first`, without a file), so that every read, peek and step back is a copy between buffers; only
// a file opened for writing stands on `file`. The kind alone decides whether records are padded.
struct Slot {
  int kind = kSlotFree;
  std::FILE* file = nullptr;  // a file opened for writing; null for every stream that is read
  bool writing = false;       // flushed to the disk on close
  std::vector<std::uint8_t> first;
  std::vector<std::vector<std::uint8_t>> extensions;
  std::vector<std::uint8_t> scratch;
  std::uint32_t position = 0;
  std::uint32_t largestRecord = 0;
  std::uint32_t end = 0;  // data size: the file's size when read, else the highest position written
  Result error = kOk;
};

struct StreamTable {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is never issued
  std::size_t lowestFree = 1;
};

StreamTable& Table() {
  static StreamTable table;
  return table;
}

constexpr std::size_t kMaxHandle = std::numeric_limits<StreamHandle>::max();
constexpr std::uint32_t kMaxPosition = std::numeric_limits<std::uint32_t>::max();

Slot* Find(StreamHandle handle) {
  StreamTable& table = Table();
  if (handle <= 0 || static_cast<std::size_t>(handle) >= table.slots.size()) return nullptr;
  Slot& slot = table.slots[static_cast<std::size_t>(handle)];
  return slot.kind == kSlotFree ? nullptr : &slot;
}

// Takes the lowest free slot at or above the hint, growing the table as the search proceeds;
// 0 when the table cannot grow.
StreamHandle TakeSlot(int kind) {
  StreamTable& table = Table();
  try {
    std::size_t index = table.lowestFree;
    while (index < table.slots.size() && table.slots[index].kind != kSlotFree) ++index;
    if (index > kMaxHandle) return 0;
    if (index == table.slots.size()) table.slots.emplace_back();
    table.slots[index] = Slot{};
    table.slots[index].kind = kind;
    table.lowestFree = index + 1;
    return static_cast<StreamHandle>(index);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

void FreeSlot(StreamHandle handle) {
  StreamTable& table = Table();
  const auto index = static_cast<std::size_t>(handle);
  table.slots[index] = Slot{};
  table.lowestFree = std::min(table.lowestFree, index);
}

std::uint64_t MemoryStorage(const Slot& slot) {
  std::uint64_t total = slot.first.size();
  for (const auto& block : slot.extensions) total += block.size();
  return total;
}

// d = 2 * 2^k, k the number of base-4 digits of end / 4096: a small stream grows by half its size,
// one of 4 KB to 16 KB by a quarter, 16 KB to 64 KB by an eighth, and so on.
std::uint64_t GrowthDivisor(std::uint32_t end) {
  std::uint32_t quarters = end / 4096;
  int digits = 0;
  while (quarters != 0) {
    ++digits;
    quarters /= 4;
  }
  return std::uint64_t{2} << digits;
}

// Calls `copy(block pointer, count, offset into the request)` for each piece of [position,
// position + length) in the chain. The storage must cover the range.
template <typename CopyFn>
void WalkBlocks(Slot& slot, std::uint32_t position, std::uint32_t length, CopyFn copy) {
  std::uint64_t offset = position;
  std::uint32_t done = 0;
  auto visit = [&](std::vector<std::uint8_t>& block) {
    if (done == length) return;
    if (offset >= block.size()) {
      offset -= block.size();
      return;
    }
    const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(block.size() - offset, length - done));
    copy(block.data() + offset, count, done);
    done += count;
    offset = 0;
  };
  visit(slot.first);
  for (auto& block : slot.extensions) visit(block);
}

// Moves the position back after a failure, whatever the sticky error.
void SetBack(Slot& slot, std::uint32_t position) {
  slot.position = position;
  if (slot.kind == kSlotFile && slot.file) std::fseek(slot.file, static_cast<long>(position), SEEK_SET);
}

Result Fail(Slot& slot, Result code) {
  slot.error = code;
  return code;
}

Result WriteRaw(Slot& slot, const void* data, std::uint32_t length) {
  if (slot.error != kOk) return slot.error;
  const std::uint32_t start = slot.position;
  if (std::uint64_t{start} + length > kMaxPosition) return Fail(slot, slot.kind == kSlotFile ? kErrIO : kErrNoMemory);
  if (length == 0) return kOk;
  if (slot.kind == kSlotFile && slot.file == nullptr) return Fail(slot, kErrBadFile);  // opened for reading
  if (slot.file) {
    errno = 0;
    if (std::fwrite(data, 1, length, slot.file) != length) {
      const Result code = errno != 0 ? ErrorFromErrno(errno) : kErrIO;
      SetBack(slot, start);
      return Fail(slot, code);
    }
  } else {
    const std::uint64_t needed = std::uint64_t{start} + length;
    const std::uint64_t storage = MemoryStorage(slot);
    if (needed > storage) {
      const std::uint64_t capacity = std::max(needed - storage, slot.end / GrowthDivisor(slot.end));
      try {
        slot.extensions.emplace_back(static_cast<std::size_t>(capacity));
      } catch (const std::bad_alloc&) {
        return Fail(slot, kErrNoMemory);
      }
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    WalkBlocks(slot, start, length,
               [&](std::uint8_t* block, std::uint32_t count, std::uint32_t at) { std::memcpy(block, bytes + at, count); });
  }
  slot.position = start + length;
  slot.end = std::max(slot.end, slot.position);
  return kOk;
}

Result ReadRaw(Slot& slot, void* destination, std::uint32_t length) {
  if (slot.error != kOk) return slot.error;
  const std::uint32_t start = slot.position;
  if (length == 0) return kOk;
  if (slot.file) return Fail(slot, kErrBadFile);  // a file opened for writing
  // The stream holds exactly its data: reading stops at its end.
  if (std::uint64_t{start} + length > slot.end || std::uint64_t{start} + length > MemoryStorage(slot))
    return Fail(slot, kErrOutOfData);
  auto* bytes = static_cast<std::uint8_t*>(destination);
  WalkBlocks(slot, start, length,
             [&](std::uint8_t* block, std::uint32_t count, std::uint32_t at) { std::memcpy(bytes + at, block, count); });
  slot.position = start + length;
  return kOk;
}

Result SeekRaw(Slot& slot, std::int64_t target) {
  if (slot.error != kOk) return slot.error;
  if (target < 0 || target > static_cast<std::int64_t>(kMaxPosition)) return Fail(slot, kErrInvalid);
  if (slot.end != 0 && target > static_cast<std::int64_t>(slot.end)) return Fail(slot, kErrOutOfData);
  if (slot.file) {
    errno = 0;
    if (std::fseek(slot.file, static_cast<long>(target), SEEK_SET) != 0)
      return Fail(slot, errno != 0 ? ErrorFromErrno(errno) : kErrIO);
  }
  slot.position = static_cast<std::uint32_t>(target);
  return kOk;
}

// The file's size by seeking to its end and back.
Result FileSize(std::FILE* file, std::uint32_t& size) {
  errno = 0;
  const long here = std::ftell(file);
  if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) return errno != 0 ? ErrorFromErrno(errno) : kErrIO;
  const long length = std::ftell(file);
  if (std::fseek(file, here, SEEK_SET) != 0 || length < 0) return errno != 0 ? ErrorFromErrno(errno) : kErrIO;
  if (static_cast<unsigned long>(length) > kMaxPosition) return kErrIO;
  size = static_cast<std::uint32_t>(length);
  return kOk;
}

void UpdateLargest(Slot& slot, std::uint64_t padded) {
  slot.largestRecord = static_cast<std::uint32_t>(std::max<std::uint64_t>(slot.largestRecord, std::min<std::uint64_t>(padded, kMaxPosition)));
}

std::uint32_t LoadU32(const std::uint8_t* p) {
  std::uint32_t value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

// Records on file streams are padded to even lengths, those in memory are not.
std::uint64_t PaddedLength(const Slot& slot, std::uint32_t length) {
  return slot.kind == kSlotFile ? (std::uint64_t{length} + 1) & ~std::uint64_t{1} : length;
}

// Whether `padded` bytes from the current position run past the end of the data. A stream that is
// read holds all its data, so its end is exact.
bool RunsPastEnd(const Slot& slot, std::uint64_t padded) { return std::uint64_t{slot.position} + padded > slot.end; }

// Reads the header of the next record and proves that its padded payload lies within the data,
// before anything is read or allocated for it. On failure the stream stands where it stood.
Result BeginRecord(Slot& slot, std::uint32_t& tag, std::uint32_t& length, std::uint64_t& padded) {
  const std::uint32_t start = slot.position;
  std::uint8_t header[kRecordHeaderSize];
  Result result = ReadRaw(slot, header, sizeof header);
  if (result == kOk) {
    length = LoadU32(header);
    tag = LoadU32(header + 4);
    padded = PaddedLength(slot, length);
    if (RunsPastEnd(slot, padded)) result = Fail(slot, kErrOutOfData);
  }
  if (result != kOk) SetBack(slot, start);
  return result;
}

// Reads a whole file into one block; the code of the failure otherwise.
Result ReadWholeFile(std::FILE* file, std::vector<std::uint8_t>& data) {
  data.clear();
  struct stat info{};
  // The size told is only a first guess: the file is read to its end, however long it turns out.
  const std::size_t guess = ::fstat(::fileno(file), &info) == 0 && info.st_size > 0
                                ? static_cast<std::size_t>(std::min<std::uint64_t>(info.st_size, kMaxPosition))
                                : 4096;
  try {
    data.resize(guess);
    std::size_t size = 0;
    for (;;) {
      errno = 0;
      size += std::fread(data.data() + size, 1, data.size() - size, file);
      if (size < data.size()) {
        if (std::ferror(file)) return errno != 0 ? ErrorFromErrno(errno) : kErrIO;
        data.resize(size);
        return kOk;
      }
      // Full: one more byte tells whether the file goes on.
      const int next = std::fgetc(file);
      if (next == EOF) return std::ferror(file) ? (errno != 0 ? ErrorFromErrno(errno) : kErrIO) : kOk;
      if (size >= kMaxPosition) return kErrIO;  // longer than a stream can address
      data.resize(std::min<std::uint64_t>(std::uint64_t{size} * 2, kMaxPosition));
      data[size++] = static_cast<std::uint8_t>(next);
    }
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// A file or folder whose mode has no write bit at all is read-only for everybody, including a
// privileged user, in the way a read-only attribute is.
bool WithoutWriteBits(const struct stat& info) { return (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0; }

bool AccessDenied(const std::string& path) {
  errno = 0;
  if (::access(path.c_str(), W_OK) == 0) return false;
  return errno == EACCES || errno == EPERM || errno == EROFS;
}

}  // namespace

Result ErrorFromErrno(int error, bool byName) {
  switch (error) {
    case ENOENT: return kErrNotFound;
    case EBADF: return kErrBadFile;
    case EACCES: return kErrLocked;
    case EEXIST: return kErrExists;
    case EINVAL: return byName ? kErrBadName : kErrInvalid;
    case EMFILE: return kErrTooManyFiles;
    case ENOSPC: return kErrDiskFull;
    default: return kErrIO;
  }
}

Result StreamOpenRead(const std::string& path, StreamHandle& handle) {
  handle = 0;
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return errno != 0 ? ErrorFromErrno(errno, true) : kErrIO;
  struct stat info{};
  if (::fstat(::fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
    std::fclose(file);
    return ErrorFromErrno(EISDIR, true);
  }
  std::vector<std::uint8_t> data;
  const Result read = ReadWholeFile(file, data);
  std::fclose(file);
  if (read != kOk) return read;
  handle = TakeSlot(kSlotFile);
  if (handle == 0) return kErrNoMemory;
  Slot& slot = *Find(handle);
  slot.end = static_cast<std::uint32_t>(data.size());
  slot.first = std::move(data);
  return kOk;
}

Result StreamOpenWrite(const std::string& path, StreamHandle& handle) {
  handle = 0;
  errno = 0;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return errno != 0 ? ErrorFromErrno(errno, true) : kErrIO;
  handle = TakeSlot(kSlotFile);
  if (handle == 0) {
    std::fclose(file);
    return kErrNoMemory;
  }
  Slot& slot = *Find(handle);
  slot.file = file;
  slot.writing = true;
  return kOk;
}

Result StreamOpenSafeWrite(const std::string& target, std::string& tempPath, StreamHandle& handle) {
  handle = 0;
  tempPath.clear();
  struct stat info{};
  if (::stat(target.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode) || WithoutWriteBits(info) || AccessDenied(target)) return kErrLocked;
  }
  const std::string folder = FolderOf(target);
  struct stat folderInfo{};
  if (::stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode) || WithoutWriteBits(folderInfo) ||
      AccessDenied(folder))
    return kErrLocked;

  std::string pattern = (folder == "/" ? std::string("/") : folder + "/") + "tmpXXXXXX";
  errno = 0;
  const int descriptor = ::mkstemp(pattern.data());
  if (descriptor < 0) return kErrLocked;
  // The file made with the unique name is the one written: nothing can take the name meanwhile.
  std::FILE* file = ::fdopen(descriptor, "wb");
  if (file == nullptr) {
    ::close(descriptor);
    ::unlink(pattern.c_str());
    return kErrLocked;
  }
  handle = TakeSlot(kSlotFile);
  if (handle == 0) {
    std::fclose(file);
    ::unlink(pattern.c_str());
    return kErrNoMemory;
  }
  Slot& slot = *Find(handle);
  slot.file = file;
  slot.writing = true;
  tempPath = pattern;
  return kOk;
}

Result StreamCommitSafeWrite(const std::string& target, const std::string& tempPath) {
  struct stat info{};
  errno = 0;
  if (::stat(target.c_str(), &info) == 0) {
    if (::chmod(tempPath.c_str(), info.st_mode & 07777) != 0) return kErrLocked;
    if (::geteuid() == 0) (void)!::chown(tempPath.c_str(), info.st_uid, info.st_gid);
  } else if (errno == ENOENT) {
    // A new file gets the ordinary permissions of a new file: 0666 less the process's mask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::chmod(tempPath.c_str(), 0666 & ~mask) != 0) return kErrLocked;
  } else {
    return kErrLocked;
  }
  // rename() replaces the target in one step: there is never a moment without a whole file.
  if (std::rename(tempPath.c_str(), target.c_str()) != 0) return kErrLocked;
  const int folder = ::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder >= 0) {
    (void)::fsync(folder);
    ::close(folder);
  }
  return kOk;
}

Result StreamOpenMemory(std::uint32_t initialSize, StreamHandle& handle) {
  handle = TakeSlot(kSlotMemory);
  if (handle == 0) return kErrNoMemory;
  try {
    Find(handle)->first.assign(initialSize == 0 ? kDefaultMemoryBlock : initialSize, 0);
  } catch (const std::bad_alloc&) {
    FreeSlot(handle);
    handle = 0;
    return kErrNoMemory;
  }
  return kOk;
}

Result StreamOpenMemoryOver(std::vector<std::uint8_t> block, StreamHandle& handle) {
  if (block.size() > kMaxPosition) return kErrInvalid;
  handle = TakeSlot(kSlotMemory);
  if (handle == 0) return kErrNoMemory;
  Slot& slot = *Find(handle);
  slot.end = static_cast<std::uint32_t>(block.size());
  slot.first = std::move(block);
  return kOk;
}

Result StreamClose(StreamHandle handle, StreamStats* stats) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return kErrBadFile;
  slot->scratch = {};
  if (stats) *stats = {slot->error, slot->end, slot->largestRecord};
  Result result = slot->error == kErrOutOfData ? kOk : slot->error;
  if (slot->kind == kSlotFile) {
    Result closing = kOk;
    errno = 0;
    if (slot->writing) {
      // Written data reach the disk before the file counts as complete.
      if (std::fflush(slot->file) != 0 || ::fsync(::fileno(slot->file)) != 0)
        closing = errno != 0 ? ErrorFromErrno(errno) : kErrIO;
    }
    errno = 0;
    if (slot->file && std::fclose(slot->file) != 0 && closing == kOk) closing = errno != 0 ? ErrorFromErrno(errno) : kErrIO;
    if (slot->error == kOk && closing != kOk) result = closing;
    FreeSlot(handle);
    return result;
  }
  slot->error = kErrClosed;
  return result;
}

void StreamDispose(StreamHandle handle) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return;
  if (slot->kind == kSlotFile && slot->file) std::fclose(slot->file);
  FreeSlot(handle);
}

Result StreamReopen(StreamHandle handle) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return kErrBadFile;
  if (slot->error == kErrClosed) slot->error = kOk;
  return slot->error;
}

std::vector<std::uint8_t> StreamTakeData(StreamHandle handle, std::uint32_t& size) {
  size = 0;
  Slot* slot = Find(handle);
  if (slot == nullptr || slot->kind != kSlotMemory) return {};
  if (slot->error == kErrClosed) slot->error = kOk;
  if (slot->error != kOk) return {};
  std::vector<std::uint8_t> data;
  if (slot->extensions.empty()) {
    data = std::move(slot->first);
    if (data.size() > slot->end) data.resize(slot->end);  // shrinking keeps the block: no copy
  } else {
    try {
      data.assign(slot->end, 0);
    } catch (const std::bad_alloc&) {
      StreamDispose(handle);
      return {};
    }
    slot->position = 0;
    if (ReadRaw(*slot, data.data(), slot->end) != kOk) {
      StreamDispose(handle);
      return {};
    }
  }
  size = static_cast<std::uint32_t>(data.size());
  StreamDispose(handle);
  return data;
}

Result StreamDeleteFile(const std::string& path) {
  errno = 0;
  if (std::remove(path.c_str()) != 0) return errno != 0 ? ErrorFromErrno(errno, true) : kErrIO;
  return kOk;
}

Result StreamError(StreamHandle handle) {
  Slot* slot = Find(handle);
  return slot ? slot->error : kErrBadFile;
}

bool StreamAtEnd(StreamHandle handle) {
  const Slot* slot = Find(handle);
  return slot != nullptr && slot->file == nullptr && slot->position == slot->end;
}

Result StreamWrite(StreamHandle handle, const void* data, std::uint32_t length) {
  Slot* slot = Find(handle);
  return slot ? WriteRaw(*slot, data, length) : kErrBadFile;
}

Result StreamRead(StreamHandle handle, void* destination, std::uint32_t length) {
  Slot* slot = Find(handle);
  return slot ? ReadRaw(*slot, destination, length) : kErrBadFile;
}

Result StreamSeek(StreamHandle handle, std::int64_t offset, bool fromCurrent) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return kErrBadFile;
  return SeekRaw(*slot, fromCurrent ? std::int64_t{slot->position} + offset : offset);
}

Result StreamSize(StreamHandle handle, std::uint32_t& size) {
  size = 0;
  Slot* slot = Find(handle);
  if (slot == nullptr) return kErrBadFile;
  if (slot->error != kOk) return slot->error;
  if (slot->file == nullptr) {
    size = slot->end;
    return kOk;
  }
  const Result result = FileSize(slot->file, size);
  return result == kOk ? kOk : Fail(*slot, result);
}

Result StreamPosition(StreamHandle handle, std::uint32_t& position) {
  position = 0;
  Slot* slot = Find(handle);
  if (slot == nullptr) return kErrBadFile;
  if (slot->error != kOk) return slot->error;
  if (slot->file) {
    const long at = std::ftell(slot->file);
    if (at < 0) return Fail(*slot, ErrorFromErrno(errno));
    position = static_cast<std::uint32_t>(at);
  } else {
    position = slot->position;
  }
  return kOk;
}

std::uint64_t PaddedRecordLength(StreamHandle handle, std::uint32_t length) {
  const Slot* slot = Find(handle);
  return slot != nullptr ? PaddedLength(*slot, length) : length;
}

Result StreamWriteRecordHeader(StreamHandle handle, std::uint32_t length, std::uint64_t& paddedLength, std::uint32_t tag) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return kErrBadFile;
  paddedLength = PaddedRecordLength(handle, length);
  std::uint8_t header[kRecordHeaderSize];
  std::memcpy(header, &length, 4);
  std::memcpy(header + 4, &tag, 4);
  const std::uint32_t start = slot->position;
  const Result result = WriteRaw(*slot, header, sizeof header);
  if (result != kOk) SetBack(*slot, start);
  return result;
}

Result StreamWriteRecord(StreamHandle handle, std::uint32_t length, std::uint32_t tag, const void* data) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return kErrBadFile;
  if (slot->error != kOk) return slot->error;
  const std::uint32_t start = slot->position;
  std::uint64_t padded = 0;
  Result result = StreamWriteRecordHeader(handle, length, padded, tag);
  slot = Find(handle);
  if (result == kOk && length > 0) result = WriteRaw(*slot, data, length);
  if (result == kOk && padded > length) {
    const std::uint8_t pad = 0;
    result = WriteRaw(*slot, &pad, 1);
  }
  if (result != kOk) {
    SetBack(*slot, start);
    return result;
  }
  UpdateLargest(*slot, padded);
  return kOk;
}

std::uint32_t StreamPeekTag(StreamHandle handle) {
  Slot* slot = Find(handle);
  if (slot == nullptr || slot->error != kOk) return 0;
  const std::uint32_t start = slot->position;
  std::uint8_t header[kRecordHeaderSize];
  if (ReadRaw(*slot, header, sizeof header) != kOk) return 0;
  SetBack(*slot, start);
  return LoadU32(header + 4);
}

Result StreamReadRecordHeader(StreamHandle handle, std::uint32_t* tag, std::uint32_t* length, std::uint64_t& paddedLength) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return kErrBadFile;
  std::uint8_t header[kRecordHeaderSize];
  const Result result = ReadRaw(*slot, header, sizeof header);
  if (result != kOk) return result;
  const std::uint32_t payload = LoadU32(header);
  if (length) *length = payload;
  if (tag) *tag = LoadU32(header + 4);
  paddedLength = PaddedRecordLength(handle, payload);
  return kOk;
}

Result StreamReadRecordInto(StreamHandle handle, std::uint32_t* tag, std::uint32_t* length, void* buffer,
                            std::uint32_t capacity) {
  Slot* slot = Find(handle);
  if (slot == nullptr) return kErrBadFile;
  if (slot->error != kOk) return slot->error;
  const std::uint32_t start = slot->position;
  std::uint32_t readTag = 0, readLength = 0;
  std::uint64_t padded = 0;
  Result result = BeginRecord(*slot, readTag, readLength, padded);
  if (result == kOk && padded > 0) {
    const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(capacity, padded));
    result = ReadRaw(*slot, buffer, count);
    if (result == kOk && padded > capacity) result = SeekRaw(*slot, std::int64_t{slot->position} + static_cast<std::int64_t>(padded - capacity));
  }
  if (result != kOk) {
    SetBack(*slot, start);
    return result;
  }
  if (tag) *tag = readTag;
  if (length) *length = readLength;
  UpdateLargest(*slot, padded);
  if (padded == 0 || padded == capacity) return kOk;
  return padded < capacity ? kErrRecordShort : kErrRecordLong;
}

Result StreamReadRecord(StreamHandle handle, std::uint32_t* tag, std::uint32_t* length, const std::uint8_t** data) {
  if (data) *data = nullptr;
  Slot* slot = Find(handle);
  if (slot == nullptr) return kErrBadFile;
  if (slot->error != kOk) return slot->error;
  const std::uint32_t start = slot->position;
  std::uint32_t readTag = 0, readLength = 0;
  std::uint64_t padded = 0;
  Result result = BeginRecord(*slot, readTag, readLength, padded);
  if (result == kOk && padded > 0) {
    try {
      if (slot->scratch.size() < padded) slot->scratch.resize(static_cast<std::size_t>(padded));
      result = ReadRaw(*slot, slot->scratch.data(), static_cast<std::uint32_t>(padded));
    } catch (const std::bad_alloc&) {
      result = Fail(*slot, kErrNoMemory);
    }
  }
  if (result != kOk) {
    SetBack(*slot, start);
    return result;
  }
  if (tag) *tag = readTag;
  if (length) *length = readLength;
  if (data) *data = readLength > 0 ? slot->scratch.data() : nullptr;
  UpdateLargest(*slot, padded);
  return kOk;
}

Result StreamReadScratch(StreamHandle handle, const std::uint8_t** data, std::uint32_t length) {
  if (data) *data = nullptr;
  Slot* slot = Find(handle);
  if (slot == nullptr) return kErrBadFile;
  if (slot->error != kOk) return slot->error;
  if (slot->end != 0 && std::uint64_t{slot->position} + length > slot->end) return Fail(*slot, kErrOutOfData);
  try {
    if (slot->scratch.size() < std::max<std::uint32_t>(length, 256)) slot->scratch.resize(std::max<std::uint32_t>(length, 256));
  } catch (const std::bad_alloc&) {
    return Fail(*slot, kErrNoMemory);
  }
  const Result result = ReadRaw(*slot, slot->scratch.data(), length);
  if (result == kOk && data) *data = slot->scratch.data();
  return result;
}

Result StreamReadNew(StreamHandle handle, std::vector<std::uint8_t>& block, std::uint32_t length) {
  block.clear();
  Slot* slot = Find(handle);
  if (slot == nullptr) return kErrBadFile;
  if (slot->error != kOk) return slot->error;
  if (slot->end != 0 && std::uint64_t{slot->position} + length > slot->end) return Fail(*slot, kErrOutOfData);
  try {
    block.assign(length, 0);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  const Result result = ReadRaw(*slot, block.data(), length);
  if (result != kOk) block = {};
  return result;
}

int StreamOpenCount() {
  int count = 0;
  for (const Slot& slot : Table().slots) count += slot.kind != kSlotFree ? 1 : 0;
  return count;
}

}  // namespace plinthora
