// The typed semantics every SaveStore shares, run on the memory store and on the save file
// (where each case is also read back after closing and reopening the file).

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/save/DataDirectory.h"
#include "platform/save/MemorySaveStore.h"
#include "platform/save/SqliteSaveStore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using platform::SaveStore;

// One call to a setter. The alternative the variant holds picks which one, so 500 becomes SetInt,
// 0.6f SetFloat and a std::string SetString.
struct Write {
  std::string key;
  std::variant<int32_t, float, std::string> value;
};

void Apply(SaveStore& store, const Write& write) {
  // get_if gives null when the variant holds another type. After both tests fail only the string
  // is left, so the std::get below cannot throw.
  if (const auto* i = std::get_if<int32_t>(&write.value)) {
    store.SetInt(write.key, *i);
  } else if (const auto* f = std::get_if<float>(&write.value)) {
    store.SetFloat(write.key, *f);
  } else {
    store.SetString(write.key, std::get<std::string>(write.value));
  }
}

// A script of writes, then what `key` reads through every accessor. A read as another type
// than the key holds gets the value when it converts exactly; any other mismatch (and a write
// replacing a value that does not read as the new type) logs an error line naming the key.
struct SemanticsCase {
  const char* name;
  std::vector<Write> writes;
  std::string key;
  // The three expected reads are of the same key, so for one written as int 500 they are 500,
  // 500.0f and the default "".
  int32_t asInt;
  float asFloat;
  std::string asString;
  bool present;
  // Whether at least one error line is expected, from the writes or the reads. It is true for each
  // present key here, because no value in the table reads as both a number and a text.
  bool mismatch;
};

// Built on the first call and kept in a static, so the reference stays valid and both store types
// run the same table.
const std::vector<SemanticsCase>& SemanticsCases() {
  using namespace std::string_literals;
  // kMin is -2^31, which a float holds exactly, so it reads as a float. kMax is 2147483647, whose
  // nearest float is 2147483648, so its float read falls back to 0.
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static const std::vector<SemanticsCase> cases = {
      {"absent key reads defaults", {}, "Cash", 0, 0.0f, "", false, false},
      {"int", {{"Cash", 500}}, "Cash", 500, 500.0f, "", true, true},
      {"float", {{"BgSoundVolume", 0.6f}}, "BgSoundVolume", 0, 0.6f, "", true, true},
      {"text", {{"playerName", "Player01"s}}, "playerName", 0, 0.0f, "Player01", true, true},
      {"keys are case-sensitive", {{"Cash", 500}}, "cash", 0, 0.0f, "", false, false},
      {"similar keys stay apart",
       {{"Level1", 1}, {"Level10", 0}},
       "Level1",
       1,
       1.0f,
       "",
       true,
       true},
      {"a stored 0 is present", {{"BonusComplete", 0}}, "BonusComplete", 0, 0.0f, "", true, true},
      {"a stored empty text is present",
       {{"DailyBonus", ""s}},
       "DailyBonus",
       0,
       0.0f,
       "",
       true,
       true},
      {"the later write wins", {{"Cash", 1}, {"Cash", 2}}, "Cash", 2, 2.0f, "", true, true},
      {"text replaces int", {{"k", 7}, {"k", "seven"s}}, "k", 0, 0.0f, "seven", true, true},
      {"int replaces float", {{"k", 0.5f}, {"k", -3}}, "k", -3, -3.0f, "", true, true},
      {"float replaces text", {{"k", "x"s}, {"k", 2.5f}}, "k", 0, 2.5f, "", true, true},
      {"lowest int", {{"Cash", kMin}}, "Cash", kMin, -2147483648.0f, "", true, true},
      {"highest int has no float of its own", {{"Cash", kMax}}, "Cash", kMax, 0.0f, "", true, true},
      {"negative int", {{"Cash", -1}}, "Cash", -1, -1.0f, "", true, true},
      {"float 0.1 bit for bit", {{"v", 0.1f}}, "v", 0, 0.1f, "", true, true},
      {"largest float", {{"v", FLT_MAX}}, "v", 0, FLT_MAX, "", true, true},
      {"smallest subnormal float", {{"v", FLT_TRUE_MIN}}, "v", 0, FLT_TRUE_MIN, "", true, true},
      {"negative zero float", {{"v", -0.0f}}, "v", 0, -0.0f, "", true, true},
      {"infinite float", {{"v", -kInfinity}}, "v", 0, -kInfinity, "", true, true},
      {"Chinese UTF-8 text",
       {{"playerName", "现金不足"s}},
       "playerName",
       0,
       0.0f,
       "现金不足",
       true,
       true},
      {"text with a NUL inside", {{"t", "a\0b"s}}, "t", 0, 0.0f, "a\0b"s, true, true},
      {"Chinese UTF-8 key", {{"车辆2", 1}}, "车辆2", 1, 1.0f, "", true, true},
  };
  return cases;
}

