/*
 * Runs the save_export_file command against real files in a folder of the test's own, with the
 * dialog answering from pick. The tests follow a save from its arguments through the dialog to the
 * disk: bad arguments stop it before the dialog, a cancel stops it before the write, and a failed
 * write must leave the folder unchanged. Most of them compare a snapshot of the whole folder, so a
 * stray or half-written file fails them as well as wrong contents.
 */
#include <boost/json/parse.hpp>

#include <map>
#include <string>

#include "files/file_commands_fixture.hpp"
#include "host/base64.hpp"

namespace lockwell::testing {
namespace {

// Case tables print as their names.
using ::lockwell::testing::PrintTo;

using namespace std::string_literals;
namespace json = boost::json;

// Ends in a NUL and a byte that is not valid UTF-8, so a save that treated the export as text
// would change or shorten it. The s suffix keeps both in the string.
const std::string exported = "{\"items\":[{\"password\":\"hunter2\"}]}\n\0\xff"s;

// Builds the arguments as the command expects them. The contents travel as Base64 because a JSON
// string cannot carry arbitrary bytes.
json::object save_args(std::string_view bytes, std::string_view name = "Lockwell Export.json") {
  return {{"suggestedName", name},
          {"data", base64::encode({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()})}};
}

TEST_F(FileCommandsTest, SaveExportFileWritesTheBytesForTheOwnerAlone) {
  dialogs.pick = dir / "export.json";
  const auto answer = run("save_export_file", save_args(exported, "vault.json"));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(*answer, json::value(true));
  ASSERT_TRUE(dialogs.saved);
  EXPECT_EQ(dialogs.saved->title, "Export Vault");
  EXPECT_EQ(dialogs.saved->suggested_name, "vault.json");
  // A temporary file left behind would appear as a second entry in the map.
  EXPECT_EQ(snapshot(dir.path()), (std::map<std::string, std::string>{{"export.json", exported}}))
      << "nothing else is left beside it";
  EXPECT_EQ(mode_of(dir / "export.json"), 0600U);
}

TEST_F(FileCommandsTest, SaveExportFileReplacesAnExistingFileWhole) {
  // The old file is much longer than the new contents: writing "new" over it without cutting it
  // would leave 4093 old bytes behind.
  write_bytes(dir / "export.json", std::string(4096, 'o'));
  // Readable by others beforehand, so the 0600 checked at the end cannot simply be the old file's
  // mode carried over.
  std::filesystem::permissions(dir / "export.json", std::filesystem::perms(0644));
  dialogs.pick = dir / "export.json";
  const auto answer = run("save_export_file", save_args("new"));
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(read_bytes(dir / "export.json"), "new");
  EXPECT_EQ(mode_of(dir / "export.json"), 0600U);
}

TEST_F(FileCommandsTest, SaveExportFileAnswersFalseAndWritesNothingWhenTheUserCancels) {
  write_bytes(dir / "export.json", "old");
  dialogs.pick.reset();
  const auto answer = run("save_export_file", save_args(exported));
  ASSERT_TRUE(answer) << answer.error();
  // A cancel is a successful answer of false, where a finished save answers true; errors are kept
  // for saves that went wrong.
  EXPECT_EQ(*answer, json::value(false));
  EXPECT_EQ(snapshot(dir.path()), (std::map<std::string, std::string>{{"export.json", "old"}}));
}

struct FailedSave {
  const char* name;
  const char* target;  // under the test's folder, which holds "export.json" and a file "blocker"
  const char* error;
};

class SaveExportFileFailure : public FileCommandsTest, public ::testing::WithParamInterface<FailedSave> {};

TEST_P(SaveExportFileFailure, SaysWhyAndLeavesEveryFileAsItWas) {
  write_bytes(dir / "export.json", "old");
  write_bytes(dir / "blocker", "a file, not a folder");
  const auto before = snapshot(dir.path());
  dialogs.pick = dir / GetParam().target;
  // The limit object lives only as long as this lambda, so it is gone before the checks run. The
  // 4096 bytes to be saved exceed its 1024, which makes the write to "export.json" fail partway.
  const auto answer = [&] {
    FileSizeLimit limit(1024);
    return run("save_export_file", save_args(std::string(4096, 'n')));
  }();
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), GetParam().error);
  // Covers both the earlier "export.json" and the blocker, and also shows that no partial file
  // stayed behind.
  EXPECT_EQ(snapshot(dir.path()), before);
}

