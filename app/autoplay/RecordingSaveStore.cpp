/*
 * Keeps a log of net changes, by key, around a wrapped store. Each setter reads the old value as
 * text, writes through, then hands both texts to Note, so the read has to come before the write.
 * Notes gather in one mutex-guarded list until TakeChanges empties it.
 */
#include "app/autoplay/RecordingSaveStore.h"

#include <algorithm>

namespace game::autoplay {
namespace {

std::string FloatText(float value) {
  // Six decimals come out, then trailing zeros go, then a bare point: 2.5 passes through
  // "2.500000" to "2.5", and 3 through "3." to "3".
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.ends_with('.')) text.pop_back();
  return text;
}

}  // namespace

std::vector<RecordingSaveStore::Change> RecordingSaveStore::TakeChanges() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<Change> changed;
  for (Change& change : changes_) {
    if (change.before != change.after) changed.push_back(std::move(change));
  }
  changes_.clear();
  return changed;
}

void RecordingSaveStore::Note(const std::string& key, std::string before, std::string after) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto noted = std::find_if(changes_.begin(), changes_.end(),
                            [&key](const Change& change) { return change.key == key; });
  if (noted == changes_.end()) {
    changes_.push_back({key, std::move(before), std::move(after)});
  } else {
    // The first before stays, so a key going from 1 to 2 and back to 1 ends with equal texts and
    // TakeChanges drops it.
    noted->after = std::move(after);
  }
}

void RecordingSaveStore::SetInt(const std::string& key, int32_t value) {
  std::string before;
  if (inner_->HasKey(key)) {
    const std::optional<int32_t> held = inner_->TryGetInt(key);
    before = held ? std::to_string(*held) : inner_->GetString(key);
  }
  inner_->SetInt(key, value);
  Note(key, std::move(before), std::to_string(value));
}

void RecordingSaveStore::SetFloat(const std::string& key, float value) {
  std::string before = inner_->HasKey(key) ? FloatText(inner_->GetFloat(key)) : std::string();
  inner_->SetFloat(key, value);
  Note(key, std::move(before), FloatText(value));
}

void RecordingSaveStore::SetString(const std::string& key, std::string_view value) {
  std::string before = inner_->GetString(key);
  inner_->SetString(key, value);
  Note(key, std::move(before), std::string(value));
}

}  // namespace game::autoplay
