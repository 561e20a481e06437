/*
 * Plays campaign levels or loose level files in worker processes, reports how the fights came out,
 * and builds a contact sheet of campaign level pictures. runBalance lists the levels, splits
 * policies, levels and seeds into jobs for runWorkers, and folds the JSON lines that come back
 * into LevelStats totals, which go out as Markdown, JSON and a PNG chart. runBalanceWorker plays a
 * list of seeds in one process through runSim. Rows, jobs and policies are tied together by index
 * alone, so levels and policies must keep their order from the job list to the last report.
 */
#include "app/BalanceCommand.h"

#include "app/SimCommand.h"
#include "app/Workers.h"
#include "engine/platform/RasterImage.h"

#include "engine/assets/JsonFile.h"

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

// Finds levels by file name alone; the scene files themselves are not opened here. A scenes folder
// that cannot be opened gives an empty list through the error code instead of an exception, and
// both callers turn an empty list into an error message.
std::vector<CampaignLevel> campaignLevels(const fs::path& contentDir, const std::string& onlyMode) {
    std::vector<CampaignLevel> levels;
    // The pattern splits at the last underscore, so "arena_12" gives mode "arena" and level 12,
    // while "arena_12345" does not match. Four digits at most also keep std::stoi below within
    // range.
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
    // Problems with build.json are collected and dropped because the file only affects the order
    // here. Without a value from it, build is null, the map stays empty and the modes fall back to
    // sorting by name.
    engine::ContentProblems ignored; // levels are then in name order
    const nlohmann::json build =
        engine::readPlainJsonFile(contentDir / "scenes" / "build.json", "scenes/build.json", ignored)
            .value_or(nlohmann::json());
    if (build.is_object() && build.contains("scenes") && build["scenes"].is_array()) {
        int i = 0;
        // A mode's rank is the place of its first scene in the list: "a_1", "a_2", "b_1" give a =
        // 0 and b = 1. Cutting at the last underscore matches how the pattern above splits names,
        // so the keys compare equal to CampaignLevel::mode.
        for (const auto& s : build["scenes"]) {
            if (!s.is_string()) continue;
            const std::string name = s.get<std::string>();
            const auto us = name.rfind('_');
            if (us != std::string::npos && !order.count(name.substr(0, us))) order[name.substr(0, us)] = i++;
        }
    }
    std::sort(levels.begin(), levels.end(), [&](const CampaignLevel& a, const CampaignLevel& b) {
        // Modes that build.json does not list get 1 << 20 (1048576), a rank behind the listed
        // ones, and are then told apart by name. Levels of one mode must end up side by side,
        // since modesOf groups neighbours.
        const int oa = order.count(a.mode) ? order[a.mode] : 1 << 20,
                  ob = order.count(b.mode) ? order[b.mode] : 1 << 20;
        // Levels compare as numbers, so level 2 comes before level 10, which sorting by scene name
        // would turn round.
        if (oa != ob) return oa < ob;
        if (a.mode != b.mode) return a.mode < b.mode;
        return a.level < b.level;
    });
    return levels;
}

// Treats a folder of loose JSON files as one mode named "levels". The file path is filled in, and
// a non-empty path is what later marks a row as a level file, both for its label and for the
// worker's arguments.
std::vector<CampaignLevel> levelFiles(const fs::path& dir) {
    std::vector<CampaignLevel> levels;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        // The error-code overload makes a file that cannot be examined count as not regular, so it
        // is skipped rather than ending the listing with an exception.
        std::error_code fileError;
        if (entry.path().extension() != ".json" || !entry.is_regular_file(fileError)) continue;
        levels.push_back({entry.path().filename().string(), "levels", 0, entry.path()});
    }
    // Sorting must come before the numbering below, because the order of directory entries is
    // unspecified. It compares text, so "10.json" precedes "2.json" and becomes level 1.
    std::sort(levels.begin(), levels.end(),
              [](const CampaignLevel& a, const CampaignLevel& b) { return a.scene < b.scene; });
    // The position from 1 serves as the level number, which gives the chart its x coordinate.
    for (size_t i = 0; i < levels.size(); ++i)
        levels[i].level = static_cast<int>(i) + 1;
    return levels;
}