// In the second case "blocker" is a regular file, so a path beneath it cannot be opened and the
// system reports error 20.
INSTANTIATE_TEST_SUITE_P(
    Targets, SaveExportFileFailure,
    ::testing::Values(FailedSave{"DiskFullMidWrite", "export.json",
                                 "The file could not be saved: File too large (os error 27)"},
                      FailedSave{"FolderIsAFile", "blocker/export.json",
                                 "The file could not be saved: Not a directory (os error 20)"}),
    CaseName{});

struct BadArguments {
  const char* name;
  const char* args;
  const char* error;
};

class SaveExportFileArguments : public FileCommandsTest,
                                public ::testing::WithParamInterface<BadArguments> {};

TEST_P(SaveExportFileArguments, AreRefusedBeforeAnyDialog) {
  // A usable path is ready on purpose: a command that went on to the dialog despite bad arguments
  // would record the request and could write the file, and the last two checks would notice.
  dialogs.pick = dir / "export.json";
  const auto answer = run("save_export_file", json::parse(GetParam().args).as_object());
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), std::string("invalid args ") + GetParam().error);
  EXPECT_FALSE(dialogs.saved) << "the dialog was shown";
  EXPECT_TRUE(snapshot(dir.path()).empty());
}

// Shared by the empty name, "../a.json" and "..", which are refused with the same words.
constexpr auto name_refused =
    "`suggestedName` for command `save_export_file`: expected a file name without a folder";

// Each row spoils one argument and keeps the other valid. "bm*w" has a character outside the
// Base64 alphabet, while "bmU" would decode to "ne" but lacks its closing "=", so lenient decoding
// would let it through. "bmV3" is a valid "new".
INSTANTIATE_TEST_SUITE_P(
    Refused, SaveExportFileArguments,
    ::testing::Values(
        BadArguments{
            "NoData", R"({"suggestedName":"a.json"})",
            "`data` for command `save_export_file`: command save_export_file missing required key data"},
        BadArguments{"DataNotAString", R"({"suggestedName":"a.json","data":[1]})",
                     "`data` for command `save_export_file`: invalid type: expected a Base64 string"},
        BadArguments{"DataNotBase64", R"({"suggestedName":"a.json","data":"bm*w"})",
                     "`data` for command `save_export_file`: expected canonical Base64"},
        BadArguments{"DataUnpadded", R"({"suggestedName":"a.json","data":"bmU"})",
                     "`data` for command `save_export_file`: expected canonical Base64"},
        BadArguments{
            "NoSuggestedName", R"({"data":"bmV3"})",
            "`suggestedName` for command `save_export_file`: command save_export_file missing required key "
            "suggestedName"},
        BadArguments{"SuggestedNameNotAString", R"({"suggestedName":7,"data":"bmV3"})",
                     "`suggestedName` for command `save_export_file`: invalid type: expected a string"},
        BadArguments{"EmptySuggestedName", R"({"suggestedName":"","data":"bmV3"})", name_refused},
        BadArguments{"SuggestedNameWithAFolder", R"({"suggestedName":"../a.json","data":"bmV3"})",
                     name_refused},
        BadArguments{"SuggestedNameParent", R"({"suggestedName":"..","data":"bmV3"})", name_refused}),
    CaseName{});

}  // namespace
}  // namespace lockwell::testing
