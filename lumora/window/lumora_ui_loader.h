#pragma once

#include <QUiLoader>

#include <memory>

namespace lumora {

// Loads the window description "Lumora.ui" of the resource bundle with the viewer's own widget
// classes registered.
class LumoraUiLoader : public QUiLoader {
  Q_OBJECT

 public:
  using QUiLoader::QUiLoader;

  // The window built from the bundle's description, or null (logged) when it cannot be read:
  // the one prepareWindow built ahead when there is one for the same bundle.
  static std::unique_ptr<QWidget> loadWindow();
  // Builds the next window in an idle moment of the main loop, so that the next request finds
  // it ready instead of reading the description while its picture loads. Main thread.
  static void prepareWindow();

  // QUiLoader:
  QWidget* createWidget(const QString& class_name,
                        QWidget* parent = nullptr,
                        const QString& name = QString()) override;
};

}  // namespace lumora
