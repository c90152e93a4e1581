/*
 * Reads and writes the replay text format and answers what is held in a given frame. ParseReplay
 * hands each line to ParseLine, which keeps setup lines verbatim in the header besides reading
 * them, while inputs, length and end state live only in their fields. WriteReplay puts out the
 * header and then those fields, so a file recorded again keeps its comments and setup.
 * AppendChange and HeldAt are the two sides of the input list: one stores only changes, the other
 * finds the change in force.
 */
#include "tests/game/replay/Replay.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "game/battle/BattleKeys.h"
#include "game/data/StatusRecord.h"
#include "tools/content/CharacterTable.h"

namespace replaytest {
namespace {

constexpr std::pair<const char*, int32_t> kEncounters[] = {
    {"normal", palvo::battle::kEncounterNormal},
    {"enemyfirst", palvo::battle::kEncounterEnemyFirst},
    {"surprise", palvo::battle::kEncounterSurprise},
    {"ambush", palvo::battle::kEncounterAmbush},
};

constexpr std::pair<const char*, int32_t> kAttackTypes[] = {
    {"attacker", palvo::kAttacker},
    {"shooter", palvo::kShooter},
    {"multi", palvo::kMulti},
};

// The value the table gives the word; false for a word it does not hold.
template <size_t N>
bool Lookup(const std::pair<const char*, int32_t> (&table)[N], const std::string& word, int32_t* value) {
    // The match is exact, case included, and a miss leaves value as it was.
    for (const auto& [name, v] : table)
        if (word == name) {
            *value = v;
            return true;
        }
    return false;
}

// The word as a whole number of T; false when it is not one.
template <class T>
bool ReadNumber(const std::string& word, T* value) {
    std::istringstream in(word);
    char rest;
    // Anything after the number makes the word fail: "2x" is refused, and so is "2.5" for an
    // integer. The target may be written even then; a word that does not begin as a number, such
    // as "weapon", sets it to 0.
    return static_cast<bool>(in >> *value) && !(in >> rest);
}

// A member's settings after the numbers: "type <attack type>" and "weapon <grade>".
bool ParseSetting(const std::string& key, const std::string& value, ReplayFighter* f, std::string* why) {
    if (key == "type") {
        if (Lookup(kAttackTypes, value, &f->attackType)) return true;
        *why = "no attack type " + value;
        return false;
    }
    if (key == "weapon") {
        // Grade 0 is refused although it is the field's default: the stat file's weapon is chosen
        // by leaving the setting out.
        if (ReadNumber(value, &f->weaponGrade) && f->weaponGrade >= 1 && f->weaponGrade <= 3) return true;
        *why = "weapon expects a grade 1..3";
        return false;
    }
    *why = "unknown setting " + key;
    return false;
}

bool ParseFighter(std::istringstream& in, bool member, ReplayFighter* f, std::string* why) {
    std::string label;
    in >> label >> f->level;
    if (!in) {
        *why = "expects a name and a level";
        return false;
    }
    f->id = CharaByLabel(label);
    if (f->id < 0) {
        *why = "no character is labelled " + label;
        return false;
    }
    const std::vector<std::string> words{std::istream_iterator<std::string>(in), {}};
    size_t i = 0;
    // Both numbers are optional and told from settings by whether they parse. "ORLEN 12 5 weapon
    // 2" takes 5 as power, fails to read "weapon" as experience, which stays 0, and goes on with
    // the pair "weapon 2". A single number is always power, so experience needs a power before it.
    if (i < words.size() && ReadNumber(words[i], &f->power)) ++i;
    if (i < words.size() && ReadNumber(words[i], &f->experience)) ++i;
    for (; i < words.size(); i += 2) {
        // Enemies take no settings, and a member's last word without a value is refused before
        // words[i + 1] is read.
        if (!member || i + 1 == words.size()) {
            *why = "unexpected " + words[i];
            return false;
        }
        if (!ParseSetting(words[i], words[i + 1], f, why)) return false;
    }
    return true;
}

bool ParseHeld(std::istringstream& in, HeldInput* held, std::string* why) {
    if (!(in >> held->frame)) {
        *why = "expects a frame";
        return false;
    }
    std::string word;
    while (in >> word) {
        // "x-1" is the stick to the left and "y1" down; larger values are clamped, so "x5" gives
        // 1. Other words are button numbers.
        if (word.size() > 1 && (word[0] == 'x' || word[0] == 'y')) {
            const int v = std::stoi(word.substr(1));
            (word[0] == 'x' ? held->stickX : held->stickY) = std::clamp(v, -1, 1);
        } else {
            held->buttons.push_back(std::stoi(word));
        }
    }
    // HeldInput compares the button lists element by element, so the order they were written in
    // must not count.
    std::sort(held->buttons.begin(), held->buttons.end());
    return true;
}

// One statement; false with the fault.
bool ParseLine(const std::string& line, Replay* r, std::string* why) {
    std::istringstream in(line);
    std::string word;
    // A blank line fails the read, so word[0] is not looked at. Blank lines and comments go to the
    // header wherever they stand, which moves those found among the inputs ahead of them on
    // writing.
    if (!(in >> word) || word[0] == '#') {
        r->header.push_back(line);
        return true;
    }
    if (word == "at") {
        HeldInput held;
        if (!ParseHeld(in, &held, why)) return false;
        // HeldAt searches the list by halves, which needs the frames in order; an equal frame
        // would leave two answers for one moment.
        if (!r->inputs.empty() && held.frame <= r->inputs.back().frame) {
            *why = "frames must rise";
            return false;
        }
        r->inputs.push_back(std::move(held));
        return true;
    }
    if (word == "length") {
        if (in >> r->length && r->length > 0) return true;
        *why = "length expects a whole number of frames from 1";
        return false;
    }
    if (word == "end") {
        std::string rest;
        std::getline(in >> std::ws, rest);
        r->end.push_back(rest);
        return true;
    }
    // From here on the line is kept as written. The statements handled above return earlier
    // because WriteReplay makes their lines from the fields, and keeping them here as well would
    // write them twice.
    r->header.push_back(line);
    if (word == "party" || word == "enemy") {
        std::vector<ReplayFighter>& side = word == "party" ? r->party : r->enemies;
        if (side.size() >= 4) {
            *why = "more than four " + word + " slots";
            return false;
        }
        ReplayFighter f;
        if (!ParseFighter(in, word == "party", &f, why)) return false;
        side.push_back(f);
        return true;
    }
    if (word == "encounter") {
        in >> word;
        if (Lookup(kEncounters, word, &r->encounter)) return true;
        *why = "no encounter type " + word;
        return false;
    }
    if (word == "start") {
        in >> word;
        if (word == "title" || word == "battle") {
            r->start = word == "title" ? Replay::Start::kTitle : Replay::Start::kBattle;
            return true;
        }
        if (word == "save" && in >> r->startSave) {
            r->start = Replay::Start::kSave;
            return true;
        }
        *why = "start expects battle, title or save and a name";
        return false;
    }
    if (word == "keep") {
        if (in >> r->keep) return true;
        *why = "keep expects a name";
        return false;
    }
    if (word == "route") {
        if (in >> r->routeFirst >> r->routeLast && r->routeFirst >= 0 && r->routeLast >= r->routeFirst) return true;
        *why = "route expects the first and the last step";
        return false;
    }
    if (word == "policy") {
        if (in >> r->policy) return true;
        *why = "policy expects a name";
        return false;
    }
    bool ok = false;
    if (word == "map") ok = static_cast<bool>(in >> r->map);
    else if (word == "seed") ok = static_cast<bool>(in >> r->seed);
    else if (word == "limit") ok = static_cast<bool>(in >> r->limit);
    else if (word == "draw") {
        if (in >> r->drawInterval && r->drawInterval >= 1) return true;
        *why = "draw expects a whole number of frames from 1";
        return false;
    } else {
        *why = "unknown statement " + word;
        return false;
    }
    if (!ok) *why = word + " expects a number";
    return ok;
}

}  // namespace

HeldInput Replay::HeldAt(int32_t frame) const {
    // Finds the first change after the frame; the one before it is in force. With changes at 40
    // and 60, frame 59 gets the one from 40, still carrying frame 40, and frame 39 gets nothing
    // held.
    auto after = std::upper_bound(inputs.begin(), inputs.end(), frame,
                                  [](int32_t f, const HeldInput& h) { return f < h.frame; });
    if (after == inputs.begin()) return HeldInput{frame, {}, 0, 0};
    return *std::prev(after);
}

void AppendChange(std::vector<HeldInput>* changes, const HeldInput& held) {
    // An empty list stands for nothing held, so a first entry needs a button or the stick. Later
    // on, letting go of everything is a change like any other and is stored with no buttons.
    if (changes->empty() ? !held.buttons.empty() || held.stickX || held.stickY : !(held == changes->back()))
        changes->push_back(held);
}

// The replay is reset first, so nothing of its old content survives; after a failure it holds the
// statements read before the faulty line.
bool ParseReplay(const std::string& text, Replay* replay, std::string* error) {
    *replay = Replay();
    std::istringstream in(text);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        std::string why;
        if (!ParseLine(line, replay, &why)) {
            *error = "line " + std::to_string(n) + ": " + why;
            return false;
        }
    }
    // Trailing blank lines are not part of the header.
    while (!replay->header.empty() && replay->header.back().find_first_not_of(" \t\r") == std::string::npos)
        replay->header.pop_back();
    return true;
}

