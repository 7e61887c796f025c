#include "tools/service/avatar_image.h"
#include "tools/service/route_groups.h"

void addAvatarRoutes(httplib::Server& server, const ServiceContext&) {
  // The service's picture sizes: _l, _m and _s, with their double-resolution _2l, _2m and _2s.
  server.Get(R"(/avatar/([A-Za-z0-9-]+)_(2?)([lms])\.(png|jpg))",
             [](const httplib::Request& request, httplib::Response& response) {
               const char size = request.matches[3].str()[0];
               int pixels = size == 'l' ? 120 : size == 'm' ? 48 : 24;
               if (!request.matches[2].str().empty()) {
                 pixels *= 2;
               }
               response.set_content(avatarPng(request.matches[1].str(), pixels), "image/png");
             });
}
