#pragma once
// The key-value store behind everything the game remembers between runs: 32-bit integers,
// 32-bit floats and UTF-8 texts under case-sensitive keys. A key holds one value of one type;
// writing it with another type replaces that value. A key read as another type than it holds
// gets the value when it converts exactly (the float 1e6 or the text "5000" as the int 1000000
// or 5000); any other mismatch reads as the default, with an error line naming the key, and
// a write that replaces such a value logs what it held. Reads come from memory and every write
// is visible at once. Safe to call from any thread (ad SDK callbacks credit money on their own).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class SaveStore {
 public:
  virtual ~SaveStore() = default;

  // An absent key, or one whose value does not read as an int, reads 0.
  virtual int32_t GetInt(const std::string& key) const = 0;
  // As GetInt, but nothing when the key holds a value that does not read as an int: a caller
  // about to put a starting value in place of 0 keeps such a value instead.
  virtual std::optional<int32_t> TryGetInt(const std::string& key) const = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  // An absent key, or one whose value does not read as a float, reads 0.0f.
  virtual float GetFloat(const std::string& key) const = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  // An absent key, or one that holds no text, reads "".
  virtual std::string GetString(const std::string& key) const = 0;
  virtual void SetString(const std::string& key, std::string_view value) = 0;
  // True once the key holds a value of any type (an empty text, a 0, or a value of the save
  // file that reads as no type count).
  virtual bool HasKey(const std::string& key) const = 0;
  // False when writes last only until the process ends.
  virtual bool IsPersistent() const = 0;
};

}  // namespace platform
