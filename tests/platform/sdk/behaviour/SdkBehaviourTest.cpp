// The --ads text: key=value pairs; a bad one names itself and sets nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdk/behaviour/SdkBehaviour.h"

namespace {

using platform::sdk::ConsentGeography;
using platform::sdk::ParseSdkBehaviour;
using platform::sdk::SdkBehaviour;
using platform::sdk::WatchBehaviour;

// Feeds option texts to the parser and checks both outcomes: a filled-in behaviour, or no value
// and an error that quotes the culprit. Keys left out are compared with a default-constructed
// object rather than with literals, so changing most defaults does not break the test. Results are
// asserted before they are dereferenced.
TEST(ParseSdkBehaviour, ReadsEveryKeyAndKeepsDefaultsForTheRest) {
  std::string error;
  std::optional<SdkBehaviour> all = ParseSdkBehaviour(
      "fill=0.8,latency=1.5,watch=skip,online=0,geo=eea,consent=required", &error);
  ASSERT_TRUE(all) << error;
  EXPECT_FLOAT_EQ(0.8f, all->ads.fill);
  EXPECT_FLOAT_EQ(1.5f, all->ads.latency);
  EXPECT_EQ(WatchBehaviour::Skip, all->ads.watch);
  EXPECT_FALSE(all->online);
  EXPECT_EQ(ConsentGeography::Eea, all->consent.geography);
  EXPECT_TRUE(all->consent.required);

  std::optional<SdkBehaviour> some = ParseSdkBehaviour("watch=never,fill=0", &error);
  ASSERT_TRUE(some) << error;
  EXPECT_EQ(WatchBehaviour::Never, some->ads.watch);
  EXPECT_FLOAT_EQ(0.0f, some->ads.fill);
  const SdkBehaviour defaults;
  EXPECT_FLOAT_EQ(defaults.ads.latency, some->ads.latency);
  EXPECT_EQ(defaults.online, some->online);
  EXPECT_EQ(defaults.consent.geography, some->consent.geography);
  EXPECT_EQ(defaults.consent.required, some->consent.required);

  // An empty text is valid and means all defaults, unlike the empty pairs that a stray comma
  // leaves in the cases below.
  ASSERT_TRUE(ParseSdkBehaviour("", &error));
  EXPECT_EQ(WatchBehaviour::Full, ParseSdkBehaviour("", &error)->ads.watch);
}

TEST(ParseSdkBehaviour, RejectsBadTextsAndSaysWhy) {
  struct Case {
    const char* text;
    const char* named;  // part of the error
  };
  // Numbers must be used up to their last character ("0.5x" fails) and lie in range. NaN needs its
  // own case because it compares false with both bounds. A repeated key is refused instead of the
  // last one winning, and a comma at either end is an error.
  for (const Case& c : std::vector<Case>{{"fill=1.5", "fill=1.5"},
                                         {"fill=-0.1", "fill=-0.1"},
                                         {"fill=abc", "fill=abc"},
                                         {"fill=0.5x", "fill=0.5x"},
                                         {"fill=nan", "fill=nan"},
                                         {"latency=-1", "latency=-1"},
                                         {"latency=", "latency="},
                                         {"watch=half", "watch=half"},
                                         {"online=yes", "online=yes"},
                                         {"geo=us", "geo=us"},
                                         {"consent=maybe", "consent=maybe"},
                                         {"speed=2", "speed=2"},
                                         {"fill=0.5,fill=0.6", "fill"},
                                         {"fill", "fill"},
                                         {"fill=0.5,", "end"},
                                         {",fill=0.5", "key=value"}}) {
    SCOPED_TRACE(c.text);
    // A fresh string for each case, so a message left from the previous one cannot satisfy the
    // check.
    std::string error;
    EXPECT_FALSE(ParseSdkBehaviour(c.text, &error));
    EXPECT_NE(std::string::npos, error.find(c.named)) << error;
  }
}

}  // namespace
