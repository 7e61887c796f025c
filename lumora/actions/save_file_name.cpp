/*
 * Builds the proposed file name from a date and time.
 */
#include "lumora/actions/save_file_name.h"

namespace lumora {

QString generateFileName(const QDateTime& now) {
  const QDate date = now.date();
  const QTime time = now.time();
  // Each arg() call fills the lowest marker left, so call order matters.
  return QString("Zelk组织图片%1%2%3%4%5%6")
      .arg(date.year())
      .arg(date.month())
      .arg(date.day())
      .arg(time.hour())
      .arg(time.minute())
      .arg(time.second());
}

}  // namespace lumora
