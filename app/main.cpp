// The ragfight program: plays the game, runs headless simulations and checks the content.
#include "app/BalanceCommand.h"
#include "app/IconsCommand.h"
#include "app/ProgressCommand.h"
#include "app/ReplayCommand.h"
#include "app/ContentPaths.h"
#include "app/EstimateRunner.h"
#include "app/LevelCheckCommand.h"
#include "app/ScriptedPresses.h"
#include "app/SimCommand.h"
#include "app/Workers.h"
#include "engine/assets/ContentCheck.h"
#include "engine/core/ContentDir.h"
#include "engine/platform/App.h"
#include "game/match/CustomLevelPlay.h"
#include "game/match/MatchRecording.h"
#include "game/menu/CatalogueCheck.h"
#include "game/menu/MyLevelsPanel.h"
#include "game/presentation/ScrollViewCheck.h"
#include "game/services/AdsManager.h"
#include "game/state/RAMMode.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <iostream>
#include <limits>
#include <memory>

namespace {

// Exit status for a command line that cannot be carried out as written; 1 is left for a run or
// check that was started and failed.
constexpr int kUsageError = 2;

// Reads a whole decimal number without sign into `out`; CLI11 alone would wrap "-3" round.
template <class T> bool parseUnsigned(const std::string& text, T& out) {
    // from_chars takes a minus sign for signed types, so the first character must be a digit. This
    // also refuses an empty text, a plus sign and leading spaces.
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // from_chars stops at the first character that is no digit: "12x" gives no error but leaves
    // `end` on the x, so the end must be checked too. A number too big for T comes back as an
    // error code. After a false result `out` may still have been written (12 in this example), so
    // callers must not use it.
    return ec == std::errc{} && end == text.data() + text.size();
}

// Validator: a whole number from 0 up to what T holds.
template <class T> CLI::Validator unsignedNumber(const char* what) {
    // CLI11 takes an empty string from a validator as a pass and anything else as the error
    // message. `what` is captured as a bare pointer, so it must point to text that outlives the
    // validator, such as a string literal.
    return CLI::Validator(
        [what](std::string& text) -> std::string {
            // The parsed value is thrown away: this only decides whether the text is acceptable,
            // and CLI11 converts it into the bound variable itself.
            T v{};
            return parseUnsigned(text, v) ? std::string{}
                                          : std::string("expected ") + what + ", got \"" + text + "\"";
        },
        "UINT");
}

// Validator: a folder name that is not empty (an empty one would quietly mean the default).
CLI::Validator folderName() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return text.empty() ? "expected a folder, got an empty name (leave the option out for the default)"
                                : std::string{};
        },
        "DIR");
}

// Validator: a finite number of seconds above 0 (at most a year, so frame counts stay sane).
CLI::Validator positiveSeconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double v = 0;
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            // from_chars also reads "nan" and "inf". Written as !(v > 0), the test catches nan,
            // for which every comparison is false, as well as 0 and negatives; the upper limit of
            // 366 days, 31622400 seconds, catches inf.
            if (ec != std::errc{} || end != text.data() + text.size() || !(v > 0) || v > 366.0 * 86400)
                return "expected a number of seconds above 0, got \"" + text + "\"";
            return {};
        },
        "SECONDS");
}

// "1280x720" into width and height, within sane screen sizes.
bool parseSize(const std::string& text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    // For "1280x720" the x is at index 4, giving "1280" and "720". In "1280x" the second part is
    // empty and in "1280x720x2" it is "720x2"; parseUnsigned refuses both. `w` may already be set
    // when the height fails.
    if (!parseUnsigned(text.substr(0, x), w) || !parseUnsigned(text.substr(x + 1), h)) return false;
    // The limits are inclusive and each side is judged by itself, so any shape of screen between
    // them passes.
    return w >= 320 && h >= 240 && w <= 7680 && h <= 4320;
}

} // namespace

