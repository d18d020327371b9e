/*
 * Tests the record stream layer through its handle API. A process-wide table hands out small
 * integer handles for file, pipe and growable memory streams. Tests open, write or read, and close
 * them, then dispose them or drain them with StreamTakeData so the table ends empty. A record is
 * an 8-byte header followed by its payload, padded to an even length in files but not in memory
 * images. Failures stick to a handle, and running out of data is how a reader normally ends.
 */
#include "persistence/record_stream.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "persistence/test_files.h"
#include "support/printers.h"

namespace plinthora {
namespace {

// Bytes run seed, seed+7, seed+14, … modulo 256, so seed 1 gives 1, 8, 15. Because 7 is odd, any
// 256 bytes in a row all differ, so a shifted or dropped byte shows up in comparisons.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
  return bytes;
}

TEST(RecordStream, HandlesStartAtOneAndReuseTheLowestFreeSlot) {
  // The handle table is shared by every test in the process, so tests start and end with it empty.
  ASSERT_EQ(StreamOpenCount(), 0);
  std::vector<StreamHandle> handles;
  for (int i = 0; i < 8; ++i) {
    StreamHandle h = 0;
    ASSERT_EQ(StreamOpenMemory(0, h), kOk);
    handles.push_back(h);
  }
  // Handles begin at 1, and 0 means no handle.
  EXPECT_EQ(handles.front(), 1);
  EXPECT_EQ(handles.back(), 8);
  // Freeing 5 of the eight makes it the lowest free slot, so the next open gets 5, not 9.
  StreamDispose(5);
  StreamHandle again = 0;
  ASSERT_EQ(StreamOpenMemory(0, again), kOk);
  EXPECT_EQ(again, 5);
  // handles still holds 5, which now names the stream opened as again, so all eight are disposed.
  for (StreamHandle h : handles) StreamDispose(h);
  EXPECT_EQ(StreamOpenCount(), 0);
}

TEST(RecordStream, OddRecordsArePaddedOnFilesOnly) {
  TempFolder folder;
  const std::string path = folder.Path("odd.bin");
  const std::vector<std::uint8_t> payload = Pattern(27, 1);

  StreamHandle file = 0;
  ASSERT_EQ(StreamOpenWrite(path, file), kOk);
  ASSERT_EQ(StreamWriteRecord(file, 27, 4242, payload.data()), kOk);
  ASSERT_EQ(StreamWriteRecord(file, 0, 4243, nullptr), kOk);
  StreamStats stats;
  ASSERT_EQ(StreamClose(file, &stats), kOk);
  EXPECT_EQ(stats.largestRecord, 28u);
  // Header 8 + payload 27 padded to 28 + the empty record's header 8 = 44 bytes.
  EXPECT_EQ(std::filesystem::file_size(path), 8u + 28u + 8u);

  StreamHandle memory = 0;
  ASSERT_EQ(StreamOpenMemory(0, memory), kOk);
  ASSERT_EQ(StreamWriteRecord(memory, 27, 4242, payload.data()), kOk);
  ASSERT_EQ(StreamClose(memory), kOk);
  std::uint32_t size = 0;
  // The memory image keeps the exact length, 8 + 27 = 35. Taking the data also frees the handle,
  // so no dispose follows.
  EXPECT_EQ(StreamTakeData(memory, size).size(), 8u + 27u);

  // Reading the file back: a 28-byte buffer takes the pad byte too; a 27-byte one skips it.
  struct Case {
    std::uint32_t capacity;
    Result result;
  };
  // Capacity 28 takes payload and pad and succeeds; 27 takes the payload but reports the record as
  // longer than the buffer; 40 reports it as shorter. Each case still yields tag, length and
  // payload, leaves the stream past the pad, and keeps the stream's error at kOk, so these codes
  // are not sticky.
  for (Case c : {Case{28, kOk}, Case{27, kErrRecordLong}, Case{40, kErrRecordShort}}) {
    SCOPED_TRACE(c.capacity);
    StreamHandle in = 0;
    ASSERT_EQ(StreamOpenRead(path, in), kOk);
    std::vector<std::uint8_t> buffer(c.capacity, 0xEE);
    std::uint32_t tag = 0, length = 0;
    EXPECT_EQ(StreamReadRecordInto(in, &tag, &length, buffer.data(), c.capacity), c.result);
    EXPECT_EQ(tag, 4242u);
    EXPECT_EQ(length, 27u);
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), buffer.begin()));
    if (c.capacity >= 28) {
      EXPECT_EQ(buffer[27], 0);  // the pad byte
    }
    if (c.capacity > 28) {
      EXPECT_EQ(buffer[28], 0xEE);  // the rest is left as it was
    }
    EXPECT_EQ(StreamPeekTag(in), 4243u);             // the stream stands after the pad byte
    EXPECT_EQ(StreamError(in), kOk);
    EXPECT_EQ(StreamClose(in), kOk);
  }
}

