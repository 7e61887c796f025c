/*
 * Builds a list of named rows whose variants are factories rather than finished widgets. No widget
 * is constructed while the list is made: a caller runs a variant's make later, and each call
 * returns a new widget that the caller owns. Many rows go through looks(), which pairs one build
 * function with one apply function for a set of looks; the other rows write their factories by
 * hand. Because the factories outlive the functions that create them, they capture what they need
 * by value.
 */
#include "tools/gallery/gallery_catalog.h"

#include "trellis/ui/widgets/animation_image_view.h"
#include "trellis/ui/widgets/check_button.h"
#include "trellis/ui/widgets/control_button.h"
#include "trellis/ui/widgets/control_colors.h"
#include "trellis/ui/widgets/custom_button.h"
#include "trellis/ui/widgets/custom_fixed_label.h"
#include "trellis/ui/widgets/custom_image_view.h"
#include "trellis/ui/widgets/custom_label.h"
#include "trellis/ui/widgets/custom_menu.h"
#include "trellis/ui/widgets/custom_menu_item.h"
#include "trellis/ui/widgets/custom_progress.h"
#include "trellis/ui/widgets/custom_sep.h"
#include "trellis/ui/widgets/custom_url_label.h"
#include "trellis/ui/widgets/custom_view.h"
#include "trellis/ui/widgets/drop_down_menu_item.h"
#include "trellis/ui/widgets/image_button.h"
#include "trellis/ui/widgets/operiate_button.h"
#include "trellis/ui/widgets/popup_menu_item.h"
#include "trellis/ui/widgets/three_state_button.h"

