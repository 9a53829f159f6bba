// Replacing a file in one step: the content and permissions after a replacement, the target
// and its folder exactly as they were after every kind of failure, and links kept.
#include "platform/text/atomic_replace.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "temp_folder.h"

namespace vordan::text {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempFolder;
using testing::TempFolderOnAnotherFileSystem;
using testing::writeBytes;

std::vector<std::string> entries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t modeOf(const fs::path& file) {
  struct stat info {};
  EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
  return info.st_mode & 07777;
}

// The three ways in: given bytes, a callback that writes the temporary file, a file the
// caller wrote itself.
struct Way {
  const char* name;
  std::function<std::error_code(const fs::path& target, const std::string& bytes)> replace;
};

std::vector<Way> ways(Links links = Links::Follow) {
  return {
      {"bytes", [links](const fs::path& t, const std::string& b) { return replaceFile(t, b, links); }},
      {"callback",
       [links](const fs::path& t, const std::string& b) {
         return replaceFileWith(
             t,
             [&](const fs::path& temporary) {
               writeBytes(temporary, b);
               return std::error_code();
             },
             links);
       }},
      {"written by the caller",
       [links](const fs::path& t, const std::string& b) {
         const fs::path written = t.parent_path() / "mine.new";
         writeBytes(written, b);
         const std::error_code ec = renameIntoPlace(written, t, links);
         fs::remove(written);
         return ec;
       }},
  };
}

TEST(AtomicReplace, ReplacesTheContentAndKeepsThePermissions) {
  for (const Way& way : ways()) {
    SCOPED_TRACE(way.name);
    TempFolder folder;
    const fs::path file = folder / "dati.txt";
    writeBytes(file, "vecchio contenuto, più lungo del nuovo");
    ::chmod(file.c_str(), 0640);

    EXPECT_FALSE(way.replace(file, "nuovo"));

    EXPECT_EQ(readBytes(file), "nuovo");
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"dati.txt"});

    // A file that did not exist is created.
    EXPECT_FALSE(way.replace(folder / "nuovo.txt", ""));
    EXPECT_EQ(readBytes(folder / "nuovo.txt"), "");
  }
}

// Every failure leaves the target byte for byte as it was and its folder holding just what
// it held before.
TEST(AtomicReplace, AFailureLeavesTheTargetAndNoTemporaryFile) {
  struct Caso {
    const char* name;
    std::function<void(const fs::path& folder, const fs::path& target)> prepare;
    std::errc expected;
    bool folderReadOnly = false;  // binds ordinary users only; no caller could write there
  };
  const Caso cases[] = {
      {"file marked read-only",
       [](const fs::path&, const fs::path& t) { ::chmod(t.c_str(), 0444); },
       std::errc::permission_denied},
      {"read-only folder",
       [](const fs::path& f, const fs::path&) { ::chmod(f.c_str(), 0555); },
       std::errc::permission_denied, true},
      {"target is a folder",
       [](const fs::path&, const fs::path& t) {
         fs::remove(t);
         fs::create_directory(t);
         writeBytes(t / "dentro.txt", "vecchio");
       },
       std::errc::is_a_directory},
  };
  for (const Caso& c : cases) {
    if (c.folderReadOnly && ::geteuid() == 0) continue;  // permissions do not bind root
    for (const Way& way : ways()) {
      if (c.folderReadOnly && std::string(way.name) == "written by the caller") continue;
      SCOPED_TRACE(std::string(c.name) + ", " + way.name);
      TempFolder folder;
      const fs::path target = folder / "dati.txt";
      writeBytes(target, "vecchio");
      c.prepare(folder.path(), target);
      const auto before = entries(folder.path());

      const std::error_code ec = way.replace(target, "nuovo");

      ::chmod(folder.path().c_str(), 0755);
      EXPECT_EQ(ec, std::make_error_code(c.expected)) << ec.message();
      EXPECT_EQ(fs::is_directory(target) ? readBytes(target / "dentro.txt") : readBytes(target),
                "vecchio");
      EXPECT_EQ(entries(folder.path()), before);
    }
  }

  // A missing folder: nothing is created.
  TempFolder folder;
  EXPECT_EQ(replaceFile(folder / "manca" / "dati.txt", "x", Links::Follow),
            std::make_error_code(std::errc::no_such_file_or_directory));
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(AtomicReplace, AFailedCallbackLeavesTheTargetAndNoTemporaryFile) {
  TempFolder folder;
  const fs::path target = folder / "dati.txt";
  writeBytes(target, "vecchio");
  fs::path seen;

  const std::error_code ec = replaceFileWith(target, [&](const fs::path& temporary) {
    seen = temporary;
    writeBytes(temporary, "a metà");
    return std::make_error_code(std::errc::no_space_on_device);
  }, Links::Follow);
  EXPECT_EQ(ec, std::make_error_code(std::errc::no_space_on_device));
  EXPECT_EQ(seen.parent_path(), folder.path());  // beside the target, on its file system

  EXPECT_THROW((void)replaceFileWith(target,
                                     [&](const fs::path& temporary) -> std::error_code {
                                       writeBytes(temporary, "a metà");
                                       throw std::runtime_error("copia interrotta");
                                     }, Links::Follow),
               std::runtime_error);

  EXPECT_EQ(readBytes(target), "vecchio");
  EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"dati.txt"});
}