TEST(RecordStream, EndOfDataIsStickyAndClosesCleanly) {
  const std::vector<std::uint8_t> payload = Pattern(6, 3);
  StreamHandle out = 0;
  ASSERT_EQ(StreamOpenMemory(0, out), kOk);
  ASSERT_EQ(StreamWriteRecord(out, 6, 77, payload.data()), kOk);
  ASSERT_EQ(StreamClose(out), kOk);
  std::uint32_t size = 0;
  std::vector<std::uint8_t> data = StreamTakeData(out, size);

  StreamHandle in = 0;
  ASSERT_EQ(StreamOpenMemoryOver(data, in), kOk);
  std::uint32_t tag = 0, length = 0;
  const std::uint8_t* read = nullptr;
  ASSERT_EQ(StreamReadRecord(in, &tag, &length, &read), kOk);
  EXPECT_EQ(tag, 77u);
  ASSERT_EQ(length, 6u);
  EXPECT_EQ(std::memcmp(read, payload.data(), 6), 0);
  // Peeking past the last record gives tag 0 and already sets the sticky out-of-data error that
  // the next read returns.
  EXPECT_EQ(StreamPeekTag(in), 0u);
  EXPECT_EQ(StreamError(in), kErrOutOfData);
  EXPECT_EQ(StreamReadRecord(in, &tag, &length, &read), kErrOutOfData);
  StreamStats stats;
  EXPECT_EQ(StreamClose(in, &stats), kOk);  // running out of data is how a reader ends
  EXPECT_EQ(stats.error, kErrOutOfData);
  // Close keeps the slot; only dispose frees it.
  StreamDispose(in);
}

