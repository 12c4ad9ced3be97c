// Where the bytes of the batch output go: standard output, a file put in place when the output is
// complete, or memory.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace zarvik::batch {

// Where the output bytes go.
class ByteSink {
 public:
  ByteSink() = default;
  virtual ~ByteSink() = default;
  ByteSink(const ByteSink&) = delete;
  ByteSink& operator=(const ByteSink&) = delete;
  ByteSink(ByteSink&&) = delete;
  ByteSink& operator=(ByteSink&&) = delete;

  [[nodiscard]] virtual bool Write(std::string_view bytes) = 0;
  // Completes the output; a file is put in place only here.
  [[nodiscard]] virtual bool Finish() = 0;
  // The system error number of a failed Write or Finish; 0 when there is none to tell.
  [[nodiscard]] virtual int ErrorNumber() const { return 0; }
};

// A file descriptor that stays open (standard output).
std::unique_ptr<ByteSink> DescriptorSink(int fd);
// The output file named by --out: a regular file (or a new one) is replaced in one step when the
// output is complete; a character device (/dev/null) or a FIFO with a reader is written to as it
// is; the file standard output goes to (/dev/stdout) is written through standard output.
// nullptr, with the reason in Polish in `error`, when it cannot be opened or is another kind of
// file.
std::unique_ptr<ByteSink> FileSink(const std::filesystem::path& path, std::string& error);
// Bytes kept in memory, for tests.
std::unique_ptr<ByteSink> StringSink(std::string& target);

}  // namespace zarvik::batch
