/*
 * Opens the three libraries from one folder, in the order the members are declared.
 */
#include "tools/hostkit/deliverables.h"

Deliverables::Deliverables(const std::string& libdir)
    : libdir_(libdir),
      trellis_("trellis", libdir + "/libTrellis.so"),
      account_("account_agent", libdir + "/libaccount_agent.so"),
      lumora_("lumora", libdir + "/liblumora.so") {}
