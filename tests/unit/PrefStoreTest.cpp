// The preference store as a player's machine treats it: saves in the background and coalesced, two copies
// of the game on one file, damaged and hostile files, and saves that fail.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "EngineFixture.h"
#include "StoreFiles.h"
#include "engine/DrawList.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Prefs.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Gives a path in the test folder with the leftovers of an earlier run removed. The file itself is
// not made.
std::string Fresh(const char* name) {
  const std::string path = testing::TempDir() + "/" + name;
  RemoveStoreFiles(path);
  return path;
}

// Reads in binary so that damaged files compare byte for byte. A file that cannot be opened gives
// an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A whole store file around `body`, with the check value a saved file carries.
std::string FileAround(const json& body) {
  // The check is taken over the compact text of the body. The JSON library keeps object keys
  // sorted, so that text does not depend on the order in which a test lists them.
  return json{{"format", "tilt-highway-prefs"}, {"version", 1}, {"body", body}, {"check", prefs::Checksum(body.dump())}}
      .dump();
}

// Null when the key is missing or holds a string. The pointer points into the given map, so with a
// temporary map it may only be used within the same expression, as the tests do.
const int* IntOf(const prefs::Values& v, const char* key) {
  const auto it = v.find(key);
  return it == v.end() ? nullptr : std::get_if<int>(&it->second);
}

bool LogHas(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

/// Steady play: a long coalescing window, so that only an asked-for save goes out early.
constexpr PrefStore::Timing kSteady{60.0, 60.0};

}  // namespace

TEST(PrefStoreTest, SavesAreHandedToTheWriterAndCoalesced) {
  const std::string path = Fresh("store_coalesce.json");
  PrefStore store(kSteady);
  store.Open(path);
  store.Set("Score", 10);
  store.EndFrame();  // the first change after a quiet spell goes out at once
  store.WaitForWriter();
  // Stops the test here if the key is missing, since the checks below dereference the pointer.
  ASSERT_NE(IntOf(OnDisk(path), "Score"), nullptr);
  for (int i = 11; i <= 40; ++i) {  // a key changing every frame
    store.Set("Score", i);
    store.EndFrame();
  }
  // None of the thirty changes was handed over inside the 60 second window, so the file must still
  // hold 10.
  store.WaitForWriter();
  EXPECT_EQ(*IntOf(OnDisk(path), "Score"), 10) << "every frame wrote the disk";
  // Lets the next EndFrame hand the changes over in spite of the window; the call alone is not
  // relied on to write.
  store.SaveSoon();  // a scene change, pause or end of a run
  store.EndFrame();
  store.WaitForWriter();
  EXPECT_EQ(*IntOf(OnDisk(path), "Score"), 40);
  store.Set("Score", 41);
  store.Close();  // exit waits for the last save
  EXPECT_EQ(*IntOf(OnDisk(path), "Score"), 41);
  EXPECT_EQ(OnDisk(path + ".bak").size(), 1u) << "the backup copy follows each save";
}

TEST(PrefStoreTest, TheMainThreadNeverWaitsOnTheDisk) {
  const std::string path = Fresh("store_nowait.json");
  PrefStore store(kSteady);
  store.Open(path);
  // Another copy holds the store's lock: the writer must wait for it, the frame must not.
  std::optional<prefs::FileLock> other(std::in_place);
  std::string why;
  ASSERT_TRUE(other->Acquire(path + ".lock", 1.0, why)) << why;
  store.Set("Score", 7);
  store.SaveSoon();
  const auto start = std::chrono::steady_clock::now();
  store.EndFrame();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  // Gives the writer time to reach the lock. Without the pause the next check could pass just
  // because the writer had not started.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(fs::exists(path)) << "written past the lock";
  other.reset();
  store.WaitForWriter();
  EXPECT_EQ(*IntOf(OnDisk(path), "Score"), 7);
}

