// What the launcher must know to run this module from the command line: the flags that
// override its settings for a run, its frame timer and window class, and the switch that
// makes a full-screen run hold the input (the password gate).
#include <cstdint>
#include <iterator>

#include "resources/module_names.h"
#include "resources/resource_ids.h"
#include "resources/resources.h"
#include "resources/setting_keys.h"

namespace {

constexpr long kMaxInterval = 65535;  // the setting is a 16-bit word
constexpr long kMicrosecondsPerMillisecond = 1000;

const SettingChoice kModels[] = {
    {"fling", {{kFlingStarsKey, "1"}, {kRollingPlaneKey, "0"}}},
    {"rolling", {{kRollingPlaneKey, "1"}, {kFlingStarsKey, "0"}}},
};

const SettingFlag kSettingFlags[] = {
    {.name = "delay",
     .argument = "MICROSECONDS",
     .help = "the frame interval as hacks give it (\"Speed\" in microseconds)",
     .writes = {{kSpeedKey, nullptr}},
     .minimum = 0,
     .maximum = (kMaxInterval + 1) * kMicrosecondsPerMillisecond - 1,
     .divisor = kMicrosecondsPerMillisecond},
    {.name = "speed",
     .argument = "MS",
     .help = "\"Speed\", the frame interval (default 50)",
     .writes = {{kSpeedKey, nullptr}},
     .minimum = 0,
     .maximum = kMaxInterval},
    {.name = "stars",
     .argument = "N",
     .help = "\"Stars\", the number of objects (default 3)",
     .writes = {{kStarsKey, nullptr}},
     .minimum = INT16_MIN,
     .maximum = INT16_MAX},
    {.name = "model",
     .argument = "fling|rolling",
     .help = "\"Fling Stars\" (the default) or \"Rolling Plane\"",
     .writes = {},
     .choices = kModels,
     .choiceCount = std::size(kModels)},
    {.name = "solid", .argument = "0|1", .help = "balls (\"Solid Star\"; default 0)",
     .writes = {{kSolidStarKey, nullptr}}, .minimum = 0, .maximum = 1, .onOff = true},
    {.name = "flat", .argument = "0|1",
     .help = "five-pointed stars (\"Flat Star\"; default 1)",
     .writes = {{kFlatStarKey, nullptr}}, .minimum = 0, .maximum = 1, .onOff = true},
    {.name = "point", .argument = "0|1",
     .help = "point stars (\"Point Star\"; default 1)",
     .writes = {{kPointStarKey, nullptr}}, .minimum = 0, .maximum = 1, .onOff = true},
};

}  // namespace

const Win16LaunchDescription nightfogLaunch = {
    NIGHTFOG_VERSION,
    "/s runs the saver, /c or nothing shows its settings",
    kRunCommands,
    std::size(kRunCommands),
    kConfigureCommands,
    std::size(kConfigureCommands),
    kSaverClass,
    kFrameTimerId,
    IDS_SETTINGS_FILE,
    IDS_SETTINGS_SECTION,
    kSettingFlags,
    std::size(kSettingFlags),
    IDS_PASSWORD_SWITCH,
};