// Called on the store that took the writes and again on the reopened one, so both must give the
// same answers.
void ExpectReads(const SaveStore& store, const SemanticsCase& c) {
  EXPECT_EQ(store.GetInt(c.key), c.asInt);
  // Bit for bit, so -0.0f and a rounded 0.1f are caught.
  EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(c.key)), std::bit_cast<uint32_t>(c.asFloat))
      << store.GetFloat(c.key) << " vs " << c.asFloat;
  EXPECT_EQ(store.GetString(c.key), c.asString);
  EXPECT_EQ(store.HasKey(c.key), c.present);
}

// No error line, or error lines that all name the key.
void ExpectMismatchLines(const testing_support::LogCapture& log, const SemanticsCase& c) {
  const std::vector<std::string> errors = log->ErrorLines();
  // Checks both ways: a mismatch must be logged, and a case without one must log nothing. The
  // number of lines is left open.
  EXPECT_EQ(!errors.empty(), c.mismatch) << ::testing::PrintToString(errors);
  for (const std::string& line : errors)
    EXPECT_TRUE(line.starts_with("Save key \"" + c.key + "\" ")) << line;
}

// One of two types with the same static members, so a test can be written once against TypeParam.
// This one ignores the path, since nothing is written to a file.
struct MemoryStore {
  static constexpr bool kPersistent = false;
  static std::unique_ptr<SaveStore> Open(const std::filesystem::path&) {
    return std::make_unique<platform::MemorySaveStore>();
  }
  // The store a later reader sees: a memory store is its own only reader.
  static std::unique_ptr<SaveStore> Reopened(std::unique_ptr<SaveStore> store,
                                             const std::filesystem::path&) {
    return store;
  }
};

struct SqliteStore {
  static constexpr bool kPersistent = true;
  static std::unique_ptr<SaveStore> Open(const std::filesystem::path& file) {
    return platform::SqliteSaveStore::Open(file);
  }
  static std::unique_ptr<SaveStore> Reopened(std::unique_ptr<SaveStore> store,
                                             const std::filesystem::path& file) {
    // The old store must be gone before the file is opened again; otherwise the reads could be
    // served beside a store that is still open. It is owned by this parameter, so callers have to
    // move theirs in.
    store.reset();
    return Open(file);
  }
};

// The members live in a base class that depends on the template parameter, which is why the tests
// reach them through this->.
template <class Store>
class SaveStoreTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir_;
  testing_support::LogCapture log_;
};

using Stores = ::testing::Types<MemoryStore, SqliteStore>;
// Runs each TYPED_TEST below once with MemoryStore and once with SqliteStore as its TypeParam.
TYPED_TEST_SUITE(SaveStoreTest, Stores);

TYPED_TEST(SaveStoreTest, ReadsFollowTheTypedSemantics) {
  int index = 0;
  for (const SemanticsCase& c : SemanticsCases()) {
    SCOPED_TRACE(c.name);
    // A file for each case, because many cases use the same key: a "Cash" left by one would break
    // the case that expects it to be absent.
    const auto file = this->dir_ / ("case" + std::to_string(index++) + ".db");
    auto store = TypeParam::Open(file);
    EXPECT_EQ(store->IsPersistent(), TypeParam::kPersistent);
    this->log_->Clear();
    for (const Write& write : c.writes) Apply(*store, write);
    ExpectReads(*store, c);
    // The log is not cleared here, so the check at the end covers the writes and the reads before
    // and after reopening.
    store = TypeParam::Reopened(std::move(store), file);
    ExpectReads(*store, c);
    ExpectMismatchLines(this->log_, c);
  }
}

