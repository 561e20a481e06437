#include "app/BalanceCommand.h"

#include "app/SimCommand.h"
#include "app/Workers.h"
#include "engine/platform/RasterImage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace fs = std::filesystem;

std::vector<CampaignLevel> campaignLevels(const fs::path& contentDir, const std::string& onlyMode) {
    std::vector<CampaignLevel> levels;
    static const std::regex pattern(R"(^(.+)_([0-9]{1,4})$)");
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(contentDir / "scenes", ec)) {
        if (entry.path().extension() != ".json") continue;
        const std::string name = entry.path().stem().string();
        std::smatch m;
        if (!std::regex_match(name, m, pattern)) continue;
        if (!onlyMode.empty() && m[1] != onlyMode) continue;
        levels.push_back({name, m[1], std::stoi(m[2])});
    }
    // Modes in build-list order (the catalogue's order), the rest by name.
    std::map<std::string, int> order;
    std::ifstream in(contentDir / "scenes" / "build.json");
    nlohmann::json build = nlohmann::json::parse(in, nullptr, false);
    if (build.is_object() && build.contains("scenes") && build["scenes"].is_array()) {
        int i = 0;
        for (const auto& s : build["scenes"]) {
            if (!s.is_string()) continue;
            const std::string name = s.get<std::string>();
            const auto us = name.rfind('_');
            if (us != std::string::npos && !order.count(name.substr(0, us))) order[name.substr(0, us)] = i++;
        }
    }
    std::sort(levels.begin(), levels.end(), [&](const CampaignLevel& a, const CampaignLevel& b) {
        const int oa = order.count(a.mode) ? order[a.mode] : 1 << 20,
                  ob = order.count(b.mode) ? order[b.mode] : 1 << 20;
        if (oa != ob) return oa < ob;
        if (a.mode != b.mode) return a.mode < b.mode;
        return a.level < b.level;
    });
    return levels;
}

namespace {

struct LevelStats {
    CampaignLevel level;
    int runs = 0, wins = 0, losses = 0, timeouts = 0, failures = 0;
    double seconds = 0, longest = 0, stars = 0, blowsDealt = 0, blowsTaken = 0, coins = 0;
    int starRuns = 0;
    double winFight = 0; ///< the HUD's fight clock at the end of the won matches, summed
    int winFights = 0;
    int thirdMet = 0; ///< wins with all three stars: the level's own (third) mission met too
    double maxAbsX = 0, maxAbsY = 0;
    bool nonFinite = false;
    std::string failure; ///< the first failure's reason
    double winRate() const { return runs ? 100.0 * wins / runs : 0; }
    double mean(double v) const { return runs ? v / runs : 0; }
};

std::string fixed(double v, int digits) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}

