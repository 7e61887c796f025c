#pragma once

#include <optional>
#include <string>

class QWidget;

namespace trellis {

// The modal chooser of a folder to save into: folders only, one of them, opening at
// `start_path`. Returns the chosen folder's path, or none when the user cancels.
std::optional<std::string> chooseFolder(QWidget* parent, const std::string& start_path);

}  // namespace trellis