namespace {

/// A row's name in the report: the level's number, or a level file's name.
std::string levelLabel(const CampaignLevel& level) {
    return level.file.empty() ? std::to_string(level.level) : level.scene;
}

/// A measure's running mean and largest value over the matches that reported it.
struct Measure {
    double sum = 0, max = 0;
    int n = 0;
    void add(double v) {
        // The first value replaces the initial 0 instead of being compared with it, so a measure
        // that is negative throughout keeps its true maximum: -3 then -5 gives -3, not 0.
        max = n ? std::max(max, v) : v;
        sum += v;
        ++n;
    }
    // Zero stands for "no values" too, so the report writers look at n before they print a mean.
    double mean() const { return n ? sum / n : 0; }
};

/// The numeric fields of a result line that the report reads on its own; any other number in
/// the line is a measure of the fight (deadTime, outsideArenaMax, or what a later build adds)
/// and gets its mean and largest value per level and per mode.
bool baseField(const std::string& key) {
    // A key listed here stays out of the measure tables even when nothing sums it: bulletsFired,
    // for example, shows up only in the raw runs of the JSON report. A numeric field that gets its
    // own total in runBalance belongs in this list, or it would appear a second time as a measure
    // column.
    static const char* const known[] = {"seed",         "seconds",         "fightSeconds", "blowsDealt",
                                        "blowsTaken",   "kills",           "coinsPaid",    "bulletsFired",
                                        "bulletsReturned", "COIN",          "maxAbsX",      "maxAbsY",
                                        "stars",        "healthLeft",      "BESTKILL",     "slowMotionSeconds"};
    for (const char* k : known)
        if (key == k) return true;
    return false;
}

/// The measures shown first and as per cent (shares of the fight); others follow by name.
const char* const kShareMeasures[] = {"deadTime", "slowMotionShare", "outsideArenaMean", "outsideArenaMax"};

// Decides both the place and the unit of a measure: measureNames puts these first, and measureText
// multiplies them by 100, so their values must be fractions of 1.
bool shareMeasure(const std::string& key) {
    for (const char* k : kShareMeasures)
        if (key == k) return true;
    return false;
}

// Totals for one level under one policy, filled by the worker callback in runBalance. The double
// fields other than longest, maxAbsX and maxAbsY are sums, divided only when a report asks for a
// mean.
struct LevelStats {
    CampaignLevel level;
    // runs counts matches that reported an outcome and equals wins + losses + timeouts. Failures
    // are kept apart, so a crashed match does not lower the win rate: 3 wins, 1 loss and 1 failure
    // give 75 %, not 60 %.
    int runs = 0, wins = 0, losses = 0, timeouts = 0, failures = 0;
    double seconds = 0, longest = 0, stars = 0, blowsDealt = 0, blowsTaken = 0, coins = 0;
    // Matches whose result line held a numeric star count. It is the divisor of meanStars, so a
    // match without stars does not pull the mean down.
    int starRuns = 0;
    double winFight = 0; ///< the HUD's fight clock at the end of the won matches, summed
    // Won matches that also reported a fight clock; it can be lower than wins, so winFight must be
    // divided by this count.
    int winFights = 0;
    int thirdMet = 0; ///< wins with all three stars: the level's own (third) mission met too
    double maxAbsX = 0, maxAbsY = 0;
    // Set once a match reports it and not cleared by later matches of the level.
    bool nonFinite = false;
    std::string failure; ///< the first failure's reason
    std::map<std::string, Measure> measures;
    double winRate() const { return runs ? 100.0 * wins / runs : 0; }
    // Takes one of the sums above, not a value that is already a mean; a level whose matches all
    // failed yields 0 instead of dividing by zero.
    double mean(double v) const { return runs ? v / runs : 0; }
    double meanStars() const { return starRuns ? stars / starRuns : 0; }
};

/// What the report shows: every policy's rows (level by level, in the same order), and which of
/// the policies has its details shown (the bot when it played, else the last one).
struct Report {
    std::vector<MatchPolicy> policies;
    // The second index means the same level for every policy, so row numbers worked out from one
    // policy's rows can be used on another's.
    std::vector<std::vector<LevelStats>> rows; ///< [policy][level]
    size_t details = 0;
    const std::vector<LevelStats>& detailRows() const { return rows[details]; }
    /// The measure names met in the details policy's runs: the shares first, then by name.
    std::vector<std::string> measureNames() const {
        // The result fixes the columns of the measure tables. Since it looks at the details
        // policy's rows alone, a measure that only another policy reported gets no column in the
        // Markdown tables but is still in the JSON.
        std::vector<std::string> names;
        for (const char* k : kShareMeasures)
            for (const LevelStats& r : detailRows())
                if (r.measures.count(k)) {
                    // The break leaves the loop over rows at the first one that has the measure,
                    // so a share is listed once however many levels report it.
                    names.push_back(k);
                    break;
                }
        // The map is used as a sorted set: a name met in several levels is kept once, and the keys
        // come out in alphabetical order.
        std::map<std::string, bool> others;
        for (const LevelStats& r : detailRows())
            for (const auto& [k, m] : r.measures)
                if (!shareMeasure(k)) others[k] = true;
        for (const auto& [k, yes] : others) names.push_back(k);
        return names;
    }
};

std::string fixed(double v, int digits) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(digits) << v;
    return s.str();
}

std::string measureText(const std::string& key, double v) {
    return shareMeasure(key) ? fixed(100.0 * v, 1) + " %" : fixed(v, 2);
}

std::string joinPolicies(const Report& rep, const std::string& sep) {
    std::string s;
    for (size_t p = 0; p < rep.policies.size(); ++p) s += (p ? sep : "") + std::string(policyName(rep.policies[p]));
    return s;
}

/// The levels of each mode, in report order: mode name and the indices of its rows.
std::vector<std::pair<std::string, std::vector<size_t>>> modesOf(const std::vector<LevelStats>& rows) {
    std::vector<std::pair<std::string, std::vector<size_t>>> modes;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A new group starts when the mode differs from the previous row's, so the rows must
        // already be sorted by mode; a mode that came back later would get a second group. Rows of
        // modes a, a, b give a: {0, 1} and b: {2}.
        if (modes.empty() || modes.back().first != rows[i].level.mode) modes.push_back({rows[i].level.mode, {}});
        modes.back().second.push_back(i);
    }
    return modes;
}

/// A mode's win rate over all its matches, and its measures over all its matches.
double modeWinRate(const std::vector<LevelStats>& rows, const std::vector<size_t>& levels) {
    // Counts are added up before dividing, so levels weigh by their finished matches: 1 win of 2
    // and 0 of 8 give 10 %, where the mean of the two rates would be 25 %.
    int runs = 0, wins = 0;
    for (size_t i : levels) {
        runs += rows[i].runs;
        wins += rows[i].wins;
    }
    return runs ? 100.0 * wins / runs : 0;
}

Measure modeMeasure(const std::vector<LevelStats>& rows, const std::vector<size_t>& levels, const std::string& key) {
    // Merges the levels' sums and counts instead of averaging their means, so the mode's mean is
    // taken over matches. A level without the measure is left out and does not count as zero.
    Measure all;
    for (size_t i : levels) {
        const auto it = rows[i].measures.find(key);
        if (it == rows[i].measures.end() || !it->second.n) continue;
        // As in Measure::add, the first level's maximum is taken as it is and not compared with
        // the initial 0.
        all.max = all.n ? std::max(all.max, it->second.max) : it->second.max;
        all.sum += it->second.sum;
        all.n += it->second.n;
    }
    return all;
}