// A key read as another type than the one written.
struct ConversionCase {
  const char* name;
  Write write;
  std::variant<int32_t, float, std::string> read;  // the type read, and what it reads
  std::string shown;                               // in the error line; empty: no line
};

const std::vector<ConversionCase>& ConversionCases() {
  using namespace std::string_literals;
  // A conversion has to be exact. 1e6f is a whole number in range and reads as 1000000, while 2.5
  // has a fraction and 3e9 is above 2147483647. 16777217 is 2^24 + 1, the first whole number a
  // float cannot hold. Text counts as an int only as plain digits with an optional minus, so "
  // 5000" and "5e3" fail.
  static const std::vector<ConversionCase> cases = {
      {"float 1e6 as int", {"Cash", 1e6f}, int32_t{1000000}, ""},
      {"text 5000 as int", {"Cash", "5000"s}, int32_t{5000}, ""},
      {"negative text as int", {"Cash", "-20"s}, int32_t{-20}, ""},
      {"float 2.5 as int", {"Cash", 2.5f}, int32_t{0}, "the float 2.5"},
      {"text abc as int", {"Cash", "abc"s}, int32_t{0}, "the text \"abc\""},
      {"float past the int range", {"Cash", 3e9f}, int32_t{0}, "the float 3e+09"},
      {"text past the int range", {"Cash", "3000000000"s}, int32_t{0}, "the text \"3000000000\""},
      {"text with a blank as int", {"Cash", " 5000"s}, int32_t{0}, "the text \" 5000\""},
      {"text in exponent form as int", {"Cash", "5e3"s}, int32_t{0}, "the text \"5e3\""},
      {"empty text as int", {"Cash", ""s}, int32_t{0}, "the text \"\""},
      {"int as float", {"BgSoundVolume", 3}, 3.0f, ""},
      {"text as float", {"BgSoundVolume", "0.5"s}, 0.5f, ""},
      {"int with no float of its own", {"v", 16777217}, 0.0f, "the int 16777217"},
      {"text nan as float", {"v", "nan"s}, 0.0f, "the text \"nan\""},
      {"int as text", {"playerName", 42}, ""s, "the int 42"},
  };
  return cases;
}

// Only the type held by `like` matters, not its value. The result is the same kind of variant, and
// comparing two variants compares the held type first, so a read of the wrong type cannot pass as
// equal.
std::variant<int32_t, float, std::string> ReadLike(
    const SaveStore& store, const std::string& key,
    const std::variant<int32_t, float, std::string>& like) {
  if (std::holds_alternative<int32_t>(like)) return store.GetInt(key);
  if (std::holds_alternative<float>(like)) return store.GetFloat(key);
  return store.GetString(key);
}

TYPED_TEST(SaveStoreTest, AValueOfAnotherTypeReadsWhenItConvertsExactlyAndIsLoggedOtherwise) {
  int index = 0;
  for (const ConversionCase& c : ConversionCases()) {
    SCOPED_TRACE(c.name);
    const auto file = this->dir_ / ("case" + std::to_string(index++) + ".db");
    auto store = TypeParam::Open(file);
    Apply(*store, c.write);
    store = TypeParam::Reopened(std::move(store), file);
    // Cleared after reopening, so the exact list compared below holds nothing but what the one
    // read logs.
    this->log_->Clear();

    EXPECT_EQ(ReadLike(*store, c.write.key, c.read), c.read);
    std::vector<std::string> expected;
    if (!c.shown.empty()) {
      // The words of the log line for the type that was asked for. Float 2.5 read as an int gives:
      // Save key "Cash" holds the float 2.5, which does not read as an int.
      const char* type = std::holds_alternative<int32_t>(c.read) ? "an int"
                         : std::holds_alternative<float>(c.read) ? "a float"
                                                                 : "text";
      expected.push_back("Save key \"" + c.write.key + "\" holds " + c.shown +
                         ", which does not read as " + type +
                         "; it reads as the default until written again");
    }
    // When no line is expected the list is empty, so an exact conversion that logs anything fails
    // as well.
    EXPECT_EQ(this->log_->ErrorLines(), expected);
    // A value that reads as the default is still there, so the key counts as present in each case.
    EXPECT_TRUE(store->HasKey(c.write.key));
  }
}

