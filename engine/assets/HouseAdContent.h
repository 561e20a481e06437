#pragma once
// content/ads.json: the house adverts' settings and the adverts themselves.
//
//     {"fill": 0.85, "closeButtonDelay": 2, "rewardedSeconds": 5, "rewardedLinger": 1.5,
//      "interstitialGap": 180, "roundsBetween": 1,
//      "creatives": [{"headline": "ENDLESS MODE", "body": "...", "button": "PLAY NOW",
//                     "needs": "boosters",
//                     "background": "#1d2b3a", "accent": "#f2b33d",
//                     "picture": [{"prefab": "fighters/player", "tintFrom": "SetupScript.colorNormal",
//                                  "keepTag": "BLOCKCOLOR", "at": [0, 0], "scale": 1, "flipX": false},
//                                 {"shape": "circle", "center": [3, 1], "size": [1, 1], "color":
//                                 "#ffffff"}]}]}
//
// A picture is drawn from shapes: a prefab item copies the sprites of a prefab (its shapes, places,
// turns and colours), tinted by a colour field of one of the prefab root's components except for
// sprites tagged keepTag; a shape item is one shape. Values out of range are reported; at run
// time they are clamped (with a log line) and the rest of the file still applies.
#include "engine/assets/ContentProblems.h"
#include "engine/assets/JsonFile.h"
#include "engine/services/HouseAdService.h"
#include "engine/ui/ShapePicture.h"

#include <string>
#include <vector>

namespace engine {

/// The file name inside the content folder.
inline constexpr const char* kHouseAdFile = "ads.json";

/// Reads the document; every problem goes to `problems` under `label`, and the value in question
/// falls back to its default or is clamped into range. Prefab pictures need the content folder set.
HouseAdContent parseHouseAdContent(const ContentJson& doc, const std::string& label,
                                   ContentProblems& problems);
/// contentDir()/ads.json read at run time: a missing file gives the defaults and no adverts;
/// each problem is logged as one line and clamped.
HouseAdContent loadHouseAdContent();
/// `ragfight check`: the problems of contentDir()/ads.json (none when the file is absent).
void checkHouseAdContent(ContentProblems& problems);

/// The sprites of the prefab `path` as picture shapes (see above); empty when it cannot be loaded.
std::vector<PictureShape> prefabPicture(const std::string& path, const std::string& tintFrom,
                                        const std::string& keepTag, std::string* error = nullptr);

} // namespace engine
