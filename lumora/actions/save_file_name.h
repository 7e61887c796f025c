#pragma once

#include <QDateTime>
#include <QString>

namespace lumora {

// The name the save dialog proposes: "Zelk组织图片" and the local date and time as plain numbers
// without leading zeros (2024-03-05 09:07:02 gives "Zelk组织图片202435972").
QString generateFileName(const QDateTime& now = QDateTime::currentDateTime());

}  // namespace lumora
