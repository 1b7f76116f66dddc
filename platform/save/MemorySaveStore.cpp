#include "platform/save/MemorySaveStore.h"

namespace platform {

template <class T>
T MemorySaveStore::Get(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return T{};
  const T* value = std::get_if<T>(&it->second);
  return value != nullptr ? *value : T{};
}

void MemorySaveStore::Set(const std::string& key, Value value) {
  std::lock_guard lock(mutex_);
  auto [it, inserted] = values_.insert_or_assign(key, std::move(value));
  Persist(it->first, it->second);
}

int32_t MemorySaveStore::GetInt(const std::string& key) const {
  return Get<int32_t>(key);
}
void MemorySaveStore::SetInt(const std::string& key, int32_t value) {
  Set(key, value);
}
float MemorySaveStore::GetFloat(const std::string& key) const {
  return Get<float>(key);
}
void MemorySaveStore::SetFloat(const std::string& key, float value) {
  Set(key, value);
}
std::string MemorySaveStore::GetString(const std::string& key) const {
  return Get<std::string>(key);
}
void MemorySaveStore::SetString(const std::string& key, std::string_view value) {
  Set(key, std::string(value));
}

bool MemorySaveStore::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.contains(key);
}

void MemorySaveStore::Persist(const std::string&, const Value&) {}

void MemorySaveStore::Restore(std::string key, Value value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::move(key), std::move(value));
}

}  // namespace platform