namespace {

// Declares the whole command line, parses it once, then hands over to the first subcommand found,
// or plays the game if there is none. CLI11 writes into the local variables bound below, so they
// must stay alive until parse() has returned and hold only defaults before that. Each subcommand
// branch returns, so nothing after it runs, and the set-up of the game's window, recording and
// adverts at the end belongs to plain play alone.
int run(int argc, char** argv) {
    CLI::App cli{"Ragfight: a 2D ragdoll fighting game", "ragfight"};
    cli.failure_message(CLI::FailureMessage::help);

    engine::AppOptions play;
    std::string content;
    std::string dataDir;
    std::string screenshot;
    uint64_t seed = 0;
    int64_t frames = 0;
    double seconds = 0;
    cli.add_option("--scene", play.scene, "Scene to start (default: the first of the build list)");
    cli.add_option("--content", content, "Content folder")->check(CLI::ExistingDirectory);
    cli.add_option("--data-dir", dataDir, "Folder of the settings file (default: the per-user data folder)")
        ->check(folderName());
    // The option itself is kept because the variable cannot tell "not given" from a given 0:
    // --seed 0 is a real seed. The same goes for --frames and --seconds below.
    auto* seedOpt = cli.add_option("--seed", seed, "Random seed (default: from the clock)")
                        ->check(unsignedNumber<uint64_t>("a whole number from 0 to 18446744073709551615"));
    cli.add_flag("--headless", play.headless, "Run without a window, on the virtual clock");
    cli.add_flag("--fullscreen", play.fullscreen, "Start in full screen");
    auto* framesOpt = cli.add_option("--frames", frames, "Stop after N frames")
                          ->check(unsignedNumber<int64_t>("a whole number of frames, 0 or more"));
    auto* secondsOpt =
        cli.add_option("--seconds", seconds, "Stop after S seconds of real time (virtual time when headless)")
            ->check(positiveSeconds());
    cli.add_option("--screenshot", screenshot, "Write a PNG of the last frame to FILE at the end of the run");
    std::string recordAudio;
    cli.add_option("--record-audio", recordAudio, "Mix the sound into FILE (WAV) instead of playing it");
    bool autoplay = false;
    cli.add_flag("--autoplay", autoplay, "Let the bot steer player one (a demo match)");
    std::string size;
    // The size stays a string: the check parses it into throwaway numbers only to refuse a bad one
    // during parsing, and it is parsed again into the app's options once plain play is certain.
    cli.add_option("--size", size,
                   "Window (or headless screen) size in pixels, WIDTHxHEIGHT (default 1280x720)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                int w = 0, h = 0;
                return parseSize(text, w, h)
                           ? std::string{}
                           : "expected WIDTHxHEIGHT from 320x240 to 7680x4320, got \"" + text + "\"";
            },
            "WxH"));
    // A vector lets --press be given several times, and the order on the command line is the order
    // of pressing.
    std::vector<std::string> presses;
    int pressFrames = 45;
    cli.add_option(
        "--press", presses,
        "Press the button at this object path where a tap would (repeatable; one after another, "
        "--press-frames apart); a press no tap could make ends the run with a failure");
    // The lower limit of 1 matches startScriptedPresses, which raises anything smaller to 1.
    cli.add_option("--press-frames", pressFrames, "Frames between two --press buttons (default 45)")
        ->check(CLI::Range(1, 100000));
    bool listButtons = false;
    cli.add_flag("--list-buttons", listButtons,
                 "After the --press buttons (or at the start), print the path of every button a tap would "
                 "press on that screen, one a line, and end the run unless --frames or --seconds is given");

    std::string importFile;
    cli.add_option("--import", importFile,
                   "Take a level file into MY LEVELS (checked as the game checks a shared level) and "
                   "open MY LEVELS");

    std::string checkDir;
    std::vector<std::string> checkLevels;
    auto* check = cli.add_subcommand("check", "Validate all content and report every problem");
    check->add_option("DIR", checkDir, "Content folder (default: the game's)")->check(CLI::ExistingDirectory);
    check->add_option("--level", checkLevels,
                      "Check only this level file (repeatable), as the game checks a shared level");

    // Options that need no conversion are bound straight into `sim`, so its member defaults hold
    // when they are left out. Paths, the seed and the words for policy and adverts go through the
    // separate variables and are carried over after parsing.
    SimOptions sim;
    std::string simContent;
    std::string simData;
    uint64_t simSeed = 0;
    auto* simCmd = cli.add_subcommand("sim", "Run a scene headless and print the outcome as JSON");
    auto* simScene = simCmd->add_option("--scene", sim.scene, "Scene to run (default: the first of the build list)");
    std::string simLevel;
    simCmd->add_option("--level", simLevel, "Play this level file (checked first) instead of a scene")
        ->excludes(simScene);
    bool simAutoplay = false;
    // Empty means --policy was not given, which the --autoplay check after parsing must be able to
    // tell from an explicit "idle".
    std::string simPolicy;
    simCmd->add_flag("--autoplay", simAutoplay, "Let the bot steer player one (the same as --policy bot)");
    simCmd
        ->add_option("--policy", simPolicy,
                     "Who steers player one: idle (no input, the default), chase (full tilt at the "
                     "nearest enemy's head) or bot (the autoplay bot)")
        ->check(CLI::IsMember({"idle", "chase", "bot"}));
    simCmd->add_flag("--revive", sim.revive, "On a loss, take the rewarded revive once and play on");
    auto* simSeedOpt = simCmd->add_option("--seed", simSeed, "Random seed")
                           ->check(unsignedNumber<uint64_t>("a whole number from 0 to 18446744073709551615"));
    simCmd->add_option("--seconds", sim.seconds, "Seconds to run on the virtual clock")
        ->check(positiveSeconds());
    simCmd->add_option("--content", simContent, "Content folder")->check(CLI::ExistingDirectory);
    simCmd->add_option("--data-dir", simData, "Folder of the settings file (default: in memory only)")
        ->check(folderName());
    simCmd->add_flag("--from-menu", sim.fromMenu,
                     "Play from the menu as a player would (Play, a mode, its first open level, Next...)");
    simCmd
        ->add_option("--levels", sim.levels,
                     "With --from-menu: levels to play, one JSON line each (default 1)")
        ->check(CLI::Range(1, 10000));
    simCmd->add_flag("--list-buttons", sim.listButtons,
                     "After the JSON line, print the path of every button a tap would press on the last "
                     "screen (the end panel of a finished match), one a line");
    std::string simRecord;
    simCmd->add_option("--record", simRecord, "Write the match's replay to FILE (play it with ragfight replay)");
    // These defaults have to agree with the true values of adsFill and rewardedComplete in
    // SimOptions, since the strings overwrite both members on every sim run.
    std::string simAds = "fill", simRewarded = "complete";
    simCmd->add_option("--ads", simAds, "Scripted adverts: every request finds one (fill) or none (none)")
        ->check(CLI::IsMember({"fill", "none"}));
    simCmd
        ->add_option("--rewarded", simRewarded,
                     "Rewarded videos are watched to the end (complete) or closed early (close)")
        ->check(CLI::IsMember({"complete", "close"}));
    simCmd
        ->add_option("--ad-delay", sim.adDelay,
                     "Real seconds an advert stays up before it closes (default 0: at once)")
        ->check(CLI::Range(0.0, 600.0));

    ReplayOptions replay;
    std::string replayFile, replayContent;
    bool replayHeadless = false;
    auto* replayCmd = cli.add_subcommand(
        "replay", "Play a replay again and check that it reaches the world it recorded");
    // CLI11 enforces required() only when this subcommand is used, so the other commands are not
    // asked for a replay file.
    replayCmd->add_option("FILE", replayFile, "The replay file")->required();
    replayCmd->add_flag("--headless", replayHeadless,
                        "Without a window, on the virtual clock: print the outcome as one JSON line "
                        "with \"verified\" and, if it parts, the first frame where it does");
    replayCmd->add_option("--content", replayContent, "Content folder")->check(CLI::ExistingDirectory);
    // All five speeds are exact in binary floating point, so comparing them for equality is
    // reliable here; a value such as 0.1 would need more care.
    replayCmd->add_option("--speed", replay.speed, "In a window: the speed to start at (0.25, 0.5, 1, 2 or 4)")
        ->check(CLI::IsMember({0.25f, 0.5f, 1.f, 2.f, 4.f}));
    replayCmd
        ->add_option("--seek", replay.seeks,
                     "In a window: seek to this second of the match (repeatable: one after another, each "
                     "once the one before is shown; a seek back plays the match again from its start)")
        ->check(CLI::Range(0.0, 366.0 * 86400));
    // A limit of 0 seconds is allowed, so the option pointer, not the value, says whether --until
    // was given.
    double replayUntil = 0;
    auto* replayUntilOpt = replayCmd->add_option("--until", replayUntil, "In a window: close it once this second of the match is shown")
        ->check(CLI::Range(0.0, 366.0 * 86400));
    replayCmd->add_flag("--paused", replay.paused, "In a window: start paused");
    replayCmd->add_option("--screenshot", replay.screenshot, "In a window: a PNG of the last picture shown");

    BalanceOptions balance;
    std::string balanceContent, balanceOut = "balance";
    auto* balanceCmd = cli.add_subcommand(
        "balance", "Play every campaign level with the bot over several seeds and write a report");
    balanceCmd->add_option("--seeds", balance.seeds, "Seeds per level (default 10)")
        ->check(CLI::Range(1, 10000));
    auto* balanceMode = balanceCmd->add_option("--mode", balance.mode, "Only this mode's levels");
    std::string balanceLevels;
    balanceCmd
        ->add_option("--levels", balanceLevels, "Play the level files (*.json) of this folder instead of the campaign")
        ->check(CLI::ExistingDirectory)
        ->excludes(balanceMode);
    balanceCmd->add_option("--out", balanceOut, "Folder for balance.md, balance.json and balance.png");
    // 0 is let through on purpose: it stands for one match per core, as in runWorkers.
    balanceCmd->add_option("--jobs", balance.jobs, "Matches at once (default: one per core)")
        ->check(CLI::Range(0, 1024));
    balanceCmd->add_option("--seconds", balance.seconds, "Time limit of each match")
        ->check(positiveSeconds());
    balanceCmd->add_option("--content", balanceContent, "Content folder")->check(CLI::ExistingDirectory);
    std::vector<std::string> balancePolicies;
    // The delimiter splits the text before the check, so "idle,bot" becomes two entries that are
    // each tested against the list, and one wrong name refuses the whole command line.
    balanceCmd
        ->add_option("--policies", balancePolicies,
                     "Who steers player one, each over every level and seed: a comma-separated list of "
                     "idle, chase and bot (default: bot)")
        ->delimiter(',')
        ->check(CLI::IsMember({"idle", "chase", "bot"}));
    // The report's own workers: a few seeds of one level played in a row (not for the command line).
    std::string balanceWorkerScene;
    std::vector<uint64_t> balanceWorkerSeeds;
    // An empty group name hides an option from the help text while it still parses. The five
    // worker options have to keep the names and formats that the code starting the workers passes
    // to them.
    balanceCmd->add_option("--worker-scene", balanceWorkerScene)->group("");
    std::string balanceWorkerLevel;
    balanceCmd->add_option("--worker-level", balanceWorkerLevel)->group("");
    balanceCmd->add_option("--worker-seeds", balanceWorkerSeeds)->delimiter(',')->group("");
    // parsePolicy's result is dereferenced without a test further down, so the words in these
    // IsMember lists must all be names parsePolicy knows. Adding a policy means changing both
    // together.
    std::string balanceWorkerPolicy = "bot";
    balanceCmd->add_option("--worker-policy", balanceWorkerPolicy)->check(CLI::IsMember({"idle", "chase", "bot"}))->group("");

    ShotsOptions shots;
    std::string shotsContent, shotsOut = "shots";
    auto* shotsCmd =
        cli.add_subcommand("shots", "A contact sheet of every campaign level a few seconds into the fight");
    shotsCmd->add_option("--out", shotsOut, "Folder for contact_sheet.png and the pictures of each level");
    shotsCmd->add_option("--mode", shots.mode, "Only this mode's levels");
    shotsCmd->add_option("--seconds", shots.seconds, "Seconds into the level")->check(positiveSeconds());
    shotsCmd->add_option("--jobs", shots.jobs, "Levels at once (default: one per core)")
        ->check(CLI::Range(0, 1024));
    shotsCmd->add_option("--content", shotsContent, "Content folder")->check(CLI::ExistingDirectory);

    IconsOptions icons;
    std::string iconsContent;
    auto* iconsCmd = cli.add_subcommand(
        "icons", "Draw the browser build's app icons from the title art (the AppIcon scene) into a folder");
    iconsCmd->add_option("--out", icons.out, "Folder for the icon PNG files")->required()->check(folderName());
    iconsCmd->add_option("--content", iconsContent, "Content folder")->check(CLI::ExistingDirectory);

    ProgressOptions progress;
    std::string progressExport, progressImport, progressData;
    auto* progressCmd = cli.add_subcommand(
        "progress", "Write the whole save (coins, stars, characters, options, kept replays) to a file, or read one back");
    auto* exportOpt = progressCmd->add_option("--export", progressExport, "Write the save to FILE");
    auto* importOpt = progressCmd->add_option("--import", progressImport, "Replace the save with the one in FILE")
                          ->check(CLI::ExistingFile);
    // Giving both is refused during parsing. CLI11's excludes() does not demand that one is
    // present, so the case of neither is handled in the branch for `progress`.
    exportOpt->excludes(importOpt);
    progressCmd->add_option("--data-dir", progressData, "Folder of the settings file (default: the per-user data folder)")
        ->check(folderName());

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also throws for --help, with exit code 0. exit() prints the help or the error and
        // returns the code; 0 is passed on, and its various error codes are folded into the single
        // usage status.
        const int code = cli.exit(e);
        return code == 0 ? 0 : kUsageError;
    }

    // With --level only the named files are checked, so this must come before the general branch,
    // which would check all the content instead. The folder is the DIR argument, else the main
    // --content, else the default.
    if (*check && !checkLevels.empty()) {
        const std::filesystem::path dir =
            checkDir.empty() ? (content.empty() ? engine::defaultContentDir() : std::filesystem::path(content))
                             : std::filesystem::path(checkDir);
        return runLevelCheck(checkLevels, dir, std::cout) == 0 ? 0 : 1;
    }
    if (*check) {
        const std::filesystem::path dir =
            checkDir.empty() ? engine::defaultContentDir() : std::filesystem::path(checkDir);
        // The three checks all run even if an earlier one found something, so one call reports
        // everything, and their counts are added up. The sum is not returned as the status: POSIX
        // systems keep only its low 8 bits, and 256 problems would look like success.
        int problems = engine::runContentCheck(dir, std::cout);
        const int catalogue = CatalogueCheck::run(dir, std::cout);
        if (catalogue > 0) std::cout << "mode catalogue check: " << catalogue << " problems\n";
        problems += catalogue;
        const int views = ScrollViewCheck::run(dir, std::cout);
        if (views > 0) std::cout << "scroll view check: " << views << " problems\n";
        problems += views;
        return problems == 0 ? 0 : 1;
    }
    // Picks the content folder for a subcommand: its own --content first, then the one given
    // before the subcommand, then the default. With "--content A shots --content B" the result is
    // B.
    auto contentOr = [&](const std::string& own) {
        return own.empty() ? (content.empty() ? engine::defaultContentDir() : std::filesystem::path(content))
                           : std::filesystem::path(own);
    };
    // The worker case must be tested before the report: a worker is also started as `balance`, and
    // falling through would make it begin a whole report of its own. Either a scene or a level
    // file marks a worker.
    if (*balanceCmd && (!balanceWorkerScene.empty() || !balanceWorkerLevel.empty()))
        return runBalanceWorker(balanceWorkerScene, balanceWorkerSeeds, balance.seconds,
                                contentOr(balanceContent), *parsePolicy(balanceWorkerPolicy), balanceWorkerLevel);
    if (*balanceCmd) {
        balance.contentDir = contentOr(balanceContent);
        balance.out = balanceOut;
        balance.levelsDir = balanceLevels;
        // The named policies replace the default list rather than adding to it, hence the clear().
        // Without --policies the list in BalanceOptions is left as it is.
        if (!balancePolicies.empty()) {
            balance.policies.clear();
            for (const std::string& p : balancePolicies) balance.policies.push_back(*parsePolicy(p));
        }
        return runBalance(balance, selfExecutable(argv[0]));
    }
    if (*progressCmd) {
        if (progressExport.empty() && progressImport.empty()) {
            std::cerr << "ragfight progress: say --export FILE or --import FILE\n";
            return kUsageError;
        }
        // The subcommand's own folder wins over the main --data-dir. If both are missing the path
        // is empty, which stands for the per-user data folder named in the help.
        progress.dataDir = progressData.empty() ? std::filesystem::path(dataDir) : std::filesystem::path(progressData);
        progress.exportTo = progressExport;
        progress.importFrom = progressImport;
        return runProgress(progress);
    }
    if (*iconsCmd) {
        icons.contentDir = contentOr(iconsContent);
        return runIcons(icons);
    }
    if (*shotsCmd) {
        shots.contentDir = contentOr(shotsContent);
        shots.out = shotsOut;
        return runShots(shots, selfExecutable(argv[0]));
    }
    if (*replayCmd) {
        replay.file = replayFile;
        replay.contentDir = contentOr(replayContent);
        replay.headless = replayHeadless;
        // `until` is set only when the option was given, so that closing at second 0 stays
        // different from having no limit.
        if (*replayUntilOpt) replay.until = replayUntil;
        return runReplay(replay);
    }
    if (*simCmd) {
        sim.contentDir = simContent.empty() ? (content.empty() ? engine::defaultContentDir()
                                                               : std::filesystem::path(content))
                                            : std::filesystem::path(simContent);
        // Only sim's own --data-dir counts here, not the main one; left empty, the settings stay
        // in memory.
        sim.dataDir = simData;
        sim.levelFile = simLevel;
        // The combinations that sim cannot play are refused here, before anything is started, each
        // with its own message and the usage status.
        if (!simLevel.empty() && sim.fromMenu) {
            std::cerr << "ragfight sim: --level plays one level file; it does not go with --from-menu\n";
            return kUsageError;
        }
        if (*simSeedOpt) sim.seed = simSeed;
        if (!simPolicy.empty()) sim.policy = *parsePolicy(simPolicy);
        if (simAutoplay) {
            // Plain --autoplay arrives with sim.policy still at its default, Idle, so without the
            // test for an empty simPolicy it would be refused. "--autoplay --policy bot" passes,
            // while "--autoplay --policy idle" contradicts itself and ends here.
            if (!simPolicy.empty() && sim.policy != MatchPolicy::Bot) {
                std::cerr << "ragfight sim: --autoplay is --policy bot; it does not go with --policy "
                          << simPolicy << "\n";
                return kUsageError;
            }
            sim.policy = MatchPolicy::Bot;
        }
        if (sim.fromMenu && sim.listButtons) {
            std::cerr << "ragfight sim: --list-buttons lists one scene's buttons; it does not go with --from-menu\n";
            return kUsageError;
        }
        // This test needs the final policy, so it stands after --policy and --autoplay have been
        // merged.
        if (sim.fromMenu && sim.policy == MatchPolicy::Chase) {
            std::cerr << "ragfight sim: --from-menu plays with --policy idle or bot, not chase\n";
            return kUsageError;
        }
        if (!simRecord.empty() && sim.fromMenu) {
            std::cerr << "ragfight sim: --record keeps one match; it does not go with --from-menu\n";
            return kUsageError;
        }
        sim.recordPath = simRecord;
        // Comparing with one word is enough, because IsMember has already limited each option to
        // two.
        sim.adsFill = simAds == "fill";
        sim.rewardedComplete = simRewarded == "complete";
        return runSim(sim);
    }

    play.contentDir = content.empty() ? engine::defaultContentDir() : std::filesystem::path(content);
    play.dataDir = dataDir;
    // Seed, frames and seconds are handed over only when given; otherwise the members keep their
    // own defaults, and the zeros in the local variables are never taken for a choice.
    if (*seedOpt) play.seed = seed;
    if (*framesOpt) play.frames = frames;
    if (*secondsOpt) play.seconds = seconds;
    play.screenshot = screenshot;
    play.recordAudio = recordAudio;
    // Every match is recorded and kept in the data folder's replays/ (none without one).
    auto recording = std::make_unique<MatchRecording>(play.contentDir);
    // A fight scene named on the command line plays as the level its name says; the menu, the
    // first scene, sets the level itself when one is chosen.
    play.loadContent = [scene = play.scene, importFile, rec = recording.get()](engine::Engine& e, const std::filesystem::path& dir) {
        // The content must be loaded before the import, the scene list and the recording are
        // touched; returning false reports the failure and skips them all.
        if (!loadGameContent(e, dir)) return false;
        // A level file to take in: checked and stored before the menu shows MY LEVELS with it.
        if (!importFile.empty()) MyLevelsPanel::importAtStart(importFile);
        // The test for an empty list guards front(), which must not be called on an empty vector.
        // With the list {A, B}, --scene B is marked as started on its own, --scene A is not, and a
        // name hasScene() does not know is left alone here.
        const auto& list = e.scenes().buildList();
        if (!scene.empty() && e.scenes().hasScene(scene) && (list.empty() || scene != list.front()))
            RAMMode::startedOnItsOwn(scene);
        rec->beforeFirstScene(e);
        return true;
    };
    // The result can be ignored because the option's check has already accepted this text. Without
    // --size the width and height keep their defaults.
    if (!size.empty()) parseSize(size, play.width, play.height);
    // The bot takes player one in every fight the run comes to (a run started on the menu plays
    // whatever level is chosen there); only a scene named on the command line must have a fighter.
    play.sceneLoaded = [autoplay, named = !play.scene.empty(), rec = recording.get()](engine::Engine& e) mutable {
        // The recording hears of every loaded scene, so this call must stay above the return for
        // runs without autoplay.
        rec->sceneLoaded(e);
        if (!autoplay) return;
        startAutoplay(e, named);
        // Only the first scene loaded can be the one named on the command line, so later ones are
        // passed with false. The lambda changes its own copy of `named`, which is why it is
        // mutable.
        named = false;
    };
    // Quitting after the list depends on three options: --list-buttons alone ends the run, but
    // with --frames 600 the list is printed and the run goes on to its limit.
    ScriptedPressOptions pressing{presses, pressFrames, listButtons, listButtons && !*framesOpt && !*secondsOpt};
    // `pressing` is captured by value and copied again for the call, because startScriptedPresses
    // moves the options it receives into its component.
    play.sceneStarted = [pressing](engine::Engine& e) { startScriptedPresses(e, pressing); };
    // The level editor's difficulty estimate plays its matches in worker processes of this program
    // (in a browser: in page workers, each with a copy of the game of its own).
    installEstimateRunner(selfExecutable(argv[0]), play.contentDir);
    // Playing shows the game's own adverts.
    AdsManager::useHouseAds();
    // The advert source is chosen and the recording attached before AdsManager::initialize(), the
    // same order of choosing first and initializing second as in runSim.
    recording->recordAdverts();
    AdsManager::initialize();
    // The callbacks hold a bare pointer while the unique_ptr here keeps ownership. `recording` is
    // declared before `app`, so it is destroyed after it and the pointer stays valid for as long
    // as the app can call them.
    play.beforeShutdown = [rec = recording.get()](engine::Engine&) { rec->finish(); };
    auto app = std::make_unique<engine::App>(std::move(play));
    int code = app->run();
    // Where frames go on after run() returns, the callbacks still need the recording, so ownership
    // is given up without destroying it. After a failed run the unique_ptr frees it as usual.
    if (engine::App::kFramesOutliveRun && code == engine::App::kExitOk) (void)recording.release();
    // A --press that a player's tap could not have made fails the run (the log says why).
    if (code == engine::App::kExitOk && scriptedPressFailed()) code = engine::App::kExitFailed;
    // In a browser the page goes on calling the game's frames after main() returns.
    if (engine::App::kFramesOutliveRun && code == engine::App::kExitOk) (void)app.release();
    return code;
}

} // namespace

// An exception that left main() would call std::terminate, so both handlers are needed: the first
// has a message to print, the second takes thrown values that are not std::exception. Parse errors
// do not get this far, as run() turns them into a status itself.
int main(int argc, char** argv) {
    // Whatever goes wrong below ends with a message and a failure status, never a crash.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "ragfight: " << e.what() << "\n";
        if (MatchRecording* r = MatchRecording::current()) r->writeBugReport("the game stopped on an error");
    } catch (...) {
        std::cerr << "ragfight: unexpected error\n";
    }
    // Reached only after one of the handlers, since the try block returns otherwise; 1 marks a
    // failure and stays apart from the usage status 2.
    return 1;
}
