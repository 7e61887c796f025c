#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "trellis/base/wnd_param.h"
#include "trellis/dialogs/cloud_collection/cloud_collection_counts.h"
#include "trellis/trellis.h"

namespace trellis {

class CloudCollectionController;
class CloudCollectionDownloadView;
class CloudCollectionResultView;
class CloudCollectionUploadView;
template <typename ContentView, typename Window>
class DialogController;
template <typename ContentView>
class DialogWindow;
template <typename ContentView>
class KeyboardFreeWindow;
using CloudCollectionDownloadWndController =
    DialogController<CloudCollectionDownloadView, DialogWindow<CloudCollectionDownloadView>>;
using CloudCollectionUploadWndController =
    DialogController<CloudCollectionUploadView, DialogWindow<CloudCollectionUploadView>>;
// The result tip appears when the host's work ends, while the user may be typing elsewhere.
using CloudCollectionResultWndController =
    DialogController<CloudCollectionResultView, KeyboardFreeWindow<CloudCollectionResultView>>;

// Owns the cloud collection bubble (window type 1) and its download, upload and result windows
// (types 2, 3 and 4); each controller is made on first need and kept. Main thread.
class CloudCollectionManager {
 public:
  static CloudCollectionManager& getInstance();
  CloudCollectionManager(const CloudCollectionManager&) = delete;
  CloudCollectionManager& operator=(const CloudCollectionManager&) = delete;

  void showWnd(const WndParam& param,
               const std::string& extra_param,
               HostCallback callback,
               void* user_data);
  // The browser's counts for the page `url`; nothing happens before the bubble was first shown.
  void updateCloudCollectionData(const std::string& url, const CloudCollectionCounts& counts);
  void showUploadWnd(const WndParam& param,
                     const std::string& extra_param,
                     HostCallback callback,
                     void* user_data);
  void showDownloadWnd(const WndParam& param,
                       const std::string& extra_param,
                       HostCallback callback,
                       void* user_data);
  void showResultWnd(const WndParam& param,
                     const std::string& extra_param,
                     HostCallback callback,
                     void* user_data);
  // The host's close request for the upload tip.
  void closeUploadWnd();

  CloudCollectionController* mainWndController() const { return mainWndController_.get(); }
  CloudCollectionUploadWndController* uploadController() const { return uploadController_.get(); }
  CloudCollectionDownloadWndController* downloadController() const {
    return downloadController_.get();
  }
  CloudCollectionResultWndController* resultController() const { return resultController_.get(); }

 private:
  CloudCollectionManager();
  ~CloudCollectionManager();

  std::unique_ptr<CloudCollectionController> mainWndController_;
  std::unique_ptr<CloudCollectionUploadWndController> uploadController_;
  std::unique_ptr<CloudCollectionDownloadWndController> downloadController_;
  std::unique_ptr<CloudCollectionResultWndController> resultController_;
};

}  // namespace trellis