// A file the caller wrote stays the caller's when it cannot take the target's place:
// where it was, with its own permissions, the target untouched.
TEST(AtomicReplace, AFileThatCannotTakeThePlaceStaysAsItWas) {
  TempFolder folder;
  const fs::path target = folder / "dati.txt";
  writeBytes(target, "vecchio");
  ::chmod(target.c_str(), 0644);

  const auto check = [&](const fs::path& mine, std::errc expected) {
    writeBytes(mine, "nuovo");
    ::chmod(mine.c_str(), 0600);
    EXPECT_EQ(renameIntoPlace(mine, target, Links::Follow), std::make_error_code(expected));
    EXPECT_EQ(readBytes(mine), "nuovo");
    EXPECT_EQ(modeOf(mine), 0600u);
    EXPECT_EQ(readBytes(target), "vecchio");
    EXPECT_EQ(modeOf(target), 0644u);
  };
  {
    SCOPED_TRACE("another file system");
    const auto other = TempFolderOnAnotherFileSystem(folder.path());
    if (other) check(*other / "mine.new", std::errc::cross_device_link);
  }
  {
    SCOPED_TRACE("target marked read-only");
    ::chmod(target.c_str(), 0444);
    writeBytes(folder / "mine.new", "nuovo");
    EXPECT_EQ(renameIntoPlace(folder / "mine.new", target, Links::Follow),
              std::make_error_code(std::errc::permission_denied));
    EXPECT_EQ(readBytes(folder / "mine.new"), "nuovo");
    EXPECT_EQ(readBytes(target), "vecchio");
  }
}

TEST(AtomicReplace, ThroughALinkTheLinkStaysAndTheRealFileChanges) {
  for (const Way& way : ways()) {
    SCOPED_TRACE(way.name);
    TempFolder folder;
    fs::create_directory(folder / "reale");
    fs::create_directory(folder / "link");
    const fs::path real = folder / "reale" / "dati.txt";
    writeBytes(real, "vecchio");
    ::chmod(real.c_str(), 0600);
    // A relative link, through a second link: each is read from its own folder.
    const fs::path first = folder / "link" / "primo.txt";
    const fs::path second = folder / "link" / "secondo.txt";
    fs::create_symlink("../reale/dati.txt", second);
    fs::create_symlink("secondo.txt", first);

    EXPECT_FALSE(way.replace(first, "nuovo"));

    EXPECT_TRUE(fs::is_symlink(first));
    EXPECT_TRUE(fs::is_symlink(second));
    EXPECT_EQ(readBytes(real), "nuovo");
    EXPECT_EQ(modeOf(real), 0600u);
    EXPECT_EQ(entries(folder / "reale"), std::vector<std::string>{"dati.txt"});
  }
}

// A name of the program's own: whatever a link there leads to (a file elsewhere, through a
// chain, one not there, a folder) stays byte for byte, and the name becomes the program's
// regular file, with the bits a new file gets.
TEST(AtomicReplace, ALinkAtANameOfTheProgramsOwnGivesWayToTheFile) {
  struct Link {
    const char* name;
    const char* leadsTo;  // relative to the link's folder
  };
  const Link links[] = {
      {"to a file elsewhere", "../reale/dati.txt"},
      {"through a second link", "secondo.txt"},
      {"to no file", "../reale/manca.txt"},
      {"to a folder", "../reale"},
  };
  for (const Way& way : ways(Links::Replace)) {
    for (const Link& link : links) {
      SCOPED_TRACE(std::string(way.name) + ", " + link.name);
      TempFolder folder;
      fs::create_directory(folder / "reale");
      fs::create_directory(folder / "programma");
      const fs::path real = folder / "reale" / "dati.txt";
      writeBytes(real, "del utente");
      ::chmod(real.c_str(), 0600);
      const fs::path name = folder / "programma" / "elenco.txt";
      fs::create_symlink("../reale/dati.txt", folder / "programma" / "secondo.txt");
      fs::create_symlink(link.leadsTo, name);
      const mode_t fresh = [&] {
        writeBytes(folder / "nuovo.txt", "");
        return modeOf(folder / "nuovo.txt");
      }();

      EXPECT_FALSE(way.replace(name, "elenco"));

      EXPECT_FALSE(fs::is_symlink(name));
      EXPECT_EQ(readBytes(name), "elenco");
      EXPECT_EQ(modeOf(name), fresh);
      EXPECT_EQ(readBytes(real), "del utente");
      EXPECT_EQ(modeOf(real), 0600u);
      EXPECT_EQ(entries(folder / "reale"), std::vector<std::string>{"dati.txt"});
      EXPECT_TRUE(fs::is_symlink(folder / "programma" / "secondo.txt"));
    }
  }
}

