/*
 * Keeps an ordered, in-memory list of titled scripts that can be reached by position or by
 * identifier. Public reads and writes by index go through the private entry() lookup, whose null
 * for a bad index turns a read into an empty string and a write into nothing. Identifier lookup is
 * a linear scan that yields such an index. Removing an entry shifts the indices after it, but
 * identifiers stay with their entries, so they are what a rule can hold on to.
 */
#include "gesture_agent/rules/apple_scripts_list.h"

#include <QUuid>

namespace gesture {

AppleScriptsList& AppleScriptsList::sharedAppleScriptsList() {
  // Allocated once and never deleted, so the reference stays valid even while other statics are
  // destroyed at exit.
  static AppleScriptsList* list = new AppleScriptsList();
  return *list;
}

void AppleScriptsList::reInit() {
  entries_.clear();
}

int AppleScriptsList::count() const {
  return static_cast<int>(entries_.size());
}

const AppleScriptEntry* AppleScriptsList::entry(int index) const {
  return index >= 0 && index < count() ? &entries_[static_cast<size_t>(index)] : nullptr;
}

AppleScriptEntry* AppleScriptsList::entry(int index) {
  return index >= 0 && index < count() ? &entries_[static_cast<size_t>(index)] : nullptr;
}

std::string AppleScriptsList::titleAtIndex(int index) const {
  const AppleScriptEntry* found = entry(index);
  return found ? found->title : std::string();
}

std::string AppleScriptsList::scriptAtIndex(int index) const {
  const AppleScriptEntry* found = entry(index);
  return found ? found->script : std::string();
}

std::string AppleScriptsList::idAtIndex(int index) const {
  const AppleScriptEntry* found = entry(index);
  return found ? found->id : std::string();
}

void AppleScriptsList::setScriptAtIndex(int index, const std::string& script) {
  if (AppleScriptEntry* found = entry(index)) {
    found->script = script;
  }
}

void AppleScriptsList::setTitleAtIndex(int index, const std::string& title) {
  if (AppleScriptEntry* found = entry(index)) {
    found->title = title;
  }
}

void AppleScriptsList::addAppleScript(const std::string& title, const std::string& script) {
  // The identifier is UUID text in upper case without braces; getIndexById compares it exactly, so
  // case and form matter.
  const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toStdString();
  entries_.push_back({title, script, id});
}

std::string AppleScriptsList::getScriptById(const std::string& id) const {
  // An unknown id gives index -1, which scriptAtIndex reads as an empty script.
  return scriptAtIndex(getIndexById(id));
}

int AppleScriptsList::getIndexById(const std::string& id) const {
  for (int i = 0; i < count(); ++i) {
    if (entries_[static_cast<size_t>(i)].id == id) {
      return i;
    }
  }
  return -1;
}

void AppleScriptsList::removeAtIndex(int index) {
  if (entry(index)) {
    entries_.erase(entries_.begin() + index);
  }
}

void AppleScriptsList::setAppleScriptsList(std::vector<AppleScriptEntry> entries) {
  entries_ = std::move(entries);
}

}  // namespace gesture
