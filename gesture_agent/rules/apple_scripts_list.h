#pragma once

#include <string>
#include <vector>

namespace gesture {

// One user script that script rules name by its identifier.
struct AppleScriptEntry {
  std::string title;
  std::string script;
  std::string id;
};

// The user scripts of script rules, in order. Main thread. Indices outside the list read as
// empty and are not written.
class AppleScriptsList {
 public:
  AppleScriptsList() = default;

  static AppleScriptsList& sharedAppleScriptsList();

  void reInit();
  int count() const;

  std::string titleAtIndex(int index) const;
  std::string scriptAtIndex(int index) const;
  std::string idAtIndex(int index) const;
  void setScriptAtIndex(int index, const std::string& script);
  void setTitleAtIndex(int index, const std::string& title);

  // Appends an entry under a new identifier, unique across processes and time.
  void addAppleScript(const std::string& title, const std::string& script);
  // The script of the first entry with `id`; empty when none has it.
  std::string getScriptById(const std::string& id) const;
  // Index of the first entry with `id`, or -1.
  int getIndexById(const std::string& id) const;
  void removeAtIndex(int index);

  const std::vector<AppleScriptEntry>& appleScriptsList() const { return entries_; }
  void setAppleScriptsList(std::vector<AppleScriptEntry> entries);

 private:
  const AppleScriptEntry* entry(int index) const;
  AppleScriptEntry* entry(int index);

  std::vector<AppleScriptEntry> entries_;
};

}  // namespace gesture
