#pragma once
// The key-value store behind everything the game remembers between runs: 32-bit integers,
// 32-bit floats and UTF-8 texts under case-sensitive keys. A key holds one value of one type;
// writing it with another type replaces that value. Reads come from memory and every write is
// visible at once. Safe to call from any thread (ad SDK callbacks credit money on their own).

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class SaveStore {
 public:
  virtual ~SaveStore() = default;

  // An absent key, or one that holds another type, reads 0.
  virtual int32_t GetInt(const std::string& key) const = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  // An absent key, or one that holds another type, reads 0.0f.
  virtual float GetFloat(const std::string& key) const = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  // An absent key, or one that holds another type, reads "".
  virtual std::string GetString(const std::string& key) const = 0;
  virtual void SetString(const std::string& key, std::string_view value) = 0;
  // True once the key holds a value of any type (an empty text or a 0 counts).
  virtual bool HasKey(const std::string& key) const = 0;
  // False when writes last only until the process ends.
  virtual bool IsPersistent() const = 0;
};

}  // namespace platform
