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

  // The window built from the bundle's description, or null (logged) when it cannot be read.
  static std::unique_ptr<QWidget> loadWindow();

  // QUiLoader:
  QWidget* createWidget(const QString& class_name,
                        QWidget* parent = nullptr,
                        const QString& name = QString()) override;
};

}  // namespace lumora
