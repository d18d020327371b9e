/*
 * Builds document images byte by byte in little-endian order, appending to the public bytes vector
 * through chained calls that each return the builder. Every record goes through Record, which
 * writes a 32-bit payload size, a 32-bit tag, the payload and, when padding is on, one zero byte
 * after an odd-sized payload. The higher-level helpers only fill payloads and choose tags.
 * PageStart, PageEnd and DocumentEnd frame them, so a caller writes the magic, header and
 * descriptor first and closes each page before the document end.
 */
#pragma once
// Hand-built document images for tests: records laid out byte by byte from the format's tables,
// independently of the writer, so that a reader test does not lean on the code it tests.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace plinthora::test {

// The defaults describe a document of one page at format version 4 whose minimum reader is also 4.
// Tests change single fields to probe the version rules.
struct HeaderFields {
  int formatVersion = 4, pages = 1, tools = 0, menus = 0, others = 0, minimumReader = 4, currentPage = 0;
  int width = 800, height = 600, platform = 3;
};

// The three messages are written in order after the numeric fields. An empty string still takes a
// length word, a terminator and a pad byte.
struct DescriptorFields {
  int kind = 1, writer = 4, minimum = 4, unknownAction = 1, tooOldAction = 1, olderAction = 2;
  std::array<std::string, 3> messages;
};

// headerSize resizes the header payload. The fields fill exactly 16 bytes (six 16-bit words, three
// colour bytes and a zero), so a smaller size cuts fields off and a larger one appends zeros.
struct ObjectFields {
  int construction = 0, state = 0, flags = 0, objectClass = 1, kind = 4, lineStyle = 1;
  std::uint8_t red = 255, green = 0, blue = 0;
  std::size_t headerSize = 16;
};

class DocumentBytes {
 public:
  using Header = HeaderFields;
  using Descriptor = DescriptorFields;
  using Object = ObjectFields;

  // `padded`: records get a pad byte after odd payloads, as in files.
  explicit DocumentBytes(bool padded = true) : padded_(padded) {}

  std::vector<std::uint8_t> bytes;