// Needs at least one policy in rep, since the details policy is looked up by index at once. Win
// rates and stars are shown for all policies side by side; the other columns come from the details
// policy's rows.
void writeMarkdown(const fs::path& file, const Report& rep, const BalanceOptions& o, double wall) {
    const std::vector<LevelStats>& rows = rep.detailRows();
    const std::string details = policyName(rep.policies[rep.details]);
    const std::string slash = joinPolicies(rep, " / ");
    const bool several = rep.policies.size() > 1;
    const std::vector<std::string> measures = rep.measureNames();
    std::ofstream md(file);
    // hardware_concurrency may return 0 when the number of cores is not known, so the number of
    // matches at once is given as at least 1 when the jobs option does not set it.
    md << "# Balance report\n\n"
       << rows.size() << " levels x " << o.seeds << " seeds, played by " << joinPolicies(rep, ", ") << ", "
       << fixed(o.seconds, 0) << " s limit per match; " << fixed(wall, 1) << " s wall time with "
       << (o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))
       << " matches at once on " << std::thread::hardware_concurrency() << " cores.\n\n"
       << "Policies: *idle* gives player one no input, *chase* holds the stick at full tilt toward the "
          "nearest enemy's head, *bot* is the autoplay bot. The details of each level are the "
       << details << "'s. Match seconds are game seconds from the start to the result panel (the fight and "
                     "the few seconds before the panel shows); *won in s* is the fight clock of the won "
                     "matches; *3rd mission* counts the wins that also met the level's own mission (a time "
                     "or health limit).\n";
    if (!measures.empty())
        md << "\nFight measures (from GO! to the result, the " << details
           << "'s matches): *deadTime* is the share of the fight clock in stretches of 3 s or more without "
              "a hurting blow, *slowMotionShare* the share of real fight time in hit slow motion, "
              "*outsideArenaMean* / *outsideArenaMax* the share of the camera's view outside the arena's "
              "scenery (mean over the fight frames / largest); each is given as the mean over the matches "
              "/ the largest match.\n";

    const auto modes = modesOf(rows);
    // Heading, separator and data rows must have the same number of cells: two fixed ones plus one
    // per measure. All three loop over the same list of measures to stay in step.
    md << "\n## Summary\n\n| mode | win % " << slash << " |";
    for (const std::string& m : measures) md << " " << m << " mean / max |";
    md << "\n|---|---|";
    for (size_t k = 0; k < measures.size(); ++k) md << "---|";
    md << "\n";
    // The row indices come from the details policy's rows and are applied to rep.rows[p] for the
    // others, which works because the policies share one level order.
    for (const auto& [mode, levels] : modes) {
        md << "| " << mode << " | ";
        for (size_t p = 0; p < rep.policies.size(); ++p)
            md << (p ? " / " : "") << fixed(modeWinRate(rep.rows[p], levels), 0);
        md << " |";
        for (const std::string& m : measures) {
            const Measure all = modeMeasure(rows, levels, m);
            // A dash tells a mode that did not report the measure from one whose mean really is 0.
            md << " " << (all.n ? measureText(m, all.mean()) + " / " + measureText(m, all.max) : "-") << " |";
        }
        md << "\n";
    }

    for (const auto& [mode, levels] : modes) {
        md << "\n## " << mode << "\n\n| level | win % " << slash << " | mean stars " << (several ? slash : "")
           << " | mean s | longest s | won in s | 3rd mission | blows dealt | blows taken | coins earned | notes |\n"
           << "|---|---|---|---|---|---|---|---|---|---|---|\n";
        for (size_t i : levels) {
            // r is the details policy's row and fills the single-valued cells and the notes; q
            // below walks through the policies for the two cells that show them all.
            const LevelStats& r = rows[i];
            std::string notes;
            // The count covers all failed matches of the level, while the reason is that of the
            // first failure alone.
            if (r.failures) notes += std::to_string(r.failures) + " failed: " + r.failure + "; ";
            if (r.timeouts) notes += std::to_string(r.timeouts) + " timed out; ";
            if (r.nonFinite) notes += "non-finite body; ";
            std::string wins, stars;
            for (size_t p = 0; p < rep.policies.size(); ++p) {
                const LevelStats& q = rep.rows[p][i];
                wins += (p ? " / " : "") + fixed(q.winRate(), 0);
                stars += (p ? " / " : "") + (q.starRuns ? fixed(q.meanStars(), 2) : std::string("-"));
            }
            md << "| " << levelLabel(r.level) << " | " << wins << " % | " << stars << " | " << fixed(r.mean(r.seconds), 1)
               << " | " << fixed(r.longest, 1) << " | "
               << (r.winFights ? fixed(r.winFight / r.winFights, 1) : "-") << " | "
               << (r.wins ? std::to_string(r.thirdMet) + " of " + std::to_string(r.wins) + " wins" : "-")
               << " | " << fixed(r.mean(r.blowsDealt), 1) << " | " << fixed(r.mean(r.blowsTaken), 1) << " | "
               << fixed(r.mean(r.coins), 1) << " | " << notes << " |\n";
        }
        // Without measures the second table is skipped, for it would consist of the level column
        // only.
        if (measures.empty()) continue;
        md << "\n| level |";
        for (const std::string& m : measures) md << " " << m << " mean / max |";
        md << "\n|---|";
        for (size_t k = 0; k < measures.size(); ++k) md << "---|";
        md << "\n";
        for (size_t i : levels) {
            md << "| " << levelLabel(rows[i].level) << " |";
            for (const std::string& m : measures) {
                // Looks the name up with find because the rows are const and a level may lack a
                // measure that another level brought into the list.
                const auto it = rows[i].measures.find(m);
                md << " "
                   << (it != rows[i].measures.end() && it->second.n
                           ? measureText(m, it->second.mean()) + " / " + measureText(m, it->second.max)
                           : "-")
                   << " |";
            }
            md << "\n";
        }
    }
}

