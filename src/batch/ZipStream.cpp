// ZIP entries from deflated pieces through zlib; sizes in data descriptors, ZIP64 where needed.
#include "ZipStream.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

#include "ByteSink.h"

namespace zarvik::batch {
namespace {

// Compresses texts into independent raw deflate pieces and joins them into ZIP entries written
// strictly forward. Each entry needs BeginEntry, then its pieces in text order, then EndEntry;
// Finish comes once, after the last entry. Put counts the bytes handed to the sink, and that count
// supplies the offsets the central directory needs. The running checksum and sizes gather in the
// current entry, which EndEntry writes after the data and keeps for Finish.
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::uint32_t kDataDescriptor = 0x08074b50;
constexpr std::uint32_t kCentralHeader = 0x02014b50;
constexpr std::uint32_t kEndOfCentralDirectory = 0x06054b50;
constexpr std::uint32_t kZip64EndOfCentralDirectory = 0x06064b50;
constexpr std::uint32_t kZip64Locator = 0x07064b50;
constexpr std::uint16_t kZip64Extra = 0x0001;
// Sizes follow the data; names are UTF-8.
constexpr std::uint16_t kFlags = 0x0008 | 0x0800;
constexpr std::uint16_t kDeflated = 8;
constexpr std::uint16_t kVersion = 20;
constexpr std::uint16_t kVersionZip64 = 45;
// 1980-01-01 00:00, the first time ZIP can hold: the same input gives the same bytes.
constexpr std::uint16_t kDosTime = 0;
constexpr std::uint16_t kDosDate = 0x21;
constexpr std::uint32_t kMax32 = 0xFFFFFFFF;
constexpr std::uint16_t kMax16 = 0xFFFF;
// A final deflate block with nothing in it: ends a stream of sync-flushed pieces.
constexpr std::string_view kFinalBlock("\x03\x00", 2);
// zlib counts in unsigned int; larger texts go through in parts.
constexpr std::size_t kMaxPart = std::size_t{1} << 30;

void Put16(std::string& out, std::uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

// Low byte first, as ZIP stores numbers: 0x04034b50 comes out as 50 4B 03 04, the "PK" signature.
void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void Put64(std::string& out, std::uint64_t value) {
  for (int shift = 0; shift < 64; shift += 8)
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// In a 32-bit ZIP field the all-ones value means "look in the ZIP64 data", so a value equal to the
// limit counts as too large as well.
std::uint32_t Clamp32(std::uint64_t value) {
  return value >= kMax32 ? kMax32 : static_cast<std::uint32_t>(value);
}

std::uint32_t Crc(std::uint32_t crc, std::string_view text) {
  uLong value = crc;
  while (!text.empty()) {
    const std::size_t part = std::min(text.size(), kMaxPart);
    value = crc32(value, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(part));
    text.remove_prefix(part);
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

// Each call has its own zlib stream, so no piece refers back to text of another and pieces can be
// made in any order. Empty text gives no bytes at all, not even a flush marker.
DeflatedPiece DeflatePiece(std::string_view text) {
  DeflatedPiece piece;
  piece.length = text.size();
  piece.crc = Crc(0, text);
  if (text.empty()) return piece;
  z_stream stream{};
  // Negative window bits select raw deflate, without the zlib header and trailer, which a ZIP
  // entry must not contain.
  if (deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::bad_alloc();
  }
  // The extra 64 bytes leave room for the sync flush marker; if the estimate still falls short,
  // the loop doubles the buffer.
  piece.bytes.resize(deflateBound(&stream, static_cast<uLong>(text.size())) + 64);
  std::size_t produced = 0;
  std::string_view left = text;
  for (;;) {
    if (stream.avail_in == 0 && !left.empty()) {
      const std::size_t part = std::min(left.size(), kMaxPart);
      // zlib reads through a non-const pointer but does not write.
      stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(left.data()));
      stream.avail_in = static_cast<uInt>(part);
      left.remove_prefix(part);
    }
    if (produced == piece.bytes.size()) piece.bytes.resize(piece.bytes.size() * 2);
    const std::size_t room = std::min(piece.bytes.size() - produced, kMaxPart);
    stream.next_out = reinterpret_cast<Bytef*>(piece.bytes.data() + produced);
    stream.avail_out = static_cast<uInt>(room);
    // The flush is asked for together with the last part of the input, since `left` is already
    // empty by then; earlier parts must not force a block boundary.
    const int flush = left.empty() ? Z_SYNC_FLUSH : Z_NO_FLUSH;
    deflate(&stream, flush);
    produced += room - stream.avail_out;
    // Room left in the output shows that the flush is complete. A full buffer may mean zlib still
    // holds bytes, so the loop goes round again.
    if (flush == Z_SYNC_FLUSH && stream.avail_in == 0 && stream.avail_out != 0) break;
  }
  deflateEnd(&stream);
  piece.bytes.resize(produced);
  return piece;
}

// The whole piece is inflated in one call, hence the limits of zlib's unsigned int. An empty
// result also stands for a zero or too large length, so callers must tell these apart from corrupt
// input themselves.
std::string InflatePiece(std::string_view bytes, std::uint64_t length) {
  if (length == 0 || length > std::numeric_limits<uInt>::max() ||
      bytes.size() > std::numeric_limits<uInt>::max()) {
    return {};
  }
  z_stream stream{};
  if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
  std::string text(static_cast<std::size_t>(length), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(text.data());
  stream.avail_out = static_cast<uInt>(text.size());
  const int result = inflate(&stream, Z_SYNC_FLUSH);
  // A piece has no final block, so a good one never reports Z_STREAM_END; success is an accepted
  // code with the expected length filled.
  const bool whole = (result == Z_OK || result == Z_BUF_ERROR) && stream.avail_out == 0;
  inflateEnd(&stream);
  return whole ? text : std::string();
}

// The offset advances even when the write fails, so after a false result the archive cannot be
// continued.
bool ZipStream::Put(std::string_view bytes) {
  offset_ += bytes.size();
  return sink_.Write(bytes);
}

bool ZipStream::BeginEntry(std::string_view name) {
  current_ = Entry{};
  current_.name = std::string(name);
  current_.offset = offset_;
  std::string header;
  Put32(header, kLocalHeader);
  Put16(header, kVersion);
  Put16(header, kFlags);
  Put16(header, kDeflated);
  Put16(header, kDosTime);
  Put16(header, kDosDate);
  Put32(header, 0);  // checksum and sizes: in the data descriptor
  Put32(header, 0);
  Put32(header, 0);
  Put16(header, static_cast<std::uint16_t>(name.size()));
  Put16(header, 0);
  header += name;
  return Put(header);
}

bool ZipStream::AddPiece(const DeflatedPiece& piece) {
  // The first text's checksum is taken as it is; later ones are merged from the two checksums and
  // the new length, without reading the text again.
  current_.crc = current_.length == 0
                     ? piece.crc
                     : static_cast<std::uint32_t>(crc32_combine(
                           current_.crc, piece.crc, static_cast<z_off_t>(piece.length)));
  current_.length += piece.length;
  current_.compressed += piece.bytes.size();
  return Put(piece.bytes);
}

bool ZipStream::EndEntry() {
  // The closing block is part of the compressed data, so it must be counted before the sizes are
  // written.
  current_.compressed += kFinalBlock.size();
  std::string tail(kFinalBlock);
  Put32(tail, kDataDescriptor);
  Put32(tail, current_.crc);
  // One large size widens both fields, as the descriptor has either two 32-bit or two 64-bit
  // sizes.
  if (current_.compressed >= kMax32 || current_.length >= kMax32) {
    Put64(tail, current_.compressed);
    Put64(tail, current_.length);
  } else {
    Put32(tail, static_cast<std::uint32_t>(current_.compressed));
    Put32(tail, static_cast<std::uint32_t>(current_.length));
  }
  entries_.push_back(current_);
  return Put(tail);
}

bool ZipStream::Finish() {
  const std::uint64_t directoryStart = offset_;
  std::string directory;
  for (const Entry& entry : entries_) {
    std::string extra;
    // Only values clamped below go into the extra field, in this fixed order, because a reader
    // matches them to the all-ones fields. An entry with 5 GiB of text, 1 GiB compressed, at
    // offset 0 stores just its length: 8 bytes.
    if (entry.length >= kMax32) Put64(extra, entry.length);
    if (entry.compressed >= kMax32) Put64(extra, entry.compressed);
    if (entry.offset >= kMax32) Put64(extra, entry.offset);
    const bool zip64 = !extra.empty();
    Put32(directory, kCentralHeader);
    Put16(directory, kVersionZip64);
    Put16(directory, zip64 ? kVersionZip64 : kVersion);
    Put16(directory, kFlags);
    Put16(directory, kDeflated);
    Put16(directory, kDosTime);
    Put16(directory, kDosDate);
    Put32(directory, entry.crc);
    Put32(directory, Clamp32(entry.compressed));
    Put32(directory, Clamp32(entry.length));
    Put16(directory, static_cast<std::uint16_t>(entry.name.size()));
    // The 4 bytes are the extra field's own tag and size, so a single 64-bit value makes 12.
    Put16(directory, static_cast<std::uint16_t>(zip64 ? extra.size() + 4 : 0));
    Put16(directory, 0);  // comment
    Put16(directory, 0);  // disk
    Put16(directory, 0);  // internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, Clamp32(entry.offset));
    directory += entry.name;
    if (zip64) {
      Put16(directory, kZip64Extra);
      Put16(directory, static_cast<std::uint16_t>(extra.size()));
      directory += extra;
    }
  }
  // Taken before the end records are appended to the same buffer, which must not count as
  // directory.
  const std::uint64_t directorySize = directory.size();
  const std::uint64_t count = entries_.size();
  const std::uint64_t directoryEnd = directoryStart + directorySize;
  if (directoryEnd >= kMax32 || count >= kMax16) {
    Put32(directory, kZip64EndOfCentralDirectory);
    // Size of the rest of this record: two 2-byte versions, two 4-byte disk numbers and four
    // 8-byte values, 4 + 8 + 32.
    Put64(directory, 44);
    Put16(directory, kVersionZip64);
    Put16(directory, kVersionZip64);
    Put32(directory, 0);
    Put32(directory, 0);
    Put64(directory, count);
    Put64(directory, count);
    Put64(directory, directorySize);
    Put64(directory, directoryStart);
    Put32(directory, kZip64Locator);
    Put32(directory, 0);
    // The ZIP64 end record starts right where the directory ends, so this is its offset.
    Put64(directory, directoryEnd);
    Put32(directory, 1);
  }
  Put32(directory, kEndOfCentralDirectory);
  Put16(directory, 0);
  Put16(directory, 0);
  // With 70000 entries this holds 65535, and the real count stands in the ZIP64 record.
  Put16(directory, static_cast<std::uint16_t>(std::min<std::uint64_t>(count, kMax16)));
  Put16(directory, static_cast<std::uint16_t>(std::min<std::uint64_t>(count, kMax16)));
  Put32(directory, Clamp32(directorySize));
  Put32(directory, Clamp32(directoryStart));
  Put16(directory, 0);
  return Put(directory);
}

}  // namespace zarvik::batch
