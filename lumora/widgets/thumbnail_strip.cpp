/*
 * Lays out equal-sized items in one row inside a scroll area without visible scroll bars. Clicks
 * and the previous/next calls all go through setSelectionIndex, which stores the index, updates
 * the highlights, scrolls the item into view and finally emits the signal. The scrollLeft and
 * scrollRight calls move only the view, by animating the hidden scroll bar.
 */
#include "lumora/widgets/thumbnail_strip.h"

#include <QHBoxLayout>
#include <QPropertyAnimation>
#include <QScrollBar>

#include <algorithm>

#include "lumora/widgets/thumbnail_view_controller.h"

namespace lumora {
namespace {

constexpr int kScrollStep = 500;
constexpr int kScrollMilliseconds = 300;

}  // namespace

ThumbnailStrip::ThumbnailStrip(QWidget* parent) : QScrollArea(parent), content_(new QWidget) {
  setFrameShape(QFrame::NoFrame);
  // The arrow keys belong to the canvas (previous, next, zoom), never to the strip's scrolling.
  setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(false);
  setStyleSheet("background: transparent;");
  auto* layout = new QHBoxLayout(content_);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // The content takes its size from the layout, since the scroll area is told not to resize it.
  // The layout must be in place before setWidget, which also takes ownership of content_.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  setWidget(content_);
}

void ThumbnailStrip::setItemCount(size_t count) {
  for (ThumbnailViewController* item : items_) {
    delete item;
  }
  items_.clear();
  for (size_t i = 0; i < count; ++i) {
    auto* item = new ThumbnailViewController(content_);
    // The index is captured by value and stays right because a new count rebuilds the whole row.
    item->setOnClick([this, i] { setSelectionIndex(i); });
    content_->layout()->addWidget(item);
    items_.push_back(item);
  }
  content_->adjustSize();
  if (!items_.empty()) {
    items_[std::min(selection_, items_.size() - 1)]->setSelected(true);
  }
}

void ThumbnailStrip::setItemImage(size_t index, const QImage& image) {
  if (index < items_.size()) {
    items_[index]->setImage(image);
  }
}

ThumbnailViewController* ThumbnailStrip::item(size_t index) const {
  return index < items_.size() ? items_[index] : nullptr;
}

void ThumbnailStrip::setSelectionIndex(size_t index) {
  // An index past the end is ignored, except while the strip is empty: then it is stored and
  // signalled, and setItemCount applies the highlight later.
  if (index >= items_.size() && !items_.empty()) {
    return;
  }
  selection_ = index;
  for (size_t i = 0; i < items_.size(); ++i) {
    items_[i]->setSelected(i == index);
  }
  if (index < items_.size()) {
    ensureWidgetVisible(items_[index], 0, 0);
  }
  emit selectionIndexChanged(index);
}

void ThumbnailStrip::selectPrevious() {
  if (canSelectPrevious()) {
    // The check also keeps the unsigned index from wrapping below zero.
    setSelectionIndex(selection_ - 1);
  }
}

void ThumbnailStrip::selectNext() {
  if (canSelectNext()) {
    setSelectionIndex(selection_ + 1);
  }
}

int ThumbnailStrip::itemWidth() const {
  return ThumbnailViewController::kItemSize;
}

void ThumbnailStrip::scrollLeft() {
  animateOffsetTo(std::max(horizontalScrollBar()->value() - kScrollStep, 0));
}

void ThumbnailStrip::scrollRight() {
  // Twenty items of 72 in a 600-wide viewport give a limit of 840, so a step from 500 ends there,
  // not at 1000. A row narrower than the viewport gives 0.
  const int limit =
      std::max(itemWidth() * static_cast<int>(items_.size()) - viewport()->width(), 0);
  animateOffsetTo(std::min(limit, horizontalScrollBar()->value() + kScrollStep));
}

void ThumbnailStrip::animateOffsetTo(int x) {
  // With no start value set, the motion begins at the bar's current position.
  auto* animation = new QPropertyAnimation(horizontalScrollBar(), "value", this);
  animation->setDuration(kScrollMilliseconds);
  animation->setEndValue(x);
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace lumora
