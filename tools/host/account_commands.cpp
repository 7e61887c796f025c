// Commands that call libaccount_agent's exported functions; answers are printed as JSON lines.

#include <cstdint>
#include <string>
#include <string_view>

#include "account_agent/account_agent.h"
#include "platform/base/secret_mask.h"
#include "tools/host/library_commands.h"
#include "tools/host/output.h"

namespace {

constexpr const char* kLibrary = "account_agent";

// Works by length, so the data needs no terminator; null data or a length of zero or less gives an
// empty string before the length can turn into a huge unsigned size.
std::string bodyText(const char* data, int32_t length) {
  // The profile's "userkey" is a secret: the terminal shows it masked, as the log does.
  return data && length > 0 ? platform::maskSecrets(std::string_view(data, length)) : "";
}

// Prints the lengths as received, so they can differ from the length of the masked text beside
// them.
void accountInfoCallback(int32_t update,
                         int32_t reserved,
                         const char* user_info,
                         int32_t user_info_length,
                         const char* group_info,
                         int32_t group_info_length) {
  output::printLine({{"library", kLibrary},
                     {"callback", "AccountInfoCallback"},
                     {"update", update},
                     {"reserved", reserved},
                     {"user_info", bodyText(user_info, user_info_length)},
                     {"user_info_length", user_info_length},
                     {"group_info", bodyText(group_info, group_info_length)},
                     {"group_info_length", group_info_length}});
}

// Base 0 reads the prefix: "16", "0x10" and "020" all give 16.
int32_t toInt(const std::string& text) {
  return static_cast<int32_t>(std::stoll(text, nullptr, 0));
}

}  // namespace

void addAccountCommands(CommandTable& table, const LoadedLibrary& lib) {
  // Without the library its commands are not registered, so typing one is reported as unknown.
  if (!lib.isLoaded()) {
    return;
  }
  const LoadedLibrary* l = &lib;
  // The handler keeps a pointer to the library, which must outlive the table. CommandTable checks
  // the count first, so a[0] exists.
  table.add("login_from_cookie", 1, "COOKIE", [l](const Args& a) {
    l->function<decltype(&login_from_cookie)>("login_from_cookie")(a[0].c_str());
  });
  table.add("loginout", 0, "",
            [l](const Args&) { l->function<decltype(&loginout)>("loginout")(); });
  table.add("get_user_info", 2, "IS_TEST_ENVIRONMENT UPDATE", [l](const Args& a) {
    l->function<decltype(&get_user_info)>("get_user_info")(toInt(a[0]), toInt(a[1]),
                                                           &accountInfoCallback);
  });
}
