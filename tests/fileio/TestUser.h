// Test support for file tests: reading and writing whole files, and running a piece of a test as an
// ordinary user, also when the tests run as root.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace zarvik::testing {

// The contents of a regular file; empty for anything else (a named pipe would block).
inline std::string ReadFile(const std::filesystem::path& path) {
  if (!std::filesystem::is_regular_file(path)) return {};
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The user whose permissions a case checks. Permissions do not stop root, so a test running as
// root acts as "nobody" in a forked child; otherwise it acts as itself.
struct TestUser {
  uid_t uid = 0;
  gid_t gid = 0;
  bool dropped = false;  // true when the child gives up root
};

inline std::optional<TestUser> OrdinaryUser() {
  if (::geteuid() != 0) return TestUser{::geteuid(), ::getegid(), false};
  const passwd* nobody = ::getpwnam("nobody");
  if (nobody == nullptr) return std::nullopt;
  return TestUser{nobody->pw_uid, nobody->pw_gid, true};
}

// Another user than OrdinaryUser, to own files that user did not create: root, when the tests
// run as root; nobody else can hand a file to another owner.
inline bool HasAnotherOwner() { return ::geteuid() == 0 && OrdinaryUser().has_value(); }

// Gives `path` to the ordinary user (no-op when the tests do not run as root).
inline bool GiveToOrdinaryUser(const std::filesystem::path& path) {
  const std::optional<TestUser> user = OrdinaryUser();
  if (!user) return false;
  if (!user->dropped) return true;
  return ::lchown(path.c_str(), user->uid, user->gid) == 0;
}

// Runs `body` in a forked child, as the ordinary user when `asOrdinaryUser`, and gives back what
// it wrote to `out` and its exit code (-1 when it did not exit normally, for example when a
// signal killed it). The child never returns into the test framework.
struct ChildResult {
  int exitCode = -1;
  int signal = 0;
  std::string output;
};

inline ChildResult RunInChild(bool asOrdinaryUser,
                              const std::function<int(std::string& out)>& body) {
  ChildResult result;
  int channel[2];
  if (::pipe(channel) != 0) return result;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(channel[0]);
    int code = 99;
    if (asOrdinaryUser) {
      const std::optional<TestUser> user = OrdinaryUser();
      if (!user || (user->dropped && (::setgroups(0, nullptr) != 0 || ::setgid(user->gid) != 0 ||
                                      ::setuid(user->uid) != 0))) {
        ::_exit(98);
      }
    }
    std::string out;
    code = body(out);
    const char* data = out.data();
    std::size_t left = out.size();
    while (left > 0) {
      const ssize_t n = ::write(channel[1], data, left);
      if (n <= 0) break;
      data += n;
      left -= static_cast<std::size_t>(n);
    }
    ::_exit(code);
  }
  ::close(channel[1]);
  if (child < 0) {
    ::close(channel[0]);
    return result;
  }
  char buffer[4096];
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

}  // namespace zarvik::testing
