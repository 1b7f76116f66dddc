#pragma once
// A detail card of a menu item (the menu's level buttons carry one): title, price, value bars,
// picture, description and a panel that opens and closes. Every optional display that is
// absent is skipped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

struct specification_ {
  std::string name;
  float valueFillImage = 0.1f;
  platform::Ref<platform::Image> fillImage;
};

class Specs : public platform::Component {
 public:
  static constexpr const char* kInstruction =
      "Use Any one of these (selectedObjectImage) Or (selectedObjectSprite)";

  bool setValuesOnEnable = false;
  platform::Ref<platform::Image> imageForDisplay;
  platform::Ref<platform::Image> selectedObjectImage;
  platform::Ref<platform::GameObject> specificationPanel;
  platform::Ref<platform::Text> titleText;
  int32_t price = 0;
  platform::Ref<platform::Text> priceText;
  std::string instruction = kInstruction;  // a note for the designers
  std::shared_ptr<platform::Texture> selectedObjectSprite;
  std::string description;
  platform::Ref<platform::Text> descriptionText;
  std::vector<specification_> specifications;

  void DisplaySpecs();
  void UpdatePrice();
  void UpdateTitleText(const std::string& title);
  // Debits the price; a debit the account cannot cover changes nothing.
  void UnloackOrBuy();
  void EnableSpecificationPanel();
  void DisableSpecificationPanel();

  void OnActivated() override;
};

}  // namespace game