nlohmann::ordered_json measuresJson(const std::map<std::string, Measure>& measures) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // Goes through the map in name order, and ordered_json keeps the order of insertion, so
    // reports of different runs can be compared as text. "matches" tells how many values the mean
    // rests on.
    for (const auto& [k, m] : measures)
        if (m.n) j[k] = {{"mean", m.mean()}, {"max", m.max}, {"matches", m.n}};
    return j;
}

// Serves for the details policy's entry as well as for the entries under "policies". A mean of
// stars or of won fights with nothing to average is written as 0, where the Markdown table shows a
// dash; compare with "runs" and "wins" to tell the cases apart.
nlohmann::ordered_json levelJson(const LevelStats& r) {
    nlohmann::ordered_json l;
    l["scene"] = r.level.scene;
    l["mode"] = r.level.mode;
    l["level"] = r.level.level;
    // "file" and "failure" are written only when there is something to say, so a reader of the
    // JSON must expect them to be absent.
    if (!r.level.file.empty()) l["file"] = r.level.file.string();
    l["runs"] = r.runs;
    l["wins"] = r.wins;
    l["losses"] = r.losses;
    l["timeouts"] = r.timeouts;
    l["failures"] = r.failures;
    if (!r.failure.empty()) l["failure"] = r.failure;
    l["winRate"] = r.winRate();
    l["meanSeconds"] = r.mean(r.seconds);
    l["longestSeconds"] = r.longest;
    l["meanStars"] = r.meanStars();
    l["meanWinFightSeconds"] = r.winFights ? r.winFight / r.winFights : 0.0;
    l["thirdMissionMet"] = r.thirdMet;
    l["meanBlowsDealt"] = r.mean(r.blowsDealt);
    l["meanBlowsTaken"] = r.mean(r.blowsTaken);
    l["meanCoins"] = r.mean(r.coins);
    l["maxAbsX"] = r.maxAbsX;
    l["maxAbsY"] = r.maxAbsY;
    l["nonFinite"] = r.nonFinite;
    l["measures"] = measuresJson(r.measures);
    return l;
}

// The details policy's figures stay where they always were (levels[], runs[]); every policy's
// own figures are under each level's "policies", its runs under "policyRuns", and each mode's
// win rates and measures under "modes".
void writeJson(const fs::path& file, const Report& rep, const std::vector<nlohmann::json>& runs) {
    // The runs must arrive sorted and indexed by policy like rep.policies; they are written as
    // they stand.
    nlohmann::ordered_json j;
    j["policies"] = nlohmann::json::array();
    for (MatchPolicy p : rep.policies) j["policies"].push_back(policyName(p));
    j["detailsPolicy"] = policyName(rep.policies[rep.details]);
    j["levels"] = nlohmann::json::array();
    for (size_t i = 0; i < rep.detailRows().size(); ++i) {
        nlohmann::ordered_json l = levelJson(rep.detailRows()[i]);
        nlohmann::ordered_json by = nlohmann::ordered_json::object();
        for (size_t p = 0; p < rep.policies.size(); ++p) {
            nlohmann::ordered_json one = levelJson(rep.rows[p][i]);
            // These three would repeat what the enclosing level entry already says.
            for (const char* k : {"scene", "mode", "level"}) one.erase(k);
            by[policyName(rep.policies[p])] = one;
        }
        l["policies"] = by;
        j["levels"].push_back(l);
    }
    j["modes"] = nlohmann::json::array();
    for (const auto& [mode, levels] : modesOf(rep.detailRows())) {
        nlohmann::ordered_json m;
        m["mode"] = mode;
        nlohmann::ordered_json rates = nlohmann::ordered_json::object();
        for (size_t p = 0; p < rep.policies.size(); ++p)
            rates[policyName(rep.policies[p])] = modeWinRate(rep.rows[p], levels);
        m["winRate"] = rates;
        nlohmann::ordered_json by = nlohmann::ordered_json::object();
        for (size_t p = 0; p < rep.policies.size(); ++p) {
            // Collects the union of measure names over the mode's levels. A name found in several
            // levels is computed again with the same pooled result, so the repeated assignment
            // changes nothing.
            std::map<std::string, Measure> all;
            for (size_t i : levels)
                for (const auto& [k, v] : rep.rows[p][i].measures) all[k] = modeMeasure(rep.rows[p], levels, k);
            by[policyName(rep.policies[p])] = measuresJson(all);
        }
        m["measures"] = by;
        j["modes"].push_back(m);
    }
    // The details policy's runs go here and the others under "policyRuns", so no policy's list is
    // written twice.
    j["runs"] = runs[rep.details];
    nlohmann::ordered_json others = nlohmann::ordered_json::object();
    for (size_t p = 0; p < rep.policies.size(); ++p)
        if (p != rep.details) others[policyName(rep.policies[p])] = runs[p];
    j["policyRuns"] = others;
    std::ofstream(file) << j.dump(1) << "\n";
}

