// Clipster stand-in: `Clipster [--out DIR] [--area X,Y,W,H]`. Area captures take the given
// rectangle of the screen (the centre quarter by default); screenshots go to DIR (the temporary
// folder by default).

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include "clipster_peer.h"

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QString folder = QDir::tempPath();
  QRect area;
  const QStringList arguments = app.arguments();
  for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
    if (arguments[i] == "--out") {
      folder = arguments[i + 1];
    } else if (arguments[i] == "--area") {
      const QStringList parts = arguments[i + 1].split(',');
      if (parts.size() == 4) {
        area = QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
      }
    }
  }
  if (area.isNull()) {
    const QRect screen = app.primaryScreen() ? app.primaryScreen()->geometry() : QRect();
    area = QRect(screen.width() / 4, screen.height() / 4, screen.width() / 2, screen.height() / 2);
  }
  ClipsterPeer peer(folder, area);
  if (!peer.start()) {
    return 1;
  }
  return app.exec();
}