TEST(RecordStream, DataThatEndBetweenRecordsAreToldFromDataThatEndInsideOne) {
  // Three records, odd and even, as a file (padded) and as a memory image; cut at every length,
  // reading until the data fail leaves the stream at its end exactly when the cut fell between
  // two records.
  const std::vector<std::uint8_t> payload = Pattern(5, 2);
  TempFolder folder;
  const std::string whole = folder.Path("records.bin");
  StreamHandle out = 0;
  ASSERT_EQ(StreamOpenWrite(whole, out), kOk);
  StreamHandle memory = 0;
  ASSERT_EQ(StreamOpenMemory(0, memory), kOk);
  for (std::uint32_t length : {5u, 0u, 4u}) {
    ASSERT_EQ(StreamWriteRecord(out, length, 700 + length, payload.data()), kOk);
    ASSERT_EQ(StreamWriteRecord(memory, length, 700 + length, payload.data()), kOk);
  }
  ASSERT_EQ(StreamClose(out), kOk);
  ASSERT_EQ(StreamClose(memory), kOk);
  std::uint32_t size = 0;
  struct Form {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> boundaries;
  };
  // Offsets where a record ends. File: 8+5+1 pad = 14, +8 = 22, +8+4 = 34. Memory: 8+5 = 13, +8 =
  // 21, +8+4 = 33.
  const std::vector<Form> forms = {{"file", ReadFileBytes(whole), {0, 14, 22, 34}},
                                   {"memory", StreamTakeData(memory, size), {0, 13, 21, 33}}};
  for (const Form& form : forms) {
    ASSERT_EQ(form.bytes.size(), form.boundaries.back());
    for (std::size_t cut = 0; cut <= form.bytes.size(); ++cut) {
      SCOPED_TRACE(std::string(form.name) + " cut to " + std::to_string(cut));
      const std::vector<std::uint8_t> part(form.bytes.begin(), form.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
      StreamHandle in = 0;
      if (std::string(form.name) == "file") {
        const std::string path = folder.Path("cut.bin");
        WriteFileBytes(path, part);
        ASSERT_EQ(StreamOpenRead(path, in), kOk);
      } else {
        ASSERT_EQ(StreamOpenMemoryOver(part, in), kOk);
      }
      std::uint32_t tag = 0, length = 0;
      const std::uint8_t* data = nullptr;
      int records = 0;
      while (StreamReadRecord(in, &tag, &length, &data) == kOk) ++records;
      EXPECT_EQ(StreamError(in), kErrOutOfData);
      // In the file form a cut of 13 lies inside a record because its pad byte is missing, while
      // in the memory form 13 falls between records.
      const bool between = std::count(form.boundaries.begin(), form.boundaries.end(), cut) > 0;
      EXPECT_EQ(StreamAtEnd(in), between);
      (void)StreamClose(in);
      StreamDispose(in);
    }
  }
  EXPECT_EQ(StreamOpenCount(), 0);
}

TEST(RecordStream, AFileOfUntoldSizeIsReadToItsEnd) {
  // A pipe tells no size: what is read is all that was written into it, however long.
  TempFolder folder;
  const std::string path = folder.Path("pipe");
  // A FIFO has no size to report, and opening one for reading normally blocks until a writer opens
  // it, hence the writer thread.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const std::vector<std::uint8_t> written = Pattern(10007, 4);
  std::thread writer([&] {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(written.size()));
  });
  StreamHandle in = 0;
  const Result opened = StreamOpenRead(path, in);
  // Joined before any ASSERT, because an ASSERT returns from the test and destroying a
  // still-joinable std::thread calls std::terminate.
  writer.join();
  ASSERT_EQ(opened, kOk);
  std::uint32_t size = 0;
  ASSERT_EQ(StreamSize(in, size), kOk);
  ASSERT_EQ(size, written.size());
  std::vector<std::uint8_t> read(size);
  EXPECT_EQ(StreamRead(in, read.data(), size), kOk);
  EXPECT_EQ(read, written);
  EXPECT_EQ(StreamClose(in), kOk);
}

TEST(RecordStream, LengthsMustBeProvedByTheData) {
  // A header claiming almost 4 GB over a few bytes of data fails before anything is allocated.
  for (std::uint32_t claimed : {0xFFFFFFFFu, 0x7FFFFFF0u, 100u}) {
    SCOPED_TRACE(claimed);
    // An 8-byte header whose first four bytes hold the claimed length in host byte order, followed
    // by 16 bytes, fewer than every claimed length.
    std::vector<std::uint8_t> bytes(8 + 16, 0);
    std::memcpy(bytes.data(), &claimed, 4);
    StreamHandle in = 0;
    ASSERT_EQ(StreamOpenMemoryOver(bytes, in), kOk);
    std::uint32_t tag = 0, length = 0;
    const std::uint8_t* data = nullptr;
    EXPECT_EQ(StreamReadRecord(in, &tag, &length, &data), kErrOutOfData);
    // The failure sticks, so each read form gets a fresh stream over the same bytes.
    StreamDispose(in);
    ASSERT_EQ(StreamOpenMemoryOver(bytes, in), kOk);
    std::uint8_t buffer[4];
    EXPECT_EQ(StreamReadRecordInto(in, &tag, &length, buffer, sizeof buffer), kErrOutOfData);
    StreamDispose(in);
  }
}

TEST(RecordStream, SeekStopsAtTheEnd) {
  const std::vector<std::uint8_t> bytes = Pattern(40, 9);
  StreamHandle in = 0;
  ASSERT_EQ(StreamOpenMemoryOver(bytes, in), kOk);
  // Seeking to 40, the size itself, is allowed; one byte further fails.
  EXPECT_EQ(StreamSeek(in, 40, false), kOk);
  EXPECT_EQ(StreamSeek(in, 1, true), kErrOutOfData);
  EXPECT_EQ(StreamSeek(in, 0, false), kErrOutOfData);  // the failure is sticky
  StreamDispose(in);
}