// Two charts, one above the other: win rate and mean match time per level, a line per mode (the
// details policy's; the idle player's win rate dashed in a lighter shade beside it).
bool writeChart(const fs::path& file, const Report& rep, std::string* error) {
    using engine::Rgba;
    const std::vector<LevelStats>& rows = rep.detailRows();
    // Stays null when the idle policy did not play or is itself the details policy; in the second
    // case its rows are the solid lines already, and a dashed copy would lie on top of the same
    // points.
    const std::vector<LevelStats>* idle = nullptr;
    for (size_t p = 0; p < rep.policies.size(); ++p)
        if (rep.policies[p] == MatchPolicy::Idle && p != rep.details) idle = &rep.rows[p];
    const std::string who = rep.policies[rep.details] == MatchPolicy::Bot
                                ? std::string("autoplay bot")
                                : std::string(policyName(rep.policies[rep.details])) + " player";
    const Rgba palette[] = {{41, 98, 255},  {230, 81, 0},  {46, 125, 50},
                            {142, 36, 170}, {0, 151, 167}, {198, 40, 40}};
    // Mixes one part of the colour with two parts white and keeps the alpha: {41, 98, 255} becomes
    // {183, 202, 255}.
    auto lighter = [](Rgba c) {
        return Rgba{static_cast<uint8_t>((c.r + 2 * 255) / 3), static_cast<uint8_t>((c.g + 2 * 255) / 3),
                    static_cast<uint8_t>((c.b + 2 * 255) / 3), c.a};
    };
    std::map<std::string, std::vector<size_t>> modes;
    // The map sorts modes by name, so this list keeps the order in which they first appear. The
    // position in it picks the palette colour, for the lines and for the legend alike.
    std::vector<std::string> modeOrder;
    int maxLevel = 1;
    // The time axis reaches at least 150 s, so that the 15 to 120 s band fits and charts of short
    // matches share a scale.
    double maxSeconds = 150;
    for (size_t i = 0; i < rows.size(); ++i) {
        const LevelStats& r = rows[i];
        if (!modes.count(r.level.mode)) modeOrder.push_back(r.level.mode);
        modes[r.level.mode].push_back(i);
        maxLevel = std::max(maxLevel, r.level.level);
        maxSeconds = std::max(maxSeconds, r.mean(r.seconds));
    }
    // Rounds up to a multiple of 30: a longest mean of 161 s gives an axis to 180 s, with a grid
    // line every 36 s.
    maxSeconds = std::ceil(maxSeconds / 30.0) * 30.0;
    const int W = 1400, left = 110, right = 230, top = 70, gap = 120, plotH = 390, bottom = 90;
    // Adds up to 1100 pixels: the first plot begins at y = 110 and the second at 620, which ends
    // at 1010 and leaves the bottom margin for the level numbers.
    const int H = top + 40 + plotH + gap + plotH + bottom;
    const int plotW = W - left - right;
    engine::RasterImage img(W, H);
    img.text(W / 2, 14, "Campaign balance: " + who + " per level", 30, {30, 30, 30}, 1);

    // A line from (x0, y0) to (x1, y1) in dashes of about `dash` pixels.
    auto dashed = [&](float x0, float y0, float x1, float y1, float thickness, Rgba c, float dash) {
        const float len = std::hypot(x1 - x0, y1 - y0);
        // At least one piece, so a line shorter than a dash is drawn whole and n can be divided
        // by.
        const int n = std::max(1, static_cast<int>(len / dash));
        // Draws the even pieces and leaves the odd ones as gaps. The 40-pixel legend line with a
        // dash of 9 has n = 4 and shows two dashes of 10 pixels.
        for (int k = 0; k < n; k += 2) {
            const float a = float(k) / n, b = float(std::min(k + 1, n)) / n;
            img.line(x0 + (x1 - x0) * a, y0 + (y1 - y0) * a, x0 + (x1 - x0) * b, y0 + (y1 - y0) * b, thickness, c);
        }
    };
    // `band` shades the part of the panel the levels should stay in (from, to in its units); its
    // label goes in a corner the lines keep clear of: top right, or bottom left with `labelLow`.
    // `under`, when set, is a second set of rows drawn first, dashed and lighter.
    auto panel = [&](int y0, const std::string& title, double yMax, const char* unit, double bandFrom, double bandTo,
                     const std::string& bandLabel, bool labelLow, const std::vector<LevelStats>* under, auto value) {
        img.text(left, y0 - 36, title, 22, {40, 40, 40});
        // Pixel y grows downward, so the upper limit of the band gives the smaller y. For 25 % on
        // a 100 % axis, 390 * 0.25 cuts to 97 pixels above the base line. Clamping keeps the band
        // within the plot when a limit lies beyond the axis.
        if (bandTo > bandFrom) {
            const int ya = y0 + plotH - static_cast<int>(plotH * std::clamp(bandTo / yMax, 0.0, 1.0));
            const int yb = y0 + plotH - static_cast<int>(plotH * std::clamp(bandFrom / yMax, 0.0, 1.0));
            img.fillRect(left, ya, plotW, yb - ya, {232, 245, 233});
            if (labelLow)
                img.text(left + 10, yb - 24, bandLabel, 16, {67, 120, 70});
            else
                img.text(left + plotW - 8, ya + 4, bandLabel, 16, {67, 120, 70}, 2);
        }
        // Six grid lines cut the axis into fifths; labels are rounded to whole units.
        for (int k = 0; k <= 5; ++k) {
            const int y = y0 + plotH - plotH * k / 5;
            img.line(left, y, left + plotW, y, 1, {220, 220, 220});
            img.text(left - 10, y - 11, fixed(yMax * k / 5, 0) + unit, 18, {90, 90, 90}, 2);
        }
        for (int l = 1; l <= maxLevel; ++l) {
            // Spreads levels 1 to maxLevel over the full width: with 15 levels, level 8 lies at
            // 7/14, the middle. A single level is centred, since maxLevel - 1 would be zero.
            const float x = left + plotW * (maxLevel == 1 ? 0.5f : (l - 1) / float(maxLevel - 1));
            img.line(x, y0 + plotH, x, y0 + plotH + 6, 2, {90, 90, 90});
            img.text(static_cast<int>(x), y0 + plotH + 10, std::to_string(l), 18, {90, 90, 90}, 1);
        }
        img.line(left, y0, left, y0 + plotH, 2, {60, 60, 60});
        img.line(left, y0 + plotH, left + plotW, y0 + plotH, 2, {60, 60, 60});
        img.text(left + plotW / 2, y0 + plotH + 34, "level", 18, {60, 60, 60}, 1);
        // The fainter set comes first so that the solid lines cover it where they cross. A null
        // set is skipped, which is how the time panel goes without one.
        for (const std::vector<LevelStats>* set : {under, &rows}) {
            if (!set) continue;
            const bool faint = set == under;
            for (size_t m = 0; m < modeOrder.size(); ++m) {
                // Colours repeat from the seventh mode on, as the palette has six.
                const Rgba c = faint ? lighter(palette[m % std::size(palette)]) : palette[m % std::size(palette)];
                // A negative px marks that the mode has no point yet, so no line is drawn to its
                // first disc. Real x values start at the left margin of 110 and cannot be mistaken
                // for it.
                float px = -1, py = -1;
                for (size_t i : modes[modeOrder[m]]) {
                    const LevelStats& r = (*set)[i];
                    const float x =
                        left + plotW * (maxLevel == 1 ? 0.5f : (r.level.level - 1) / float(maxLevel - 1));
                    // The clamp matters for values above the axis, which are drawn on the top edge
                    // instead of outside the panel.
                    const float y =
                        y0 + plotH - static_cast<float>(plotH * std::clamp(value(r) / yMax, 0.0, 1.0));
                    if (px >= 0) {
                        if (faint)
                            dashed(px, py, x, y, 2, c, 9);
                        else
                            img.line(px, py, x, y, 3, c);
                    }
                    img.disc(x, y, faint ? 3.f : 4.5f, c);
                    px = x;
                    py = y;
                }
            }
        }
    };
    // The two panels differ in their getter, passed last: it picks the figure from a row, and
    // panel divides it by the axis maximum. The getter must therefore return the unit of that
    // maximum, here per cent.
    panel(top + 40, "Win rate of the " + who + (idle ? " (dashed, lighter: idle, no input)" : ""), 100, " %",
          25, 60, "level 15 between 25 and 60 %", true, idle, [](const LevelStats& r) { return r.winRate(); });
    panel(top + 40 + plotH + gap, "Mean match time (game seconds)", maxSeconds, " s", 15, 120, "15 to 120 s",
          false, nullptr, [](const LevelStats& r) { return r.mean(r.seconds); });
    // Legend entries are 34 pixels apart and use the same index and modulo as the lines, so a
    // colour means the same mode in both places.
    for (size_t m = 0; m < modeOrder.size(); ++m) {
        const int y = top + 60 + static_cast<int>(m) * 34;
        const Rgba c = palette[m % std::size(palette)];
        img.line(W - right + 30, y + 12, W - right + 70, y + 12, 4, c);
        img.text(W - right + 80, y, modeOrder[m], 20, {40, 40, 40});
    }
    if (idle) {
        const int y = top + 60 + static_cast<int>(modeOrder.size()) * 34 + 10;
        dashed(W - right + 30, y + 12, W - right + 70, y + 12, 2, {150, 150, 150}, 9);
        img.text(W - right + 80, y, "idle", 20, {110, 110, 110});
    }
    return img.savePng(file.string(), error);
}

} // namespace

