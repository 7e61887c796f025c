/*
 * Builds a form for picking, editing and sending one table's requests. A chosen target refills the
 * sample list, a chosen sample fills the editors, and the editors' errors decide whether Send is
 * enabled. Both send buttons and the shortcut end in send(), which passes the code and texts to
 * the callback. Combo box rows serve as indexes into the table, held by reference, so it must
 * outlive the panel and keep its order.
 */
#include "tools/workbench/request_panel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

namespace workbench {

RequestPanel::RequestPanel(const RequestTable& table, Send on_send, QWidget* parent)
    : QWidget(parent),
      table_(table),
      send_(std::move(on_send)),
      targets_(new QComboBox),
      samples_(new QComboBox),
      send_button_(new QPushButton("Send")),
      actions_(new QWidget) {
  auto* layout = new QVBoxLayout(this);
  auto* pickers = new QFormLayout;
  targets_->setObjectName("targets");
  samples_->setObjectName("samples");
  for (const Target& target : table_.targets) {
    // Typing the code picks the row: "13 tip window".
    targets_->addItem(QString::number(target.code) + " " + QString::fromStdString(target.name));
  }
  pickers->addRow("Target", targets_);
  pickers->addRow("Sample", samples_);
  layout->addLayout(pickers);
  for (const std::string& name : table_.field_names) {
    auto* editor = new JsonEditor(QString::fromStdString(name));
    connect(editor, &JsonEditor::validityChanged, this, &RequestPanel::updateSendable);
    editors_.push_back(editor);
    layout->addWidget(editor, 1);
  }
  auto* buttons = new QHBoxLayout;
  send_button_->setToolTip("Ctrl+Return");
  buttons->addWidget(send_button_);
  auto* send_as_is = new QPushButton("Send as is");
  buttons->addWidget(send_as_is);
  // addAction() fills this layout later; as it sits before the stretch, added buttons stay beside
  // the send buttons.
  auto* action_layout = new QHBoxLayout(actions_);
  action_layout->setContentsMargins(0, 0, 0, 0);
  buttons->addWidget(actions_);
  buttons->addStretch();
  layout->addLayout(buttons);

  connect(targets_, &QComboBox::currentIndexChanged, this, &RequestPanel::showTarget);
  connect(samples_, &QComboBox::currentIndexChanged, this, &RequestPanel::showSample);
  connect(send_button_, &QPushButton::clicked, this, &RequestPanel::send);
  connect(send_as_is, &QPushButton::clicked, this, &RequestPanel::send);
  auto* shortcut = new QShortcut(QKeySequence("Ctrl+Return"), this);
  // The key works only with focus inside this panel, so panels sharing a window do not compete for
  // it.
  shortcut->setContext(Qt::WidgetWithChildrenShortcut);
  connect(shortcut, &QShortcut::activated, this, [this] {
    // The shortcut does not go through the button, so the disabled state has to be checked here.
    if (send_button_->isEnabled()) {
      send();
    }
  });
  setFocusProxy(targets_);  // typing a code picks the target at once
  // The list was filled before its signal was connected, so the first target has to be shown by
  // hand.
  showTarget(0);
}

void RequestPanel::addAction(const QString& title, std::function<void(int code)> action) {
  auto* button = new QPushButton(title);
  actions_->layout()->addWidget(button);
  // The code is read at the click, not when the button is added.
  connect(button, &QPushButton::clicked, this, [this, action] { action(currentCode()); });
}

int RequestPanel::currentCode() const {
  const int index = targets_->currentIndex();
  return index >= 0 ? table_.targets[static_cast<size_t>(index)].code : -1;
}

void RequestPanel::showTarget(int index) {
  if (index < 0 || static_cast<size_t>(index) >= table_.targets.size()) {
    return;
  }
  const Target& target = table_.targets[static_cast<size_t>(index)];
  // The JSON rule changes before the texts do, so the new sample is judged by its own target's
  // rule.
  for (JsonEditor* editor : editors_) {
    editor->setJsonRequired(target.json);
  }
  // Clearing and refilling would emit index changes; with them blocked, showSample() runs once,
  // from the call below.
  const QSignalBlocker quiet(samples_);
  samples_->clear();
  for (const Sample& sample : target.samples) {
    samples_->addItem(QString::fromStdString(sample.name));
  }
  showSample(0);
}

void RequestPanel::showSample(int index) {
  const int target_index = targets_->currentIndex();
  if (target_index < 0 || index < 0) {
    return;
  }
  const Target& target = table_.targets[static_cast<size_t>(target_index)];
  if (static_cast<size_t>(index) >= target.samples.size()) {
    return;
  }
  const Sample& sample = target.samples[static_cast<size_t>(index)];
  for (size_t i = 0; i < editors_.size() && i < sample.fields.size(); ++i) {
    editors_[i]->setText(QString::fromStdString(sample.fields[i]));
  }
  updateSendable();
}

void RequestPanel::updateSendable() {
  bool sendable = true;
  for (const JsonEditor* editor : editors_) {
    sendable = sendable && editor->error().isEmpty();
  }
  send_button_->setEnabled(sendable);
}

void RequestPanel::send() {
  std::vector<std::string> fields;
  for (const JsonEditor* editor : editors_) {
    fields.push_back(editor->text());
  }
  send_(currentCode(), fields);
}

}  // namespace workbench
