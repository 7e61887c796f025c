#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace gallery {

// Lays renderings out in labelled rows on one image, so the kit can be seen at a glance.
class ContactSheet {
 public:
  explicit ContactSheet(double scale) : scale_(scale) {}

  void beginRow(const QString& name);
  void add(const QString& label, const QImage& rendering);
  QImage compose() const;

 private:
  struct Cell {
    QString label;
    QImage rendering;
  };
  struct Row {
    QString name;
    std::vector<Cell> cells;
  };

  double scale_;
  std::vector<Row> rows_;
};

}  // namespace gallery
