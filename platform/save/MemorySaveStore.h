#pragma once
// The in-memory store: the whole behaviour of SaveStore, with nothing kept after the process
// ends. Tests use it as is; SqliteSaveStore adds the save file through Persist.

#include <mutex>
#include <string>
#include <unordered_map>
#include <variant>

#include "platform/save/SaveStore.h"

namespace platform {

class MemorySaveStore : public SaveStore {
 public:
  // The alternatives in the order of their type names: "int", "float", "text".
  using Value = std::variant<int32_t, float, std::string>;

  int32_t GetInt(const std::string& key) const final;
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

 private:
  template <class T>
  T Get(const std::string& key) const;
  void Set(const std::string& key, Value value);

  mutable std::mutex mutex_;
  std::unordered_map<std::string, Value> values_;
};

}  // namespace platform