void writeMarkdown(const fs::path& file, const std::vector<LevelStats>& rows, const BalanceOptions& o,
                   double wall) {
    std::ofstream md(file);
    md << "# Balance report\n\n"
       << rows.size() << " levels x " << o.seeds << " seeds, autoplay bot, " << fixed(o.seconds, 0)
       << " s limit per match; " << fixed(wall, 1) << " s wall time with "
       << (o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
       << " matches at once on " << std::thread::hardware_concurrency() << " cores.\n\n"
       << "Match seconds are game seconds from the start to the result panel (the fight and the few "
          "seconds before the panel shows); *won in s* is the fight clock of the won matches; *3rd "
          "mission* counts the wins that also met the level's own mission (a time or health limit).\n";
    std::string mode;
    for (const LevelStats& r : rows) {
        if (r.level.mode != mode) {
            mode = r.level.mode;
            md << "\n## " << mode << "\n\n"
               << "| level | win rate | mean s | longest s | mean stars | won in s | 3rd mission | "
                  "blows dealt | blows taken | coins earned | notes |\n"
               << "|---|---|---|---|---|---|---|---|---|---|---|\n";
        }
        std::string notes;
        if (r.failures) notes += std::to_string(r.failures) + " failed: " + r.failure + "; ";
        if (r.timeouts) notes += std::to_string(r.timeouts) + " timed out; ";
        if (r.nonFinite) notes += "non-finite body; ";
        md << "| " << r.level.level << " | " << fixed(r.winRate(), 0) << " % | "
           << fixed(r.mean(r.seconds), 1) << " | " << fixed(r.longest, 1) << " | "
           << (r.starRuns ? fixed(r.stars / r.starRuns, 2) : "-") << " | "
           << (r.winFights ? fixed(r.winFight / r.winFights, 1) : "-") << " | "
           << (r.wins ? std::to_string(r.thirdMet) + " of " + std::to_string(r.wins) + " wins" : "-") << " | "
           << fixed(r.mean(r.blowsDealt), 1) << " | " << fixed(r.mean(r.blowsTaken), 1) << " | "
           << fixed(r.mean(r.coins), 1) << " | " << notes << " |\n";
    }
}

void writeJson(const fs::path& file, const std::vector<LevelStats>& rows, const nlohmann::json& runs) {
    nlohmann::ordered_json j;
    j["levels"] = nlohmann::json::array();
    for (const LevelStats& r : rows) {
        nlohmann::ordered_json l;
        l["scene"] = r.level.scene;
        l["mode"] = r.level.mode;
        l["level"] = r.level.level;
        l["runs"] = r.runs;
        l["wins"] = r.wins;
        l["losses"] = r.losses;
        l["timeouts"] = r.timeouts;
        l["failures"] = r.failures;
        if (!r.failure.empty()) l["failure"] = r.failure;
        l["winRate"] = r.winRate();
        l["meanSeconds"] = r.mean(r.seconds);
        l["longestSeconds"] = r.longest;
        l["meanStars"] = r.starRuns ? r.stars / r.starRuns : 0.0;
        l["meanWinFightSeconds"] = r.winFights ? r.winFight / r.winFights : 0.0;
        l["thirdMissionMet"] = r.thirdMet;
        l["meanBlowsDealt"] = r.mean(r.blowsDealt);
        l["meanBlowsTaken"] = r.mean(r.blowsTaken);
        l["meanCoins"] = r.mean(r.coins);
        l["maxAbsX"] = r.maxAbsX;
        l["maxAbsY"] = r.maxAbsY;
        l["nonFinite"] = r.nonFinite;
        j["levels"].push_back(l);
    }
    j["runs"] = runs;
    std::ofstream(file) << j.dump(1) << "\n";
}

// Two charts, one above the other: win rate and mean match seconds per level, a line per mode.
bool writeChart(const fs::path& file, const std::vector<LevelStats>& rows, std::string* error) {
    using engine::Rgba;
    const Rgba palette[] = {{41, 98, 255},  {230, 81, 0},  {46, 125, 50},
                            {142, 36, 170}, {0, 151, 167}, {198, 40, 40}};
    std::map<std::string, std::vector<const LevelStats*>> modes;
    std::vector<std::string> modeOrder;
    int maxLevel = 1;
    double maxSeconds = 150;
    for (const LevelStats& r : rows) {
        if (!modes.count(r.level.mode)) modeOrder.push_back(r.level.mode);
        modes[r.level.mode].push_back(&r);
        maxLevel = std::max(maxLevel, r.level.level);
        maxSeconds = std::max(maxSeconds, r.mean(r.seconds));
    }
    maxSeconds = std::ceil(maxSeconds / 30.0) * 30.0;
    const int W = 1400, left = 110, right = 230, top = 70, gap = 120, plotH = 390, bottom = 90;
    const int H = top + 40 + plotH + gap + plotH + bottom;
    const int plotW = W - left - right;
    engine::RasterImage img(W, H);
    img.text(W / 2, 14, "Campaign balance: autoplay bot per level", 30, {30, 30, 30}, 1);

    // `band` shades the part of the panel the levels should stay in (from, to in its units); its
    // label goes in a corner the lines keep clear of: top right, or bottom left with `labelLow`.
    auto panel = [&](int y0, const char* title, double yMax, const char* unit, double bandFrom, double bandTo,
                     const std::string& bandLabel, bool labelLow, auto value) {
        img.text(left, y0 - 36, title, 22, {40, 40, 40});
        if (bandTo > bandFrom) {
            const int ya = y0 + plotH - static_cast<int>(plotH * std::clamp(bandTo / yMax, 0.0, 1.0));
            const int yb = y0 + plotH - static_cast<int>(plotH * std::clamp(bandFrom / yMax, 0.0, 1.0));
            img.fillRect(left, ya, plotW, yb - ya, {232, 245, 233});
            if (labelLow)
                img.text(left + 10, yb - 24, bandLabel, 16, {67, 120, 70});
            else
                img.text(left + plotW - 8, ya + 4, bandLabel, 16, {67, 120, 70}, 2);
        }
        for (int k = 0; k <= 5; ++k) {
            const int y = y0 + plotH - plotH * k / 5;
            img.line(left, y, left + plotW, y, 1, {220, 220, 220});
            img.text(left - 10, y - 11, fixed(yMax * k / 5, 0) + unit, 18, {90, 90, 90}, 2);
        }
        for (int l = 1; l <= maxLevel; ++l) {
            const float x = left + plotW * (maxLevel == 1 ? 0.5f : (l - 1) / float(maxLevel - 1));
            img.line(x, y0 + plotH, x, y0 + plotH + 6, 2, {90, 90, 90});
            img.text(static_cast<int>(x), y0 + plotH + 10, std::to_string(l), 18, {90, 90, 90}, 1);
        }
        img.line(left, y0, left, y0 + plotH, 2, {60, 60, 60});
        img.line(left, y0 + plotH, left + plotW, y0 + plotH, 2, {60, 60, 60});
        img.text(left + plotW / 2, y0 + plotH + 34, "level", 18, {60, 60, 60}, 1);
        for (size_t m = 0; m < modeOrder.size(); ++m) {
            const Rgba c = palette[m % std::size(palette)];
            float px = -1, py = -1;
            for (const LevelStats* r : modes[modeOrder[m]]) {
                const float x =
                    left + plotW * (maxLevel == 1 ? 0.5f : (r->level.level - 1) / float(maxLevel - 1));
                const float y =
                    y0 + plotH - static_cast<float>(plotH * std::clamp(value(*r) / yMax, 0.0, 1.0));
                if (px >= 0) img.line(px, py, x, y, 3, c);
                img.disc(x, y, 4.5f, c);
                px = x;
                py = y;
            }
        }
    };
    panel(top + 40, "Win rate of the autoplay bot", 100, " %", 25, 60, "level 15 between 25 and 60 %", true,
          [](const LevelStats& r) { return r.winRate(); });
    panel(top + 40 + plotH + gap, "Mean match time (game seconds)", maxSeconds, " s", 15, 120, "15 to 120 s",
          false, [](const LevelStats& r) { return r.mean(r.seconds); });
    for (size_t m = 0; m < modeOrder.size(); ++m) {
        const int y = top + 60 + static_cast<int>(m) * 34;
        const Rgba c = palette[m % std::size(palette)];
        img.line(W - right + 30, y + 12, W - right + 70, y + 12, 4, c);
        img.text(W - right + 80, y, modeOrder[m], 20, {40, 40, 40});
    }
    return img.savePng(file.string(), error);
}

} // namespace