TEST(RecordStream, AFailedWriteIsStickyAndWritesNothingMore) {
  TempFolder folder;
  const std::string path = folder.Path("read-only-stream.bin");
  { std::ofstream(path) << "abc"; }
  StreamHandle h = 0;
  ASSERT_EQ(StreamOpenRead(path, h), kOk);
  const std::uint8_t byte = 1;
  const Result first = StreamWrite(h, &byte, 1);  // a file opened for reading refuses writes
  ASSERT_TRUE(IsFailure(first));
  // Later calls return the first failure unchanged, even a query such as StreamPosition.
  EXPECT_EQ(StreamWrite(h, &byte, 1), first);
  std::uint32_t position = 99;
  EXPECT_EQ(StreamPosition(h, position), first);
  (void)StreamClose(h);
  EXPECT_EQ(std::filesystem::file_size(path), 3u);
}

TEST(RecordStream, MemoryStreamsHoldWhatWasWrittenAcrossTheirBlocks) {
  // Random writes, seeks and reads against a plain vector: every byte read is the oracle's.
  std::mt19937 random(20240611);
  StreamHandle h = 0;
  // A 64-byte first block makes writes of up to 699 bytes span several blocks.
  ASSERT_EQ(StreamOpenMemory(64, h), kOk);
  std::vector<std::uint8_t> oracle;
  std::uint32_t position = 0;
  // Each step writes, seeks or reads. A seek on empty data or a read at the end does nothing, so
  // the oracle and the stream stay in step.
  for (int step = 0; step < 400; ++step) {
    const int action = static_cast<int>(random() % 3);
    if (action == 0) {
      const auto length = static_cast<std::uint32_t>(random() % 700);
      const std::vector<std::uint8_t> bytes = Pattern(length, static_cast<std::uint8_t>(step));
      ASSERT_EQ(StreamWrite(h, bytes.data(), length), kOk);
      // Writing past the end extends the data; writing inside it overwrites bytes.
      if (oracle.size() < position + length) oracle.resize(position + length);
      std::copy(bytes.begin(), bytes.end(), oracle.begin() + position);
      position += length;
    } else if (action == 1 && !oracle.empty()) {
      position = static_cast<std::uint32_t>(random() % (oracle.size() + 1));
      ASSERT_EQ(StreamSeek(h, position, false), kOk);
    } else if (position < oracle.size()) {
      const auto length = static_cast<std::uint32_t>(random() % (oracle.size() - position + 1));
      std::vector<std::uint8_t> bytes(length);
      ASSERT_EQ(StreamRead(h, bytes.data(), length), kOk);
      ASSERT_TRUE(std::equal(bytes.begin(), bytes.end(), oracle.begin() + position));
      position += length;
    }
  }
  ASSERT_EQ(StreamClose(h), kOk);
  std::uint32_t size = 0;
  // Taking the data hands over the whole image and frees the handle.
  const std::vector<std::uint8_t> data = StreamTakeData(h, size);
  EXPECT_EQ(data, oracle);
  EXPECT_EQ(StreamOpenCount(), 0);
}

TEST(RecordStream, TakingSmallDataHandsOverTheFirstBlock) {
  StreamHandle h = 0;
  ASSERT_EQ(StreamOpenMemory(0, h), kOk);
  const std::vector<std::uint8_t> bytes = Pattern(100, 5);
  ASSERT_EQ(StreamWrite(h, bytes.data(), 100), kOk);
  ASSERT_EQ(StreamClose(h), kOk);
  EXPECT_EQ(StreamError(h), kErrClosed);
  EXPECT_EQ(StreamReopen(h), kOk);
  ASSERT_EQ(StreamClose(h), kOk);
  std::uint32_t size = 0;
  // The 100 bytes fit in the first block, so the vector handed back is that block, with capacity
  // kDefaultMemoryBlock, the block size that opening with 0 gave.
  const std::vector<std::uint8_t> data = StreamTakeData(h, size);
  EXPECT_EQ(size, 100u);
  EXPECT_EQ(data, bytes);
  EXPECT_EQ(data.capacity(), kDefaultMemoryBlock);  // the block itself, shrunk, not a copy
  EXPECT_EQ(StreamOpenCount(), 0);
}

