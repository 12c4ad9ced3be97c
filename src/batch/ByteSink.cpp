// The sinks the batch output is written to: a descriptor, a file replaced when complete, memory.
#include "ByteSink.h"

#include <cerrno>

#include "Platform.h"
#include "SafeFile.h"

namespace zarvik::batch {
namespace {

// A descriptor that stays open: standard output, a device or a FIFO named by --out.
class FdSink final : public ByteSink {
 public:
  explicit FdSink(int fd, bool owned = false) : fd_(fd), owned_(owned) {}
  ~FdSink() override {
    if (owned_) platform::CloseDescriptor(fd_);
  }
  FdSink(const FdSink&) = delete;
  FdSink& operator=(const FdSink&) = delete;
  FdSink(FdSink&&) = delete;
  FdSink& operator=(FdSink&&) = delete;

  bool Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const std::ptrdiff_t n = platform::WriteSome(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        error_ = errno;
        return false;
      }
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }
  bool Finish() override {
    if (!owned_) return true;
    owned_ = false;
    if (platform::CloseDescriptor(fd_)) return true;
    error_ = errno;
    return false;
  }
  [[nodiscard]] int ErrorNumber() const override { return error_; }

 private:
  int fd_;
  bool owned_;
  int error_ = 0;
};

// A file replaced when the output is complete: the output goes to a temporary file beside it as
// it is produced and is put in place by a rename, so memory does not grow with it.
class ReplacingSink final : public ByteSink {
 public:
  bool Open(const std::filesystem::path& path) { return replacement_.Open(path); }
  bool Write(std::string_view bytes) override { return replacement_.Write(bytes); }
  bool Finish() override { return replacement_.Commit(); }
  [[nodiscard]] int ErrorNumber() const override { return replacement_.Error(); }

 private:
  FileReplacement replacement_;
};

class MemorySink final : public ByteSink {
 public:
  explicit MemorySink(std::string& target) : target_(target) {}
  bool Write(std::string_view bytes) override {
    target_.append(bytes);
    return true;
  }
  bool Finish() override { return true; }

 private:
  std::string& target_;
};

}  // namespace

std::unique_ptr<ByteSink> DescriptorSink(int fd) { return std::make_unique<FdSink>(fd); }

std::unique_ptr<ByteSink> FileSink(const std::filesystem::path& path, std::string& error) {
  using platform::FileKind;
  const platform::FileStatus target = platform::StatusOfPath(path);
  if (target.kind != FileKind::Missing && target.kind != FileKind::Regular) {
    // The file standard output already goes to, as /dev/stdout names it.
    const platform::FileStatus output = platform::StatusOfDescriptor(platform::kStandardOutput);
    if (output.kind != FileKind::Missing && output.identity == target.identity) {
      return DescriptorSink(platform::kStandardOutput);
    }
    // A device such as /dev/null, or a FIFO that someone reads, is written to as it is; nothing
    // is replaced there. Without a reader a FIFO is refused rather than waited for.
    if (target.kind == FileKind::CharacterDevice || target.kind == FileKind::Pipe) {
      const int fd = platform::OpenForWriting(path);
      if (fd < 0) {
        error = SystemErrorText(errno);
        return nullptr;
      }
      platform::MakeBlocking(fd);
      return std::make_unique<FdSink>(fd, true);
    }
    error = target.kind == FileKind::Folder
                ? SystemErrorText(EISDIR)
                : "to nie jest zwykły plik, urządzenie znakowe ani potok";
    return nullptr;
  }
  auto sink = std::make_unique<ReplacingSink>();
  if (!sink->Open(path)) {
    error = SystemErrorText(sink->ErrorNumber());
    return nullptr;
  }
  return sink;
}

std::unique_ptr<ByteSink> StringSink(std::string& target) {
  return std::make_unique<MemorySink>(target);
}

}  // namespace zarvik::batch