TEST(AtomicReplace, LinkTargetFollowsTheChainEvenToAFileNotYetThere) {
  TempFolder folder;
  fs::create_symlink("manca.txt", folder / "link.txt");
  EXPECT_EQ(linkTarget(folder / "link.txt"), folder / "manca.txt");
  EXPECT_EQ(linkTarget(folder / "semplice.txt"), folder / "semplice.txt");

  EXPECT_FALSE(replaceFile(folder / "link.txt", "creato", Links::Follow));
  EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
  EXPECT_EQ(readBytes(folder / "manca.txt"), "creato");
}

// A writer in another process that stops half-way through a replacement of `target`, its
// temporary file written and locked, until it is killed.
class StalledWriter {
 public:
  explicit StalledWriter(const fs::path& target) {
    int ready[2];
    if (::pipe(ready) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      (void)replaceFileWith(target, [&](const fs::path& temporary) {
        writeBytes(temporary, std::string(64 * 1024, 'n'));
        (void)!::write(ready[1], "r", 1);
        for (;;) ::pause();
        return std::error_code();
      }, Links::Follow);
      ::_exit(1);
    }
    ::close(ready[1]);
    char written = 0;
    const bool started = ::read(ready[0], &written, 1) == 1;
    ::close(ready[0]);
    if (!started) throw std::runtime_error("the writer did not start");
  }
  ~StalledWriter() { kill(); }
  StalledWriter(const StalledWriter&) = delete;
  StalledWriter& operator=(const StalledWriter&) = delete;

  void kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

TEST(AtomicReplace, TemporariesOfKilledWritersAreRemovedAndThoseOfLiveOnesKept) {
  TempFolder folder;
  const fs::path target = folder / "dati.txt";
  writeBytes(target, "vecchio");
  // Names like a temporary's that are not one: kept by every sweep.
  const std::vector<std::string> lookAlikes = {".dati.txt.tmp", ".dati.txt.tmp12", "dati.txt.tmp1-2",
                                               ".dati.txt.tmpx-1", ".dati.txt.tmp1-"};
  for (const std::string& name : lookAlikes) writeBytes(folder / name, "utente");
  std::vector<std::string> expected = lookAlikes;
  expected.push_back("dati.txt");
  std::sort(expected.begin(), expected.end());

  // While its writer works, neither a replacement of the same target nor a sweep of the
  // folder touches its temporary file.
  StalledWriter live(target);
  ASSERT_EQ(entries(folder.path()).size(), expected.size() + 1);
  EXPECT_FALSE(replaceFile(target, "mio", Links::Follow));
  removeAbandonedTemporariesIn(folder.path());
  EXPECT_EQ(entries(folder.path()).size(), expected.size() + 1);

  // Killed, it leaves the file behind: the next replacement of the target removes it.
  live.kill();
  ASSERT_EQ(entries(folder.path()).size(), expected.size() + 1);
  EXPECT_FALSE(replaceFile(target, "nuovo", Links::Follow));
  EXPECT_EQ(entries(folder.path()), expected);
  EXPECT_EQ(readBytes(target), "nuovo");

  // The killed writers of other targets, found by a sweep of the folder; also through a
  // link, whose temporary lies beside the real file.
  fs::create_directory(folder / "reale");
  fs::create_symlink(folder / "reale" / "vero.txt", folder / "collegamento.txt");
  for (const fs::path& other : {folder / "altro.txt", folder / "collegamento.txt"}) {
    StalledWriter killed(other);
    killed.kill();
  }
  expected.push_back("collegamento.txt");
  expected.push_back("reale");
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(entries(folder.path()).size(), expected.size() + 1);
  removeAbandonedTemporariesIn(folder.path());
  EXPECT_EQ(entries(folder.path()), expected);
  ASSERT_EQ(entries(folder / "reale").size(), 1u);
  removeAbandonedTemporaries(folder / "collegamento.txt");
  EXPECT_TRUE(fs::is_empty(folder / "reale"));
}

}  // namespace
}  // namespace vordan::text
