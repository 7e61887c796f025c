#pragma once

#include <httplib.h>

#include "tools/service/service_context.h"

// One registration function per endpoint group, each defined in its own *_routes.cpp.

// Version information: GET /browser/version_info.
void addVersionRoutes(httplib::Server& server, const ServiceContext& context);
// Installer images: GET /download/NAME, with ranges, throttle and faults.
void addInstallerRoutes(httplib::Server& server, const ServiceContext& context);
// Account: GET /app/user/info and GET /0/portal/groups, answered for a request with a cookie.
void addAccountRoutes(httplib::Server& server, const ServiceContext& context);
// Users' pictures: GET /avatar/NAME_l.png, _m, _s (and _2l, _2m, _2s), drawn on request.
void addAvatarRoutes(httplib::Server& server, const ServiceContext& context);
