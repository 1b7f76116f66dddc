/*
 * Keeps readable values in `values_` and descriptions of unreadable ones in `unfit_`; one mutex
 * guards both, along with `reported_`. The typed getters go through Read and the setters through
 * Set, which logs a lossy replacement, clears the key's old state, stores the value and calls
 * Persist under a single lock. The two Report methods take no lock themselves and rely on their
 * caller holding it.
 */
#include "platform/save/MemorySaveStore.h"

#include "platform/log/Log.h"

namespace platform {

template <class T>
std::optional<T> MemorySaveStore::Read(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (auto it = values_.find(key); it != values_.end()) {
    std::optional<T> value = ReadAs<T>(it->second);
    if (!value) ReportMismatch(key, Describe(it->second), TypeNoun<T>());
    return value;
  }
  if (auto it = unfit_.find(key); it != unfit_.end()) {
    ReportMismatch(key, it->second, TypeNoun<T>());
    return std::nullopt;
  }
  // An absent key gives an engaged optional holding 0, 0.0f or "", while a mismatch gives an empty
  // one; TryGetInt passes that difference on.
  return T{};
}

void MemorySaveStore::ReportMismatch(const std::string& key, const std::string& shown,
                                     const char* type) const {
  // The insert fails for a key already logged, so repeated reads stay quiet until Set erases the
  // key from `reported_`.
  if (!reported_.insert(key).second) return;
  log::Error("Save key \"" + key + "\" holds " + shown + ", which does not read as " + type +
             "; it reads as the default until written again");
}

void MemorySaveStore::ReportReplaced(const std::string& key, const Value& value) const {
  std::string held;
  if (auto it = values_.find(key); it != values_.end()) {
    // Putting an int over the float 1e6 is silent, since 1e6 reads as an int; putting one over the
    // text "abc" is logged.
    if (ReadsAsTypeOf(it->second, value)) return;
    held = Describe(it->second);
  } else if (auto unfit = unfit_.find(key); unfit != unfit_.end()) {
    held = unfit->second;
  } else {
    return;
  }
  log::Error("Save key \"" + key + "\" held " + held + ", which does not read as " +
             TypeNounOf(value) + "; replaced by " + Describe(value));
}

void MemorySaveStore::Set(const std::string& key, Value value) {
  std::lock_guard lock(mutex_);
  // Has to come before the erase and the assignment, which discard the old value it describes.
  ReportReplaced(key, value);
  unfit_.erase(key);
  reported_.erase(key);
  auto [it, inserted] = values_.insert_or_assign(key, std::move(value));
  // Passes the stored value because `value` has been moved from. The mutex is not recursive, so an
  // override that called a getter or setter of this store would deadlock.
  Persist(it->first, it->second);
}

int32_t MemorySaveStore::GetInt(const std::string& key) const {
  return Read<int32_t>(key).value_or(0);
}
std::optional<int32_t> MemorySaveStore::TryGetInt(const std::string& key) const {
  return Read<int32_t>(key);
}
void MemorySaveStore::SetInt(const std::string& key, int32_t value) {
  Set(key, value);
}
float MemorySaveStore::GetFloat(const std::string& key) const {
  return Read<float>(key).value_or(0.0f);
}
void MemorySaveStore::SetFloat(const std::string& key, float value) {
  Set(key, value);
}
std::string MemorySaveStore::GetString(const std::string& key) const {
  return Read<std::string>(key).value_or(std::string());
}
void MemorySaveStore::SetString(const std::string& key, std::string_view value) {
  Set(key, std::string(value));
}

bool MemorySaveStore::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.contains(key) || unfit_.contains(key);
}

void MemorySaveStore::Persist(const std::string&, const Value&) {}

void MemorySaveStore::Restore(std::string key, Value value) {
  std::lock_guard lock(mutex_);
  values_.insert_or_assign(std::move(key), std::move(value));
}

void MemorySaveStore::RestoreUnfit(std::string key, std::string shown) {
  std::lock_guard lock(mutex_);
  unfit_.insert_or_assign(std::move(key), std::move(shown));
}

}  // namespace platform