  DocumentBytes& Raw(std::initializer_list<std::uint8_t> raw) {
    bytes.insert(bytes.end(), raw.begin(), raw.end());
    return *this;
  }
  DocumentBytes& Magic(const char* magic = "ZYL4") {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(magic[i]));
    return *this;
  }
  // The size word counts only the payload, never the pad byte. A 3-byte payload takes 4 + 4 + 3 +
  // 1 = 12 bytes when padded and 11 when not.
  DocumentBytes& Record(std::uint32_t tag, const std::vector<std::uint8_t>& payload) {
    Put32(bytes, static_cast<std::uint32_t>(payload.size()));
    Put32(bytes, tag);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    if (padded_ && payload.size() % 2 == 1) bytes.push_back(0);
    return *this;
  }
  DocumentBytes& Empty(std::uint32_t tag) { return Record(tag, {}); }


  // Fourteen 16-bit words make 28 bytes. A larger size appends zeros and a smaller one drops
  // trailing words; words 6, 7, 13 and 14 are always zero.
  DocumentBytes& HeaderRecord(const Header& h, std::size_t size = 28) {
    std::vector<std::uint8_t> p;
    for (int v : {h.formatVersion, h.pages, h.tools, h.menus, h.others, 0, 0, h.minimumReader, h.currentPage, h.width,
                  h.height, h.platform, 0, 0})
      Put16(p, v);
    p.resize(size, 0);
    return Record(900, p);
  }


  // After the fixed part, each message is a 16-bit length, its bytes and a zero, plus one more
  // zero when the length is even, so each string block has an even size. "abc" takes 2 + 3 + 1 = 6
  // bytes.
  DocumentBytes& DescriptorRecord(const Descriptor& d) {
    std::vector<std::uint8_t> p;
    for (int v : {d.kind, d.writer, d.minimum, d.unknownAction, d.tooOldAction, d.olderAction}) Put16(p, v);
    Put32(p, 0);
    for (const std::string& m : d.messages) {
      Put16(p, static_cast<int>(m.size()));
      p.insert(p.end(), m.begin(), m.end());
      p.push_back(0);
      if (m.size() % 2 == 0) p.push_back(0);
    }
    return Record(902, p);
  }

  // Section begin (36 bytes): units degrees and centimetres.
  DocumentBytes& SectionBegin(std::int32_t objects, std::uint32_t tag = 1000) {
    // Only bytes 16 and 18 and the 32-bit count at offset 24 are set. The count is stored
    // unchecked, so tests can announce negative or huge counts.
    std::vector<std::uint8_t> p(36, 0);
    p[16] = 1;
    p[18] = 1;
    std::memcpy(p.data() + 24, &objects, 4);
    return Record(tag, p);
  }


  DocumentBytes& ObjectHeader(const Object& o) {
    std::vector<std::uint8_t> p;
    for (int v : {o.construction, o.state, o.flags, o.objectClass, o.kind, o.lineStyle}) Put16(p, v);
    p.push_back(o.red);
    p.push_back(o.green);
    p.push_back(o.blue);
    p.push_back(0);
    p.resize(o.headerSize, 0);
    return Record(2000, p);
  }
  // The indices are a 32-bit count followed by each index exactly as passed. Tests can therefore
  // write indices of zero, out of range, repeated or self-referencing.
  DocumentBytes& Parents(const std::vector<std::uint32_t>& indices) {
    std::vector<std::uint8_t> p;
    Put32(p, static_cast<std::uint32_t>(indices.size()));
    for (std::uint32_t i : indices) Put32(p, i);
    return Record(2002, p);
  }
  DocumentBytes& PointState(double x, double y) {
    std::vector<std::uint8_t> p;
    PutDouble(p, x);
    PutDouble(p, y);
    return Record(2201, p);
  }

  // A whole free point: header, state, end.
  DocumentBytes& FreePoint(double x, double y) {
    ObjectHeader({});
    PointState(x, y);
    return Empty(2007);
  }
  // A segment between two saved indices.
  DocumentBytes& Segment(std::uint32_t a, std::uint32_t b) {
    Object o;
    o.construction = 2;
    o.objectClass = 2;
    o.kind = 14;
    ObjectHeader(o);
    Parents({a, b});
    return Empty(2007);
  }
  // The two words fill 4 bytes, which size then resizes. The default of 6 appends two zeros, while
  // 4 keeps just the words.
  DocumentBytes& LabelCounter(std::uint32_t tag, int position, int subscript, std::size_t size = 6) {
    std::vector<std::uint8_t> p;
    Put16(p, position);
    Put16(p, subscript);
    p.resize(size, 0);
    return Record(tag, p);
  }

  // A document of one page section with these object records in between (the caller writes them).
  static DocumentBytes PageStart(int objects, Header header = {}, Descriptor descriptor = {}) {
    // objects is only the announced count. Nothing checks it against the objects the caller then
    // writes.
    DocumentBytes d;
    d.Magic().HeaderRecord(header).DescriptorRecord(descriptor).SectionBegin(objects);
    return d;
  }
  DocumentBytes& PageEnd() { return Empty(1001).Empty(903); }
  DocumentBytes& DocumentEnd() { return Empty(901); }

  // Only the low 16 bits of v are kept, low byte first, so 0x0104 becomes 04 01.
  static void Put16(std::vector<std::uint8_t>& p, int v) {
    p.push_back(static_cast<std::uint8_t>(v));
    p.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  static void Put32(std::vector<std::uint8_t>& p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  }
  static void PutDouble(std::vector<std::uint8_t>& p, double v) {
    std::uint8_t b[8];
    std::memcpy(b, &v, 8);
    p.insert(p.end(), b, b + 8);
  }

 private:
  bool padded_;
};

}  // namespace plinthora::test
