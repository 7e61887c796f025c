/*
 * Plays the panel's side of the tray protocol on a given bus. Items register through an exported
 * slot and are kept as one "service/path" string, which the property readers and activate() split
 * again to address their calls. Each of those calls blocks until the item answers or five seconds
 * pass. When a bus name loses its owner, the items that belong to it are dropped and their removal
 * is signalled.
 */
#include "tests/support/status_notifier_watcher.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QtEndian>

namespace test_support {
namespace {

constexpr char kItemInterface[] = "org.kde.StatusNotifierItem";

// Splits at the first slash: ":1.42/StatusNotifierItem" gives the service ":1.42" here and the
// path "/StatusNotifierItem" in pathOf().
QString serviceOf(const QString& item) {
  return item.left(item.indexOf('/'));
}

QString pathOf(const QString& item) {
  return item.mid(item.indexOf('/'));
}

// One (width, height, ARGB32 bytes in network order) picture of an a(iiay) value.
QImage readPixmaps(const QDBusArgument& argument) {
  QImage largest;
  argument.beginArray();
  while (!argument.atEnd()) {
    int width = 0;
    int height = 0;
    QByteArray bytes;
    argument.beginStructure();
    argument >> width >> height >> bytes;
    argument.endStructure();
    // Skips pictures with too few bytes for their size (a 16 by 16 one needs 1024) and those no
    // wider than the best so far. The structure has been read to its end by now, so the loop goes
    // on with the next one.
    if (width <= 0 || height <= 0 || bytes.size() < width * height * 4 ||
        width <= largest.width()) {
      continue;
    }
    QImage image(width, height, QImage::Format_ARGB32);
    const auto* pixels = reinterpret_cast<const quint32*>(bytes.constData());
    for (int y = 0; y < height; ++y) {
      auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
      for (int x = 0; x < width; ++x) {
        // Format_ARGB32 holds each pixel as a number in host byte order: the bytes FF 00 80 40
        // become 0xFF008040.
        line[x] = qFromBigEndian(pixels[y * width + x]);
      }
    }
    largest = image;
  }
  argument.endArray();
  return largest;
}

QDBusArgument variantArgument(const QDBusMessage& reply) {
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    return {};
  }
  // Properties.Get wraps its answer in a variant, which is unpacked before the argument inside can
  // be read.
  const QVariant value = reply.arguments().first().value<QDBusVariant>().variant();
  return value.value<QDBusArgument>();
}

}  // namespace

StatusNotifierWatcher::StatusNotifierWatcher(QDBusConnection bus) : bus_(std::move(bus)) {
  // The object is exported before the name is taken, so that an item that sees the name appear can
  // already call it.
  bus_.registerObject("/StatusNotifierWatcher", this,
                      QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals |
                          QDBusConnection::ExportAllProperties);
  registered_ = bus_.registerService("org.kde.StatusNotifierWatcher");
  bus_.connect("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
               "NameOwnerChanged", this, SLOT(onNameOwnerChanged(QString, QString, QString)));
}

StatusNotifierWatcher::~StatusNotifierWatcher() {
  bus_.unregisterService("org.kde.StatusNotifierWatcher");
  bus_.unregisterObject("/StatusNotifierWatcher");
}

void StatusNotifierWatcher::RegisterStatusNotifierItem(const QString& service_or_path) {
  // Items name either their service (the path is the default one) or their path on the
  // sender's connection.
  const QString item = service_or_path.startsWith('/') ? message().service() + service_or_path
                                                       : service_or_path + "/StatusNotifierItem";
  // An item that registers twice is listed and announced once.
  if (!items_.contains(item)) {
    items_.append(item);
    emit StatusNotifierItemRegistered(item);
  }
}

void StatusNotifierWatcher::RegisterStatusNotifierHost(const QString&) {
  emit StatusNotifierHostRegistered();
}

void StatusNotifierWatcher::onNameOwnerChanged(const QString& name,
                                               const QString& old_owner,
                                               const QString& new_owner) {
  // A name that still has an owner was only gained or passed on, so its items stay.
  if (!new_owner.isEmpty()) {
    return;
  }
  // Walks a copy, because the loop removes from items_.
  for (const QString& item : QStringList(items_)) {
    const QString service = serviceOf(item);
    // An item may be listed under its connection's unique name, so the old owner is compared as
    // well as the name.
    if (service == name || service == old_owner) {
      items_.removeAll(item);
      emit StatusNotifierItemUnregistered(item);
    }
  }
}

QDBusMessage StatusNotifierWatcher::getProperty(const QString& item, const QString& name) {
  QDBusMessage call = QDBusMessage::createMethodCall(serviceOf(item), pathOf(item),
                                                     "org.freedesktop.DBus.Properties", "Get");
  call << QString(kItemInterface) << name;
  return bus_.call(call, QDBus::Block, 5000);
}

std::optional<StatusNotifierToolTip> StatusNotifierWatcher::toolTip(const QString& item) {
  const QDBusArgument argument = variantArgument(getProperty(item, "ToolTip"));
  // An error reply leaves an empty argument, whose type is not a structure, so it ends here too.
  if (argument.currentType() != QDBusArgument::StructureType) {
    return std::nullopt;
  }
  StatusNotifierToolTip tip;
  QString icon_name;
  argument.beginStructure();
  argument >> icon_name;
  // The pictures are not wanted, but they lie between the icon name and the title and must be read
  // to get past them.
  readPixmaps(argument);
  argument >> tip.title >> tip.text;
  argument.endStructure();
  return tip;
}

QImage StatusNotifierWatcher::iconPixmap(const QString& item) {
  const QDBusArgument argument = variantArgument(getProperty(item, "IconPixmap"));
  if (argument.currentType() != QDBusArgument::ArrayType) {
    return {};
  }
  return readPixmaps(argument);
}

QString StatusNotifierWatcher::status(const QString& item) {
  const QDBusMessage reply = getProperty(item, "Status");
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    return {};
  }
  return reply.arguments().first().value<QDBusVariant>().variant().toString();
}

bool StatusNotifierWatcher::activate(const QString& item) {
  QDBusMessage call =
      QDBusMessage::createMethodCall(serviceOf(item), pathOf(item), kItemInterface, "Activate");
  // The x and y of the click on the screen.
  call << 10 << 10;
  // An error or a time-out comes back as another message type and gives false.
  return bus_.call(call, QDBus::Block, 5000).type() == QDBusMessage::ReplyMessage;
}

}  // namespace test_support