int runBalance(const BalanceOptions& o, const std::string& self) {
    const auto started = std::chrono::steady_clock::now();
    const std::vector<CampaignLevel> levels = campaignLevels(o.contentDir, o.mode);
    if (levels.empty()) {
        std::cerr << "ragfight balance: no campaign level (a scene named <mode>_<level>) in "
                  << (o.contentDir / "scenes").string() << (o.mode.empty() ? "" : " for mode " + o.mode)
                  << "\n";
        return 1;
    }
    std::error_code ec;
    fs::create_directories(o.out, ec);
    if (ec) {
        std::cerr << "ragfight balance: cannot create " << o.out.string() << ": " << ec.message() << "\n";
        return 1;
    }

    // Each worker plays a few seeds of one level in a row: starting a process and making its
    // sounds costs about as much as a short match.
    std::vector<std::vector<std::string>> jobs;
    std::vector<size_t> jobLevel;
    std::vector<int> jobSeeds;
    const int chunk = std::max(1, o.seedsPerWorker);
    for (size_t l = 0; l < levels.size(); ++l)
        for (int first = 1; first <= o.seeds; first += chunk) {
            std::string list;
            int n = 0;
            for (int s = first; s <= o.seeds && s < first + chunk; ++s, ++n)
                list += (list.empty() ? "" : ",") + std::to_string(s);
            jobs.push_back({"balance", "--worker-scene", levels[l].scene, "--worker-seeds", list, "--seconds",
                            fixed(o.seconds, 0), "--content", o.contentDir.string()});
            jobLevel.push_back(l);
            jobSeeds.push_back(n);
        }
    const size_t matches = static_cast<size_t>(o.seeds) * levels.size();

    std::vector<LevelStats> rows(levels.size());
    for (size_t l = 0; l < levels.size(); ++l)
        rows[l].level = levels[l];
    nlohmann::json runs = nlohmann::json::array();
    size_t finished = 0, reported = 0;
    const bool tty = ::isatty(STDERR_FILENO) != 0;
    runWorkers(self, jobs, o.jobs, [&](size_t i, const WorkerResult& w) {
        LevelStats& r = rows[jobLevel[i]];
        int seen = 0;
        std::istringstream lines(w.output);
        for (std::string line; std::getline(lines, line);) {
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_object() || !j.contains("outcome")) continue; // not a result line
            ++seen;
            ++finished;
            if (j.value("outcome", std::string()).empty() || j.contains("error")) {
                ++r.failures;
                if (r.failure.empty())
                    r.failure = j.contains("error") && j["error"].is_string() ? j["error"].get<std::string>()
                                                                              : "the run reported no outcome";
                continue;
            }
            ++r.runs;
            const std::string outcome = j["outcome"];
            r.wins += outcome == "won";
            r.losses += outcome == "lost";
            r.timeouts += outcome != "won" && outcome != "lost";
            const double secs = j.value("seconds", 0.0);
            r.seconds += secs;
            r.longest = std::max(r.longest, secs);
            if (j.contains("stars") && j["stars"].is_number()) {
                r.stars += j["stars"].get<double>();
                ++r.starRuns;
                r.thirdMet += outcome == "won" && j["stars"].get<double>() >= 3;
            }
            if (outcome == "won" && j.contains("fightSeconds") && j["fightSeconds"].is_number()) {
                r.winFight += j["fightSeconds"].get<double>();
                ++r.winFights;
            }
            r.blowsDealt += j.value("blowsDealt", 0);
            r.blowsTaken += j.value("blowsTaken", 0);
            r.coins += j.value("coinsPaid", 0);
            r.maxAbsX = std::max(r.maxAbsX, j.value("maxAbsX", 0.0));
            r.maxAbsY = std::max(r.maxAbsY, j.value("maxAbsY", 0.0));
            r.nonFinite = r.nonFinite || j.value("nonFinite", false);
            runs.push_back(j);
        }
        // A worker that died (a crash, a signal) leaves its remaining seeds as failed runs.
        if (seen < jobSeeds[i]) {
            const int lost = jobSeeds[i] - seen;
            r.failures += lost;
            finished += static_cast<size_t>(lost);
            if (r.failure.empty())
                r.failure = w.exitStatus < 0 ? "the run was killed or could not start"
                                             : "the run ended with status " + std::to_string(w.exitStatus);
        }
        // On a terminal the line is rewritten in place; into a file or a pipe, a line every tenth.
        if (o.progress && tty)
            std::cerr << "\rbalance: " << finished << "/" << matches << " matches (" << r.level.scene
                      << ")     " << std::flush;
        else if (o.progress && finished * 10 / matches != reported) {
            reported = finished * 10 / matches;
            std::cerr << "balance: " << finished << "/" << matches << " matches\n";
        }
    });
    if (o.progress && tty) std::cerr << "\n";
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // The runs in level and seed order, however the workers happened to finish.
    std::map<std::string, size_t> levelIndex;
    for (size_t l = 0; l < levels.size(); ++l)
        levelIndex[levels[l].scene] = l;
    std::stable_sort(runs.begin(), runs.end(), [&](const nlohmann::json& a, const nlohmann::json& b) {
        const size_t la = levelIndex[a.value("scene", std::string())],
                     lb = levelIndex[b.value("scene", std::string())];
        return la != lb ? la < lb : a.value("seed", 0ull) < b.value("seed", 0ull);
    });
    writeMarkdown(o.out / "balance.md", rows, o, wall);
    writeJson(o.out / "balance.json", rows, runs);
    std::string error;
    if (!writeChart(o.out / "balance.png", rows, &error)) {
        std::cerr << "ragfight balance: " << error << "\n";
        return 1;
    }
    std::cerr << "balance: wrote " << (o.out / "balance.md").string() << ", balance.json and balance.png in "
              << fixed(wall, 1) << " s\n";
    return 0;
}