// Returns 0 only when the levels were found, the reports were written and no match failed. self is
// the program that runWorkers starts for the jobs.
int runBalance(const BalanceOptions& o, const std::string& self) {
    const auto started = std::chrono::steady_clock::now();
    // A folder of level files takes precedence; the mode filter then plays no part.
    const std::vector<CampaignLevel> levels =
        o.levelsDir.empty() ? campaignLevels(o.contentDir, o.mode) : levelFiles(o.levelsDir);
    // Both cases of an empty list stop here, before the output folder is created and before the
    // match count is used as a divisor in the progress line.
    if (levels.empty() && !o.levelsDir.empty()) {
        std::cerr << "ragfight balance: no level file (*.json) in " << o.levelsDir.string() << "\n";
        return 1;
    }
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

    // The policies in a fixed order (idle, chase, bot), each once.
    Report rep;
    // Walks through the known policies and not through the request, which drops duplicates and
    // puts the bot last whatever order was asked for. With no policy left, the bot plays alone.
    for (MatchPolicy p : {MatchPolicy::Idle, MatchPolicy::Chase, MatchPolicy::Bot})
        if (std::find(o.policies.begin(), o.policies.end(), p) != o.policies.end()) rep.policies.push_back(p);
    if (rep.policies.empty()) rep.policies.push_back(MatchPolicy::Bot);
    rep.details = rep.policies.size() - 1; // the bot when it plays: it is last

    // Each worker plays a few seeds of one level in a row: starting a process and making its
    // sounds costs about as much as a short match.
    std::vector<std::vector<std::string>> jobs;
    // These three run parallel to jobs: entry i holds the level, the policy and the number of
    // seeds of job i, which is how the callback finds the row for a result. They must be extended
    // together with jobs.
    std::vector<size_t> jobLevel, jobPolicy;
    std::vector<int> jobSeeds;
    // At least 1, or the seed loop below would not advance.
    const int chunk = std::max(1, o.seedsPerWorker);
    for (size_t p = 0; p < rep.policies.size(); ++p)
        for (size_t l = 0; l < levels.size(); ++l)
            for (int first = 1; first <= o.seeds; first += chunk) {
                // Seeds count from 1. With 10 seeds and 4 per worker the lists are "1,2,3,4",
                // "5,6,7,8" and "9,10", and n is 4, 4 and 2.
                std::string list;
                int n = 0;
                for (int s = first; s <= o.seeds && s < first + chunk; ++s, ++n)
                    list += (list.empty() ? "" : ",") + std::to_string(s);
                // A campaign level is passed by scene name, a level file by its path. The time
                // limit is rounded to whole seconds, as in the report's heading.
                jobs.push_back({"balance", levels[l].file.empty() ? "--worker-scene" : "--worker-level",
                                levels[l].file.empty() ? levels[l].scene : levels[l].file.string(), "--worker-seeds", list,
                                "--worker-policy", policyName(rep.policies[p]), "--seconds", fixed(o.seconds, 0),
                                "--content", o.contentDir.string()});
                jobLevel.push_back(l);
                jobPolicy.push_back(p);
                jobSeeds.push_back(n);
            }
    const size_t matches = static_cast<size_t>(o.seeds) * levels.size() * rep.policies.size();

    // All rows exist with their level filled in before the first worker starts, so a level whose
    // matches all fail still appears in the reports.
    rep.rows.assign(rep.policies.size(), std::vector<LevelStats>(levels.size()));
    for (auto& rows : rep.rows)
        for (size_t l = 0; l < levels.size(); ++l) rows[l].level = levels[l];
    std::vector<nlohmann::json> runs(rep.policies.size(), nlohmann::json::array());
    // finished counts failed matches too, so progress reaches the total after a crash. reported is
    // the last tenth printed: with 200 matches, 19 finished gives 0 and prints nothing, 20 gives 1
    // and prints a line.
    size_t finished = 0, reported = 0;
    const bool tty = ::isatty(STDERR_FILENO) != 0;
    // Handles the output of job i, in whatever order the workers finish. The totals do not depend
    // on that order; the raw runs do, and are sorted afterwards.
    runWorkers(self, jobs, o.jobs, [&](size_t i, const WorkerResult& w) {
        LevelStats& r = rep.rows[jobPolicy[i]][jobLevel[i]];
        int seen = 0;
        std::istringstream lines(w.output);
        for (std::string line; std::getline(lines, line);) {
            // Parsing without exceptions turns a line that is not JSON into a discarded value,
            // which fails the is_object test. Other output of the worker is passed over in this
            // way.
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_object() || !j.contains("outcome")) continue; // not a result line
            ++seen;
            ++finished;
            if (j.value("outcome", std::string()).empty() || j.contains("error")) {
                // A reported failure counts as seen, so the check for a dead worker below does not
                // count it again. It adds nothing to the sums or to the raw runs.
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
            // Whatever is neither "won" nor "lost" counts as a timeout, so a new kind of outcome
            // would land here.
            r.timeouts += outcome != "won" && outcome != "lost";
            const double secs = j.value("seconds", 0.0);
            r.seconds += secs;
            r.longest = std::max(r.longest, secs);
            if (j.contains("stars") && j["stars"].is_number()) {
                r.stars += j["stars"].get<double>();
                ++r.starRuns;
                r.thirdMet += outcome == "won" && j["stars"].get<double>() >= 3;
            }
            // Lost and timed-out matches are left out, because the report gives this clock for won
            // matches only.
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
            // Booleans are not numbers to the JSON library, so flags such as nonFinite do not
            // become measures. A new numeric field turns up in the reports without a change here.
            for (const auto& [key, v] : j.items())
                if (v.is_number() && !baseField(key)) r.measures[key].add(v.get<double>());
            runs[jobPolicy[i]].push_back(j);
        }
        // A worker that died (a crash, a signal) leaves its remaining seeds as failed runs.
        if (seen < jobSeeds[i]) {
            // With four seeds and three result lines, one match is lost. The worker's exit status
            // serves as the reason only if no earlier failure of this level and policy gave one.
            const int lost = jobSeeds[i] - seen;
            r.failures += lost;
            finished += static_cast<size_t>(lost);
            if (r.failure.empty())
                r.failure = w.exitStatus < 0 ? "the run was killed or could not start"
                                             : "the run ended with status " + std::to_string(w.exitStatus);
        }
        // On a terminal the line is rewritten in place; into a file or a pipe, a line every tenth.
        if (o.progress && tty)
            std::cerr << "\rbalance: " << finished << "/" << matches << " matches (" << r.level.scene << ", "
                      << policyName(rep.policies[jobPolicy[i]]) << ")     " << std::flush;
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
    // Each policy's list is sorted by itself. Runs equal in level and seed keep the order in which
    // they arrived.
    for (nlohmann::json& list : runs)
        std::stable_sort(list.begin(), list.end(), [&](const nlohmann::json& a, const nlohmann::json& b) {
            const size_t la = levelIndex[a.value("scene", std::string())],
                         lb = levelIndex[b.value("scene", std::string())];
            return la != lb ? la < lb : a.value("seed", 0ull) < b.value("seed", 0ull);
        });
    // The two text reports come before the chart, so they have been written even when saving the
    // picture fails and the command ends there.
    writeMarkdown(o.out / "balance.md", rep, o, wall);
    writeJson(o.out / "balance.json", rep, runs);
    std::string error;
    if (!writeChart(o.out / "balance.png", rep, &error)) {
        std::cerr << "ragfight balance: " << error << "\n";
        return 1;
    }
    std::cerr << "balance: wrote " << (o.out / "balance.md").string() << ", balance.json and balance.png in "
              << fixed(wall, 1) << " s\n";
    // The report is written either way; a run that failed makes the tool fail, naming where.
    int failedRuns = 0;
    // Names the failures of every policy, where the Markdown notes cover those of the details
    // policy alone.
    for (size_t p = 0; p < rep.rows.size(); ++p)
        for (const LevelStats& r : rep.rows[p])
            if (r.failures > 0) {
                failedRuns += r.failures;
                std::cerr << "ragfight balance: " << r.level.scene << " (" << policyName(rep.policies[p]) << "): "
                          << r.failures << " failed: " << r.failure << "\n";
            }
    if (failedRuns > 0) {
        std::cerr << "ragfight balance: " << failedRuns << " of " << matches << " matches failed\n";
        return 1;
    }
    return 0;
}

// Plays the seeds one after another and returns the first non-zero status; a later success does
// not clear it. An empty seed list returns 0.
int runBalanceWorker(const std::string& scene, const std::vector<uint64_t>& seeds, double seconds,
                     const fs::path& contentDir, MatchPolicy policy, const fs::path& levelFile) {
    int status = 0;
    for (const uint64_t seed : seeds) {
        // The options are built afresh for each seed, so nothing that runSim is given carries over
        // from the match before.
        SimOptions sim;
        sim.scene = scene;
        sim.levelFile = levelFile;
        sim.policy = policy;
        sim.seed = seed;
        sim.seconds = seconds;
        sim.contentDir = contentDir;
        const int rc = runSim(sim);
        if (rc != 0 && status == 0) status = rc;
        // The seeds after the break are not played. They leave no result lines, so runBalance
        // counts them as failed.
        if (rc == 2) break; // an unknown scene stays unknown
    }
    return status;
}

// Runs the program once per level with a fixed seed, then pastes the saved pictures into one
// sheet. A level that fails does not stop the others; it is marked on the sheet or named at the
// end, and the command returns 1.
int runShots(const ShotsOptions& o, const std::string& self) {
    const std::vector<CampaignLevel> levels = campaignLevels(o.contentDir, o.mode);
    if (levels.empty()) {
        std::cerr << "ragfight shots: no campaign level in " << (o.contentDir / "scenes").string() << "\n";
        return 1;
    }
    std::error_code ec;
    const fs::path tiles = o.out / "levels";
    fs::create_directories(tiles, ec);
    // The process number in the name keeps two runs at the same time apart.
    const fs::path data = fs::temp_directory_path() / ("ragfight-shots-" + std::to_string(::getpid()));
    fs::create_directories(data, ec);
    std::vector<std::vector<std::string>> jobs;
    // Job i belongs to levels[i], so the status list and the tiles below can use the same index.
    // Each level gets its own data folder, so games running side by side do not share one.
    for (const CampaignLevel& l : levels)
        jobs.push_back({"--headless", "--scene", l.scene, "--autoplay", "--seed", "1", "--seconds",
                        fixed(o.seconds, 1), "--screenshot", (tiles / (l.scene + ".png")).string(),
                        "--content", o.contentDir.string(), "--data-dir", (data / l.scene).string()});
    size_t finished = 0;
    std::vector<int> status(jobs.size(), 0);
    runWorkers(self, jobs, o.jobs, [&](size_t i, const WorkerResult& r) {
        status[i] = r.exitStatus;
        std::cerr << "\rshots: " << ++finished << "/" << jobs.size() << std::flush;
    });
    std::cerr << "\n";
    // Must wait until runWorkers has returned, as the games use these folders while they run. The
    // pictures are stored elsewhere and stay.
    fs::remove_all(data, ec);

    const int cols = 6, tileW = 320, tileH = 180, label = 34, pad = 12;
    // Rounds up so that a partly filled last row has room: 13 levels in 6 columns give (13 + 5) /
    // 6 = 3 rows.
    const int rowsN = static_cast<int>((levels.size() + cols - 1) / cols);
    engine::RasterImage sheet(cols * (tileW + pad) + pad, rowsN * (tileH + label + pad) + pad + 60,
                              {34, 38, 46});
    sheet.text(sheet.width() / 2, 14, "Every campaign level, a few seconds into the fight", 26,
               {240, 240, 240}, 1);
    std::vector<std::string> failed; // levels whose run failed or whose picture is missing
    for (size_t i = 0; i < levels.size(); ++i) {
        // Fills the sheet row by row: index 7 lands in column 1 of row 1, at x = 12 + 332 = 344.
        // The 60 pixels at the top are left for the title.
        const int x = pad + static_cast<int>(i % cols) * (tileW + pad);
        const int y = 60 + pad + static_cast<int>(i / cols) * (tileH + label + pad);
        // The 1 x 1 image is a placeholder for load to fill; without a picture it is not used and
        // a red box takes the tile's place.
        engine::RasterImage tile(1, 1);
        std::string error;
        const bool loaded = engine::RasterImage::load((tiles / (levels[i].scene + ".png")).string(), tile, &error);
        if (loaded)
            sheet.blitScaled(tile, x, y, tileW, tileH);
        else
            sheet.fillRect(x, y, tileW, tileH, {120, 30, 30});
        // A picture alone is not enough, since a run may save one and still end badly. Such a tile
        // is shown, but the level is listed with its exit status; "no picture" is left for a run
        // that ended with 0.
        if (!loaded || status[i] != 0)
            failed.push_back(levels[i].scene + (status[i] < 0 ? " (crashed or killed)"
                                                : status[i] != 0 ? " (exit " + std::to_string(status[i]) + ")"
                                                                 : " (no picture)"));
        sheet.text(x + tileW / 2, y + tileH + 6, levels[i].scene, 20, {240, 240, 240}, 1);
    }
    std::string error;
    const fs::path file = o.out / "contact_sheet.png";
    if (!sheet.savePng(file.string(), &error)) {
        std::cerr << "ragfight shots: " << error << "\n";
        return 1;
    }
    std::cerr << "shots: wrote " << file.string() << "\n";
    // The sheet has been saved by now, so the pictures that did work can be looked at even though
    // the command reports failure.
    if (!failed.empty()) {
        std::cerr << "ragfight shots: " << failed.size() << " of " << levels.size() << " levels failed:";
        for (const std::string& f : failed)
            std::cerr << " " << f;
        std::cerr << "\n";
        return 1;
    }
    return 0;
}
