#pragma once
// The ids of one ad setup: the application and the five formats' ad units.

#include <string>

namespace game {

struct AdmobId {
  std::string ADMOB_APP_ID;  // never read: the SDK takes it from the app's settings
  std::string ADMOB_BANNER_AD_ID;
  std::string ADMOB_MEDIUMBANNER_AD_ID;
  std::string ADMOB_INTERTITIAL_AD_ID;
  std::string ADMOB_REWARDED_AD_ID;
  std::string ADMOB_AppOpen_AD_ID;
};

}  // namespace game
