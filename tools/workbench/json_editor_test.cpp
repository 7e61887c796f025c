/*
 * Runs a table of texts through the static syntax check, which needs no widget; a case expects
 * either an empty result or the position that the message starts with.
 */
#include "tools/workbench/json_editor.h"

#include <gtest/gtest.h>

namespace workbench {
namespace {

TEST(JsonEditorTest, SyntaxErrorsNameTheirLineAndColumn) {
  struct Case {
    std::string text;
    QString where;  // "" when the text may be sent
  };
  const Case cases[] = {
      {"", ""},
      {"  \n ", ""},
      {R"({"x": 1, "y": [1, 2]})", ""},
      {"\"plain string\"", ""},
      {"{\n  \"a\": ,\n}", "line 2, column 8"},
      {"{\"x\":1", "line 1, column 7"},
      {"nope", "line 1, column 2"},  // where the parser gives up
      {"{\"x\":1}\n{", "line 2, column 1"},
  };
  for (const Case& c : cases) {
    const QString error = JsonEditor::syntaxError(c.text);
    if (c.where.isEmpty()) {
      EXPECT_TRUE(error.isEmpty()) << c.text << ": " << error.toStdString();
    } else {
      // The added colon ends the column number, so an expected column 2 can't pass for column 20.
      EXPECT_TRUE(error.startsWith(c.where + ":")) << c.text << ": " << error.toStdString();
    }
  }
}

}  // namespace
}  // namespace workbench
