// The typed semantics every SaveStore shares, run on the memory store and on the save file
// (where each case is also read back after closing and reopening the file).

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <limits>
#include <memory>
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

struct Write {
  std::string key;
  std::variant<int32_t, float, std::string> value;
};

void Apply(SaveStore& store, const Write& write) {
  if (const auto* i = std::get_if<int32_t>(&write.value)) {
    store.SetInt(write.key, *i);
  } else if (const auto* f = std::get_if<float>(&write.value)) {
    store.SetFloat(write.key, *f);
  } else {
    store.SetString(write.key, std::get<std::string>(write.value));
  }
}

// A script of writes, then what `key` reads through every accessor.
struct SemanticsCase {
  const char* name;
  std::vector<Write> writes;
  std::string key;
  int32_t asInt;
  float asFloat;
  std::string asString;
  bool present;
};

const std::vector<SemanticsCase>& SemanticsCases() {
  using namespace std::string_literals;
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static const std::vector<SemanticsCase> cases = {
      {"absent key reads defaults", {}, "Cash", 0, 0.0f, "", false},
      {"int", {{"Cash", 500}}, "Cash", 500, 0.0f, "", true},
      {"float", {{"BgSoundVolume", 0.6f}}, "BgSoundVolume", 0, 0.6f, "", true},
      {"text", {{"playerName", "Player01"s}}, "playerName", 0, 0.0f, "Player01", true},
      {"keys are case-sensitive", {{"Cash", 500}}, "cash", 0, 0.0f, "", false},
      {"similar keys stay apart", {{"Level1", 1}, {"Level10", 0}}, "Level1", 1, 0.0f, "", true},
      {"a stored 0 is present", {{"BonusComplete", 0}}, "BonusComplete", 0, 0.0f, "", true},
      {"a stored empty text is present", {{"DailyBonus", ""s}}, "DailyBonus", 0, 0.0f, "", true},
      {"the later write wins", {{"Cash", 1}, {"Cash", 2}}, "Cash", 2, 0.0f, "", true},
      {"text replaces int", {{"k", 7}, {"k", "seven"s}}, "k", 0, 0.0f, "seven", true},
      {"int replaces float", {{"k", 0.5f}, {"k", -3}}, "k", -3, 0.0f, "", true},
      {"float replaces text", {{"k", "x"s}, {"k", 2.5f}}, "k", 0, 2.5f, "", true},
      {"lowest int", {{"Cash", kMin}}, "Cash", kMin, 0.0f, "", true},
      {"highest int", {{"Cash", kMax}}, "Cash", kMax, 0.0f, "", true},
      {"negative int", {{"Cash", -1}}, "Cash", -1, 0.0f, "", true},
      {"float 0.1 bit for bit", {{"v", 0.1f}}, "v", 0, 0.1f, "", true},
      {"largest float", {{"v", FLT_MAX}}, "v", 0, FLT_MAX, "", true},
      {"smallest subnormal float", {{"v", FLT_TRUE_MIN}}, "v", 0, FLT_TRUE_MIN, "", true},
      {"negative zero float", {{"v", -0.0f}}, "v", 0, -0.0f, "", true},
      {"infinite float", {{"v", -kInfinity}}, "v", 0, -kInfinity, "", true},
      {"Chinese UTF-8 text",
       {{"playerName", "现金不足"s}},
       "playerName",
       0,
       0.0f,
       "现金不足",
       true},
      {"text with a NUL inside", {{"t", "a\0b"s}}, "t", 0, 0.0f, "a\0b"s, true},
      {"Chinese UTF-8 key", {{"车辆2", 1}}, "车辆2", 1, 0.0f, "", true},
  };
  return cases;
}

void ExpectReads(const SaveStore& store, const SemanticsCase& c) {
  EXPECT_EQ(store.GetInt(c.key), c.asInt);
  // Bit for bit, so -0.0f and a rounded 0.1f are caught.
  EXPECT_EQ(std::bit_cast<uint32_t>(store.GetFloat(c.key)), std::bit_cast<uint32_t>(c.asFloat))
      << store.GetFloat(c.key) << " vs " << c.asFloat;
  EXPECT_EQ(store.GetString(c.key), c.asString);
  EXPECT_EQ(store.HasKey(c.key), c.present);
}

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
    store.reset();
    return Open(file);
  }
};

template <class Store>
class SaveStoreTest : public ::testing::Test {
 protected:
  testing_support::TempDir dir_;
  testing_support::LogCapture log_;
};

using Stores = ::testing::Types<MemoryStore, SqliteStore>;
TYPED_TEST_SUITE(SaveStoreTest, Stores);

TYPED_TEST(SaveStoreTest, ReadsFollowTheTypedSemantics) {
  int index = 0;
  for (const SemanticsCase& c : SemanticsCases()) {
    SCOPED_TRACE(c.name);
    const auto file = this->dir_ / ("case" + std::to_string(index++) + ".db");
    auto store = TypeParam::Open(file);
    EXPECT_EQ(store->IsPersistent(), TypeParam::kPersistent);
    for (const Write& write : c.writes) Apply(*store, write);
    ExpectReads(*store, c);
    store = TypeParam::Reopened(std::move(store), file);
    ExpectReads(*store, c);
  }
  EXPECT_TRUE(this->log_->ErrorLines().empty());
}

TYPED_TEST(SaveStoreTest, ConcurrentWritersLoseNothing) {
  constexpr int kThreads = 4;
  constexpr int kWritesPerThread = 40;
  const auto file = this->dir_ / platform::kSaveFileName;
  auto store = TypeParam::Open(file);
  auto key = [](int thread, int i) {
    std::string name = "t";
    name += std::to_string(thread);
    name += '_';
    name += std::to_string(i);
    return name;
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kWritesPerThread; ++i) {
        // Each thread writes all three types, and reads another thread's keys meanwhile.
        store->SetInt(key(t, i), t * 1000 + i);
        store->SetFloat(key(t, i) + "f", static_cast<float>(i) + 0.25f);
        store->SetString(key(t, i) + "s", "文本" + std::to_string(i));
        (void)store->GetString(key((t + 1) % kThreads, i) + "s");
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  store = TypeParam::Reopened(std::move(store), file);
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kWritesPerThread; ++i) {
      ASSERT_EQ(store->GetInt(key(t, i)), t * 1000 + i) << key(t, i);
      ASSERT_EQ(store->GetFloat(key(t, i) + "f"), static_cast<float>(i) + 0.25f) << key(t, i);
      ASSERT_EQ(store->GetString(key(t, i) + "s"), "文本" + std::to_string(i)) << key(t, i);
    }
  }
  EXPECT_TRUE(this->log_->ErrorLines().empty());
}

}  // namespace
