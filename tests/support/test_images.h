#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>

namespace test_support {

// Real picture files made for a test: a gradient with a mark in one corner, so that orientation
// and scaling show.
QByteArray makeJpeg(const QSize& size,
                    const QColor& colour = QColor(40, 120, 200),
                    int quality = 85);
QByteArray makePng(const QSize& size, const QColor& colour = QColor(200, 90, 40));
QByteArray makeWebp(const QSize& size, const QColor& colour = QColor(60, 170, 90));
// An animated GIF of `frames` frames.
QByteArray makeGif(const QSize& size, int frames);
// A PNG whose header declares `size` but that holds no pixel data (a decompression bomb's shape).
QByteArray makePngHeaderOnly(const QSize& size);

}  // namespace test_support