TEST(RecordStream, SystemErrorsMapToCodes) {
  struct Case {
    int error;
    bool byName;
    Result code;
  };
  // EINVAL maps to kErrBadName when it came from a file name and to kErrInvalid otherwise.
  for (Case c : {Case{ENOENT, false, kErrNotFound}, Case{EBADF, false, kErrBadFile}, Case{EACCES, false, kErrLocked},
                 Case{EEXIST, false, kErrExists}, Case{EINVAL, false, kErrInvalid}, Case{EINVAL, true, kErrBadName},
                 Case{EMFILE, false, kErrTooManyFiles}, Case{ENOSPC, false, kErrDiskFull}, Case{EIO, false, kErrIO}}) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(ErrorFromErrno(c.error, c.byName), c.code);
  }
  StreamHandle h = 0;
  EXPECT_EQ(StreamOpenRead("/nonexistent-folder/none.zyl", h), kErrNotFound);
  EXPECT_EQ(h, 0);
}

TEST(RecordStream, AFullDiskIsReportedWhenTheFileIsClosed) {
  // Every write to /dev/full fails with ENOSPC; where that device is missing, the test is skipped.
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full on this machine";
  StreamHandle h = 0;
  ASSERT_EQ(StreamOpenWrite("/dev/full", h), kOk);
  const std::vector<std::uint8_t> bytes = Pattern(100, 1);
  (void)StreamWrite(h, bytes.data(), 100);  // buffered: the failure may show only when flushing
  EXPECT_EQ(StreamClose(h), kErrDiskFull);
}

TEST(SafeWrite, ReplacesTheTargetAndKeepsItsPermissions) {
  TempFolder folder;
  const std::string target = folder.Path("doc.zyl");
  { std::ofstream(target) << "old contents"; }
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

  std::string temp;
  StreamHandle h = 0;
  ASSERT_EQ(StreamOpenSafeWrite(target, temp, h), kOk);
  EXPECT_EQ(std::filesystem::path(temp).parent_path(), std::filesystem::path(target).parent_path());
  // rfind from position 0 checks only the start, so the temporary's name must begin with tmp.
  EXPECT_EQ(std::filesystem::path(temp).filename().string().rfind("tmp", 0), 0u);
  const std::string text = "new contents";
  ASSERT_EQ(StreamWrite(h, text.data(), static_cast<std::uint32_t>(text.size())), kOk);
  // Until the commit the target is untouched.
  EXPECT_EQ(ReadWholeFile(target), "old contents");
  ASSERT_EQ(StreamClose(h), kOk);
  ASSERT_EQ(StreamCommitSafeWrite(target, temp), kOk);
  EXPECT_EQ(ReadWholeFile(target), "new contents");
  // Commit leaves only the target: the temporary is gone and the folder holds a single file.
  EXPECT_FALSE(std::filesystem::exists(temp));
  struct stat info{};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  // Masking with 07777 compares the permission bits only.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(FilesIn(folder.path), 1u);
}

TEST(SafeWrite, ALockedTargetOrFolderIsRefusedAndLeftAlone) {
  // Mode bits without any write permission lock a file or folder for everybody, so this holds for
  // a privileged user as well.
  TempFolder folder;
  const std::string target = folder.Path("locked.zyl");
  { std::ofstream(target) << "keep me"; }
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  std::string temp;
  StreamHandle h = 0;
  EXPECT_EQ(StreamOpenSafeWrite(target, temp, h), kErrLocked);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(ReadWholeFile(target), "keep me");

  const std::string sub = folder.Path("sealed");
  std::filesystem::create_directory(sub);
  const std::string inside = sub + "/doc.zyl";
  { std::ofstream(inside) << "inside"; }
  // Without write permission on a folder, no entry can be created or renamed in it, so neither
  // replacing a file there nor making a new one can work.
  ASSERT_EQ(::chmod(sub.c_str(), 0555), 0);
  EXPECT_EQ(StreamOpenSafeWrite(inside, temp, h), kErrLocked);
  EXPECT_EQ(StreamOpenSafeWrite(sub + "/new.zyl", temp, h), kErrLocked);
  EXPECT_EQ(ReadWholeFile(inside), "inside");
  // Permissions are restored, and the single file counted shows that no temporary was left behind.
  ASSERT_EQ(::chmod(sub.c_str(), 0755), 0);
  EXPECT_EQ(FilesIn(sub), 1u);
  EXPECT_EQ(StreamOpenCount(), 0);
}

}  // namespace
}  // namespace plinthora
