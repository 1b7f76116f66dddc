/*
 * Builds the card that floats above a racer: a face, a rank and a name in a row from left to
 * right. The widgets are handed to the racer's NPC_Status, through which the race can fill them
 * in, and no text is set here. Cell places each box and Label gives it text.
 */
#include <string>

#include "missions/NPC_Status.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/vehicles/FloatingCanvas.h"
#include "scenes/vehicles/VehicleParts.h"

namespace game {
namespace {

using platform::Vec2;

constexpr float kTagHeight = 1.9f;  // m above the car's root, just clear of the roof
// Canvas units: one centimetre each at full size, so the tag is 2.6 m wide.
constexpr Vec2 kTagSize{260.0f, 64.0f};
constexpr float kMargin = 4.0f;
// The tag's height less a margin above and below: 64 - 2 * 4 = 56 units, used as the height of all
// three cells.
constexpr float kFaceSide = kTagSize.y - 2.0f * kMargin;
constexpr float kRankWidth = 40.0f;
constexpr int kRankFontSize = 40;
constexpr int kNameFontSize = 30;
constexpr platform::Color kCard{0.1f, 0.12f, 0.16f, 0.75f};
constexpr platform::Color kRankColour{1.0f, 0.8f, 0.2f, 1.0f};

// Pinned by its top-left corner at `x` units from the tag's left edge.
platform::GameObject& Cell(platform::Runtime& runtime, platform::GameObject& tag, std::string name,
                           float x, Vec2 size) {
  platform::GameObject& cell = runtime.CreateObject(std::move(name), &tag.transform());
  cell.SetLayer(tag.layer());
  auto& rect = cell.AddComponent<platform::RectTransform>();
  // Equal anchors fix the cell to one point of the tag, so sizeDelta is its actual size and not a
  // difference from the parent's.
  rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0.0f, 0.0f);
  // Centres the cell vertically: one 56 units high in the 64-unit tag sits at 4.
  rect.anchoredPosition = Vec2(x, (kTagSize.y - size.y) * 0.5f);
  rect.sizeDelta = size;
  return cell;
}

platform::Text& Label(platform::GameObject& cell, int fontSize, platform::TextAnchor alignment) {
  auto& text = cell.AddComponent<platform::Text>();
  text.fontSize = fontSize;
  text.alignment = alignment;
  // A long name runs on past its cell and does not wrap onto a second line.
  text.horizontalOverflow = platform::HorizontalWrapMode::Overflow;
  return text;
}

}  // namespace

// NPC_Status must be on the car first, or no tag is made.
void AddRacerNameTag(platform::Runtime& runtime, platform::GameObject& car) {
  NPC_Status* status = car.GetComponent<NPC_Status>();
  if (status == nullptr) {
    platform::log::Error("The " + car.name() + " has no NPC_Status; it gets no name tag");
    return;
  }
  platform::GameObject& tag = AddFloatingCanvas(runtime, car, "NameTag", kTagHeight, kTagSize);
  tag.AddComponent<platform::Panel>().color = kCard;

  platform::GameObject& face = Cell(runtime, tag, "Face", kMargin, Vec2(kFaceSide, kFaceSide));
  status->npcRaceData.npcBehaviour = face.AddComponent<platform::Image>();
  face.SetActive(false);  // until the race gives the racer a mood

  // Margin, face, margin: 4 + 56 + 4 = 64.
  const float rankX = kMargin * 2.0f + kFaceSide;
  platform::GameObject& rank = Cell(runtime, tag, "Rank", rankX, Vec2(kRankWidth, kFaceSide));
  platform::Text& rankText = Label(rank, kRankFontSize, platform::TextAnchor::MiddleCenter);
  rankText.color = kRankColour;
  status->npcRaceData.rankText = rankText;

  const float nameX = rankX + kRankWidth + kMargin;
  // The name takes what is left: it starts at 64 + 40 + 4 = 108, so its width is 260 - 108 - 4 =
  // 148 units.
  const Vec2 nameSize(kTagSize.x - nameX - kMargin, kFaceSide);
  platform::GameObject& name = Cell(runtime, tag, "Name", nameX, nameSize);
  status->npcRaceData.nameText = Label(name, kNameFontSize, platform::TextAnchor::MiddleLeft);
}

}  // namespace game
