/*
 * Fills the menu from one local table, passing each entry's title, shortcut text and command to
 * addItem in table order.
 */
#include "trellis/userpanel/user_panel_tool_menu.h"

#include "trellis/userpanel/user_panel_command.h"

namespace trellis {

void UserPanelToolMenu::initMenuItems() {
  struct Entry {
    const char* title;
    const char* shortcut;
    int32_t command;
  };
  // A further entry needs only a row here with its command.
  for (const Entry& entry :
       {Entry{"查找", "⌘+F", kPanelFind}, Entry{"查看源代码", "⌥+⌘+U", kPanelViewSource},
        Entry{"任务管理器", "⌥+ESC", kPanelTaskManager},
        Entry{"开发者工具", "⌥+⌘+I", kPanelDeveloperTools},
        Entry{"JavaScript控制台", "⌥+⌘+J", kPanelJavaScriptConsole}}) {
    addItem(entry.title, entry.shortcut, entry.command);
  }
}

}  // namespace trellis
