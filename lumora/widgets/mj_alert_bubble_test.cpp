/*
 * Checks the confirmation bubble from the outside: its answers, layout, drawn pixels and dragging,
 * plus the disabled look of its button class. Only the first test enters the modal loop through
 * show(). The others show the window directly or not at all, so they can inspect it without
 * anything having to answer. Geometry is checked in Qt's top-left coordinates, while the generator
 * takes bottom-left points.
 */
#include "lumora/widgets/mj_alert_bubble.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include "lumora/test_support/viewer_test.h"
#include "lumora/widgets/mj_alert_content_view.h"
#include "lumora/widgets/mj_close_button.h"
#include "lumora/widgets/mj_custom_button.h"
#include "platform/ui/test_support/event_generator.h"
#include "platform/ui/window_geometry.h"

namespace lumora {
namespace {

// The bundle's images are read through the viewer's controller, as in the window.
class MJAlertBubbleTest : public test::ViewerTest {};

TEST_F(MJAlertBubbleTest, EachControlAnswersAndEndsTheModalRun) {
  struct Case {
    const char* name;
    bool answer;
  };
  for (const Case& c : {Case{"确定", true}, Case{"取消", false}, Case{"close", false}}) {
    SCOPED_TRACE(c.name);
    MJAlertBubble bubble(nullptr, "有图片正在下载，是否关闭？");
    MJAlertContentView* content = bubble.contentView();
    // Queued before show() because that call blocks; the timer fires inside the nested loop and
    // gives the answer that ends it.
    QTimer::singleShot(0, [&] {
      // A std::string makes the comparisons below look at the text, not at pointer values.
      const std::string name = c.name;
      if (name == "确定") {
        content->btnOK()->click();
      } else if (name == "取消") {
        content->btnCancel()->click();
      } else {
        // The close control is a label that acts on the press, so it has no click() and needs no
        // release.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), QPointF(20, 20),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(content->btnClose(), &press);
      }
    });
    bubble.show();
    EXPECT_EQ(bubble.isOK(), c.answer);
    EXPECT_TRUE(bubble.window()->isHidden());
  }
}

TEST_F(MJAlertBubbleTest, LayoutFollowsTheBubblesFrames) {
  MJAlertBubble bubble(nullptr, "有图片正在下载，是否关闭？");
  MJAlertContentView* content = bubble.contentView();
  EXPECT_EQ(bubble.window()->size(), QSize(442, 190));
  // The content view places this at bottom-left (-1, -1), 222 x 59, so Qt's y is 190 + 1 - 59 =
  // 132. It ends at x 221 and the OK button starts at 220: they share one column.
  EXPECT_EQ(content->btnCancel()->geometry(), QRect(-1, 132, 222, 59));
  EXPECT_EQ(content->btnOK()->geometry(), QRect(220, 132, 223, 59));
  EXPECT_EQ(content->btnClose()->geometry(), QRect(400, 0, 42, 42));
  EXPECT_EQ(content->btnOK()->text(), "确定");
  EXPECT_EQ(content->btnCancel()->text(), "取消");
  bubble.window()->show();
  // The card's rounded corners cut the square buttons: beyond the curve, nothing is drawn.
  const QImage drawn = bubble.window()->grab().toImage();
  // Row 189 is the last of 190, so these are the two bottom corners, where the buttons would
  // otherwise reach.
  EXPECT_EQ(qAlpha(drawn.pixel(0, 189)), 0);
  EXPECT_EQ(qAlpha(drawn.pixel(441, 189)), 0);
  EXPECT_EQ(qAlpha(drawn.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(drawn.pixel(60, 170)), 255);  // inside "取消"
  // Without a compositing manager to show a shadow, an edge sets the white card apart.
  EXPECT_EQ(qAlpha(drawn.pixel(221, 0)), 255);
  EXPECT_LT(qRed(drawn.pixel(221, 0)), 235);
  EXPECT_EQ(qRed(drawn.pixel(221, 4)), 255);
  bubble.closeWindow();
  EXPECT_FALSE(bubble.isOK());
}

TEST_F(MJAlertBubbleTest, DraggingTheBackgroundMovesTheBubble) {
  MJAlertBubble bubble(nullptr, "有图片正在下载，是否关闭？");
  bubble.window()->show();
  const QPointF before = ui::windowFrame(bubble.window()).topLeft();
  ui::test::EventGenerator generator(bubble.window());
  // Height 100 is above the buttons, whose tops are at 58, and x 5 is left of the title, which
  // starts at 15.
  generator.moveMouseTo(QPointF(5, 100));  // beside the icon, below the title
  generator.dragMouseBy(30, 40, 3);
  EXPECT_EQ(ui::windowFrame(bubble.window()).topLeft(), before + QPointF(30, 40));
  EXPECT_TRUE(bubble.window()->isVisible());  // a move answers nothing
  bubble.closeWindow();
}

TEST_F(MJAlertBubbleTest, DisabledCustomButtonDrawsGreyWhateverItsState) {
  MJCustomButton button(nullptr, 16);
  button.resize(100, 40);
  button.setText("确定");
  button.setEnabled(false);
  EXPECT_EQ(button.mouseState(), 3);
  const QImage disabled = button.grab().toImage();
  // Near the top edge, clear of the centred title. The enabled button's normal gradient runs from
  // (25, 131, 249) to (71, 178, 251), so it cannot match this grey.
  EXPECT_EQ(disabled.pixelColor(50, 5), QColor(246, 246, 246));
  button.setEnabled(true);
  const QImage enabled = button.grab().toImage();
  EXPECT_NE(enabled.pixelColor(50, 5), QColor(246, 246, 246));
}

}  // namespace
}  // namespace lumora
