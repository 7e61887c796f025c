/*
 * Takes a fresh snapshot of the three inputs on each call, so two snapshots compare by value.
 */
#include "trellis/userpanel/panel_build_inputs.h"

#include "trellis/base/resource_bundle.h"
#include "trellis/base/resources.h"
#include "trellis/core/controller.h"

namespace trellis {

PanelBuildInputs PanelBuildInputs::current() {
  return {ResourceBundle::path(), Controller::getInstance().browserVersion(), isRetinaScreen()};
}

}  // namespace trellis
