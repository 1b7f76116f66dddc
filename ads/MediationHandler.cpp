/*
 * Defines the ad manager's static state: the loading statuses, which start at NotLoaded, and the
 * reference to a manager. They belong to the class, so a newly built handler finds the statuses as
 * they were last set.
 */
#include "ads/MediationHandler.h"

namespace game {

AdLoadingStatus MediationHandler::iAdStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::smallBannerStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::smallAdaptiveBannerStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::smallSmartBannerStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::mediumBannerStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::vAdStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::rAdStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::riAdStatus = AdLoadingStatus::NotLoaded;
AdLoadingStatus MediationHandler::adsStatus = AdLoadingStatus::NotLoaded;

platform::Ref<MediationHandler> MediationHandler::adManager_;

}  // namespace game