std::string WriteReplay(const Replay& replay) {
    std::string out;
    for (const std::string& line : replay.header) out += line + "\n";
    for (const HeldInput& held : replay.inputs) {
        out += "at " + std::to_string(held.frame);
        for (int32_t b : held.buttons) out += " " + std::to_string(b);
        // A centred stick is left out, since reading starts from 0. A full release becomes a bare
        // "at" and its frame.
        if (held.stickX) out += " x" + std::to_string(held.stickX);
        if (held.stickY) out += " y" + std::to_string(held.stickY);
        out += "\n";
    }
    // ParseLine refuses a length of 0, so a replay not yet recorded gets no such line.
    if (replay.length > 0) out += "length " + std::to_string(replay.length) + "\n";
    for (const std::string& line : replay.end) out += "end " + line + "\n";
    return out;
}

palvo::CHARA_ID CharaByLabel(const std::string& label) {
    // The first plan with the label wins, and an empty label matches none.
    for (const datatool::CharaPlan& plan : datatool::CharaPlans())
        if (label == plan.label && !label.empty()) return plan.id;
    return -1;
}

const char* LabelOf(palvo::CHARA_ID id) {
    // The id is checked before the plan is fetched; "?" stands in for one that is no character.
    return palvo::IsCharaId(id) ? datatool::GetCharaPlan(id).label : "?";
}

}  // namespace replaytest