namespace gallery {
namespace {

using trellis::PointerState;

// The numeric values index kLookNames, so a new look needs its name at the same position there.
enum class Look { kNormal, kHover, kPressed, kDisabled, kChecked };

// kNormal is 0 and kDisabled is 3, so the fourth string labels the disabled look. The gallery also
// puts the label into the file name, so renaming a look renames its pictures.
const QString kLookNames[] = {"normal", "hover", "pressed", "disabled", "checked"};

// Disabled and checked are not pointer states: both fall to the default and count as normal here,
// and the apply functions set them through setEnabled and setIsChecked instead.
int32_t pointerStateOf(Look look) {
  switch (look) {
    case Look::kHover:
      return PointerState::kHover;
    case Look::kPressed:
      return PointerState::kPressed;
    default:
      return PointerState::kNormal;
  }
}

// Variants for the looks listed; `build` makes the control, `apply` puts it in a look.
template <typename Control>
std::vector<Variant> looks(std::vector<Look> wanted,
                           std::function<std::unique_ptr<Control>()> build,
                           std::function<void(Control&, Look)> apply) {
  std::vector<Variant> variants;
  for (Look look : wanted) {
    // build, apply and look are copied into the closure, since the parameters and the loop
    // variable are gone by the time a caller runs make. For kPressed the result is a variant
    // labelled "pressed" that applies exactly that look on every call.
    variants.push_back({kLookNames[static_cast<int>(look)], [build, apply, look] {
                          std::unique_ptr<Control> control = build();
                          apply(*control, look);
                          return std::unique_ptr<QWidget>(std::move(control));
                        }});
  }
  return variants;
}

// kChecked is left out because applyButtonLook has no checked state to set: it would draw the
// normal look under the label "checked".
const std::vector<Look> kPointerLooks = {Look::kNormal, Look::kHover, Look::kPressed,
                                         Look::kDisabled};
const std::vector<Look> kCheckLooks = {Look::kNormal, Look::kHover, Look::kPressed, Look::kDisabled,
                                       Look::kChecked};

// Buttons that take their look from setButtonState and QWidget's enabled state.
template <typename Button>
void applyButtonLook(Button& button, Look look) {
  // Both setters run for each look, so neither depends on what build left behind. kHover gives the
  // hover state and enabled; kDisabled gives the normal state and not enabled.
  button.setButtonState(pointerStateOf(look));
  button.setEnabled(look != Look::kDisabled);
}

Entry threeStateButton(const QString& name, int style, const QString& title) {
  return {name, looks<trellis::ThreeStateButton>(
                    kPointerLooks,
                    [style, title] {
                      auto button =
                          std::make_unique<trellis::ThreeStateButton>(QRectF(0, 0, 100, 32));
                      button->setStyle(style);
                      button->setTitle(title);
                      return button;
                    },
                    applyButtonLook<trellis::ThreeStateButton>)};
}

Entry imageButton() {
  return {"ImageButton", looks<trellis::ImageButton>(
                             kPointerLooks,
                             [] {
                               auto button =
                                   std::make_unique<trellis::ImageButton>(QRectF(0, 0, 32, 32));
                               button->setNormalImageName("close_normal.png");
                               button->setHoverImageName("close_hover.png");
                               button->setPressImageName("close_press.png");
                               button->setDisableImageName("checkbox.png");
                               return button;
                             },
                             applyButtonLook<trellis::ImageButton>)};
}

Entry checkButton() {
  return {"CheckButton", looks<trellis::CheckButton>(
                             kCheckLooks,
                             [] {
                               auto button =
                                   std::make_unique<trellis::CheckButton>(QRectF(0, 0, 140, 30));
                               button->setTitle("下次不再提示");
                               button->setBordered(false);
                               return button;
                             },
                             [](trellis::CheckButton& button, Look look) {
                               // The shared step sets pointer and enabled state; the check mark is
                               // separate. For kChecked the pointer state is normal and the button
                               // enabled, so that picture differs from the normal one by
                               // setIsChecked alone.
                               applyButtonLook(button, look);
                               button.setIsChecked(look == Look::kChecked);
                             })};
}

Entry customButton() {
  return {"CustomButton",
          looks<trellis::CustomButton>(
              kPointerLooks,
              [] {
                auto row = std::make_unique<trellis::CustomButton>(QRectF(0, 0, 180, 30));
                auto* label =
                    new trellis::CustomLabel(QRectF(30, 6, 140, 18), 13, false, row.get());
                label->setText("设为默认浏览器");
                label->setIsAuto(false);
                label->setTitleColor(trellis::colors::kTitleGrey, Qt::white, Qt::white);
                // The look is applied to the row alone; this is the line that connects the label
                // to the row's mouse state, so that its hover and pressed colours can follow.
                row->addMouseObserver(label);
                row->setBackground_radius(4);
                return row;
              },
              applyButtonLook<trellis::CustomButton>)};
}

Entry controlButton() {
  return {"ControlButton",
          looks<trellis::ControlButton>(
              kPointerLooks,
              [] {
                return std::make_unique<trellis::ControlButton>(
                    QRectF(0, 0, 80, 80), "历史记录", "close_normal.png", "close_hover.png");
              },
              [](trellis::ControlButton& button, Look look) { applyButtonLook(button, look); })};
}

Entry customLabel() {
  return {"CustomLabel",
          looks<trellis::CustomLabel>(
              kPointerLooks,
              [] {
                auto label =
                    std::make_unique<trellis::CustomLabel>(QRectF(0, 0, 150, 20), 13, false);
                label->setText("检查更新，这是一段很长的文字");
                label->setTitleColor(trellis::colors::kTitleGrey, trellis::colors::kHotRight,
                                     trellis::colors::kHotLeft);
                return label;
              },
              [](trellis::CustomLabel& label, Look look) {
                // The pointer state goes in through OnMouseChanged, called directly because an
                // offscreen rendering gets no real mouse events. Disabled is again a normal
                // pointer state plus setEnabled(false).
                label.OnMouseChanged(pointerStateOf(look));
                label.setEnabled(look != Look::kDisabled);
              })};
}

Entry textLabels() {
  return {"Labels",
          {{"CustomUrlLabel",
            [] {
              return std::unique_ptr<QWidget>(new trellis::CustomUrlLabel(
                  QRectF(0, 0, 100, 20), "点击查看", true, trellis::TextAlignment::kCenter));
            }},
           {"CustomFixedLabel",
            [] {
              auto label = std::make_unique<trellis::CustomFixedLabel>(QRectF(0, 0, 120, 20));
              label->setText("正在添加图片...");
              return std::unique_ptr<QWidget>(std::move(label));
            }},
           {"selected", [] {
              auto label = std::make_unique<trellis::CustomFixedLabel>(QRectF(0, 0, 160, 20));
              label->setText("当前版本：125.0.6422.61");
              label->setSelectable(true);
              // The prefix 当前版本： takes indexes 0 to 4, so 5 is the first digit of the version, and
              // 125.0.6422.61 is 13 characters long. Both arguments must change with the text
              // above.
              label->setSelection(5, 13);
              return std::unique_ptr<QWidget>(std::move(label));
            }}}};
}

// Leaves out the disabled look, as the view is given three images only and its apply function
// never calls setEnabled; a disabled variant would repeat the normal picture.
Entry customImageView() {
  return {"CustomImageView",
          looks<trellis::CustomImageView>(
              {Look::kNormal, Look::kHover, Look::kPressed},
              [] {
                auto view = std::make_unique<trellis::CustomImageView>(QRectF(0, 0, 32, 32));
                view->setImageOnMouseType("close_normal.png", "close_hover.png", "close_press.png");
                return view;
              },
              [](trellis::CustomImageView& view, Look look) {
                view.OnMouseChanged(pointerStateOf(look));
              })};
}

Entry progress() {
  Entry entry{"CustomProgress", {}};
  for (double percent : {0.0, 35.0, 100.0}) {
    // The percent is copied per variant, so each factory keeps its own value. Only %1 is replaced
    // and the last % stays, so 35.0 gives the label "35%".
    entry.variants.push_back({QString("%1%").arg(percent), [percent] {
                                auto bar = std::make_unique<trellis::CustomProgress>(
                                    QRectF(0, 0, 160, 16));
                                bar->setPercent(percent);
                                bar->setTitle(QString("%1%").arg(percent));
                                return std::unique_ptr<QWidget>(std::move(bar));
                              }});
  }
  return entry;
}

Entry spinner() {
  Entry entry{"AnimationImageView", {}};
  for (int steps : {0, 5, 10}) {
    entry.variants.push_back({QString("%1 ticks").arg(steps), [steps] {
                                auto view = std::make_unique<trellis::AnimationImageView>(
                                    QRectF(0, 0, 32, 32));
                                view->loadImageNamed("loading_spinner.png");
                                // The frame is reached by stepping by hand, not by waiting for a
                                // timer, so the same step count asks for the same frame on each
                                // run.
                                for (int i = 0; i < steps; ++i) {
                                  view->advance();
                                }
                                return std::unique_ptr<QWidget>(std::move(view));
                              }});
  }
  return entry;
}

Entry fillers() {
  return {"Fillers",
          {{"CustomSep",
            [] { return std::unique_ptr<QWidget>(new trellis::CustomSep(QRectF(0, 0, 100, 2))); }},
           {"CustomView", [] {
              return std::unique_ptr<QWidget>(new trellis::CustomView(QRectF(0, 0, 40, 40)));
            }}}};
}

Entry menuItems() {
  // Captures nothing, so the [=] closures below can hold their own copy of it and call it after
  // menuItems() has returned. tick and look vary separately, which gives the four combinations of
  // unchecked or checked with normal or hover.
  auto popup = [](int32_t tick, Look look) {
    auto item = std::make_unique<trellis::PopupMenuItem>(tick, "添加到书签栏", "Ctrl+D");
    item->setFrame(QRectF(0, 0, 250, 30));
    applyButtonLook(*item, look);
    return std::unique_ptr<QWidget>(std::move(item));
  };
  return {"Menu items",
          {{"popup normal", [=] { return popup(0, Look::kNormal); }},
           {"popup hover", [=] { return popup(0, Look::kHover); }},
           {"popup checked", [=] { return popup(1, Look::kNormal); }},
           {"popup checked hover", [=] { return popup(1, Look::kHover); }},
           {"drop-down hover",
            [] {
              auto item = std::make_unique<trellis::DropDownMenuItem>("100%");
              item->setFrame(QRectF(0, 0, 120, 30));
              item->setButtonState(PointerState::kHover);
              return std::unique_ptr<QWidget>(std::move(item));
            }},
           {"separator", [] {
              auto item =
                  std::make_unique<trellis::CustomMenuItem>(trellis::CustomMenuItem::Separator{});
              item->setFrame(QRectF(0, 0, 250, 1));
              return std::unique_ptr<QWidget>(std::move(item));
            }}}};
}

Entry menu() {
  return {"CustomMenu",
          {{"A, separator, B (B hovered)", [] {
              auto menu = trellis::CustomMenu::create<trellis::CustomMenu>();
              menu->addMenuItem(new trellis::PopupMenuItem(1, "显示书签栏", ""));
              menu->addMenuItem(new trellis::CustomMenuItem(trellis::CustomMenuItem::Separator{}));
              auto* b = new trellis::PopupMenuItem("书签管理器", "Ctrl+Shift+O");
              menu->addMenuItem(b);
              b->setButtonState(PointerState::kHover);
              // Comes last, when the three items are in the menu, so the layout can take them all
              // into account; an item added later would miss this pass.
              menu->computeMenuItemLocation(1, QPointF(0, 0));
              return std::unique_ptr<QWidget>(std::move(menu));
            }}}};
}

Entry operiateButton() {
  Entry entry{"OperiateButton",
              looks<trellis::OperiateButton>(
                  kPointerLooks,
                  [] {
                    auto button =
                        std::make_unique<trellis::OperiateButton>(QRectF(0, 0, 120, 36), 13);
                    button->setTitle("查看我的云收藏");
                    button->setRadius(5);
                    button->setTitleColor(trellis::colors::kHotRight, Qt::white, Qt::white);
                    return button;
                  },
                  applyButtonLook<trellis::OperiateButton>)};
  entry.variants.push_back({"always hot", [] {
                              auto button =
                                  std::make_unique<trellis::OperiateButton>(QRectF(0, 0, 120, 36));
                              button->setTitle("100%");
                              button->setRadius(5);
                              button->setBordered(false);
                              button->setTitleColor(Qt::white, Qt::white, Qt::white);
                              // The button state is never set in this variant, so a hot background
                              // in the picture comes from this flag, not from hover.
                              button->setIsBackgroundAlwaysHot(true);
                              return std::unique_ptr<QWidget>(std::move(button));
                            }});
  entry.variants.push_back(
      {"whole image (hover)", [] {
         auto button = std::make_unique<trellis::OperiateButton>(QRectF(0, 0, 36, 36));
         button->setBordered(false);
         button->setBackgroundImage("close_normal.png", "close_hover.png", "close_press.png");
         // Hover is set by hand, as this variant does not go through looks(). It is the state that
         // calls for close_hover.png of the three images above.
         button->setButtonState(PointerState::kHover);
         return std::unique_ptr<QWidget>(std::move(button));
       }});
  return entry;
}

}  // namespace

// The order here is the order of rows on the sheet. An entry's name and a variant's label together
// make the file name, so each pair must stay unique: the two ThreeStateButton rows differ by
// "white" and "blue", giving threestatebutton_white_normal.png and
// threestatebutton_blue_normal.png.
std::vector<Entry> catalog() {
  return {
      threeStateButton("ThreeStateButton white", trellis::ThreeStateButton::kWhite, "取消"),
      threeStateButton("ThreeStateButton blue", trellis::ThreeStateButton::kBlue, "立即更新"),
      imageButton(),
      checkButton(),
      customButton(),
      controlButton(),
      customLabel(),
      textLabels(),
      customImageView(),
      progress(),
      spinner(),
      fillers(),
      menuItems(),
      menu(),
      operiateButton(),
  };
}

}  // namespace gallery