TEST(PrefStoreTest, TwoCopiesOnOneFileKeepEachOthersKeys) {
  const std::string path = Fresh("store_two.json");
  {
    // Closed before the two copies open, so that both start from the same saved keys.
    PrefStore setup;
    setup.Open(path);
    setup.Set("Shared", 1);
    setup.Set("Old", 1);
    setup.Close();
  }
  // Both copies load the file before either changes it, so from here on each holds values in
  // memory that the other makes stale.
  PrefStore a(kSteady), b(kSteady);
  a.Open(path);
  b.Open(path);
  a.Set("CurrentGameLevel", 7);  // the first copy wins a level
  a.Delete("Old");
  a.Flush();
  b.Set("SoundEnabled", 0);  // the second, opened before, changes one setting
  // The save must put only the keys this copy changed over what the file now holds. Writing all of
  // its memory would bring back "Old" and lose the level the first copy saved.
  b.Flush();
  a.Set("Shared", 2);
  a.Flush();
  b.Set("Shared", 3);  // the same key: the later save wins
  b.Flush();
  const prefs::Values disk = OnDisk(path);
  ASSERT_NE(IntOf(disk, "CurrentGameLevel"), nullptr) << "the stale copy undid the won level";
  EXPECT_EQ(*IntOf(disk, "CurrentGameLevel"), 7);
  EXPECT_EQ(*IntOf(disk, "SoundEnabled"), 0);
  EXPECT_EQ(*IntOf(disk, "Shared"), 3);
  EXPECT_EQ(disk.count("Old"), 0u) << "a deleted key came back";
  EXPECT_EQ(OnDisk(path + ".bak"), disk);
}

