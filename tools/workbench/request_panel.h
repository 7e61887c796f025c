#pragma once

#include <QComboBox>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "tools/workbench/json_editor.h"
#include "tools/workbench/sample_catalog.h"

namespace workbench {

// One kind of request built from its table: pick a target (window type, message type) and a
// sample, edit the fields, send. "Send" waits for valid JSON; "Send as is" sends anything, for
// the libraries' answers to broken input.
class RequestPanel : public QWidget {
  Q_OBJECT

 public:
  using Send = std::function<void(int code, const std::vector<std::string>& fields)>;

  RequestPanel(const RequestTable& table, Send on_send, QWidget* parent = nullptr);

  // Extra buttons act on the chosen target (closeWindow, for instance).
  void addAction(const QString& title, std::function<void(int code)> action);
  int currentCode() const;

 private:
  void showTarget(int index);
  void showSample(int index);
  void updateSendable();
  void send();

  const RequestTable& table_;
  Send send_;
  QComboBox* targets_;
  QComboBox* samples_;
  std::vector<JsonEditor*> editors_;
  QPushButton* send_button_;
  QWidget* actions_;
};

}  // namespace workbench
