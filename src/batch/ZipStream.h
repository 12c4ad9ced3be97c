// A ZIP archive written front to back, for sinks that cannot seek (standard output, a pipe): each
// entry's sizes and checksum follow its data, and the central directory comes last. Entries are
// raw deflate streams made of pieces that each end on a byte boundary (a sync flush), so that the
// pieces can be compressed on several threads and joined in order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zarvik::batch {

class ByteSink;

// Deflated text that ends on a byte boundary without ending the stream, with what an entry
// needs to account for it.
struct DeflatedPiece {
  std::string bytes;
  std::uint32_t crc = 0;     // CRC-32 of the text
  std::uint64_t length = 0;  // length of the text
};

// Compresses `text` at zlib's fastest level into a piece; thread-safe.
DeflatedPiece DeflatePiece(std::string_view text);

// The text of a piece again (the piece must come from DeflatePiece); empty on corrupt input.
std::string InflatePiece(std::string_view bytes, std::uint64_t length);

class ZipStream {
 public:
  explicit ZipStream(ByteSink& sink) : sink_(sink) {}

  [[nodiscard]] bool BeginEntry(std::string_view name);
  [[nodiscard]] bool AddPiece(const DeflatedPiece& piece);
  [[nodiscard]] bool AddText(std::string_view text) { return AddPiece(DeflatePiece(text)); }
  [[nodiscard]] bool EndEntry();
  // Writes the central directory; the sink is not finished.
  [[nodiscard]] bool Finish();

 private:
  struct Entry {
    std::string name;
    std::uint64_t offset = 0;
    std::uint64_t compressed = 0;
    std::uint64_t length = 0;
    std::uint32_t crc = 0;
  };

  bool Put(std::string_view bytes);

  ByteSink& sink_;
  std::uint64_t offset_ = 0;
  std::vector<Entry> entries_;
  Entry current_;
};

}  // namespace zarvik::batch
