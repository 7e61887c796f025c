#include "trellis/userpanel/panel_build_inputs.h"

#include "trellis/base/resource_bundle.h"
#include "trellis/base/resources.h"
#include "trellis/core/controller.h"

namespace trellis {

PanelBuildInputs PanelBuildInputs::current() {
  return {ResourceBundle::path(), browserVersion(), isRetinaScreen()};
}

std::string browserVersion() {
  const GlobalInfo* info = Controller::getInstance().global_info_();
  return info ? info->browser_version_() : std::string();
}

}  // namespace trellis