TEST(PrefStoreTest, TheReaderKeepsAllItCanAndTriesTheBackup) {
  const std::string path = Fresh("store_read.json");
  const std::string good = FileAround({{"ints", {{"Score", 5}}}, {"strings", json::object()}});
  // A parser that calls itself for each level could run out of stack on this.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  std::string tampered = good;
  // Changes the first 5 in the text. The body sorts before the check value, so that is the score:
  // the file stays valid JSON and only the check no longer fits.
  tampered[tampered.find("5")] = '9';
  struct Case {
    const char* what;
    std::string main;
    bool damaged;  // set aside as a numbered copy, the backup read instead
  };
  // The oversized file is a good store behind a run of spaces, which JSON allows, so only the size
  // limit can reject it.
  const Case cases[] = {
      {"100 000 levels deep", deep, true},
      {"deep inside a real header", R"({"format": "tilt-highway-prefs", "body": )" + deep + "}", true},
      {"larger than any store", std::string(prefs::kMaxFileBytes + 10, ' ') + good, true},
      {"torn", good.substr(0, good.size() / 2), true},
      {"checksum off", tampered, true},
      {"whole", FileAround({{"ints", {{"Score", 6}}}, {"strings", json::object()}}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RemoveStoreFiles(path);
    std::ofstream(path, std::ios::binary) << c.main;
    // The backup holds 5 and the whole main file 6, so the score found tells which of the two was
    // read.
    std::ofstream(path + ".bak", std::ios::binary) << good;
    PrefStore store;
    store.Open(path);
    const prefs::Value* score = store.Find("Score");
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(std::get<int>(*score), c.damaged ? 5 : 6);
    EXPECT_EQ(fs::exists(path + ".damaged.1"), c.damaged);
    if (c.damaged) {
      EXPECT_EQ(ReadAll(path + ".damaged.1"), c.main) << "the damaged copy was not kept whole";
    }
    // The test sets no key, so the main file has to be made whole from what Open recovered from
    // the backup.
    store.Close();
    EXPECT_EQ(*IntOf(OnDisk(path), "Score"), c.damaged ? 5 : 6) << "the main file is whole again";
  }
}

TEST(PrefStoreTest, ABadKeyIsLeftOutAloneAndIntegersAreNeverWrapped) {
  const std::string path = Fresh("store_keys.json");
  // 4294967299 is 2^32 + 3 and would wrap to 3 in 32 bits, and -4294967296 would wrap to 0; both
  // must be dropped, while the largest and smallest int are kept.
  const json body = {{"ints",
                      {{"Score", 4294967299ull}, {"Low", -4294967296ll}, {"Float", 1.5}, {"Null", nullptr},
                       {"GameOverBy", 3}, {"Max", 2147483647}, {"Min", -2147483648ll}, {"Kept", 9}}},
                     {"strings", {{"Name", "Ann"}, {"List", json::array({1})}, {"CurrentGameLevel", "x"}}},
                     {"floats", {{"Unknown", 1.0}}}};
  std::ofstream(path) << FileAround(body);
  PrefStore store;
  // The flag tells whether the key holds an integer. Both keys are stored with the other type
  // below, so they are left out although the values themselves are well formed.
  store.Declare("GameOverBy", false);
  store.Declare("CurrentGameLevel", true);
  // Empties the log of earlier lines, so that the ones checked below come from this Open.
  Log::TakeNew();
  store.Open(path);
  for (const char* gone : {"Score", "Low", "Float", "Null", "GameOverBy", "List", "CurrentGameLevel", "Unknown"})
    EXPECT_EQ(store.Find(gone), nullptr) << gone;
  EXPECT_EQ(std::get<int>(*store.Find("Max")), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, and negating it would give a
  // wider type.
  EXPECT_EQ(std::get<int>(*store.Find("Min")), -2147483647 - 1);
  EXPECT_EQ(std::get<int>(*store.Find("Kept")), 9);
  EXPECT_EQ(std::get<std::string>(*store.Find("Name")), "Ann");
  EXPECT_FALSE(fs::exists(path + ".damaged.1")) << "one bad key threw the whole file away";
  const auto log = Log::TakeNew();
  EXPECT_TRUE(LogHas(log, "key \"Score\" is out of range"));
  EXPECT_TRUE(LogHas(log, "key \"GameOverBy\" holds an integer, not a string"));
}

TEST(PrefStoreTest, DamagedCopiesAreNumberedAndNeverOverwritten) {
  const std::string path = Fresh("store_numbered.json");
  for (const char* text : {"first damage", "second damage", "third damage"}) {
    std::ofstream(path) << text;
    // Made anew in each round, as at a new start of the game, so the next free number must come
    // from the files on disk and not from memory.
    PrefStore store;
    store.Open(path);
  }
  EXPECT_EQ(ReadAll(path + ".damaged.1"), "first damage");
  EXPECT_EQ(ReadAll(path + ".damaged.2"), "second damage");
  EXPECT_EQ(ReadAll(path + ".damaged.3"), "third damage");
  // Damaged start after damaged start keeps only the newest few copies.
  for (const char* text : {"fourth damage", "fifth damage"}) {
    std::ofstream(path) << text;
    PrefStore store;
    store.Open(path);
  }
  // Numbers keep rising and freed ones are not used again: after five damaged starts copies 1 and
  // 2 are gone, while 3 and 5 still hold their own text.
  EXPECT_FALSE(fs::exists(path + ".damaged.1"));
  EXPECT_FALSE(fs::exists(path + ".damaged.2"));
  EXPECT_EQ(ReadAll(path + ".damaged.3"), "third damage");
  EXPECT_EQ(ReadAll(path + ".damaged.5"), "fifth damage");
}

TEST(PrefStoreTest, AStoreDeletedWhileTheGameRunsGetsBackEveryKeyThisCopyHolds) {
  const std::string dir = testing::TempDir() + "/store_deleted_dir";
  const std::string path = dir + "/prefs.json";
  struct Case {
    const char* what;
    std::function<void()> remove;
    // Whether the save has to make the folder again, which it must log in that case and in no
    // other.
    bool folderMade;
  };
  const Case cases[] = {
      {"the file and its backup deleted", [&] { fs::remove(path), fs::remove(path + ".bak"); }, false},
      {"both damaged", [&] { std::ofstream(path) << "{", std::ofstream(path + ".bak") << "{"; }, false},
      {"the folder removed", [&] { fs::remove_all(dir); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directory(dir);
    {
      PrefStore earlier;
      earlier.Open(path);
      earlier.Set("CurrentGameLevel", 7);
      earlier.Set("GameOverBy", std::string("LevelUp"));
      earlier.Close();
    }
    PrefStore store(kSteady);
    store.Open(path);
    // The store has loaded both keys by now, so memory is the only place that still holds them.
    c.remove();
    Log::TakeNew();
    store.Set("Movement Count", 12);  // the only key this copy changed
    // With nothing readable left on disk there is nothing to merge into, so the save must write
    // every key in memory and not just the changed one.
    store.Flush();
    EXPECT_TRUE(store.saveProblem().empty()) << store.saveProblem();
    const prefs::Values disk = OnDisk(path);
    ASSERT_NE(IntOf(disk, "CurrentGameLevel"), nullptr) << "the progress held in memory was dropped";
    EXPECT_EQ(*IntOf(disk, "CurrentGameLevel"), 7);
    EXPECT_EQ(std::get<std::string>(disk.at("GameOverBy")), "LevelUp");
    EXPECT_EQ(*IntOf(disk, "Movement Count"), 12);
    // Compares both ways, so the line must also be missing when the folder was still there.
    EXPECT_EQ(LogHas(Log::TakeNew(), "was gone; made it again"), c.folderMade);
  }
  fs::remove_all(dir);
}

TEST(PrefStoreTest, WhatIsNotARegularFileIsNeverRenamedNorReplaced) {
  const std::string path = Fresh("store_special.json");
  std::ofstream(path + ".bak") << FileAround({{"ints", {{"Score", 5}}}, {"strings", json::object()}});
  for (const char* kind : {"fifo", "folder"}) {
    SCOPED_TRACE(kind);
    fs::remove_all(path);
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here.
    ASSERT_EQ(std::string(kind) == "fifo" ? ::mkfifo(path.c_str(), 0644) : ::mkdir(path.c_str(), 0755), 0);
    PrefStore store;
    const auto start = std::chrono::steady_clock::now();
    store.Open(path);  // a FIFO must not hang the start
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_NE(store.Find("Score"), nullptr) << "the backup was not tried";
    store.Set("Score", 6);
    store.Flush();
    // The save is refused because replacing the path by a rename would destroy what is there, and
    // the reason must reach the player.
    EXPECT_NE(store.saveProblem().find("not a regular file"), std::string::npos) << store.saveProblem();
    EXPECT_EQ(std::string(kind) == "fifo" ? fs::is_fifo(path) : fs::is_directory(path), true);
    EXPECT_FALSE(fs::exists(path + ".damaged.1"));
  }
  fs::remove_all(path);
}

// Files the store cannot take as its own are left exactly as they are, and the red strip says why.
TEST(PrefStoreTest, WhatCannotBeSetAsideNorLockedIsLeftAloneAndTheSaveRefused) {
  const std::string notes = Fresh("store_alone_notes.txt");
  struct Case {
    const char* what;
    std::string path;
    std::function<void(const std::string&)> plant;
    // Empty means the store's own path.
    std::string untouched;  // the file that must keep its bytes
    const char* problem;
  };
  // The long name has 245 + 5 = 250 characters. With the usual limit of 255 it still leaves room
  // for ".lock", but ".damaged.1" would bring it to 260.
  const Case cases[] = {
      {"a damaged store whose name leaves no room for a numbered copy",
       Fresh((std::string(245, 'n') + ".json").c_str()), [](const std::string& p) { std::ofstream(p) << "damaged"; }, "",
       "cannot be set aside: File name too long"},
      {"a store linked to the player's own file", Fresh("store_alone_link.json"),
       [&](const std::string& p) {
         std::ofstream(notes) << "my notes";
         fs::create_symlink(notes, p);
       },
       notes, "links to a file that is not the game's"},
      {"a FIFO as the lock file", Fresh("store_alone_fifo.json"),
       [](const std::string& p) { ASSERT_EQ(::mkfifo((p + ".lock").c_str(), 0644), 0); }, "",
       "the lock file is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.plant(c.path);
    const std::string kept = c.untouched.empty() ? c.path : c.untouched;
    // Taken after planting and before Open. In the FIFO case there is no store file yet, so there
    // are no bytes to compare and only the refusal and the time count.
    const std::string before = fs::is_regular_file(kept) ? ReadAll(kept) : "";
    PrefStore store;
    const auto start = std::chrono::steady_clock::now();
    store.Open(c.path);
    store.Set("Score", 3);
    store.Flush();
    // Also covers the Flush, which must give up on a lock file it cannot use instead of waiting on
    // it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "the start hung";
    EXPECT_NE(store.saveProblem().find(c.problem), std::string::npos) << store.saveProblem();
    if (fs::is_regular_file(kept)) EXPECT_EQ(ReadAll(kept), before) << "overwritten or moved";
    RemoveStoreFiles(c.path);
  }
  RemoveStoreFiles(notes);
}

TEST(PrefStoreTest, TheWriterFollowsNoPlantedLinkButWritesThroughALinkedStore) {
  const std::string path = Fresh("store_links.json");
  const std::string victim = Fresh("store_links_victim.txt");
  std::ofstream(victim) << "precious";
  fs::create_symlink(victim, path + ".tmp");  // planted where the writer makes its temporary file
  PrefStore store;
  store.Open(path);
  store.Set("Score", 1);
  store.Flush();
  EXPECT_TRUE(store.saveProblem().empty()) << store.saveProblem();
  // Opening the temporary name without care for links would have emptied this file and written the
  // store into it.
  EXPECT_EQ(ReadAll(victim), "precious");
  EXPECT_EQ(*IntOf(OnDisk(path), "Score"), 1);

  // A store that is a link (a synced folder, say) stays a link; the save goes to its target.
  const std::string target = Fresh("store_links_target.json");
  RemoveStoreFiles(path);
  fs::create_symlink(target, path);
  // The same object is opened again, now through a link whose target does not exist yet.
  store.Open(path);
  store.Set("Score", 2);
  store.Flush();
  // Renaming the new file onto the link's own path would have put a plain file in its place and
  // cut it off from the target.
  EXPECT_TRUE(fs::is_symlink(path));
  EXPECT_EQ(*IntOf(OnDisk(target), "Score"), 2);
  // The backup lies beside the real file, not beside the link.
  EXPECT_TRUE(fs::exists(target + ".bak"));
  RemoveStoreFiles(path);
  RemoveStoreFiles(target);
  RemoveStoreFiles(victim);
}

TEST(PrefStoreTest, KeysThatAreNotUtf8AreRefusedWhenSet) {
  PrefStore store;
  store.Open(Fresh("store_utf8.json"));
  // The byte 0xff never occurs in UTF-8. The next key stops after two bytes of a three-byte
  // character, and the one after it has all three. By default the JSON library throws when asked
  // to write text that is not UTF-8, so such a key has to be stopped before it reaches a save.
  EXPECT_FALSE(store.Set("Bad\xff", 1));
  EXPECT_FALSE(store.Set("Cut\xe2\x82", 1));
  EXPECT_TRUE(store.Set("Good\xe2\x82\xac", 1));
  EXPECT_EQ(store.Find("Bad\xff"), nullptr);
}

TEST(PrefStoreTest, AFailedSaveIsShownOnceAndRetriedUntilItWorks) {
  const std::string dir = testing::TempDir() + "/store_fail_dir";
  fs::remove_all(dir);
  fs::create_directory(dir);
  const std::string path = dir + "/prefs.json";
  // Short timings, so that several saves can fail within the 200 ms or so that the loop below
  // takes.
  PrefStore store({0.0, 0.05});
  store.Open(path);
  fs::remove_all(dir);
  // A missing folder would simply be made again, as another test checks; a file under its name
  // prevents that.
  std::ofstream(dir) << "a file where the folder was";  // a sync tool's conflict copy, say
  Log::TakeNew();
  for (int i = 0; i < 40; ++i) {
    store.Set("Score", i);
    store.EndFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  store.Flush();
  EXPECT_EQ(store.saveProblem(), dir + " is not a folder");
  int lines = 0;
  // Adds one for each line that matches.
  for (const std::string& l : Log::TakeNew()) lines += l.find("could not be written") != std::string::npos;
  EXPECT_EQ(lines, 1) << "the log repeats the same cause";

  fs::remove(dir);
  fs::create_directory(dir);  // the cause has gone: a retry saves what was kept
  // Nothing is set here and no save is asked for, so EndFrame alone must start the retry. The loop
  // allows about two seconds for it.
  for (int i = 0; i < 200 && !store.saveProblem().empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    store.EndFrame();
  }
  EXPECT_TRUE(store.saveProblem().empty());
  // The last of the forty values, set while saves were failing, was kept in memory.
  EXPECT_EQ(*IntOf(OnDisk(path), "Score"), 39);
  EXPECT_TRUE(LogHas(Log::TakeNew(), "saved again"));
  fs::remove_all(dir);
}

// The game's own store inside the engine: a scene change saves at once, and a failing save is on screen.
class PrefsInPlayTest : public EngineTest {};

TEST_F(PrefsInPlayTest, AValueWrittenBeforeASceneChangeIsOnDiskAfterIt) {
  const std::string path = Fresh("store_scene.json");
  Prefs::Open(path);
  Prefs::SetInt("Early", 1);
  // The first change goes out at once and starts the coalescing time that the marker then falls
  // into.
  Frames(1);
  Prefs::WaitForWriter();
  const auto handedOver = std::chrono::steady_clock::now();
  Prefs::SetInt("Marker", 7);
  Frames(1);
  Prefs::WaitForWriter();
  // Inside the coalescing second the frame alone did not save it (checked when the machine was quick).
  if (std::chrono::steady_clock::now() - handedOver < std::chrono::milliseconds(500)) {
    EXPECT_EQ(IntOf(OnDisk(path), "Marker"), nullptr);
  }
  // The marker is still waiting at this point; the scene change has to bring its save forward to
  // the next frame.
  Scenes::LoadScene("EngineTest");
  Frames(1);
  EXPECT_EQ(Prefs::GetInt("Marker"), 7);  // the next scene reads it
  Prefs::WaitForWriter();                 // no hand-over here: only the writer's own time
  ASSERT_NE(IntOf(OnDisk(path), "Marker"), nullptr);
  EXPECT_EQ(*IntOf(OnDisk(path), "Marker"), 7);
}

TEST_F(PrefsInPlayTest, AFailingSaveShowsItsReasonOnScreen) {
  const std::string dir = testing::TempDir() + "/store_notice_dir";
  fs::remove_all(dir);
  fs::create_directory(dir);
  Prefs::Open(dir + "/prefs.json");
  Frames(1);
  // The size of a frame drawn while saving works, as the measure for the notice appearing and
  // going away again.
  const size_t plain = DrawList::Get().size();
  fs::remove_all(dir);
  std::ofstream(dir) << "a file where the folder was";
  Prefs::SetInt("Score", 1);
  Prefs::Flush();
  // Flush has returned, so the failure must be known before the next frame is drawn.
  ASSERT_FALSE(Prefs::SaveProblem().empty());
  Frames(1);
  EXPECT_GT(DrawList::Get().size(), plain + 10) << "no notice drawn";
  fs::remove(dir);
  fs::create_directory(dir);
  Prefs::SaveSoon();  // a scene change or a pause tries again
  // This frame hands the save over and may still draw the notice, as the result is not in yet.
  // After the wait the second frame is drawn with the problem cleared.
  Frames(1);
  Prefs::WaitForWriter();
  Frames(1);
  EXPECT_TRUE(Prefs::SaveProblem().empty());
  // An exact match, so nothing of the notice may stay behind.
  EXPECT_EQ(DrawList::Get().size(), plain);
  fs::remove_all(dir);
}