int runBalanceWorker(const std::string& scene, const std::vector<uint64_t>& seeds, double seconds,
                     const fs::path& contentDir) {
    int status = 0;
    for (const uint64_t seed : seeds) {
        SimOptions sim;
        sim.scene = scene;
        sim.autoplay = true;
        sim.seed = seed;
        sim.seconds = seconds;
        sim.contentDir = contentDir;
        const int rc = runSim(sim);
        if (rc != 0 && status == 0) status = rc;
        if (rc == 2) break; // an unknown scene stays unknown
    }
    return status;
}

int runShots(const ShotsOptions& o, const std::string& self) {
    const std::vector<CampaignLevel> levels = campaignLevels(o.contentDir, o.mode);
    if (levels.empty()) {
        std::cerr << "ragfight shots: no campaign level in " << (o.contentDir / "scenes").string() << "\n";
        return 1;
    }
    std::error_code ec;
    const fs::path tiles = o.out / "levels";
    fs::create_directories(tiles, ec);
    const fs::path data = fs::temp_directory_path() / ("ragfight-shots-" + std::to_string(::getpid()));
    fs::create_directories(data, ec);
    std::vector<std::vector<std::string>> jobs;
    for (const CampaignLevel& l : levels)
        jobs.push_back({"--headless", "--scene", l.scene, "--autoplay", "--seed", "1", "--seconds",
                        fixed(o.seconds, 1), "--screenshot", (tiles / (l.scene + ".png")).string(),
                        "--content", o.contentDir.string(), "--data-dir", (data / l.scene).string()});
    size_t finished = 0;
    runWorkers(self, jobs, o.jobs, [&](size_t, const WorkerResult&) {
        std::cerr << "\rshots: " << ++finished << "/" << jobs.size() << std::flush;
    });
    std::cerr << "\n";
    fs::remove_all(data, ec);

    const int cols = 6, tileW = 320, tileH = 180, label = 34, pad = 12;
    const int rowsN = static_cast<int>((levels.size() + cols - 1) / cols);
    engine::RasterImage sheet(cols * (tileW + pad) + pad, rowsN * (tileH + label + pad) + pad + 60,
                              {34, 38, 46});
    sheet.text(sheet.width() / 2, 14, "Every campaign level, a few seconds into the fight", 26,
               {240, 240, 240}, 1);
    for (size_t i = 0; i < levels.size(); ++i) {
        const int x = pad + static_cast<int>(i % cols) * (tileW + pad);
        const int y = 60 + pad + static_cast<int>(i / cols) * (tileH + label + pad);
        engine::RasterImage tile(1, 1);
        std::string error;
        if (engine::RasterImage::load((tiles / (levels[i].scene + ".png")).string(), tile, &error))
            sheet.blitScaled(tile, x, y, tileW, tileH);
        else
            sheet.fillRect(x, y, tileW, tileH, {120, 30, 30});
        sheet.text(x + tileW / 2, y + tileH + 6, levels[i].scene, 20, {240, 240, 240}, 1);
    }
    std::string error;
    const fs::path file = o.out / "contact_sheet.png";
    if (!sheet.savePng(file.string(), &error)) {
        std::cerr << "ragfight shots: " << error << "\n";
        return 1;
    }
    std::cerr << "shots: wrote " << file.string() << "\n";
    return 0;
}
