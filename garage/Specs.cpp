/*
 * Copies the card's stored values into its UI widgets. Activation refreshes the price each time,
 * but the bars, picture and description only when setValuesOnEnable is set; otherwise they wait
 * for a DisplaySpecs call. The title comes in as an argument and is not kept.
 */
#include "garage/Specs.h"

#include "core/GameManager.h"

namespace game {

void Specs::OnActivated() {
  if (setValuesOnEnable) DisplaySpecs();
  instruction = kInstruction;
  UpdatePrice();
}

void Specs::DisplaySpecs() {
  for (const specification_& spec : specifications) {
    if (spec.fillImage) spec.fillImage->SetFillAmount(spec.valueFillImage);
  }
  if (imageForDisplay) {
    // The referenced image wins over selectedObjectSprite; with neither set, the display keeps its
    // picture.
    if (selectedObjectImage) {
      imageForDisplay->sprite = selectedObjectImage->sprite;
    } else if (selectedObjectSprite) {
      imageForDisplay->sprite = selectedObjectSprite;
    }
  }
  if (descriptionText) descriptionText->text = description;
}

void Specs::UpdatePrice() {
  if (priceText) priceText->text = "$" + std::to_string(price);
}

void Specs::UpdateTitleText(const std::string& title) {
  if (titleText) titleText->text = title;
}

void Specs::UnloackOrBuy() {
  if (GameManager* session = GameManager::instance()) session->DebitCashAccount(price);
}

void Specs::EnableSpecificationPanel() {
  if (specificationPanel) specificationPanel->SetActive(true);
}

void Specs::DisableSpecificationPanel() {
  if (specificationPanel) specificationPanel->SetActive(false);
}

}  // namespace game
