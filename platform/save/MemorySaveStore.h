#pragma once
// The in-memory store: the whole behaviour of SaveStore, with nothing kept after the process
// ends. Tests use it as is; SqliteSaveStore adds the save file through Persist.

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/save/SaveStore.h"
#include "platform/save/SaveValue.h"

namespace platform {

class MemorySaveStore : public SaveStore {
 public:
  using Value = SaveValue;

  int32_t GetInt(const std::string& key) const final;
  std::optional<int32_t> TryGetInt(const std::string& key) const final;
  void SetInt(const std::string& key, int32_t value) final;
  float GetFloat(const std::string& key) const final;
  void SetFloat(const std::string& key, float value) final;
  std::string GetString(const std::string& key) const final;
  void SetString(const std::string& key, std::string_view value) final;
  bool HasKey(const std::string& key) const final;
  bool IsPersistent() const override { return false; }

 protected:
  // Runs under the store's lock right after `value` became what `key` holds, so a persistent
  // copy sees the writes in the order readers saw them.
  virtual void Persist(const std::string& key, const Value& value);
  // Puts a value read back from a persistent copy, without persisting it again.
  void Restore(std::string key, Value value);
  // Puts a value of a persistent copy that no type of the store holds (an integer past 32 bits,
  // a blob), described as `shown`: the key is present and reads of every type get the default.
  void RestoreUnfit(std::string key, std::string shown);

 private:
  // The value as T: the default for an absent key, nothing when it does not read as T.
  template <class T>
  std::optional<T> Read(const std::string& key) const;
  // An error line, once a key until it is written again.
  void ReportMismatch(const std::string& key, const std::string& shown, const char* type) const;
  // An error line when `key` holds something that does not read as the type of `value`.
  void ReportReplaced(const std::string& key, const Value& value) const;
  void Set(const std::string& key, Value value);

  mutable std::mutex mutex_;
  std::unordered_map<std::string, Value> values_;
  std::unordered_map<std::string, std::string> unfit_;  // key -> what it holds, for the log
  mutable std::unordered_set<std::string> reported_;    // keys whose mismatch is logged
};

}  // namespace platform
