#include "trellis/ui/first_show_warm_up.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/idle_steps.h"
#include "platform/ui/application.h"
#include "platform/ui/compositing_watch.h"
#include "platform/ui/font_configuration.h"
#include "platform/ui/system_font.h"
#include "trellis/base/resource_bundle.h"
#include "trellis/base/resources.h"

namespace trellis {
namespace {

// The sizes and weights of the windows' text (labels 11-16 px, bold titles).
struct TextStyle {
  double size;
  bool bold;
};
constexpr TextStyle kTextStyles[] = {{11, false}, {12, false}, {13, false},
                                     {14, false}, {15, false}, {16, false},
                                     {12, true},  {14, true},  {16, true}};
// A line in the windows' languages: the first CJK text loads the fallback fonts and their
// shaping, which the system font alone does not.
constexpr char kSampleText[] = "下载保存取消确定云收藏更新关于 0123456789 ABCabc…";
// Images decoded per idle moment: a fraction of a millisecond each.
constexpr size_t kImagesPerStep = 6;

bool hasGuiApplication() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

bool createApplication() {
  ui::ensureApplication();
  return false;
}

bool createStyle() {
  if (hasGuiApplication()) {
    QApplication::style();
  }
  return false;
}

bool watchCompositing() {
  if (hasGuiApplication()) {
    ui::CompositingWatch::instance();
  }
  return false;
}

bool populateFontDatabase() {
  if (hasGuiApplication()) {
    QFontDatabase::families();
  }
  return false;
}

bool layOutText(const TextStyle& style) {
  if (!hasGuiApplication()) {
    return false;
  }
  const QFont font = ui::systemFont(style.size, style.bold);
  const QString text = QString::fromUtf8(kSampleText);
  const QFontMetricsF metrics(font);
  // Drawn as well, into the format of a translucent window's backing store, so that the
  // glyphs' rendering is ready too.
  QImage canvas(static_cast<int>(metrics.horizontalAdvance(text)) + 1,
                static_cast<int>(metrics.height()) + 1, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.setFont(font);
  painter.drawText(QPointF(0, metrics.ascent()), text);
  return false;
}

// The bundle's images, a few per idle moment; the list is read on the first moment, once OnInit
// has named the bundle.
class BundleImageDecoding {
 public:
  bool step() {
    if (!hasGuiApplication()) {
      return false;
    }
    if (!listed_) {
      listed_ = true;
      names_ = imageNames();
    }
    for (size_t i = 0; i < kImagesPerStep && next_ < names_.size(); ++i, ++next_) {
      getImage(names_[next_]);  // the normal image or its high-density variant, as windows ask
    }
    return next_ < names_.size();
  }

 private:
  static std::vector<std::string> imageNames() {
    std::vector<std::string> names;
    const std::string bundle = ResourceBundle::path();
    std::error_code error;
    if (bundle.empty()) {
      return names;
    }
    for (const auto& entry : std::filesystem::directory_iterator(bundle, error)) {
      const std::string name = entry.path().filename().string();
      // The "@200" variants come with their normal image on high-density screens.
      if (entry.path().extension() == ".png" && name.find("@200") == std::string::npos) {
        names.push_back(name);
      }
    }
    return names;
  }

  bool listed_ = false;
  std::vector<std::string> names_;
  size_t next_ = 0;
};

}  // namespace

void warmUpFirstShow() {
  static std::atomic<bool> started{false};
  if (!started.exchange(true)) {
    runFirstShowWarmUp({});
  }
}

void runFirstShowWarmUp(std::function<void()> done) {
  // Off the host's loop altogether: the font configuration's files, read before the font
  // database step needs them.
  ui::loadFontConfigurationInBackground();
  std::vector<std::function<bool()>> steps = {&createApplication, &createStyle, &watchCompositing,
                                              &populateFontDatabase};
  for (const TextStyle& style : kTextStyles) {
    steps.emplace_back([style] { return layOutText(style); });
  }
  steps.emplace_back([images = std::make_shared<BundleImageDecoding>()] { return images->step(); });
  if (done) {
    steps.emplace_back([done = std::move(done)] {
      done();
      return false;
    });
  }
  platform::runInIdleSteps(std::move(steps));
}

}  // namespace trellis
