#pragma once
// A save store that passes everything to the store it wraps and notes each
// key written, with the value it held before and the one it holds after, so
// a scripted run can say what each of its steps changed.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/save/SaveStore.h"

namespace game::autoplay {

class RecordingSaveStore : public platform::SaveStore {
 public:
  struct Change {
    std::string key;
    std::string before;  // "" when the key was absent
    std::string after;
  };

  explicit RecordingSaveStore(std::unique_ptr<platform::SaveStore> inner)
      : inner_(std::move(inner)) {}

  // The keys changed since the last call, in the order first written; a key
  // written back to the value it held is left out.
  std::vector<Change> TakeChanges();

  int32_t GetInt(const std::string& key) const override { return inner_->GetInt(key); }
  std::optional<int32_t> TryGetInt(const std::string& key) const override {
    return inner_->TryGetInt(key);
  }
  void SetInt(const std::string& key, int32_t value) override;
  float GetFloat(const std::string& key) const override { return inner_->GetFloat(key); }
  void SetFloat(const std::string& key, float value) override;
  std::string GetString(const std::string& key) const override { return inner_->GetString(key); }
  void SetString(const std::string& key, std::string_view value) override;
  bool HasKey(const std::string& key) const override { return inner_->HasKey(key); }
  bool IsPersistent() const override { return inner_->IsPersistent(); }

 private:
  void Note(const std::string& key, std::string before, std::string after);

  std::unique_ptr<platform::SaveStore> inner_;
  std::mutex mutex_;
  std::vector<Change> changes_;
};

}  // namespace game::autoplay
