/*
 * Runs the open_import_file command through the fixture, whose dialog answers at once with the
 * path a test has put in pick. Each table case makes its file inside the test's own folder, and
 * the shared test body then compares the answer with either the expected error text or the name,
 * size and bytes of that file. Two single tests cover a cancelled dialog and the title and filters
 * the command asks the dialog to show.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "files/file_commands_fixture.hpp"
#include "host/base64.hpp"

namespace lockwell::testing {
namespace {

// Case tables print as their names.
using ::lockwell::testing::PrintTo;

using namespace std::string_literals;
namespace json = boost::json;
namespace fs = std::filesystem;

// 50 * 1024 * 1024 bytes. One case sits exactly on this size and is imported, the next is one byte
// over and is refused, so an off-by-one in the comparison fails one of the two.
constexpr off_t limit = 52'428'800;

fs::path file(const fs::path& path, std::string_view bytes) {
  write_bytes(path, bytes);
  return path;
}

// `size` zero bytes that take no room on the disk.
fs::path sparse_file(const fs::path& path, off_t size) {
  // truncate does not create a file, so an empty one has to exist before it is stretched to its
  // size.
  write_bytes(path, "");
  EXPECT_EQ(::truncate(path.c_str(), size), 0);
  return path;
}

struct ImportCase {
  const char* name;
  std::function<fs::path(const fs::path& dir)> make;  // the file the user chooses
  std::string error;                                  // empty: imported whole
  std::string bytes;                                  // when imported and not sparse
};

// The s suffix takes the length from the literal, so the NUL in the middle does not end the
// string. The CR LF pair and the bytes 0xff and 0xfe would show up any newline or text conversion
// on the way.
const std::string binary = "line 1,\"x\"\r\n\0\xff\xfe end"s;

class OpenImportFile : public FileCommandsTest, public ::testing::WithParamInterface<ImportCase> {};

TEST_P(OpenImportFile, AnswersTheNameAndBytesOrNamesTheProblem) {
  // The table holds functions instead of paths because the folder exists only once the fixture has
  // been built.
  const auto path = GetParam().make(dir.path());
  dialogs.pick = path;
  const auto answer = run("open_import_file", {});
  if (!GetParam().error.empty()) {
    ASSERT_FALSE(answer) << "imported " << path;
    EXPECT_EQ(answer.error(), GetParam().error);
    return;
  }
  ASSERT_TRUE(answer) << answer.error();
  const auto& imported = answer->as_object();
  EXPECT_EQ(imported.at("name").as_string(), path.filename().string());
  const auto bytes = base64::decode(imported.at("data").as_string());
  ASSERT_TRUE(bytes);
  // Compared for every imported case, which leaves the length as the check on contents for the 50
  // MiB file and the empty one, whose rows give no bytes.
  EXPECT_EQ(bytes->size(), fs::file_size(path));
  if (!GetParam().bytes.empty()) {
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), GetParam().bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenImportFile,
    ::testing::Values(
        ImportCase{"AnyBytes", [](const fs::path& dir) { return file(dir / "export.csv", binary); }, "",
                   binary},
        ImportCase{"Empty", [](const fs::path& dir) { return file(dir / "empty.json", ""); }, "", ""},
        ImportCase{"ExactlyFiftyMegabytes",
                   [](const fs::path& dir) { return sparse_file(dir / "big.zip", limit); }, "", ""},
        ImportCase{"OneByteOverFiftyMegabytes",
                   [](const fs::path& dir) { return sparse_file(dir / "huge.zip", limit + 1); },
                   "The file is larger than 50 MB.", ""},
        // Latin-1, as an older system may have named it.
        ImportCase{"NameNotUtf8", [](const fs::path& dir) { return file(dir / "caf\xe9.csv", "bytes"); },
                   "The file's name is not valid UTF-8. Rename the file and try again.", ""},
        ImportCase{"GoneSinceChosen", [](const fs::path& dir) { return dir / "gone.csv"; },
                   "The file could not be read: No such file or directory (os error 2)", ""},
        ImportCase{"Folder",
                   [](const fs::path& dir) {
                     fs::create_directory(dir / "folder.csv");
                     return dir / "folder.csv";
                   },
                   "The file could not be read: it is not a regular file", ""},
        // Opened without waiting for a writer that never comes.
        ImportCase{"NamedPipe",
                   [](const fs::path& dir) {
                     EXPECT_EQ(::mkfifo((dir / "pipe.csv").c_str(), 0600), 0);
                     return dir / "pipe.csv";
                   },
                   "The file could not be read: it is not a regular file", ""}),
    CaseName{});

TEST_F(FileCommandsTest, OpenImportFileAnswersNullWhenTheUserCancels) {
  dialogs.pick.reset();
  const auto answer = run("open_import_file", {});
  ASSERT_TRUE(answer) << answer.error();
  // Cancelling is a success with a null value, which keeps it apart from a file that could not be
  // read.
  EXPECT_TRUE(answer->is_null());
}

TEST_F(FileCommandsTest, OpenImportFileOffersPasswordExportsFirstAndAnyFile) {
  (void)run("open_import_file", {});
  // With no pick set, the run above counts as cancelled. That does not matter here, since the
  // dialog records what it was asked before it answers.
  ASSERT_TRUE(dialogs.opened);
  EXPECT_EQ(dialogs.opened->title, "Import Passwords");
  ASSERT_EQ(dialogs.opened->filters.size(), 2U);
  EXPECT_EQ(dialogs.opened->filters[0].name, "Password exports");
  // Compared as a whole and in order, so adding or moving a pattern in the command means changing
  // this list too.
  EXPECT_EQ(dialogs.opened->filters[0].patterns,
            (std::vector<std::string>{"*.csv", "*.json", "*.1pux", "*.zip", "*.kdbx"}));
  EXPECT_EQ(dialogs.opened->filters[1].name, "All files");
  EXPECT_EQ(dialogs.opened->filters[1].patterns, std::vector<std::string>{"*"});
}

}  // namespace
}  // namespace lockwell::testing