TYPED_TEST(SaveStoreTest, AValueThatDoesNotReadIsLoggedOnceAndNeverReplacedWithoutALine) {
  const auto file = this->dir_ / platform::kSaveFileName;
  auto store = TypeParam::Open(file);
  store->SetFloat("Cash", 2.5f);
  store->SetString("Gold", "5");
  store = TypeParam::Reopened(std::move(store), file);
  this->log_->Clear();

  EXPECT_EQ(store->GetInt("Cash"), 0);
  // GetInt cannot tell a stored 0 from a value that does not convert; TryGetInt can, by returning
  // nullopt. This is the second failed read of the key and must not add a line.
  EXPECT_EQ(store->TryGetInt("Cash"), std::nullopt);
  EXPECT_EQ(store->GetFloat("Cash"), 2.5f) << "the value is kept";
  EXPECT_EQ(this->log_->ErrorLines().size(), 1u) << "one line, however often it is read";

  this->log_->Clear();
  // The float 2.5 would be lost without a trace, so replacing it is logged even though its failed
  // read already was.
  store->SetInt("Cash", 700);
  store->SetInt("Gold", 6);  // "5" reads as an int: nothing is lost
  EXPECT_EQ(this->log_->ErrorLines(),
            std::vector<std::string>{"Save key \"Cash\" held the float 2.5, which does not read "
                                     "as an int; replaced by the int 700"});

  store = TypeParam::Reopened(std::move(store), file);
  this->log_->Clear();
  EXPECT_EQ(store->GetInt("Cash"), 700);
  EXPECT_EQ(store->GetInt("Gold"), 6);
  // The int 700 does not read as text, so this write logs one line and the read after it another.
  // The memory store is still the one that logged "Cash" earlier, so a new write must make the key
  // report again.
  store->SetString("Cash", "abc");
  EXPECT_EQ(store->GetInt("Cash"), 0);
  EXPECT_EQ(this->log_->ErrorLines().size(), 2u)
      << "the int replaced, then the new text read: "
      << ::testing::PrintToString(this->log_->ErrorLines());
}

TYPED_TEST(SaveStoreTest, ConcurrentWritersLoseNothing) {
  constexpr int kThreads = 4;
  constexpr int kWritesPerThread = 40;
  const auto file = this->dir_ / platform::kSaveFileName;
  auto store = TypeParam::Open(file);
  // Names a key by thread and index, such as "t1_12" for thread 1 and write 12, so no two threads
  // write the same key.
  auto key = [](int thread, int i) {
    std::string name = "t";
    name += std::to_string(thread);
    name += '_';
    name += std::to_string(i);
    return name;
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it while the thread runs. The store
    // and the key function are captured by reference and outlive the threads, which are joined
    // below.
    threads.emplace_back([&, t] {
      for (int i = 0; i < kWritesPerThread; ++i) {
        // Each thread writes all three types, and reads another thread's keys meanwhile.
        store->SetInt(key(t, i), t * 1000 + i);
        // The suffixes "f" and "s" give each type its own key, so no write replaces a value of
        // another type. A small whole number plus 0.25 is exact in a float, so it can be compared
        // with == later.
        store->SetFloat(key(t, i) + "f", static_cast<float>(i) + 0.25f);
        store->SetString(key(t, i) + "s", "文本" + std::to_string(i));
        (void)store->GetString(key((t + 1) % kThreads, i) + "s");
      }
    });
  }
  // All threads must be done before the store is moved away and reopened, since they use it by
  // reference.
  for (std::thread& thread : threads) thread.join();

  store = TypeParam::Reopened(std::move(store), file);
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kWritesPerThread; ++i) {
      // Thread 2 and write 7 expect 2007. As i stays below 40, no two threads write the same int,
      // so a value that landed under another thread's key would be noticed.
      ASSERT_EQ(store->GetInt(key(t, i)), t * 1000 + i) << key(t, i);
      ASSERT_EQ(store->GetFloat(key(t, i) + "f"), static_cast<float>(i) + 0.25f) << key(t, i);
      ASSERT_EQ(store->GetString(key(t, i) + "s"), "文本" + std::to_string(i)) << key(t, i);
    }
  }
  // A thread may read a key its neighbour has not written yet. An absent key is no mismatch, so
  // even then nothing may be logged.
  EXPECT_TRUE(this->log_->ErrorLines().empty());
}

}  // namespace
