#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace gallery {

// One look of a control: a label for it and a factory that builds the control in that look.
struct Variant {
  QString label;
  std::function<std::unique_ptr<QWidget>()> make;
};

// One control of the kit with every look worth seeing.
struct Entry {
  QString name;
  std::vector<Variant> variants;
};

// Every self-drawn control, each in normal, hover, pressed, disabled and (where it has one)
// checked looks; the progress bar and the spinner by value instead.
std::vector<Entry> catalog();

}  // namespace gallery
